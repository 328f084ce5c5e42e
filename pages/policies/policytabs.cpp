/*
 * Runs the client and the server policy tables of a page: fills them from the source, shows the
 * policy of the current row beside its table, and carries out create, edit, delete and reorder. An
 * attach method takes over one tab's widgets and builds its model and proxy; until then that tab's
 * fills and row actions return without effect. Rows lead back to shared policy objects, so a
 * change to a listed policy is written into the object itself and stamped with setLastUpdated (0
 * for changed, -1 for deleted). The source's refresh follows, then the host's save state. The
 * current index of the view decides which policy an action means.
 */
#include "policytabs.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "clientpolicydialog.h"
#include "gateway/QPolicyModels.h"
#include "tableviews.h"
#include "policyorder.h"
#include "serverpolicydialog.h"
#include "policysummary.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>

#include <algorithm>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyFilterProxyModel;
using veltrano::data::QClientPolicyModel;
using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicy;
using veltrano::data::QServerPolicyFilterProxyModel;
using veltrano::data::QServerPolicyModel;
using veltrano::data::QServerPolicyPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// The same policy: the same object, or (after a reload) the same stored one.
template <typename Ptr>
bool samePolicy(const Ptr& a, const Ptr& b)
{
    // A uid of 0 identifies nothing: two policies that both have uid 0 match only when they are
    // the same object, while two separate objects with uid 7 count as one policy.
    return a && b && (a == b || (a->uid() != 0 && a->uid() == b->uid()));
}

