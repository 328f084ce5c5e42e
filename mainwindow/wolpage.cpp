// The "WOL" tab of the server page's advanced settings: the Wake-on-LAN
// switch, the entry list with add, edit, delete and CSV import, and the
// proxies. Every change goes to the context's cache and only enables Save.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "wolentrydialog.h"
#include "wolimportentriesdialog.h"
#include "wolproxiesdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QServerConfigData.h"
#include "server/QWOLDataModels.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>

namespace veltrano::gui {

using veltrano::data::QWOLEntryDataModel;
using veltrano::data::QWOLEntryFilterProxyModel;
using veltrano::data::QWOLEntryPtr;
using veltrano::data::QWOLProxyPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

// State of the WOL tab, created by initWOLTab and destroyed by wolRelease, which sets m_wol back
// to null. Between the two, entryModel holds the cached entries and entryProxyModel sorts them for
// the view, so an index from the view must go through entryAt before it can name an entry.
struct MainWindow::WolPage {
    // The entry behind an index of the view's (filter) model, or null.
    QWOLEntryPtr entryAt(const QModelIndex& index) const
    {
        if (!entryModel || !entryProxyModel)
            return QWOLEntryPtr();
        // The index must come from the proxy model or be invalid. An invalid one, such as the
        // view's current index when there is none, maps to an invalid source index and gives null,
        // so callers need only test the returned pointer.
        const QModelIndex source = entryProxyModel->mapToSource(index);
        if (!source.isValid())
            return QWOLEntryPtr();
        return entryModel->data(source, QWOLEntryDataModel::EntryRole).value<QWOLEntryPtr>();
    }

