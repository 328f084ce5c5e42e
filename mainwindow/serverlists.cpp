// The "Allowed Manager" and "Reverse Proxy" tabs of the server page's
// advanced settings: the administrator IP ranges and the reverse-proxy
// addresses of the server configuration, with add, edit (ranges only),
// delete and their context menus. Addresses go through the IP address
// dialogs, which hand them back normalised. Every change goes to the
// context's current configuration, refills the server page and re-evaluates
// Save.

#include "mainwindow.h"
#include "serverlists.h"
#include "ui_mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "ipaddressdialogs.h"
#include "server/QServerConfigData.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// Keeps the two address lists on screen in step with the server configuration, which holds the
// real data. A slot copies the list out, changes the copy, writes it back through the setter and
// then calls updateServerSettings, whose fill reloads the models; the slots don't edit the models
// themselves. Both tabs share one ServerListsState, which must exist before a fill has any effect.
// Additions are compared without regard to case, so fe80::1 and FE80::1 count as one entry.
bool containsIgnoringCase(const QStringList& list, const QString& value)
{
    return list.contains(value, Qt::CaseInsensitive);
}

} // namespace

void MainWindow::initAdminIpRangeTab()
{
    // Either tab may be set up first: the first one creates the shared state, the second finds it
    // and must not replace it, or the first tab's view would be left with the wrong model.
    if (!m_serverLists)
        m_serverLists = new ServerListsState(this);
    ServerListsState* s = m_serverLists;

    QObject::connect(ui->adminIpRangeAdd, &QPushButton::clicked, this, &MainWindow::addAdminIpRange);
    QObject::connect(ui->adminIpRangeRemove, &QPushButton::clicked, this, &MainWindow::removeAdminIpRange);
    QObject::connect(ui->adminIpRangeEdit, &QPushButton::clicked, this, &MainWindow::editAdminIpRange);

    ui->adminIpRangeList->setTextOnEmpty(tr("any"), Qt::AlignLeft);
    ui->adminIpRangeList->setModel(&s->m_adminIpRangeModel);

    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would not hear this list's selections.
    QObject::connect(ui->adminIpRangeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &MainWindow::adminIpRangeSelectionChanged);
    // The view emits customContextMenuRequested only under this policy.
    ui->adminIpRangeList->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui->adminIpRangeList, &QWidget::customContextMenuRequested, this,
                     &MainWindow::adminIpRangeContextMenu);

    // The actions are created once and owned by the state object, so each opening of the menu
    // reuses them and their connections are made a single time.
    s->m_adminIpRangeAddAction = new QAction(tr("Add"), s);
    s->m_adminIpRangeEditAction = new QAction(tr("Edit"), s);
    s->m_adminIpRangeDeleteAction = new QAction(tr("Delete"), s);
    QObject::connect(s->m_adminIpRangeAddAction, &QAction::triggered, this, &MainWindow::addAdminIpRange);
    QObject::connect(s->m_adminIpRangeEditAction, &QAction::triggered, this, &MainWindow::editAdminIpRange);
    QObject::connect(s->m_adminIpRangeDeleteAction, &QAction::triggered, this, &MainWindow::removeAdminIpRange);

    // The double-clicked row is also the selected one.
    QObject::connect(ui->adminIpRangeList, &QAbstractItemView::doubleClicked, this, &MainWindow::editAdminIpRange);
}

void MainWindow::initReverseProxyTab()
{
    if (!m_serverLists)
        m_serverLists = new ServerListsState(this);
    ServerListsState* s = m_serverLists;

    ui->serverAdvancedReverseProxyList->setTextOnEmpty(tr("No reverse proxy defined"), Qt::AlignLeft);
    ui->serverAdvancedReverseProxyList->setModel(&s->m_reverseProxyModel);

    QObject::connect(ui->serverAdvancedReverseProxyAdd, &QPushButton::clicked, this, &MainWindow::addReverseProxy);
    QObject::connect(ui->serverAdvancedReverseProxyRemove, &QPushButton::clicked, this,
                     &MainWindow::removeReverseProxy);

    // As with the range list, the selection model to listen to exists only once the model has been
    // set.
    QObject::connect(ui->serverAdvancedReverseProxyList->selectionModel(), &QItemSelectionModel::selectionChanged,
                     this, &MainWindow::reverseProxySelectionChanged);
    ui->serverAdvancedReverseProxyList->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ui->serverAdvancedReverseProxyList, &QWidget::customContextMenuRequested, this,
                     &MainWindow::reverseProxyContextMenu);

    s->m_reverseProxyAddAction = new QAction(tr("Add"), s);
    s->m_reverseProxyDeleteAction = new QAction(tr("Delete"), s);
    QObject::connect(s->m_reverseProxyAddAction, &QAction::triggered, this, &MainWindow::addReverseProxy);
    QObject::connect(s->m_reverseProxyDeleteAction, &QAction::triggered, this, &MainWindow::removeReverseProxy);
}

