#include "clientpoliciestab.h"

#include "clientpoliciestab_tabstops.h"

#include "Page.h"
#include "PageHost.h"
#include "clientpolicydialog.h"
#include "gateway/QPolicyModels.h"
#include "policyorder.h"
#include "policyedits.h"
#include "policyselection.h"
#include "policysummary.h"
#include "tableviews.h"
#include "ui_clientpoliciestab.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>

#include <algorithm>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyFilterProxyModel;
using veltrano::data::QClientPolicyModel;
using veltrano::data::QClientPolicyPtr;

namespace veltrano::gui {

namespace {

QString methodsText(quint8 methods)
{
    switch (methods) {
    case QClientPolicy::MethodEither:
        return ClientPoliciesTab::tr("password or smart card");
    case QClientPolicy::MethodPassword:
        return ClientPoliciesTab::tr("password");
    case QClientPolicy::MethodSmartCard:
        return ClientPoliciesTab::tr("smartcard");
    default:
        return QString();
    }
}

QString devicesText(quint8 redirection, qint16 options)
{
    if (redirection == QClientPolicy::RedirectCustom) {
        QStringList names;
        if (options & QClientPolicy::Drives)
            names << ClientPoliciesTab::tr("Drives");
        if (options & QClientPolicy::Clipboard)
            names << ClientPoliciesTab::tr("Clipboard");
        if (options & QClientPolicy::Printers)
            names << ClientPoliciesTab::tr("Printers");
        if (options & QClientPolicy::SerialPorts)
            names << ClientPoliciesTab::tr("SerialPorts");
        if (options & QClientPolicy::PlugAndPlay)
            names << ClientPoliciesTab::tr("Plug and Play devices");
        return names.join(QLatin1Char(','));
    }
    if (redirection == QClientPolicy::RedirectAll)
        return ClientPoliciesTab::tr("None (device redirection is allowed for all client devices)");
    return ClientPoliciesTab::tr("All (device redirection is not allowed for any client devices)");
}

} // namespace

ClientPoliciesTab::ClientPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count,
                                     ClientPolicySource source, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::ClientPoliciesTab>())
    , m_names(names)
    , m_nameCount(count)
    , m_source(std::move(source))
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

ClientPoliciesTab::~ClientPoliciesTab() = default;

void ClientPoliciesTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_clientpoliciestab);
    nameTabObjects(this, m_names, m_nameCount);
    m_hasSwitch = bool(m_source.ownPolicies);
    if (!m_hasSwitch)
        leaveOutPart(m_ui->clientPoliciesUseGateway);

    QTableView* view = m_ui->clientPolicyList;
    m_model = new QClientPolicyModel(this);
    m_proxy = new QClientPolicyFilterProxyModel(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSourceModel(m_model);
    setUpTableView(view);
    view->setModel(m_proxy);
    // Long names, groups and client address lists give way to the Status
    // column, which stays in sight at any font size.
    fitColumnsOnFirstFill(view, 1, ColumnFit::KeepLastInView);
    view->sortByColumn(0, Qt::AscendingOrder);
    connect(view, &QWidget::customContextMenuRequested, this, &ClientPoliciesTab::contextMenu);
    connect(view, &QAbstractItemView::doubleClicked, this, &ClientPoliciesTab::editPolicySpecific);
    // The summary follows the selection, also when the keyboard or a refill
    // changes it: a current row that is not selected shows nothing.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { policySelected(); });
    connect(m_ui->createClientPolicyButton, &QPushButton::clicked, this, &ClientPoliciesTab::createNewPolicy);
    // Names and addresses come from the server and from typing: never links.
    m_ui->clientPolicySummary->setOpenLinks(false);
    if (m_hasSwitch)
        connect(m_ui->clientPoliciesUseGateway, &QCheckBox::stateChanged, this,
                &ClientPoliciesTab::useOwnPoliciesCheckbox);

    // The actions carry the names of the page's design: they sit with the
    // page's objects.
    const QString client = m_source.actionPrefix + QStringLiteral("ClientPolicy");
    m_editAction = makeAction(tr("Edit"), client + QStringLiteral("EditAction"), &ClientPoliciesTab::editPolicy);
    m_deleteAction =
        makeAction(tr("Delete"), client + QStringLiteral("DeleteAction"), &ClientPoliciesTab::deletePolicy);
    m_moveUpAction =
        makeAction(tr("Move up"), client + QStringLiteral("MoveUpAction"), &ClientPoliciesTab::moveUpPolicy);
    m_moveDownAction =
        makeAction(tr("Move down"), client + QStringLiteral("MoveDownAction"), &ClientPoliciesTab::moveDownPolicy);
}

