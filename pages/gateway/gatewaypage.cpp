#include "gatewaypage.h"

#include "gatewaypage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "clientpoliciestab.h"
#include "gatewayoverviewtab.h"
#include "gatewaysettingstab.h"
#include "gatewaytabnames.h"
#include "logonmessagetab.h"
#include "monitoringtab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "ui_gatewaypage.h"

#include <QTabWidget>

using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdgateway::QClientStatistic;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::data::rdgateway::QClientStatisticsModel;
using veltrano::data::rdgateway::QSortedClientStatisticsModel;
using veltrano::data::rdgateway::QRDGatewayServerConfigData;
using veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr;

namespace veltrano::gui::gateway {

namespace {

// The stored logon message holds at most this many UTF-16 code units.
constexpr int kMaxLogonMessageLength = 65535;

// The translation context of the tab titles: the form's class.
constexpr char kTabBarsContext[] = "GatewayPage";

// The page's tab bar: its tabs, each a class of its own (some shared with the
// RD Web Client page), which it inserts, in their order.
const FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("GatewayPage", "Overview"), QT_TRANSLATE_NOOP("GatewayPage", "Client Policies"),
      QT_TRANSLATE_NOOP("GatewayPage", "Server Policies"), QT_TRANSLATE_NOOP("GatewayPage", "Monitoring"),
      QT_TRANSLATE_NOOP("GatewayPage", "Settings"), QT_TRANSLATE_NOOP("GatewayPage", "Logon Message"),
      QT_TRANSLATE_NOOP("GatewayPage", "System Message"), nullptr}},
};

veltrano::kmqquorvane::AppContextQuorvaneAdmin* gatewayContext()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

ClientPolicySource clientPolicies()
{
    ClientPolicySource source;
    source.policies = [] { return gatewayContext()->rdgwClientPolicies(); };
    source.add = [](const QClientPolicyPtr& p) { gatewayContext()->rdgwAddClientPolicy(p); };
    source.refresh = [] { gatewayContext()->rdgwRefreshClientPoliciesIfModified(); };
    source.actionPrefix = QStringLiteral("rdgw");
    return source;
}

ServerPolicySource serverPolicies()
{
    ServerPolicySource source;
    source.policies = [] { return gatewayContext()->rdgwServerPolicies(); };
    source.add = [](const QServerPolicyPtr& p) { gatewayContext()->rdgwAddServerPolicy(p); };
    source.refresh = [] { gatewayContext()->rdgwRefreshServerPoliciesIfModified(); };
    source.actionPrefix = QStringLiteral("rdgw");
    return source;
}

MessageSource messages()
{
    MessageSource source =
        messageSourceOf<QRDGatewayServerConfigData>([] { return gatewayContext()->rdgwServerConfig(); });
    source.logonEnabled = [] { return gatewayContext()->rdgwServerConfig()->consentEnabled(); };
    source.setLogonEnabled = [](bool on) { gatewayContext()->rdgwServerConfig()->setConsentEnabled(on); };
    source.logonLimit = kMaxLogonMessageLength;
    source.systemSwitchGreysPeriod = true;
    return source;
}

MonitoringSource<QSortedClientStatisticsModel> sessions()
{
    MonitoringSource<QSortedClientStatisticsModel> source;
    source.prefix = QStringLiteral("rdgw");
    source.fetch = [] { return gatewayContext()->rdgwGetConnectionStatistics(); };
    source.session = [](const QClientStatisticPtr& connection) {
        MonitoredSession session;
        session.key = connection->connectionCookie();
        session.userName = connection->userName();
        session.targetComputer = connection->targetComputer();
        session.targetCountry = connection->countryCodeTarget();
        session.targetPort = connection->port();
        // Sent to the server: what the gateway received from the client.
        session.sentToServer = connection->bytesReceived();
        session.sentToClient = connection->byteSent();
        return session;
    };
    source.key = [](const QClientStatisticPtr& connection) { return QVariant(connection->connectionCookie()); };
    source.connectionType = [](const QClientStatisticPtr& connection) {
        return connection->transportMode() == QClientStatistic::ChunkedTransfer ? GatewayPage::tr("Chunked")
                                                                                : GatewayPage::tr("WebSocket");
    };
    source.disconnectSession = [](const QVariant& key) { gatewayContext()->rdgwDisconnectSession(key.toString()); };
    source.disconnectUser = [](const QString& user) { gatewayContext()->rdgwDisconnectUser(user); };
    source.sendMessage = [](const QVariant& key, const QString& message) {
        gatewayContext()->rdgwSendAdminMessage(key.toString(), message);
    };
    return source;
}

} // namespace

