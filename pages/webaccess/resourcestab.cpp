#include "resourcestab.h"

#include "resourcestab_tabstops.h"

#include "columnfit.h"
#include "keptselection.h"
#include "rowactions.h"
#include "tableviews.h"
#include "listmenu.h"
#include "ui_resourcestab.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "rdpexport.h"
#include "resourceeditdialog.h"
#include "resourcemultiedit.h"
#include "servertext.h"
#include "stdvaluedialog.h"
#include "webaccess/QResourceDataModel.h"
#include "QDataDisplay.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <utility>

namespace veltrano::gui::webaccess {

using veltrano::data::rdwebaccess::QResourceData;
using veltrano::data::rdwebaccess::QResourceDataFilterProxyModel;
using veltrano::data::rdwebaccess::QResourceDataModel;
using veltrano::data::rdwebaccess::QResourceDataPtr;
using veltrano::gui::rdwebaccess::ResourceEditDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

AppContextQuorvaneAdmin* context()
{
    return AppContextQuorvaneAdmin::instance();
}

// The server's standard icons of a desktop and of a remote application.
constexpr qint16 kDesktopIcon = 1;
constexpr qint16 kRemoteAppIcon = 2;

} // namespace

ResourcesTab::ResourcesTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("ResourcesTab"));
}

void ResourcesTab::build()
{
    qRegisterMetaType<QResourceDataPtr>("veltrano::data::rdwebaccess::QResourceDataPtr");
    m_ui = std::make_unique<Ui::ResourcesTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_resourcestab);
    Ui::ResourcesTab* form = ui();
    MyTableView* view = form->resourceView;

    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &ResourcesTab::rdwaResourceCustomMenuRequested);

    // The icons take the window's pixel ratio from the model's parent.
    m_rdwaResourceModel = new QResourceDataModel(context()->rdwaResources(), host().dialogParent());
    m_rdwaResourceProxyModel = new QResourceDataFilterProxyModel(this);
    m_rdwaResourceProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdwaResourceProxyModel->setSourceModel(m_rdwaResourceModel);
    view->setModel(m_rdwaResourceProxyModel);
    fitColumnsOnFirstFill(view);
    // The first column is the icon, which orders nothing: the resources
    // stand in the server's order, with no sort indicator claiming one.
    showInModelOrder(view);
    view->horizontalHeader()->setStretchLastSection(true);
    fitIconColumn(view);

    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResourcesTab::rdwaSelectionChangedResource);
    connect(view, &QAbstractItemView::doubleClicked, this, &ResourcesTab::rdwaStartEditResource);
    enableWithSelection(view, {form->ResourceEditButton, form->ResourceDeleteButton});
    connect(form->ResourceAddButton, &QPushButton::clicked, this, &ResourcesTab::rdwaStartAddResource);
    connect(form->ResourceDeleteButton, &QPushButton::clicked, this, &ResourcesTab::rdwaStartDeleteResource);
    connect(form->ResourceEditButton, &QPushButton::clicked, this, &ResourcesTab::rdwaStartEditResource);
    connect(form->StandardSettingsButton, &QPushButton::clicked, this, &ResourcesTab::rdwaEditStandardSettings);

    m_rdwaResourceMenu = new QMenu(host().dialogParent());
    m_rdwaResourceEditAction = new QAction(tr("Edit"), this);
    m_rdwaResourceAddAction = new QAction(tr("Add"), this);
    m_rdwaResourceDeleteAction = new QAction(tr("Delete"), this);
    m_rdwaResourceExportAction = new QAction(tr("Export"), this);
    m_rdwaResourceDuplicateAction = new QAction(tr("Duplicate"), this);
    rdwaResourceCustomMenuInit();
}

ResourcesTab::~ResourcesTab() = default;

void ResourcesTab::refill()
{
    if (context()->isWebAccessSupported())
        rdwaUpdateResourceList();
}

void ResourcesTab::fitIconColumn(QTableView* view)
{
    // Wide enough for a 32-pixel icon with the cell's margins, and for the
    // header's title with its sort mark.
    constexpr int kIconCellWidth = 32 + 2 * 4;
    view->setColumnWidth(0, qMax(kIconCellWidth, view->horizontalHeader()->sectionSizeHint(0)));
}

