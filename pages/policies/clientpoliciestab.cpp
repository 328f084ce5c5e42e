#include "clientpoliciestab.h"

#include "clientpoliciestab_tabstops.h"

#include "PageHost.h"
#include "policyorder.h"
#include "policysummary.h"
#include "columnfit.h"
#include "ui_clientpoliciestab.h"

#include <QAction>
#include <QTextBrowser>

#include <algorithm>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyPtr;

namespace veltrano::gui {

namespace {

// The stored value whole: a value with bits beyond the known ones is not one
// of the named methods.
QString methodsText(qint32 methods)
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

QString devicesText(qint16 redirection, qint16 options)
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

ClientPoliciesTab::ClientPoliciesTab(PageHost& host, TabObjectNames names, ClientPolicySource source, QWidget* parent)
    : PolicyTabOf(host, names, std::move(source), parent)
    , m_ui(std::make_unique<Ui::ClientPoliciesTab>())
{
}

ClientPoliciesTab::~ClientPoliciesTab() = default;

void ClientPoliciesTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_clientpoliciestab);
    // The Order column keeps its narrow width: the fit starts behind it.
    setUpParts({m_ui->clientPolicyList, m_ui->clientPolicySummary, m_ui->createClientPolicyButton,
                m_ui->clientPoliciesUseGateway, 1, "Client"});
    // Names and addresses come from the server and from typing: never links.
    m_ui->clientPolicySummary->setOpenLinks(false);
    m_moveUpAction =
        addMenuAction(tr("Move up"), actionName(QStringLiteral("MoveUpAction")), &ClientPoliciesTab::moveUpPolicy);
    m_moveDownAction = addMenuAction(tr("Move down"), actionName(QStringLiteral("MoveDownAction")),
                                     &ClientPoliciesTab::moveDownPolicy);
}

int ClientPoliciesTab::orderColumnWidth() const
{
    return int(host().dialogParent()->devicePixelRatioF() * 38);
}

// ---- the table --------------------------------------------------------------------

ClientPoliciesTab::List ClientPoliciesTab::listed() const
{
    List list = PolicyTabOf::listed();
    std::stable_sort(list.begin(), list.end(), policyOrderLessThan);
    return list;
}

void ClientPoliciesTab::listFilled()
{
    // "Order" is never cut to "rde".
    fitNarrowColumn(list(), 0, orderColumnWidth());
}

void ClientPoliciesTab::clearShown()
{
    m_ui->clientPolicySummary->clear();
}

// ---- the summary ---------------------------------------------------------------------

void ClientPoliciesTab::policySelected(const QModelIndex&)
{
    if (!hasParts())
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

// ---- create, order and delete -----------------------------------------------------------

void ClientPoliciesTab::prepareNew(const QClientPolicyPtr& policy)
{
    // Deleted policies keep their order until the save and take no part.
    policy->setPolicyOrder(static_cast<qint16>(nextClientPolicyOrder(source().policies())));
}

void ClientPoliciesTab::deleted(const QClientPolicyPtr& policy)
{
    // The policies behind it close the gap, up to the first missing order.
    const QList<QClientPolicyPtr> policies = source().policies();
    int order = policy->policyOrder();
    while (const QClientPolicyPtr next = clientPolicyByOrder(policies, order + 1)) {
        next->setPolicyOrder(static_cast<qint16>(order));
        next->setLastUpdated(0);
        ++order;
    }
}

void ClientPoliciesTab::movePolicy(int step)
{
    const QClientPolicyPtr policy = selectedPolicy();
    if (!policy)
        return;
    const int order = policy->policyOrder();
    const QClientPolicyPtr neighbour = clientPolicyByOrder(source().policies(), order + step);
    if (!neighbour || neighbour == policy)
        return;
    policy->setPolicyOrder(static_cast<qint16>(order + step));
    neighbour->setPolicyOrder(static_cast<qint16>(order));
    policy->setLastUpdated(0);
    neighbour->setLastUpdated(0);
    source().refresh();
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

void ClientPoliciesTab::prepareMenu(int)
{
    // The moves follow the order, whichever column the view is sorted by.
    const QClientPolicyPtr policy = selectedPolicy();
    const QList<QClientPolicyPtr> policies = source().policies();
    const auto hasNeighbour = [&](int step) {
        if (!policy)
            return false;
        const QClientPolicyPtr neighbour = clientPolicyByOrder(policies, policy->policyOrder() + step);
        return neighbour && neighbour != policy;
    };
    m_moveUpAction->setEnabled(hasNeighbour(-1));
    m_moveDownAction->setEnabled(hasNeighbour(+1));
}

} // namespace veltrano::gui