// Makes the row of `policy` current and selected; nothing selected when the
// table does not show it (deleted, gone with a reload).
template <typename Model, typename Ptr>
void selectPolicy(QTableView* view, const QSortFilterProxyModel* proxy, const Model* model, const Ptr& policy)
{
    // The selection model belongs to the model now set on the view, so it is fetched on each call
    // and not kept.
    QItemSelectionModel* selection = view->selectionModel();
    const auto& list = model->list();
    // Walks the source model's list, where the policies are, and translates the row afterwards. A
    // null policy skips the loop and goes straight to the clear at the end.
    for (int row = 0; policy && row < list.size(); ++row) {
        if (!samePolicy(list.at(row), policy))
            continue;
        // A row the proxy filters out maps to an invalid index. The loop then goes on, in case
        // another entry stands for the same policy.
        const QModelIndex index = proxy->mapFromSource(model->index(row, 0));
        if (index.isValid()) {
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    // Clears the current index as well as the selection. The current policy is read from the
    // current index, so clearing only the selection would leave the row actions working on a
    // leftover row.
    selection->clear();
}

// Exactly one of the three known values gives a text; any other value gives an empty string, which
// leaves that line of the summary blank. The strings go through PolicyTabs::tr so that these free
// functions share the class's translation context.
QString methodsText(quint8 methods)
{
    switch (methods) {
    case QClientPolicy::MethodEither:
        return PolicyTabs::tr("password or smart card");
    case QClientPolicy::MethodPassword:
        return PolicyTabs::tr("password");
    case QClientPolicy::MethodSmartCard:
        return PolicyTabs::tr("smartcard");
    default:
        return QString();
    }
}

// Names the devices whose redirection is disabled, to fit the last heading of the summary. The
// option bits count only for RedirectCustom; for the other values they are ignored.
QString devicesText(quint8 redirection, qint16 options)
{
    if (redirection == QClientPolicy::RedirectCustom) {
        // Each bit is tested on its own, so Drives and Printers together give "Drives,Printers",
        // and no known bit gives an empty string.
        QStringList names;
        if (options & QClientPolicy::Drives)
            names << PolicyTabs::tr("Drives");
        if (options & QClientPolicy::Clipboard)
            names << PolicyTabs::tr("Clipboard");
        if (options & QClientPolicy::Printers)
            names << PolicyTabs::tr("Printers");
        if (options & QClientPolicy::SerialPorts)
            names << PolicyTabs::tr("SerialPorts");
        if (options & QClientPolicy::PlugAndPlay)
            names << PolicyTabs::tr("Plug and Play devices");
        return names.join(QLatin1Char(','));
    }
    // The sense is turned round: redirecting all devices means that none is disabled, hence
    // "None".
    if (redirection == QClientPolicy::RedirectAll)
        return PolicyTabs::tr("None (device redirection is allowed for all client devices)");
    // Any value other than custom or all ends here and reads as redirection being off.
    return PolicyTabs::tr("All (device redirection is not allowed for any client devices)");
}

} // namespace

PolicyTabs::PolicyTabs(PageHost& host, PolicySource source, const QString& actionPrefix, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_source(std::move(source))
{
    // The prefix makes the object names differ from page to page: "rdgw" gives
    // "rdgwClientPolicyEditAction". The actions are made here and not in the attach methods, so
    // they exist before either tab is built.
    const QString client = actionPrefix + QStringLiteral("ClientPolicy");
    const QString server = actionPrefix + QStringLiteral("ServerPolicy");
    m_clientEditAction = makeAction(tr("Edit"), client + QStringLiteral("EditAction"), &PolicyTabs::editClientPolicy);
    m_clientDeleteAction =
        makeAction(tr("Delete"), client + QStringLiteral("DeleteAction"), &PolicyTabs::deleteClientPolicy);
    m_clientMoveUpAction =
        makeAction(tr("Move up"), client + QStringLiteral("MoveUpAction"), &PolicyTabs::moveUpClientPolicy);
    m_clientMoveDownAction =
        makeAction(tr("Move down"), client + QStringLiteral("MoveDownAction"), &PolicyTabs::moveDownClientPolicy);
    m_serverEditAction = makeAction(tr("Edit"), server + QStringLiteral("EditAction"), &PolicyTabs::editServerPolicy);
    m_serverDeleteAction =
        makeAction(tr("Delete"), server + QStringLiteral("DeleteAction"), &PolicyTabs::deleteServerPolicy);
}

void PolicyTabs::attachClientTab(const PolicyTabWidgets& widgets)
{
    // Copies the client fields only. The two tabs can be attached at different times and in either
    // order without one overwriting the other's widgets.
    m_widgets.clientList = widgets.clientList;
    m_widgets.clientSummary = widgets.clientSummary;
    m_widgets.createClient = widgets.createClient;
    QTableView* clients = m_widgets.clientList;
    // Created anew on each call, as are the connections below, so a second call would add another
    // model and run the slots twice.
    m_clientModel = new QClientPolicyModel(this);
    m_clientProxy = new QClientPolicyFilterProxyModel(this);
    m_clientProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_clientProxy->setSourceModel(m_clientModel);
    setUpTableView(clients);
    // Must come before the connection to selectionModel() below: setting a model gives the view a
    // new selection model, and a connection made earlier would stay with the old one.
    clients->setModel(m_clientProxy);
    fitColumnsOnFirstFill(clients);
    clients->sortByColumn(0, Qt::AscendingOrder);
    connect(clients, &QWidget::customContextMenuRequested, this, &PolicyTabs::clientPolicyContextMenu);
    connect(clients, &QAbstractItemView::clicked, this, &PolicyTabs::clientPolicySelected);
    connect(clients, &QAbstractItemView::doubleClicked, this, &PolicyTabs::editClientPolicySpecific);
    // The summary follows the current row, also when the keyboard or a refill
    // moves it.
    connect(clients->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { clientPolicySelected(current); });
    connect(m_widgets.createClient, &QPushButton::clicked, this, &PolicyTabs::createNewClientPolicy);
    // Names and addresses come from the server and from typing: never links.
    m_widgets.clientSummary->setOpenLinks(false);
}

void PolicyTabs::attachServerTab(const PolicyTabWidgets& widgets)
{
    // Takes only the server fields, as attachClientTab does with the client ones.
    m_widgets.serverList = widgets.serverList;
    m_widgets.createServer = widgets.createServer;
    m_widgets.serverDetails = widgets.serverDetails;
    m_widgets.serverUserGroups = widgets.serverUserGroups;
    m_widgets.serverStatus = widgets.serverStatus;
    m_widgets.serverDescription = widgets.serverDescription;
    m_widgets.serverPorts = widgets.serverPorts;
    m_widgets.serverAddresses = widgets.serverAddresses;
    QTableView* servers = m_widgets.serverList;
    m_serverModel = new QServerPolicyModel(this);
    m_serverProxy = new QServerPolicyFilterProxyModel(this);
    m_serverProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_serverProxy->setSourceModel(m_serverModel);
    setUpTableView(servers);
    // As in the client tab, the model is set before the selection model is connected.
    servers->setModel(m_serverProxy);
    fitColumnsOnFirstFill(servers, 0);
    servers->sortByColumn(0, Qt::AscendingOrder);
    // One model serves every selection; only its string list is replaced. The view does not own
    // it, it is a member of this object.
    m_widgets.serverUserGroups->setModel(&m_serverUserGroupModel);
    connect(servers, &QWidget::customContextMenuRequested, this, &PolicyTabs::serverPolicyContextMenu);
    connect(servers, &QAbstractItemView::clicked, this, &PolicyTabs::serverPolicySelected);
    connect(servers, &QAbstractItemView::doubleClicked, this, &PolicyTabs::editServerPolicySpecific);
    connect(servers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { serverPolicySelected(current); });
    connect(m_widgets.createServer, &QPushButton::clicked, this, &PolicyTabs::createNewServerPolicy);
    // The details appear with the first selected policy; server texts are
    // shown as text, never as markup.
    m_widgets.serverDetails->hide();
    for (QLabel* label :
         {m_widgets.serverStatus, m_widgets.serverDescription, m_widgets.serverPorts, m_widgets.serverAddresses})
        label->setTextFormat(Qt::PlainText);
}

PolicyTabs::~PolicyTabs() = default;

// The action is a child of this object, so a context menu that shows it can be destroyed without
// taking the action along.
QAction* PolicyTabs::makeAction(const QString& text, const QString& name, void (PolicyTabs::*slot)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

int PolicyTabs::orderColumnWidth() const
{
    // Scales 38 by the screen's pixel ratio and cuts off the fraction: a ratio of 1.5 gives 57,
    // and 1.25 gives 47.
    return int(m_host.dialogParent()->devicePixelRatioF() * 38);
}

bool PolicyTabs::sessionAlive() const
{
    // Asked after a dialog closes, because exec() runs an event loop in which the session can end.
    return AppContextQuorvaneAdmin::instance()->isLoggedIn();
}

// ---- the tables -----------------------------------------------------------------

void PolicyTabs::updateClientPolicyList()
{
    // The tab fills itself when it is built.
    if (!m_widgets.clientList)
        return;
    QTableView* view = m_widgets.clientList;
    // A local list, so sorting it leaves the source's order alone. The entries are shared pointers
    // and still lead to the source's own policies.
    QList<QClientPolicyPtr> list = m_source.clientPolicies();
    // The stable sort keeps policies that compare equal in the sequence the source gave them, so
    // they do not swap places between fills.
    std::stable_sort(list.begin(), list.end(), policyOrderLessThan);

    // The selection stays on the same policy (a move or a delete changes the
    // rows around it).
    const QClientPolicyPtr selected = currentClientPolicy();
    // The selected policy has to be read before this line, since a row is resolved through the
    // model's present list.
    m_clientModel->setList(list);
    view->sortByColumn(0, Qt::AscendingOrder);
    selectPolicy(view, m_clientProxy, m_clientModel, selected);
    // Called directly because the row signal reports a change of row only: a policy edited in
    // place keeps its row, and the summary would go on showing the old values.
    clientPolicySelected();

    // "Order" is never cut to "rde".
    fitNarrowColumn(view, 0, orderColumnWidth());
    view->horizontalHeader()->setStretchLastSection(true);
}

void PolicyTabs::updateServerPolicyList()
{
    if (!m_widgets.serverList)
        return;
    QTableView* view = m_widgets.serverList;
    const QServerPolicyPtr selected = currentServerPolicy();
    // Passed on unsorted, unlike the client policies; the view's sort on the first column arranges
    // them.
    m_serverModel->setList(m_source.serverPolicies());
    view->sortByColumn(0, Qt::AscendingOrder);
    selectPolicy(view, m_serverProxy, m_serverModel, selected);
    serverPolicySelected();
    view->horizontalHeader()->setStretchLastSection(true);
}

void PolicyTabs::clear()
{
    // The two halves are checked separately, so a client tab that was not built does not keep the
    // server tab from being emptied.
    if (m_widgets.clientList) {
        m_clientModel->setList({});
        m_widgets.clientSummary->clear();
    }
    if (!m_widgets.serverList)
        return;
    m_serverModel->setList({});
    m_serverUserGroupModel.setStringList({});
    m_widgets.serverDetails->hide();
    for (QLabel* label :
         {m_widgets.serverStatus, m_widgets.serverDescription, m_widgets.serverPorts, m_widgets.serverAddresses})
        label->clear();
}

QClientPolicyPtr PolicyTabs::clientPolicyAt(const QModelIndex& proxyIndex) const
{
    // Accepts only indexes of this table's proxy. mapToSource must not be given an index of
    // another model, and an invalid one, such as an empty table's current index, means no policy.
    if (!proxyIndex.isValid() || proxyIndex.model() != m_clientProxy)
        return {};
    return m_clientModel->itemAt(m_clientProxy->mapToSource(proxyIndex));
}

QServerPolicyPtr PolicyTabs::serverPolicyAt(const QModelIndex& proxyIndex) const
{
    // The same check as for client policies, against the server proxy.
    if (!proxyIndex.isValid() || proxyIndex.model() != m_serverProxy)
        return {};
    return m_serverModel->itemAt(m_serverProxy->mapToSource(proxyIndex));
}

QClientPolicyPtr PolicyTabs::currentClientPolicy() const
{
    if (!m_widgets.clientList)
        return {};
    return clientPolicyAt(m_widgets.clientList->currentIndex());
}

QServerPolicyPtr PolicyTabs::currentServerPolicy() const
{
    if (!m_widgets.serverList)
        return {};
    return serverPolicyAt(m_widgets.serverList->currentIndex());
}

// ---- summary and details -----------------------------------------------------------

void PolicyTabs::clientPolicySelected(const QModelIndex&)
{
    if (!m_widgets.clientList)
        return;
    // The index passed in is not read. The selection model has already moved its current index
    // when it sends the signal, so this finds the new row, and the fills can call the method
    // without an argument.
    const QClientPolicyPtr policy = currentClientPolicy();
    if (!policy) {
        m_widgets.clientSummary->clear();
        return;
    }
    // An empty list puts no limit on the address, so the summary says "any" where a blank line
    // would look like missing data.
    const QStringList addresses = policy->clientComputerGroupMembership().isEmpty()
        ? QStringList{QStringLiteral("any")}
        : policy->clientComputerGroupMembership();
    // User, group and address texts come from the server and from typing:
    // shown as text, never as markup. One multi-argument step, so that a "%2"
    // inside a name is not expanded.
    m_widgets.clientSummary->setHtml(
        tr("<b>If the User is member of the following groups:</b><br/>%1<br/><b>and the client computer IP address "
           "matches the following IP addresses / ranges:</b><br/>%2<br/><b>and uses the following supported Windows "
           "authentication methods:</b><br/>%3<br/><b>then allow the user to connect to this RD Gateway server and "
           "disable device redirection for the following client devices:</b><br/>%4")
            .arg(summaryList(policy->userGroupMemebership()),
                 summaryList(addresses), methodsText(policy->methodes()).toHtmlEscaped(),
                 devicesText(policy->redirection(), policy->customDeviceOptions()).toHtmlEscaped()));
}

void PolicyTabs::serverPolicySelected(const QModelIndex&)
{
    if (!m_widgets.serverList)
        return;
    const QServerPolicyPtr policy = currentServerPolicy();
    if (!policy) {
        m_serverUserGroupModel.setStringList({});
        m_widgets.serverDetails->hide();
        return;
    }
    // The groups are set here and the other fields in updateSelectedServerPolicy, so calling that
    // method alone leaves the group list as it was.
    m_serverUserGroupModel.setStringList(policy->userGroups());
    updateSelectedServerPolicy(policy);
}

void PolicyTabs::updateSelectedServerPolicy(const QServerPolicyPtr& policy)
{
    if (!policy || !m_widgets.serverList)
        return;
    m_widgets.serverStatus->setText(policy->enabled() ? tr("enabled") : tr("disabled"));
    m_widgets.serverDescription->setText(policy->policyDescription());
    // An empty port list or address list is shown as "any"; several addresses are joined as "a;b".
    m_widgets.serverPorts->setText(policy->portList().isEmpty() ? tr("any") : policy->portList());
    m_widgets.serverAddresses->setText(policy->computerIps().isEmpty() ? tr("any")
                                                                       : policy->computerIps().join(QLatin1Char(';')));
    m_widgets.serverDetails->setEnabled(true);
    m_widgets.serverDetails->show();
}

// ---- create and edit --------------------------------------------------------------------

void PolicyTabs::createNewClientPolicy()
{
    // canCreate may be unset, which allows creating. It is tested first because calling an empty
    // std::function throws.
    if (m_source.canCreate && !m_source.canCreate())
        return;
    // Only this method and the dialog work with the new policy until it is accepted, so a cancel
    // leaves the source untouched.
    const auto policy = QClientPolicyPtr::create();
    // Deleted policies keep their order until the save and take no part.
    policy->setPolicyOrder(static_cast<qint16>(nextClientPolicyOrder(m_source.clientPolicies())));
    ClientPolicyDialog dialog(policy, true, m_host.dialogParent(), Qt::WindowFlags());
    // The session may have ended while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || !sessionAlive())
        return;
    // Added before the refresh, so that the refresh already finds it in the source.
    m_source.addClientPolicy(policy);
    m_source.refreshClientPolicies();
    m_host.updateSaveEnabled();
}

void PolicyTabs::createNewServerPolicy()
{
    // The same guard as for a new client policy.
    if (m_source.canCreate && !m_source.canCreate())
        return;
    const auto policy = QServerPolicyPtr::create();
    ServerPolicyDialog dialog(policy, true, m_host.dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !sessionAlive())
        return;
    m_source.addServerPolicy(policy);
    m_source.refreshServerPolicies();
    m_host.updateSaveEnabled();
}

void PolicyTabs::editClientPolicySpecific(const QModelIndex& index)
{
    const QClientPolicyPtr listed = clientPolicyAt(index);
    if (!listed)
        return;
    // The dialog edits a copy, so a cancel or an ended session leaves the listed policy unchanged.
    // On accept the values are assigned into the listed object and the pointer is not swapped, so
    // every holder of it sees the edit.
    const auto copy = QClientPolicyPtr::create(*listed);
    ClientPolicyDialog dialog(copy, false, m_host.dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !sessionAlive())
        return;
    *listed = *copy;
    // Must follow the assignment, which would otherwise overwrite the stamp with the copy's value.
    listed->setLastUpdated(0);
    m_source.refreshClientPolicies();
    clientPolicySelected();
    m_host.updateSaveEnabled();
}

void PolicyTabs::editServerPolicySpecific(const QModelIndex& index)
{
    const QServerPolicyPtr listed = serverPolicyAt(index);
    if (!listed)
        return;
    // Edited as a copy and written back in place, as for client policies.
    const auto copy = QServerPolicyPtr::create(*listed);
    ServerPolicyDialog dialog(copy, false, m_host.dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !sessionAlive())
        return;
    *listed = *copy;
    listed->setLastUpdated(0);
    m_source.refreshServerPolicies();
    serverPolicySelected();
    m_host.updateSaveEnabled();
}

void PolicyTabs::editClientPolicy()
{
    // With no current row the index is invalid, and editClientPolicySpecific returns before it
    // opens a dialog.
    if (m_widgets.clientList)
        editClientPolicySpecific(m_widgets.clientList->currentIndex());
}

void PolicyTabs::editServerPolicy()
{
    if (m_widgets.serverList)
        editServerPolicySpecific(m_widgets.serverList->currentIndex());
}

// ---- order and delete -------------------------------------------------------------------

void PolicyTabs::deleteClientPolicy()
{
    const QClientPolicyPtr policy = currentClientPolicy();
    if (!policy)
        return;
    // Only marks the policy; the object stays in the source's list with its order unchanged.
    policy->setLastUpdated(-1);
    // The policies behind it close the gap, up to the first missing order.
    const QList<QClientPolicyPtr> policies = m_source.clientPolicies();
    int order = policy->policyOrder();
    // With orders 1, 2, 3, 4 and the second deleted, 3 becomes 2 and 4 becomes 3, then 5 is not
    // found and the loop ends. With 1, 2, 3, 5 only 3 moves, because 4 is missing.
    while (const QClientPolicyPtr next = clientPolicyByOrder(policies, order + 1)) {
        next->setPolicyOrder(static_cast<qint16>(order));
        // A shifted policy counts as changed too, although the user did not touch it.
        next->setLastUpdated(0);
        ++order;
    }
    m_source.refreshClientPolicies();
    m_host.updateSaveEnabled();
}

void PolicyTabs::deleteServerPolicy()
{
    const QServerPolicyPtr policy = currentServerPolicy();
    if (!policy)
        return;
    // Server policies are not renumbered here, so the mark is the only change.
    policy->setLastUpdated(-1);
    m_source.refreshServerPolicies();
    m_host.updateSaveEnabled();
}

void PolicyTabs::moveClientPolicy(int step)
{
    const QClientPolicyPtr policy = currentClientPolicy();
    if (!policy)
        return;
    const int order = policy->policyOrder();
    // The neighbour is found by order number and not by table row. At either end, or next to a gap
    // in the numbers, there is none and nothing changes.
    const QClientPolicyPtr neighbour = clientPolicyByOrder(m_source.clientPolicies(), order + step);
    if (!neighbour || neighbour == policy)
        return;
    // Swaps the two orders using the value saved above: moving order 3 up gives this policy 2 and
    // its neighbour 3. Both are stamped, since both changed.
    policy->setPolicyOrder(static_cast<qint16>(order + step));
    neighbour->setPolicyOrder(static_cast<qint16>(order));
    policy->setLastUpdated(0);
    neighbour->setLastUpdated(0);
    m_source.refreshClientPolicies();
    m_host.updateSaveEnabled();
}

void PolicyTabs::moveUpClientPolicy()
{
    moveClientPolicy(-1);
}

void PolicyTabs::moveDownClientPolicy()
{
    moveClientPolicy(+1);
}

// ---- context menus ----------------------------------------------------------------------

void PolicyTabs::clientPolicyContextMenu(const QPoint&)
{
    if (!currentClientPolicy())
        return;
    const int row = m_widgets.clientList->currentIndex().row();
    // The first visible row cannot move up and the last cannot move down. The count is the
    // proxy's, so filtered policies are left out: with three visible rows, row 2 has "Move down"
    // disabled.
    m_clientMoveUpAction->setEnabled(row > 0);
    m_clientMoveDownAction->setEnabled(row < m_clientProxy->rowCount() - 1);
    QMenu menu(m_host.dialogParent());
    menu.addAction(m_clientEditAction);
    menu.addAction(m_clientDeleteAction);
    menu.addAction(m_clientMoveUpAction);
    menu.addAction(m_clientMoveDownAction);
    // Blocks until the menu closes, so the menu can live on the stack. It opens at the mouse
    // pointer; the position passed in is not used.
    menu.exec(QCursor::pos());
}

void PolicyTabs::serverPolicyContextMenu(const QPoint&)
{
    // No menu opens without a current policy, so its actions have a row to work on when they are
    // offered.
    if (!currentServerPolicy())
        return;
    QMenu menu(m_host.dialogParent());
    menu.addAction(m_serverEditAction);
    menu.addAction(m_serverDeleteAction);
    menu.exec(QCursor::pos());
}

} // namespace veltrano::gui