void ResourcesTab::rdwaUpdateResourceList()
{
    MyTableView* view = ui()->resourceView;
    // Rows are selected again by position, not by resource.
    const KeptSelection kept(view, m_rdwaResourceProxyModel, m_rdwaResourceModel, Reselect::ByPosition);
    m_rdwaResourceModel->setList(context()->rdwaResources());
    showInModelOrder(view);
    kept.selectAgain(m_rdwaResourceProxyModel, m_rdwaResourceModel);

    view->horizontalHeader()->setStretchLastSection(true);
    fitIconColumn(view);
    host().fillers().rdwaUpdateOverview();
}

void ResourcesTab::sessionEnded()
{
    m_rdwaResourceModel->setList({});
}

QList<QResourceDataPtr> ResourcesTab::selectedResources() const
{
    QList<QResourceDataPtr> resources;
    for (const QModelIndex& index : selectedRowIndexes(ui()->resourceView)) {
        const QModelIndex source = m_rdwaResourceProxyModel->mapToSource(index);
        if (!source.isValid())
            continue;
        const auto resource = m_rdwaResourceModel->data(source, QResourceDataModel::ResourceRole).value<QResourceDataPtr>();
        if (resource)
            resources.append(resource);
    }
    return resources;
}

void ResourcesTab::rdwaSelectionChangedResource(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->resourceView);
}

void ResourcesTab::rdwaResourceCustomMenuInit()
{
    connect(m_rdwaResourceEditAction, &QAction::triggered, this, &ResourcesTab::rdwaStartEditResource);
    connect(m_rdwaResourceAddAction, &QAction::triggered, this, &ResourcesTab::rdwaStartAddResource);
    connect(m_rdwaResourceDeleteAction, &QAction::triggered, this, &ResourcesTab::rdwaStartDeleteResource);
    connect(m_rdwaResourceExportAction, &QAction::triggered, this, &ResourcesTab::rdwaStartDownloadResource);
    connect(m_rdwaResourceDuplicateAction, &QAction::triggered, this, &ResourcesTab::rdwaDuplicateResource);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(ui()->resourceView, m_rdwaResourceEditAction, m_rdwaResourceDeleteAction);
}

void ResourcesTab::rdwaResourceCustomMenuRequested(const QPoint& pos)
{
    MyTableView* view = ui()->resourceView;
    const bool selected = anyRowSelected(view->selectionModel());
    m_rdwaResourceMenu->clear();
    for (QAction* action : {m_rdwaResourceAddAction, m_rdwaResourceEditAction, m_rdwaResourceDeleteAction,
                            m_rdwaResourceExportAction, m_rdwaResourceDuplicateAction}) {
        m_rdwaResourceMenu->addAction(action);
        // Adding needs no row, as the Add button beside the list.
        action->setEnabled(action == m_rdwaResourceAddAction || selected);
    }
    popupListMenu(m_rdwaResourceMenu, view, pos);
}

void ResourcesTab::rdwaStartAddResource()
{
    QResourceData resource;
    ResourceEditDialog dialog(&resource, false, true, host().dialogParent());
    if (dialog.exec() == QDialog::Accepted) {
        // Without an icon of its own a new resource shows, and a copy of it
        // is stored with, the standard icon of its kind: a remote
        // application is not shown with the desktop's.
        if (!resource.iconChanged() && (resource.iconType() == kDesktopIcon || resource.iconType() == kRemoteAppIcon))
            resource.setIconType(resource.type() == 1 ? kRemoteAppIcon : kDesktopIcon);
        context()->rdwaAddResource(resource);
    }
    host().updateSaveEnabled();
}

void ResourcesTab::rdwaStartEditResource()
{
    const QList<QResourceDataPtr> resources = selectedResources();
    if (resources.isEmpty())
        return;
    const bool multiEdit = resources.size() > 1;

    // The cached resources stay untouched while the dialog runs.
    QResourceData edit = *resources.first();
    rdwaMergeResourcesForEdit(edit, resources);
    const QResourceData merged = edit;
    ResourceEditDialog dialog(&edit, multiEdit, false, host().dialogParent());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted && !multiEdit) {
        const QResourceDataPtr& cached = resources.first();
        if (edit != *cached) {
            *cached = edit;
            cached->setLastUpdated(0);
            context()->rdwaRefreshResourcesIfModified();
        }
    } else if (accepted && edit != merged) {
        // OK on the merged values as they came marks none of them.
        rdwaApplyResourceMultiEdit(edit, resources);
        context()->rdwaRefreshResourcesIfModified();
    }
    // The edited rows stay selected: Edit and Delete stay with them.
    updateSelectionButtons(ui()->resourceView);
    host().updateSaveEnabled();
}