    // Created without a parent on the first fill, so nothing but wolRelease deletes it. The proxy
    // model and the actions are children of the window as well.
    QWOLEntryDataModel* entryModel = nullptr;
    QWOLEntryFilterProxyModel* entryProxyModel = nullptr;
    QAction* addAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* editAction = nullptr;
};

void MainWindow::initWOLTab()
{
    m_wol = new WolPage;

    QTableView* view = ui->serverWOLEntriesTableView;
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view emits this signal only under the CustomContextMenu policy set just above.
    QObject::connect(view, &QWidget::customContextMenuRequested, this, &MainWindow::contextMenuWOLEntries);

    // The first fill gives the view its model and selection model.
    updateWOLEntryList();
    // Connects to the selection model that exists now. It stays the right one because
    // updateWOLEntryList gives the view its model only once.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &MainWindow::selectionChangedWOLEntry);
    QObject::connect(view, &QAbstractItemView::doubleClicked, this, &MainWindow::editWOLEntrySpecific);

    // No row is selected after the first fill and selectionChanged reports changes only, so the
    // starting state is set by hand.
    ui->serverWOLEntriesFrameDeleteButton->setEnabled(false);
    ui->serverWOLEntriesFrameEditButton->setEnabled(false);

    m_wol->addAction = new QAction(tr("Add"), this);
    m_wol->deleteAction = new QAction(tr("Delete"), this);
    m_wol->editAction = new QAction(tr("Edit"), this);
    QObject::connect(m_wol->addAction, &QAction::triggered, this, &MainWindow::createNewWOLEntry);
    QObject::connect(m_wol->deleteAction, &QAction::triggered, this, &MainWindow::deleteWOLEntry);
    QObject::connect(m_wol->editAction, &QAction::triggered, this, &MainWindow::editWOLEntry);

    QObject::connect(ui->serverWOLEntriesFrameAddButton, &QPushButton::clicked, this, &MainWindow::createNewWOLEntry);
    QObject::connect(ui->serverWOLEntriesFrameDeleteButton, &QPushButton::clicked, this, &MainWindow::deleteWOLEntry);
    QObject::connect(ui->serverWOLEntriesFrameEditButton, &QPushButton::clicked, this, &MainWindow::editWOLEntry);
    QObject::connect(ui->serverWOLEnableCheckBox, &QCheckBox::stateChanged, this, &MainWindow::checkboxWOL);
    QObject::connect(ui->serverWOLProxiesPushButton, &QPushButton::clicked, this, &MainWindow::proxiesWOL);
    QObject::connect(ui->serverWOLEntriesFrameImportCSVPushButton, &QPushButton::clicked, this,
                     &MainWindow::importWOL);
}

// Can be called repeatedly: once m_wol is null it returns at once, as do the list, menu, edit and
// delete methods that test it. Deleting an object that has the window as parent also takes it off
// the window's child list, so it isn't deleted twice.
void MainWindow::wolRelease()
{
    if (!m_wol)
        return;
    delete m_wol->entryModel;
    delete m_wol->entryProxyModel;
    delete m_wol->deleteAction;
    delete m_wol->editAction;
    delete m_wol->addAction;
    delete m_wol;
    m_wol = nullptr;
}

// Creates the models on the first call; later calls swap the list inside the same model and put
// the selection back by row number. Each call sorts by column 0 ascending again, replacing a sort
// order the user chose.
void MainWindow::updateWOLEntryList()
{
    if (!m_wol)
        return;
    QTableView* view = ui->serverWOLEntriesTableView;
    const QList<QWOLEntryPtr> entries = context()->wolEntries();

    QList<int> selectedRows;
    int currentRow = -1;
    if (!m_wol->entryModel) {
        m_wol->entryModel = new QWOLEntryDataModel(entries, nullptr);
        m_wol->entryProxyModel = new QWOLEntryFilterProxyModel(this);
        m_wol->entryProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    } else {
        // The rows must be read before setList replaces the entries they refer to. They are proxy
        // rows, that is, positions as shown in the view.
        if (QItemSelectionModel* selection = view->selectionModel()) {
            for (const QModelIndex& index : selection->selectedRows(0))
                selectedRows.append(index.row());
            currentRow = selection->currentIndex().row();
        }
        m_wol->entryModel->setList(entries);
    }

    if (m_wol->entryProxyModel->sourceModel() != m_wol->entryModel)
        m_wol->entryProxyModel->setSourceModel(m_wol->entryModel);
    // Setting a model gives the view a new selection model, which would drop the selectionChanged
    // connection made in initWOLTab.
    if (view->model() != m_wol->entryProxyModel)
        view->setModel(m_wol->entryProxyModel);
    // Through the view, so that the header's indicator agrees.
    view->sortByColumn(0, Qt::AscendingOrder);

    // The selection comes back by position: after a deletion the row that
    // took the deleted entry's place is selected. The current index follows,
    // so that Edit and Delete act on the row that is shown selected.
    QItemSelectionModel* selection = view->selectionModel();
    const int rows = m_wol->entryProxyModel->rowCount();
    for (int row : selectedRows) {
        // With three rows and row 2 selected, a refill that leaves two rows gives 2 >= 2, so
        // nothing is selected again; with row 1 selected, row 1 is restored.
        if (row < 0 || row >= rows)
            continue;
        const QModelIndex index = m_wol->entryProxyModel->index(row, 0);
        // Without an earlier current index (currentRow is -1) the first restored row becomes the
        // current one. The Select flag comes without Clear, so several rows add up instead of
        // replacing each other.
        const bool current = row == currentRow || (currentRow < 0 && row == selectedRows.first());
        if (current)
            selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        else
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view->horizontalHeader()->setStretchLastSection(true);
}

void MainWindow::updateWOLSwitch()
{
    AppContextQuorvaneAdmin* ctx = context();
    const auto cfg = ctx->serverConfig();
    if (!cfg)
        return;
    {
        // setChecked would otherwise emit stateChanged and run checkboxWOL, which writes to the
        // configuration and updates Save though the user changed nothing. As the signal is held
        // back, enabledWOL is called directly below.
        const QSignalBlocker blocker(ui->serverWOLEnableCheckBox);
        ui->serverWOLEnableCheckBox->setChecked(cfg->wolEnabled());
    }
    if (ctx->isWOLSupported())
        enabledWOL(cfg->wolEnabled());
    else
        updateWOLEntryList();  // the load refills it only with support; drop an earlier server's rows
}

void MainWindow::checkboxWOL(int p_state)
{
    const bool enabled = p_state != Qt::Unchecked;
    AppContextQuorvaneAdmin* ctx = context();
    // The configuration is written first because isAnyConfigModified is asked afterwards to decide
    // whether Save is enabled.
    if (const auto cfg = ctx->serverConfig())
        cfg->setWolEnabled(enabled);
    enabledWOL(enabled);
    setSaveEnabled(ctx->isAnyConfigModified());
}

void MainWindow::enabledWOL(bool p_enabled)
{
    ui->serverWOLEntriesWidget->setEnabled(p_enabled);
    ui->serverWOLProxiesWidget->setEnabled(p_enabled);
}

void MainWindow::selectionChangedWOLEntry(const QItemSelection& p_selection, const QItemSelection&)
{
    const bool selected = !p_selection.isEmpty();
    ui->serverWOLEntriesFrameDeleteButton->setEnabled(selected);
    ui->serverWOLEntriesFrameEditButton->setEnabled(selected);
}

void MainWindow::contextMenuWOLEntries(const QPoint&)
{
    if (!m_wol || !m_wol->entryProxyModel)
        return;
    // The menu follows the current index, not the clicked position. Without a current entry the
    // source row is -1, and only Add is enabled.
    const QModelIndex source
        = m_wol->entryProxyModel->mapToSource(ui->serverWOLEntriesTableView->currentIndex());
    const bool onEntry = source.row() != -1;
    m_wol->addAction->setEnabled(!onEntry);
    m_wol->editAction->setEnabled(onEntry);
    m_wol->deleteAction->setEnabled(onEntry);

    // The menu doesn't own actions added this way, so they outlive this local object and serve the
    // next call.
    QMenu menu(this);
    menu.addAction(m_wol->addAction);
    menu.addAction(m_wol->editAction);
    menu.addAction(m_wol->deleteAction);
    menu.exec(QCursor::pos());
}

void MainWindow::createNewWOLEntry()
{
    // The dialog fills this new entry directly. Cancelling drops the last reference, and the
    // context never sees it.
    QWOLEntryPtr entry = QWOLEntryPtr::create();
    WOLEntryDialog dialog(entry.data(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    ctx->addWolEntry(entry);
    ctx->refreshWolEntriesIfModified();
}

void MainWindow::editWOLEntry()
{
    editWOLEntrySpecific(ui->serverWOLEntriesTableView->currentIndex());
}

void MainWindow::editWOLEntrySpecific(const QModelIndex& p_index)
{
    QWOLEntryPtr entry = m_wol ? m_wol->entryAt(p_index) : QWOLEntryPtr();
    if (!entry)
        return;
    // The dialog edits a copy, so Cancel leaves the cached entry untouched, and accepting without
    // a change returns before lastUpdated is set. Assigning through the pointer keeps the same
    // object in the cache.
    QWOLEntryPtr copy = QWOLEntryPtr::create(*entry);
    WOLEntryDialog dialog(copy.data(), this);
    if (dialog.exec() != QDialog::Accepted || *copy == *entry)
        return;
    *entry = *copy;
    entry->setLastUpdated(0);
    context()->refreshWolEntriesIfModified();
}

void MainWindow::deleteWOLEntry()
{
    QWOLEntryPtr entry = m_wol ? m_wol->entryAt(ui->serverWOLEntriesTableView->currentIndex()) : QWOLEntryPtr();
    if (!entry)
        return;
    // Deleting only marks the cached entry with -1; nothing is removed from the list here.
    entry->setLastUpdated(-1);
    // Disabled before the refresh: a refill that restores a selection can enable both buttons
    // again through selectionChangedWOLEntry, which disabling them afterwards would undo.
    ui->serverWOLEntriesFrameDeleteButton->setEnabled(false);
    ui->serverWOLEntriesFrameEditButton->setEnabled(false);
    context()->refreshWolEntriesIfModified();
}

void MainWindow::importWOL()
{
    WOLImportEntriesDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    // wolEntriesToImport picks from the dialog's entries given those already cached. The refresh
    // runs once after the loop, not for each entry.
    for (const QWOLEntryPtr& entry : wolEntriesToImport(ctx->wolEntries(), dialog.entries()))
        ctx->addWolEntry(entry);
    ctx->refreshWolEntriesIfModified();
}

void MainWindow::proxiesWOL()
{
    AppContextQuorvaneAdmin* ctx = context();
    // The dialog works on copies; the cache takes them only when accepted
    // with changes.
    QList<QWOLProxyPtr> proxies;
    // Null pointers are skipped, as the copy dereferences each proxy.
    for (const QWOLProxyPtr& proxy : ctx->wolProxies()) {
        if (proxy)
            proxies.append(QWOLProxyPtr::create(*proxy));
    }
    WOLProxiesDialog dialog(proxies, this);
    if (dialog.exec() != QDialog::Accepted || !AppContextQuorvaneAdmin::isWolProxiesModified(proxies))
        return;
    ctx->setWolProxies(proxies);
    setSaveEnabled(ctx->isAnyConfigModified());
}

} // namespace veltrano::gui