GatewayPage::GatewayPage(PageHost& host, QWidget* parent)
    : ConnectionPage(host, parent)
    , m_ui(std::make_unique<Ui::GatewayPage>())
{
    setFormTabBars(kTabBarsContext, kTabBars);
}

GatewayPage::~GatewayPage() = default;

void GatewayPage::refill()
{
    // The lists and settings of the built tabs; the monitoring tabs ask the
    // server when shown.
    if (context()->isGatewaySupported())
        refillBuiltTabs();
}

bool GatewayPage::serviceSupported() const
{
    return context()->isGatewaySupported();
}

void GatewayPage::build()
{
    m_ui->setupUi(this);
    m_overviewTab = new GatewayOverviewTab(host());
    m_clientPoliciesTab = new ClientPoliciesTab(host(), kGatewayClientPoliciesNames, clientPolicies());
    m_serverPoliciesTab = new ServerPoliciesTab(host(), kGatewayServerPoliciesNames, serverPolicies());
    m_monitoringTab = new MonitoringTabOf<QSortedClientStatisticsModel>(host(), kGatewayMonitoringNames, sessions());
    m_settingsTab = new GatewaySettingsTab(host());
    m_logonMessageTab = new LogonMessageTab(host(), kGatewayLogonMessageNames, messages());
    m_systemMessageTab = new SystemMessageTab(host(), kGatewaySystemMessageNames, messages());
    setUpTabs(m_ui->tabWidget, kTabBarsContext, kTabBars[0],
              {m_overviewTab, m_clientPoliciesTab, m_serverPoliciesTab, m_monitoringTab, m_settingsTab,
               m_logonMessageTab, m_systemMessageTab});
    setUpBanner(m_ui->m_header_gateway, QStringLiteral(":/icons/gateway.svg"), QStringLiteral("RD Gateway"));
    setFocusChainSegment(kFormTabStops_gatewaypage);
}

bool GatewayPage::showRoute(MainWindowRoute route)
{
    Ui::GatewayPage* form = ui();
    switch (route) {
    case GatewayOverview: return selectTab(form->tabWidget, m_overviewTab);
    case GatewayClientPolicies: return selectTab(form->tabWidget, m_clientPoliciesTab);
    case GatewayServerPolicies: return selectTab(form->tabWidget, m_serverPoliciesTab);
    case GatewayMonitoring: return selectTab(form->tabWidget, m_monitoringTab);
    case GatewaySettings: return selectTab(form->tabWidget, m_settingsTab);
    case GatewayLogonMessage: return selectTab(form->tabWidget, m_logonMessageTab);
    case GatewaySystemMessage: return selectTab(form->tabWidget, m_systemMessageTab);
    default: return false;
    }
}

// ---- the slots and fillers of the gateway's design: forwarders ---------------------

void GatewayPage::activateGateway(bool p_checked) { activate(p_checked); }
void GatewayPage::rdgwCurrentTabChanged(int) { currentTabChanged(); }
void GatewayPage::rdgwStopTimers() { stopRefreshTimers(); }
void GatewayPage::rdgwSwitch2ClientStats() { showSessionsTab(); }
void GatewayPage::rdgwSwitch2ClientPolicies() { showClientPoliciesTab(); }
void GatewayPage::rdgwSwitch2ServerPolicies() { showServerPoliciesTab(); }


void GatewayPage::rdgwUpdateClientPolicyList() { m_clientPoliciesTab->updateList(); }
void GatewayPage::rdgwUpdateServerPolicyList() { m_serverPoliciesTab->updateList(); }
void GatewayPage::rdgwUpdateServerStatusPage() { m_overviewTab->updateCounters(); }
void GatewayPage::rdgwUpdateClientStatistics() { m_monitoringTab->updateSessions(); }
void GatewayPage::rdgwUpdateShownServerStatusPage() { m_overviewTab->updateCountersIfShown(); }
void GatewayPage::rdgwUpdateShownClientStatistics() { m_monitoringTab->updateSessionsIfShown(); }

void GatewayPage::rdgwUpdateConfig()
{
    // The built tabs; a tab built later fills itself.
    m_settingsTab->fill();
    m_logonMessageTab->fill();
    m_systemMessageTab->fill();
}

void GatewayPage::rdgwRefillClientStatistics(const QList<QClientStatisticPtr>& p_list)
{
    m_monitoringTab->showList(p_list);
}