void ResourcesTab::rdwaStartDeleteResource()
{
    const QList<QResourceDataPtr> resources = selectedResources();
    if (resources.isEmpty())
        return;
    const SelectionClearedAfterDelete cleared(ui()->resourceView);
    for (const QResourceDataPtr& resource : resources)
        resource->setLastUpdated(-1);
    context()->rdwaRefreshResourcesIfModified();
    host().updateSaveEnabled();
}

void ResourcesTab::rdwaDuplicateResource()
{
    // Every copy made first, then added at once: the list is refilled once,
    // not once for each copy.
    const QList<QResourceDataPtr> resources = selectedResources();
    QList<QResourceData> copies;
    copies.reserve(resources.size());
    for (const QResourceDataPtr& resource : resources) {
        QResourceData copy = *resource;
        copy.setLastUpdated(0);
        copy.setTitle(resource->title() + tr("-Copy"));
        // An empty id makes the server store it as a new resource.
        copy.setId(QString());
        // The copy is stored with the icon it shows, not the server's
        // standard one for a new resource.
        copy.setIconChanged(copy.iconType() != 0);
        copies.append(std::move(copy));
    }
    context()->rdwaAddResources(copies);
    updateSelectionButtons(ui()->resourceView);
    host().updateSaveEnabled();
}

void ResourcesTab::rdwaEditStandardSettings()
{
    rdwebaccess::StdValueDialog dialog(tr("Standard settings"), host().dialogParent());
    dialog.exec();
    // Closing by Escape skips the dialog's own refresh; the edits are in the
    // cache all the same, so Save must show them.
    host().updateSaveEnabled();
}

// ---- RDP file export ------------------------------------------------------------

namespace {

// A resource's title as the export's report quotes it: the server's text,
// by its start when long.
QString reportedTitle(const QResourceDataPtr& resource)
{
    return serverText(resource->title());
}

// Why the RDP file of the resource cannot be asked for: it has no terminal
// server, or a value that becomes a line of the file holds a line break (the
// server writes each value into a line: one with a break would add lines of
// its own). Empty when it can.
QString rdpFileProblem(const QResourceDataPtr& resource)
{
    const auto terminalServer = context()->rdwaTerminalServerOfResource(resource);
    if (!terminalServer)
        return ResourcesTab::tr("\"%1\": it has no Remote Desktop Server.").arg(reportedTitle(resource));
    const QString problem = RdpExport::lineBreakProblem(*resource, terminalServer,
                                                        context()->rdwaGatewayServerOfResource(resource),
                                                        context()->rdwaStandardSettings());
    if (!problem.isEmpty())
        return ResourcesTab::tr("\"%1\": %2").arg(reportedTitle(resource), problem);
    return QString();
}

// Asks the server for the RDP file of the resource through `call` (given
// the resource's two servers and a place for the reason), after
// rdpFileProblem; false with the reason in `failure`.
template <typename Call>
bool askForRdpFile(const QResourceDataPtr& resource, QString& failure, Call call)
{
    failure = rdpFileProblem(resource);
    if (!failure.isEmpty())
        return false;
    QString error;
    if (call(context()->rdwaTerminalServerOfResource(resource), context()->rdwaGatewayServerOfResource(resource),
             &error))
        return true;
    // The reason may quote the server as well.
    failure = ResourcesTab::tr("\"%1\": %2")
                  .arg(reportedTitle(resource),
                       error.isEmpty() ? ResourcesTab::tr("The RDP file could not be created.") : serverText(error));
    return false;
}

// What the export's report lists: the lines of both lists (failures first)
// while they hold no more than kReportCharacters characters and
// kReportLines lines in all, at least its first line; the rest is counted.
// The box stays within the screen however many resources were exported and
// however long their titles (each line quotes a title by its start).
constexpr int kReportCharacters = veltrano::data::kLongestCellText;
constexpr int kReportLines = 12;

} // namespace

bool ResourcesTab::exportResource(const QResourceDataPtr& resource, const QString& path, QString& failure)
{
    return askForRdpFile(resource, failure, [&](const auto& terminalServer, const auto& gatewayServer, QString* error) {
        return context()->rdwaGetRDPFileforResource(resource, terminalServer, gatewayServer, path, error);
    });
}