void ClientPoliciesTab::refill()
{
    updateList();
    fillSwitch();
}

QAction* ClientPoliciesTab::makeAction(const QString& text, const QString& name, void (ClientPoliciesTab::*slot)())
{
    auto* action = new QAction(text, page() ? static_cast<QObject*>(page()) : this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    // The actions go with the tab.
    connect(this, &QObject::destroyed, action, &QObject::deleteLater);
    return action;
}

int ClientPoliciesTab::orderColumnWidth() const
{
    return int(host().dialogParent()->devicePixelRatioF() * 38);
}

// ---- the table --------------------------------------------------------------------

void ClientPoliciesTab::updateList()
{
    // The tab fills itself when it is built.
    if (!m_model)
        return;
    QTableView* view = m_ui->clientPolicyList;
    QList<QClientPolicyPtr> list = m_source.policies();
    std::stable_sort(list.begin(), list.end(), policyOrderLessThan);

    // The selection stays on the same policy (a move or a delete changes the
    // rows around it).
    const QClientPolicyPtr selected = selectedPolicy();
    m_model->setList(list);
    view->sortByColumn(0, Qt::AscendingOrder);
    selectPolicy(view, m_proxy, m_model, selected);
    policySelected();

    // "Order" is never cut to "rde".
    fitNarrowColumn(view, 0, orderColumnWidth());
    view->horizontalHeader()->setStretchLastSection(true);
}

void ClientPoliciesTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind.
    if (!m_model)
        return;
    m_model->setList({});
    m_ui->clientPolicySummary->clear();
}

void ClientPoliciesTab::fillSwitch()
{
    if (!m_model || !m_hasSwitch)
        return;
    if (const std::optional<bool> own = showOwnPolicies(m_source, m_ui->clientPoliciesUseGateway))
        useOwnPolicies(*own);
}

void ClientPoliciesTab::useOwnPoliciesCheckbox(int state)
{
    const std::optional<bool> own = storeOwnPolicies(m_source, state);
    if (!own)
        return;
    useOwnPolicies(*own);
    host().updateSaveEnabled();
}

void ClientPoliciesTab::useOwnPolicies(bool own)
{
    // A tab not built yet shows the cache when it is.
    if (!m_model)
        return;
    m_ui->clientPolicyList->setEnabled(own);
    m_ui->clientPolicySummary->setEnabled(own);
    m_ui->createClientPolicyButton->setEnabled(own);
}

QClientPolicyPtr ClientPoliciesTab::policyAt(const QModelIndex& proxyIndex) const
{
    return policyOfRow(m_model, m_proxy, proxyIndex);
}

QClientPolicyPtr ClientPoliciesTab::selectedPolicy() const
{
    if (!m_model)
        return {};
    return veltrano::gui::selectedPolicy(m_ui->clientPolicyList, m_proxy, m_model);
}

// ---- the summary ---------------------------------------------------------------------

void ClientPoliciesTab::policySelected(const QModelIndex&)
{
    if (!m_model)
        return;
    const QClientPolicyPtr policy = selectedPolicy();
    if (!policy) {
        m_ui->clientPolicySummary->clear();
        return;
    }
    const QStringList addresses = policy->clientComputerGroupMembership().isEmpty()
        ? QStringList{QStringLiteral("any")}
        : policy->clientComputerGroupMembership();
    // User, group and address texts come from the server and from typing:
    // shown as text, never as markup. One multi-argument step, so that a "%2"
    // inside a name is not expanded.
    m_ui->clientPolicySummary->setHtml(
        tr("<b>If the User is member of the following groups:</b><br/>%1<br/><b>and the client computer IP address "
           "matches the following IP addresses / ranges:</b><br/>%2<br/><b>and uses the following supported Windows "
           "authentication methods:</b><br/>%3<br/><b>then allow the user to connect to this RD Gateway server and "
           "disable device redirection for the following client devices:</b><br/>%4")
            .arg(summaryList(policy->userGroupMemebership()), summaryList(addresses),
                 methodsText(policy->methodes()).toHtmlEscaped(),
                 devicesText(policy->redirection(), policy->customDeviceOptions()).toHtmlEscaped()));
}