void MainWindow::updateAdminIpRangeList()
{
    const auto cfg = context()->serverConfig();
    // Without a loaded configuration, or before the tab is set up, the list stays as it is.
    if (!cfg || !m_serverLists)
        return;
    if (cfg->adminIpRangesIsSet()) {
        ui->adminIpRangeWidget->setEnabled(true);
        m_serverLists->m_adminIpRangeModel.setStringList(cfg->adminIpRanges());
        // Loading the model resets it and drops the selection without a selectionChanged signal,
        // so the buttons that need a row are switched off by hand.
        ui->adminIpRangeRemove->setEnabled(false);
        ui->adminIpRangeEdit->setEnabled(false);
    } else {
        // The configuration carries no such list: the controls are greyed out and the model keeps
        // its earlier rows.
        ui->adminIpRangeWidget->setEnabled(false);
    }
}

void MainWindow::updateReverseProxyList()
{
    const auto cfg = context()->serverConfig();
    if (!cfg || !m_serverLists)
        return;
    if (cfg->reverseProxyIpsIsSet()) {
        ui->serverAdvancedReverseWidget->setEnabled(true);
        m_serverLists->m_reverseProxyModel.setStringList(cfg->reverseProxyIps());
        // The reset of the model sends no selectionChanged, so Remove would otherwise stay on with
        // no row selected.
        ui->serverAdvancedReverseProxyRemove->setEnabled(false);
    } else {
        ui->serverAdvancedReverseWidget->setEnabled(false);
    }
}

void MainWindow::adminIpRangeSelectionChanged(const QItemSelection& p_selected, const QItemSelection&)
{
    // p_selected holds only the rows this change added. Moving from row 0 to row 1 reports row 1
    // and keeps the buttons on; clearing the selection reports nothing and turns them off.
    const bool any = !p_selected.isEmpty();
    ui->adminIpRangeRemove->setEnabled(any);
    ui->adminIpRangeEdit->setEnabled(any);
}

void MainWindow::reverseProxySelectionChanged(const QItemSelection& p_selected, const QItemSelection&)
{
    ui->serverAdvancedReverseProxyRemove->setEnabled(!p_selected.isEmpty());
}

void MainWindow::adminIpRangeContextMenu(const QPoint&)
{
    ServerListsState* s = m_serverLists;
    // Edit and Delete need a row to work on; in an empty list no index is valid, so only Add is
    // offered.
    const bool current = ui->adminIpRangeList->currentIndex().isValid();
    s->m_adminIpRangeEditAction->setEnabled(current);
    s->m_adminIpRangeDeleteAction->setEnabled(current);
    s->m_adminIpRangeAddAction->setEnabled(true);

    // The menu lives on the stack and does not take ownership of the actions, so they outlast it
    // and can be shown again.
    QMenu menu(this);
    menu.addAction(s->m_adminIpRangeAddAction);
    menu.addAction(s->m_adminIpRangeEditAction);
    menu.addAction(s->m_adminIpRangeDeleteAction);
    menu.exec(QCursor::pos());
}

void MainWindow::reverseProxyContextMenu(const QPoint&)
{
    ServerListsState* s = m_serverLists;
    s->m_reverseProxyDeleteAction->setEnabled(ui->serverAdvancedReverseProxyList->currentIndex().isValid());
    s->m_reverseProxyAddAction->setEnabled(true);

    QMenu menu(this);
    menu.addAction(s->m_reverseProxyAddAction);
    menu.addAction(s->m_reverseProxyDeleteAction);
    menu.exec(QCursor::pos());
}