bool ResourcesTab::fetchRdpFile(const QResourceDataPtr& resource, QByteArray* text, QString& failure)
{
    return askForRdpFile(resource, failure, [&](const auto& terminalServer, const auto& gatewayServer, QString* error) {
        return context()->rdwaGetRDPFileText(resource, terminalServer, gatewayServer, text, error);
    });
}

void ResourcesTab::reportExport(const QStringList& failures, const QStringList& written,
                                const QList<QResourceDataPtr>& resources)
{
    int characters = 0;
    int lines = 0;
    const auto listed = [&characters, &lines](const QStringList& all) {
        QStringList shown;
        for (const QString& line : all) {
            if (lines > 0 && (lines >= kReportLines || characters + line.size() > kReportCharacters))
                break;
            shown.append(line);
            characters += line.size();
            ++lines;
        }
        if (shown.isEmpty())
            shown.append(tr("%L1 of them, not listed here.").arg(all.size()));
        else if (shown.size() < all.size())
            shown.append(tr("... and %L1 more.").arg(all.size() - shown.size()));
        return shown.join(QLatin1Char('\n'));
    };
    QStringList parts;
    if (!failures.isEmpty())
        parts.append(tr("These RDP files could not be exported:") + QLatin1Char('\n') + listed(failures));
    if (!written.isEmpty())
        parts.append(tr("These RDP files were written:") + QLatin1Char('\n') + listed(written));
    if (parts.isEmpty())
        return;
    const bool cut = std::any_of(resources.cbegin(), resources.cend(), [](const QResourceDataPtr& resource) {
        return !serverTextNote(resource->title()).isEmpty();
    });
    if (cut)
        parts.append(tr("A title longer than %L1 characters is quoted by its start.").arg(veltrano::data::kLongestCellText));
    QMessageBox box(failures.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, tr("Export"),
                    parts.join(QStringLiteral("\n\n")), QMessageBox::Ok, host().dialogParent());
    // Titles and paths are shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ResourcesTab::rdwaStartDownloadResource()
{
    const QList<QResourceDataPtr> resources = selectedResources();
    if (resources.isEmpty())
        return;

    QStringList failures;
    if (resources.size() == 1) {
        const QResourceDataPtr& resource = resources.first();
        // The title comes from the server: it names the file only as a plain
        // name, in the folder the console chose. The file dialog asks before
        // an existing file is replaced.
        RdpFileNames none;
        const QString proposed = QDir(rdpExportFolder()).filePath(rdpExportFileName(resource->title(), none));
        const QString path =
            QFileDialog::getSaveFileName(host().dialogParent(), tr("Save File"), proposed, tr("Rdp-File (*.rdp)"));
        if (path.isEmpty())
            return;
        rememberRdpExportFolder(QFileInfo(path).absolutePath());
        QString failure;
        if (!exportResource(resource, path, failure))
            failures.append(failure);
        reportExport(failures, {}, resources);
        return;
    }

    QFileDialog chooser(host().dialogParent());
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setDirectory(rdpExportFolder());
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QDir directory(chooser.selectedFiles().first());
    rememberRdpExportFolder(directory.absolutePath());

    // Every name is a plain file name inside the chosen directory, and every
    // file is created new: no resource of this export overwrites another's
    // file, nor a file that was there before, nor anything a link points to.
    RdpFileNames taken;
    QStringList written;
    for (int i = 0; i < resources.size(); ++i) {
        const QResourceDataPtr& resource = resources.at(i);
        QByteArray text;
        QString failure;
        if (fetchRdpFile(resource, &text, failure)) {
            QString path;
            QString error;
            if (writeNewRdpFile(directory, resource->title(), text, taken, &path, &error)) {
                // The path first: a title's own writing direction reaches
                // only what follows it on the line.
                written.append(tr("%1 (of \"%2\")").arg(QDir::toNativeSeparators(path), reportedTitle(resource)));
                continue;
            }
            failure = tr("\"%1\": %2").arg(reportedTitle(resource), error);
        }
        failures.append(failure);
        if (!context()->isLoggedIn()) {
            for (int rest = i + 1; rest < resources.size(); ++rest)
                failures.append(tr("\"%1\": not exported, the session has ended.").arg(reportedTitle(resources.at(rest))));
            break;
        }
    }
    reportExport(failures, written, resources);
}

} // namespace veltrano::gui::webaccess