// ---- create and edit -------------------------------------------------------------------

void ClientPoliciesTab::createNewPolicy()
{
    const std::function<void(const QClientPolicyPtr&)> placeLast = [this](const QClientPolicyPtr& policy) {
        // Deleted policies keep their order until the save and take no part.
        policy->setPolicyOrder(static_cast<qint16>(nextClientPolicyOrder(m_source.policies())));
    };
    if (createPolicy<ClientPolicyDialog>(m_source, host().dialogParent(), placeLast))
        host().updateSaveEnabled();
}

void ClientPoliciesTab::editPolicySpecific(const QModelIndex& index)
{
    if (!editPolicyCopy<ClientPolicyDialog>(m_source, policyAt(index), host().dialogParent()))
        return;
    policySelected();
    host().updateSaveEnabled();
}

void ClientPoliciesTab::editPolicy()
{
    const QClientPolicyPtr policy = selectedPolicy();
    if (!policy)
        return;
    editPolicySpecific(m_ui->clientPolicyList->selectionModel()->selectedRows(0).value(0));
}

// ---- order and delete -------------------------------------------------------------------

void ClientPoliciesTab::deletePolicy()
{
    const QClientPolicyPtr policy = selectedPolicy();
    if (!policy)
        return;
    const SelectionClearedAfterDelete cleared(m_ui->clientPolicyList);
    policy->setLastUpdated(-1);
    // The policies behind it close the gap, up to the first missing order.
    const QList<QClientPolicyPtr> policies = m_source.policies();
    int order = policy->policyOrder();
    while (const QClientPolicyPtr next = clientPolicyByOrder(policies, order + 1)) {
        next->setPolicyOrder(static_cast<qint16>(order));
        next->setLastUpdated(0);
        ++order;
    }
    m_source.refresh();
    host().updateSaveEnabled();
}

void ClientPoliciesTab::movePolicy(int step)
{
    const QClientPolicyPtr policy = selectedPolicy();
    if (!policy)
        return;
    const int order = policy->policyOrder();
    const QClientPolicyPtr neighbour = clientPolicyByOrder(m_source.policies(), order + step);
    if (!neighbour || neighbour == policy)
        return;
    policy->setPolicyOrder(static_cast<qint16>(order + step));
    neighbour->setPolicyOrder(static_cast<qint16>(order));
    policy->setLastUpdated(0);
    neighbour->setLastUpdated(0);
    m_source.refresh();
    host().updateSaveEnabled();
}

void ClientPoliciesTab::moveUpPolicy()
{
    movePolicy(-1);
}

void ClientPoliciesTab::moveDownPolicy()
{
    movePolicy(+1);
}

// ---- context menu ----------------------------------------------------------------------

void ClientPoliciesTab::contextMenu(const QPoint&)
{
    if (!selectedPolicy())
        return;
    const int row = m_ui->clientPolicyList->selectionModel()->selectedRows(0).value(0).row();
    m_moveUpAction->setEnabled(row > 0);
    m_moveDownAction->setEnabled(row < m_proxy->rowCount() - 1);
    QMenu menu(host().dialogParent());
    menu.addAction(m_editAction);
    menu.addAction(m_deleteAction);
    menu.addAction(m_moveUpAction);
    menu.addAction(m_moveDownAction);
    menu.exec(QCursor::pos());
}

// ---- widgets ---------------------------------------------------------------------------

QTableView* ClientPoliciesTab::list() const
{
    return m_ui->clientPolicyList;
}

QTextBrowser* ClientPoliciesTab::summary() const
{
    return m_ui->clientPolicySummary;
}

QPushButton* ClientPoliciesTab::createButton() const
{
    return m_ui->createClientPolicyButton;
}

QCheckBox* ClientPoliciesTab::useGateway() const
{
    return m_hasSwitch ? m_ui->clientPoliciesUseGateway : nullptr;
}

} // namespace veltrano::gui
