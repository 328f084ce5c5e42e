/*
 * Assembles the gateway page from shared tabs by giving each one a table of object names and a
 * source, which is a set of small functions that call the application context. build() sets up the
 * form, creates the tabs and keeps pointers to them; showRoute() and updateConfig() then only pass
 * requests on through those pointers. The sources hold no data of their own, so two tabs built
 * from the same kind of source work on the same configuration.
 */
#include "gatewaypage.h"

#include "gatewaypage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "QSortedConnectionModels.h"
#include "clientpoliciestab.h"
#include "gateway/QPolicies.h"
#include "gateway/QRDGatewayServerConfigData.h"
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
using veltrano::data::QMessageSettings;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdgateway::QClientStatistic;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::data::rdgateway::QClientStatisticRefill;
using veltrano::data::rdgateway::QSortedClientStatisticsModel;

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

// The sources call this inside their lambdas, so the instance is looked up at each use and no
// lambda stores a pointer to it.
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

// Used for both message tabs: each gets its own source object, yet both read the one server
// configuration. The pointer handed out owns nothing and is null while there is no configuration,
// so it has to be asked for again at each use instead of being kept.
MessageSource messages()
{
    MessageSource source;
    source.messages = []() -> QMessageSettings* { return gatewayContext()->rdgwServerConfig().data(); };
    source.logonLimit = kMaxLogonMessageLength;
    source.systemSwitchGreysPeriod = true;
    return source;
}

// The connection cookie is the key that ties a row to its actions: the tab takes it from a row
// through `key`, and the disconnect and message functions turn it back into a string for the
// server call.
MonitoringSource<QSortedClientStatisticsModel> sessions()
{
    MonitoringSource<QSortedClientStatisticsModel> source;
    source.prefix = QStringLiteral("rdgw");
    source.fetch = [](QClientStatisticRefill& refill, const QList<QClientStatisticPtr>& shown) {
        return gatewayContext()->rdgwGetConnectionStatistics(refill, shown);
    };
    source.key = [](const QClientStatisticPtr& connection) { return QVariant(connection->connectionCookie()); };
    // Captures a copy of the key function, because `source` is a local that is gone once this
    // function returns. The copy is taken here, so `key` has to be assigned before this line.
    source.session = [key = source.key](const QClientStatisticPtr& connection) {
        return monitoredSession(*connection, key(connection), connection->port());
    };
    // Setting this function is what makes the tab's hasConnectionType() true. Every transport mode
    // other than ChunkedTransfer is reported as WebSocket.
    source.connectionType = [](const QClientStatisticPtr& connection) {
        return connection->transportMode() == QClientStatistic::ChunkedTransfer ? GatewayPage::tr("Chunked")
                                                                                : GatewayPage::tr("WebSocket");
    };
    source.disconnectSession = [](const QVariant& key) { gatewayContext()->rdgwDisconnectSession(key.toString()); };
    // Takes the user's name, not the key of a row as the two functions around it do.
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

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// Ui::GatewayPage, which the header only declares.
GatewayPage::~GatewayPage() = default;

// Without gateway support nothing is refilled, and the tabs are left as they are.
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

// setupUi() has to come first, since the tab widget and the header used below exist only after it.
// The settings tab is passed beside `tabs` because it belongs to this page alone. The order of
// creation is not the order on the bar: Settings is created first but is the fifth title in
// kTabBars.
void GatewayPage::build()
{
    m_ui->setupUi(this);
    m_settingsTab = new GatewaySettingsTab(host());
    ConnectionTabs tabs;
    tabs.overview = new GatewayOverviewTab(host());
    tabs.clientPolicies = new ClientPoliciesTab(host(), kGatewayClientPoliciesNames, clientPolicies());
    tabs.serverPolicies = new ServerPoliciesTab(host(), kGatewayServerPoliciesNames, serverPolicies());
    tabs.monitoring = new MonitoringTabOf<QSortedClientStatisticsModel>(host(), kGatewayMonitoringNames, sessions());
    tabs.logonMessage = new LogonMessageTab(host(), kGatewayLogonMessageNames, messages());
    tabs.systemMessage = new SystemMessageTab(host(), kGatewaySystemMessageNames, messages());
    setUpTabs(m_ui->tabWidget, kTabBarsContext, kTabBars[0], tabs, m_settingsTab);
    setUpBanner(m_ui->m_header_gateway, QStringLiteral(":/icons/gateway.svg"), QStringLiteral("RD Gateway"));
    setFocusChainSegment(kFormTabStops_gatewaypage);
}

// Returns false for a route of another page. The tab widget and the tab pointers are set in
// build().
bool GatewayPage::showRoute(MainWindowRoute route)
{
    QTabWidget* tabWidget = ui()->tabWidget;
    switch (route) {
    case GatewayOverview: return selectTab(tabWidget, tabs().overview);
    case GatewayClientPolicies: return selectTab(tabWidget, tabs().clientPolicies);
    case GatewayServerPolicies: return selectTab(tabWidget, tabs().serverPolicies);
    case GatewayMonitoring: return selectTab(tabWidget, tabs().monitoring);
    case GatewaySettings: return selectTab(tabWidget, m_settingsTab);
    case GatewayLogonMessage: return selectTab(tabWidget, tabs().logonMessage);
    case GatewaySystemMessage: return selectTab(tabWidget, tabs().systemMessage);
    default: return false;
    }
}

// Needs a built page, as m_settingsTab is null until build() has run. The settings tab itself may
// still be unbuilt: its fill() then returns at once.
void GatewayPage::updateConfig()
{
    m_settingsTab->fill();
    tabs().logonMessage->fill();
    tabs().systemMessage->fill();
}

// The cast is not checked at run time; it holds because build() stores exactly this type in
// tabs().monitoring. Change the model in both places together.
MonitoringTabOf<QSortedClientStatisticsModel>* GatewayPage::monitoringTab() const
{
    // The tab build() made for this page's table.
    return static_cast<MonitoringTabOf<QSortedClientStatisticsModel>*>(tabs().monitoring);
}

} // namespace veltrano::gui::gateway
