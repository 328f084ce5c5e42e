#include "blockedclientstab.h"

#include "blockedclientstab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "listmenu.h"
#include "QSortKeyProxyModel.h"
#include "mytableview.h"
#include "security/QSecurityListModels.h"
#include "columnfit.h"
#include "rowactions.h"
#include "ui_blockedclientstab.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace veltrano::gui::security {

using veltrano::data::security::QBFPEntryModel;
using veltrano::data::security::QBFPEntryPtr;

namespace {

QBFPEntryPtr entryAt(const QSortFilterProxyModel* proxy, const QModelIndex& proxyIndex)
{
    const QModelIndex source = proxy->mapToSource(proxyIndex);
    if (!source.isValid())
        return QBFPEntryPtr();
    return source.data(QBFPEntryModel::EntryRole).value<QBFPEntryPtr>();
}

} // namespace

BlockedClientsTab::BlockedClientsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::BlockedClientsTab>())
{
    setObjectName(QStringLiteral("bastorinBFPBlockedClientsTab"));
}

BlockedClientsTab::~BlockedClientsTab() = default;

void BlockedClientsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_blockedclientstab);
    auto* form = ui();
    m_rdsecBFPUnblockAction = new QAction(tr("Unblock"), this);
    connect(m_rdsecBFPUnblockAction, &QAction::triggered, this, &BlockedClientsTab::rdsecBFPUnblock);
    // Unblocking reaches the server at once.
    markEndsOrDeletes(m_rdsecBFPUnblockAction);
    connect(form->bastorinBFPBlockedClientsUnblockPushButton, &QPushButton::clicked, this,
            &BlockedClientsTab::rdsecBFPUnblock);
    form->bastorinBFPBlockedClientsTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->bastorinBFPBlockedClientsTableView, &QWidget::customContextMenuRequested, this,
            &BlockedClientsTab::rdsecBFPBlockedClientsContextMenu);
    m_rdsecBFPModel = new QBFPEntryModel(this);
    m_rdsecBFPProxy = new veltrano::data::QSortKeyProxyModel(this);
    m_rdsecBFPProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdsecBFPProxy->setSourceModel(m_rdsecBFPModel);
    form->bastorinBFPBlockedClientsTableView->setModel(m_rdsecBFPProxy);
    fitColumnsOnFirstFill(form->bastorinBFPBlockedClientsTableView, 0);
    form->bastorinBFPBlockedClientsTableView->sortByColumn(0, Qt::AscendingOrder);
    // The list is asked for when the tab is shown (the page's tab change),
    // not when the tab is built.
    connect(form->bastorinBFPBlockedClientsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                rdsecBFPBlockedClientsSelectionChanged(selected);
            });
    form->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(false);
}

void BlockedClientsTab::sessionEnded()
{
    m_rdsecBFPModel->setList({});
}


void BlockedClientsTab::rdsecUpdateBFPBlockedClientsList()
{
    // The server is asked only while the list is on screen: a load or
    // Refresh passes the tab by while another tab or page is shown, and the
    // page's tab change asks when it is shown again.
    if (!isOnScreen())
        return;
    MyTableView* view = ui()->bastorinBFPBlockedClientsTableView;

    // The model keeps the selected rows and the current one on their
    // entries across the refill, by address, and the proxy keeps the column
    // and order the administrator sorted by. Rows that share an address
    // stay as many rows as were selected: one selected row is not every row
    // of its address on the next poll.
    m_rdsecBFPModel->setList(context()->rdsecGetBlockedBFPEntries());
    ui()->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(hasSelectedRow(view));
    view->horizontalHeader()->setStretchLastSection(true);
}

void BlockedClientsTab::rdsecBFPBlockedClientsSelectionChanged(const QItemSelection&)
{
    // What is selected now, not what this change added: a Ctrl+click that
    // takes one row out may leave others selected.
    ui()->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(
        hasSelectedRow(ui()->bastorinBFPBlockedClientsTableView));
}

void BlockedClientsTab::rdsecBFPBlockedClientsContextMenu(const QPoint&)
{
    QMenu menu(host().dialogParent());
    m_rdsecBFPUnblockAction->setEnabled(hasSelectedRow(ui()->bastorinBFPBlockedClientsTableView));
    menu.addAction(m_rdsecBFPUnblockAction);
    execListMenu(menu, ui()->bastorinBFPBlockedClientsTableView);
}

void BlockedClientsTab::rdsecBFPUnblock()
{
    // The clients of every selected row, never of a current row that is not
    // selected; collected before the first call, which may end the session
    // and empty the list.
    MyTableView* view = ui()->bastorinBFPBlockedClientsTableView;
    QStringList clients;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        const QBFPEntryPtr entry = entryAt(m_rdsecBFPProxy, index);
        if (entry && !clients.contains(entry->ip()))
            clients.append(entry->ip());
    }
    if (clients.isEmpty())
        return;
    {
        // Nothing stays selected: a client the server keeps blocked shows
        // again at the refresh, unselected, and Unblock waits for a new
        // selection.
        const SelectionClearedAfterDelete cleared(view);
        for (const QString& client : qAsConst(clients)) {
            context()->rdsecUnblockBFPClient(client);
            // A failed call ended the session: the rest are not sent.
            if (!context()->isLoggedIn())
                break;
        }
        if (context()->isLoggedIn())
            rdsecUpdateBFPBlockedClientsList();
    }
    ui()->bastorinBFPBlockedClientsUnblockPushButton->setEnabled(false);
}

} // namespace veltrano::gui::security
