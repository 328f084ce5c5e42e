// The "WOL" tab of the server page's advanced settings: the Wake-on-LAN
// switch, the entry list with add, edit, delete and CSV import, and the
// proxies. Every change goes to the context's cache and only enables Save.

#include "wakeonlantab.h"

#include "listmenu.h"
#include "wolentrydialog.h"
#include "wolimportentriesdialog.h"
#include "wolproxiesdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "server/QServerConfigData.h"
#include "server/QWOLDataModels.h"
#include "wakeonlantab_tabstops.h"
#include "ui_wakeonlantab.h"
#include "columnfit.h"
#include "keptselection.h"
#include "rowactions.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>

namespace veltrano::gui::wakeonlan {

using veltrano::data::QWOLEntryDataModel;
using veltrano::data::QWOLEntryFilterProxyModel;
using veltrano::data::QWOLEntryPtr;
using veltrano::data::QWOLProxyPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// The entry behind an index of the view's (filter) model, or null.
QWOLEntryPtr entryAt(const QWOLEntryDataModel* model, const QWOLEntryFilterProxyModel* proxy,
                     const QModelIndex& index)
{
    const QModelIndex source = proxy->mapToSource(index);
    if (!source.isValid())
        return QWOLEntryPtr();
    return model->data(source, QWOLEntryDataModel::EntryRole).value<QWOLEntryPtr>();
}

} // namespace

WakeOnLanTab::WakeOnLanTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WakeOnLanTab>())
{
    setObjectName(QStringLiteral("serverAdvancedWOLTab"));
}

WakeOnLanTab::~WakeOnLanTab() = default;

void WakeOnLanTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_wakeonlantab);
    m_entryModel = new QWOLEntryDataModel(QList<QWOLEntryPtr>(), this);
    m_entryProxyModel = new QWOLEntryFilterProxyModel(this);
    m_entryProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_entryProxyModel->setSourceModel(m_entryModel);

    QTableView* view = ui()->serverWOLEntriesTableView;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, this, &WakeOnLanTab::contextMenuWOLEntries);

    // The first fill gives the view its model and selection model.
    fillEntryList();
    // Host and MAC readable in full; the masked SecureOn column as narrow as
    // its title, the host column taking what is left.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Sized from the rows a screen shows, not from a thousand rows at every
    // change of the list.
    view->horizontalHeader()->setResizeContentsPrecision(rowsInView(view));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &WakeOnLanTab::selectionChangedWOLEntry);
    QObject::connect(view, &QAbstractItemView::doubleClicked, this, &WakeOnLanTab::editWOLEntrySpecific);

    enableWithSelection(view, {ui()->serverWOLEntriesFrameDeleteButton, ui()->serverWOLEntriesFrameEditButton});

    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    m_editAction = new QAction(tr("Edit"), this);
    QObject::connect(m_addAction, &QAction::triggered, this, &WakeOnLanTab::createNewWOLEntry);
    QObject::connect(m_deleteAction, &QAction::triggered, this, &WakeOnLanTab::deleteWOLEntry);
    QObject::connect(m_editAction, &QAction::triggered, this, &WakeOnLanTab::editWOLEntry);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(view, m_editAction, m_deleteAction);

    QObject::connect(ui()->serverWOLEntriesFrameAddButton, &QPushButton::clicked, this,
                     &WakeOnLanTab::createNewWOLEntry);
    QObject::connect(ui()->serverWOLEntriesFrameDeleteButton, &QPushButton::clicked, this,
                     &WakeOnLanTab::deleteWOLEntry);
    QObject::connect(ui()->serverWOLEntriesFrameEditButton, &QPushButton::clicked, this,
                     &WakeOnLanTab::editWOLEntry);
    QObject::connect(ui()->serverWOLEnableCheckBox, &QCheckBox::stateChanged, this, &WakeOnLanTab::checkboxWOL);
    QObject::connect(ui()->serverWOLProxiesPushButton, &QPushButton::clicked, this, &WakeOnLanTab::proxiesWOL);
    QObject::connect(ui()->serverWOLEntriesFrameImportCSVPushButton, &QPushButton::clicked, this,
                     &WakeOnLanTab::importWOL);
}

void WakeOnLanTab::refill()
{
    // Without Wake-on-LAN support the switch's fill empties the list itself.
    updateWOLSwitch();
    if (context()->isWOLSupported())
        fillEntryList();
}

void WakeOnLanTab::updateWOLEntryList()
{
    // A tab not built yet fills itself when it is built.
    if (isBuilt())
        fillEntryList();
}

void WakeOnLanTab::fillEntryList()
{
    QTableView* view = ui()->serverWOLEntriesTableView;

    // The selection comes back by position: an entry edited so that the
    // sort moves it leaves its row selected, which Edit and Delete then act
    // on.
    const KeptSelection kept(view, m_entryProxyModel, m_entryModel, Reselect::ByPosition);
    m_entryModel->setList(context()->wolEntries());

    if (view->model() != m_entryProxyModel)
        view->setModel(m_entryProxyModel);
    // Through the view, so that the header's indicator agrees.
    view->sortByColumn(0, Qt::AscendingOrder);
    kept.selectAgain(m_entryProxyModel, m_entryModel);
}