void GatewayPage::rdgwClientPolicySelected(const QModelIndex& p_index) { m_clientPoliciesTab->policySelected(p_index); }
void GatewayPage::rdgwServerPolicySelected(const QModelIndex& p_index) { m_serverPoliciesTab->policySelected(p_index); }
void GatewayPage::rdgwUpdateSelectedServerPolicy(const QServerPolicyPtr& p_data) { m_serverPoliciesTab->updateSelectedPolicy(p_data); }
void GatewayPage::rdgwCreateNewClientPolicy() { m_clientPoliciesTab->createNewPolicy(); }
void GatewayPage::rdgwCreateNewServerPolicy() { m_serverPoliciesTab->createNewPolicy(); }
void GatewayPage::rdgwEditClientPolicySpecific(const QModelIndex& p_index) { m_clientPoliciesTab->editPolicySpecific(p_index); }
void GatewayPage::rdgwEditServerPolicySpecific(const QModelIndex& p_index) { m_serverPoliciesTab->editPolicySpecific(p_index); }
void GatewayPage::rdgwEditClientPolicy() { m_clientPoliciesTab->editPolicy(); }
void GatewayPage::rdgwEditServerPolicy() { m_serverPoliciesTab->editPolicy(); }
void GatewayPage::rdgwDeleteClientPolicy() { m_clientPoliciesTab->deletePolicy(); }
void GatewayPage::rdgwDeleteServerPolicy() { m_serverPoliciesTab->deletePolicy(); }
void GatewayPage::rdgwMoveUpClientPolicy() { m_clientPoliciesTab->moveUpPolicy(); }
void GatewayPage::rdgwMoveDownClientPolicy() { m_clientPoliciesTab->moveDownPolicy(); }
void GatewayPage::rdgwClientPolicyContextMenu(const QPoint& p_widgetXY) { m_clientPoliciesTab->contextMenu(p_widgetXY); }
void GatewayPage::rdgwServerPolicyContextMenu(const QPoint& p_widgetXY) { m_serverPoliciesTab->contextMenu(p_widgetXY); }

void GatewayPage::rdgwStatSelected(const QModelIndex& p_index) { m_monitoringTab->sessionSelected(p_index); }
void GatewayPage::rdgwDisconnectSession() { m_monitoringTab->disconnectSession(); }
void GatewayPage::rdgwDisconnectUser() { m_monitoringTab->disconnectUser(); }
void GatewayPage::rdgwSendAdminMessage() { m_monitoringTab->sendAdminMessage(); }
void GatewayPage::rdgwMonitoringContextMenu(const QPoint& p_widgetXY) { m_monitoringTab->contextMenu(p_widgetXY); }

void GatewayPage::rdgwMaxConnections(const QString& p_newVal) { m_settingsTab->maxConnectionsChanged(p_newVal); }
void GatewayPage::rdgwConsentForceCheckbox(int p_state) { m_settingsTab->consentForceCheckbox(p_state); }
void GatewayPage::rdgwAccessLogCheckbox(int p_state) { m_settingsTab->accessLogCheckbox(p_state); }
void GatewayPage::rdgwAccessLogWindowsCheckbox(int p_state) { m_settingsTab->accessLogWindowsCheckbox(p_state); }

void GatewayPage::rdgwConsentCheckbox(int p_state) { m_logonMessageTab->enableCheckbox(p_state); }
void GatewayPage::rdgwConsentEnabled(bool p_enabled) { m_logonMessageTab->enabledChanged(p_enabled); }
void GatewayPage::rdgwConsentText() { m_logonMessageTab->textChanged(); }
void GatewayPage::rdgwPreviewConsentMessage() { m_logonMessageTab->preview(); }

void GatewayPage::rdgwMessagingCheckbox(int p_state) { m_systemMessageTab->enableCheckbox(p_state); }
void GatewayPage::rdgwMessagingEnabled(bool p_enabled) { m_systemMessageTab->enabledChanged(p_enabled); }
void GatewayPage::rdgwMessagingText() { m_systemMessageTab->textChanged(); }
void GatewayPage::rdgwMessagingDate1Changed(const QDate& p_date) { m_systemMessageTab->startDateChanged(p_date); }
void GatewayPage::rdgwMessagingDate2Changed(const QDate& p_date) { m_systemMessageTab->endDateChanged(p_date); }
void GatewayPage::rdgwMessagingTime1Changed(const QTime& p_time) { m_systemMessageTab->startTimeChanged(p_time); }
void GatewayPage::rdgwMessagingTime2Changed(const QTime& p_time) { m_systemMessageTab->endTimeChanged(p_time); }
void GatewayPage::rdgwMessagingPreview() { m_systemMessageTab->preview(); }

void GatewayPage::rdgwMessagingUpdateWarning(const QRDGatewayServerConfigDataPtr& p_data)
{
    // The period of the current configuration: the only one the page shows.
    if (p_data)
        m_systemMessageTab->updateWarning();
}

} // namespace veltrano::gui::gateway