void MainWindow::addAdminIpRange()
{
    IpAddress dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString value = dialog.address().trimmed();
    // Fetched after the dialog has closed, since exec runs its own event loop and the session may
    // have changed meanwhile.
    const auto cfg = context()->serverConfig();
    if (value.isEmpty() || !cfg)
        return;

    QStringList list = cfg->adminIpRanges();
    // A duplicate ends the slot quietly: no write, no refill and no change to Save.
    if (containsIgnoringCase(list, value))
        return;
    // New entries go on top: adding C to A, B gives C, A, B.
    list.prepend(value);
    cfg->setAdminIpRanges(list);
    updateServerSettings();
    updateSaveEnabled();
}

void MainWindow::editAdminIpRange()
{
    const QModelIndexList rows = ui->adminIpRangeList->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    // Only the first selected row is edited, even if more are selected.
    editAdminIpRangeIndex(rows.first());
}

void MainWindow::editAdminIpRangeIndex(const QModelIndex& p_index)
{
    const auto cfg = context()->serverConfig();
    if (!p_index.isValid() || !cfg)
        return;
    const QStringList current = cfg->adminIpRanges();
    // The row number is used as a position in the configuration's list, which works because the
    // model was filled from that list in the same order. The bound guards against a list that has
    // become shorter since.
    if (p_index.row() >= current.size())
        return;
    const QString old = current.at(p_index.row());

    IpAddress dialog(this);
    dialog.setAddress(old);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString value = dialog.address();
    if (value.isEmpty())
        return;

    QStringList list;
    list.reserve(current.size());
    // The list is rebuilt by text, which keeps the order: changing B to X in A, B, C gives A, X,
    // C. A second entry equal to the old text would change along with it.
    for (const QString& range : current)
        list.append(range == old ? value : range);
    cfg->setAdminIpRanges(list);
    updateServerSettings();
    updateSaveEnabled();
}

void MainWindow::removeAdminIpRange()
{
    const auto cfg = context()->serverConfig();
    const QModelIndexList selected = ui->adminIpRangeList->selectionModel()->selectedIndexes();
    if (cfg) {
        // The indexes stay valid throughout the loop because the model is refilled only
        // afterwards. Entries are removed by text, so deleting rows 0 and 2 of A, B, C works
        // although C has moved to position 1 by then.
        for (const QModelIndex& index : selected) {
            const QString text = m_serverLists->m_adminIpRangeModel.data(index, Qt::DisplayRole).toString();
            QStringList list = cfg->adminIpRanges();
            list.removeOne(text);
            cfg->setAdminIpRanges(list);
        }
    }
    // Needed here as well as in the fill, which returns early when no configuration is loaded.
    ui->adminIpRangeRemove->setEnabled(false);
    ui->adminIpRangeEdit->setEnabled(false);
    updateServerSettings();
    updateSaveEnabled();
}

void MainWindow::addReverseProxy()
{
    Ipv4Orv6 dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString value = dialog.address().trimmed();
    // Read once the dialog is closed, for the same reason as in addAdminIpRange.
    const auto cfg = context()->serverConfig();
    if (value.isEmpty() || !cfg)
        return;

    QStringList list = cfg->reverseProxyIps();
    // An address that is already listed leaves both the configuration and Save untouched.
    if (containsIgnoringCase(list, value))
        return;
    list.prepend(value);
    cfg->setReverseProxyIps(list);
    updateServerSettings();
    updateSaveEnabled();
}

void MainWindow::removeReverseProxy()
{
    const auto cfg = context()->serverConfig();
    const QModelIndexList selected = ui->serverAdvancedReverseProxyList->selectionModel()->selectedIndexes();
    if (cfg) {
        for (const QModelIndex& index : selected) {
            // The stored text, "::ffff:" included, not the shortened one shown.
            const QString text = m_serverLists->m_reverseProxyModel.data(index, Qt::EditRole).toString();
            // The list is read afresh for each selected row, so every removal builds on the one
            // before it.
            QStringList list = cfg->reverseProxyIps();
            list.removeOne(text);
            cfg->setReverseProxyIps(list);
        }
    }
    ui->serverAdvancedReverseProxyRemove->setEnabled(false);
    updateServerSettings();
    updateSaveEnabled();
}

} // namespace veltrano::gui