void WakeOnLanTab::updateWOLSwitch()
{
    if (!isBuilt())
        return;
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!cfg)
        return;
    {
        const QSignalBlocker blocker(ui()->serverWOLEnableCheckBox);
        ui()->serverWOLEnableCheckBox->setChecked(cfg->wolEnabled());
    }
    if (ctx->isWOLSupported())
        enabledWOL(cfg->wolEnabled());
    else
        updateWOLEntryList();  // the load refills it only with support; drop an earlier server's rows
}

void WakeOnLanTab::sessionEnded()
{
    m_entryModel->setList(QList<QWOLEntryPtr>());
    const QSignalBlocker blocker(ui()->serverWOLEnableCheckBox);
    ui()->serverWOLEnableCheckBox->setChecked(false);
}

void WakeOnLanTab::checkboxWOL(int p_state)
{
    const bool enabled = p_state != Qt::Unchecked;
    AppContextQuorvaneAdmin* ctx = context();
    if (const auto cfg = ctx->serverConfig())
        cfg->setWolEnabled(enabled);
    enabledWOL(enabled);
    host().updateSaveEnabled();
}

void WakeOnLanTab::enabledWOL(bool p_enabled)
{
    ui()->serverWOLEntriesWidget->setEnabled(p_enabled);
    ui()->serverWOLProxiesWidget->setEnabled(p_enabled);
}

void WakeOnLanTab::selectionChangedWOLEntry(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->serverWOLEntriesTableView);
}

void WakeOnLanTab::contextMenuWOLEntries(const QPoint&)
{
    const QModelIndex source
        = m_entryProxyModel->mapToSource(selectedRowIndex(ui()->serverWOLEntriesTableView));
    const bool onEntry = source.row() != -1;
    m_addAction->setEnabled(!onEntry);
    m_editAction->setEnabled(onEntry);
    m_deleteAction->setEnabled(onEntry);

    QMenu menu(host().dialogParent());
    menu.addAction(m_addAction);
    menu.addAction(m_editAction);
    menu.addAction(m_deleteAction);
    execListMenu(menu, ui()->serverWOLEntriesTableView);
}

void WakeOnLanTab::createNewWOLEntry()
{
    QWOLEntryPtr entry = QWOLEntryPtr::create();
    WOLEntryDialog dialog(entry.data(), host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    ctx->addWolEntry(entry);
    ctx->refreshWolEntriesIfModified();
}

void WakeOnLanTab::editWOLEntry()
{
    editWOLEntrySpecific(selectedRowIndex(ui()->serverWOLEntriesTableView));
}

void WakeOnLanTab::editWOLEntrySpecific(const QModelIndex& p_index)
{
    QWOLEntryPtr entry = entryAt(m_entryModel, m_entryProxyModel, p_index);
    if (!entry)
        return;
    QWOLEntryPtr copy = QWOLEntryPtr::create(*entry);
    WOLEntryDialog dialog(copy.data(), host().dialogParent());
    if (dialog.exec() != QDialog::Accepted || *copy == *entry)
        return;
    *entry = *copy;
    entry->setLastUpdated(0);
    context()->refreshWolEntriesIfModified();
}

void WakeOnLanTab::deleteWOLEntry()
{
    QTableView* view = ui()->serverWOLEntriesTableView;
    // Every selected row; collected before any is marked.
    QList<QWOLEntryPtr> entries;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        if (const QWOLEntryPtr entry = entryAt(m_entryModel, m_entryProxyModel, index))
            entries.append(entry);
    }
    if (entries.isEmpty())
        return;
    const SelectionClearedAfterDelete cleared(view);
    for (const QWOLEntryPtr& entry : qAsConst(entries))
        entry->setLastUpdated(-1);
    context()->refreshWolEntriesIfModified();
}

void WakeOnLanTab::importWOL()
{
    WOLImportEntriesDialog dialog(host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    for (const QWOLEntryPtr& entry : wolEntriesToImport(ctx->wolEntries(), dialog.entries()))
        ctx->addWolEntry(entry);
    ctx->refreshWolEntriesIfModified();
}

void WakeOnLanTab::proxiesWOL()
{
    AppContextQuorvaneAdmin* ctx = context();
    // The dialog works on copies; the cache takes them only when accepted
    // with changes.
    QList<QWOLProxyPtr> proxies;
    for (const QWOLProxyPtr& proxy : ctx->wolProxies()) {
        if (proxy)
            proxies.append(QWOLProxyPtr::create(*proxy));
    }
    WOLProxiesDialog dialog(proxies, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted || !AppContextQuorvaneAdmin::isWolProxiesModified(proxies))
        return;
    ctx->setWolProxies(proxies);
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::wakeonlan
