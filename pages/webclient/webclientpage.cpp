// The web-client page: its tabs, with the sources it hands the tabs it
// shares with the RD Gateway page (where its policies, messages and sessions
// live), and its routes.

#include "webclientpage.h"

#include "webclientpage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "QSortedConnectionModels.h"
#include "clientpoliciestab.h"
#include "logonmessagetab.h"
#include "monitoringtab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "ui_webclientpage.h"
#include "webclient/QServerConfig.h"
#include "webclientcustomintegrationtab.h"
#include "webclientfields.h"
#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientoverviewtab.h"
#include "webclientsecuritytab.h"
#include "webclientsettingstab.h"
#include "webclienttabnames.h"
#include "webclientwebappstab.h"

#include <QTabWidget>

namespace veltrano::gui::webclient {

using veltrano::data::QClientPolicyPtr;
using veltrano::data::QMessageSettings;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdwebclient::QProxyStatisticPtr;
using veltrano::data::rdwebclient::QProxyStatisticRefill;
using veltrano::data::rdwebclient::QServerConfig;
using veltrano::data::rdwebclient::QSortedProxyStatisticModel;

namespace {

// The translation context of the tab titles: the form's class.
constexpr char kTabBarsContext[] = "WebClientPage";

// The page's tab bars: its tabs, each a class of its own (some shared with
// the RD Gateway page), which it inserts, in their order; then the settings'
// tabs, which the Settings tab inserts.
const FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("WebClientPage", "Overview"), QT_TRANSLATE_NOOP("WebClientPage", "Client Policies"),
      QT_TRANSLATE_NOOP("WebClientPage", "Server Policies"), QT_TRANSLATE_NOOP("WebClientPage", "Monitoring"),
      QT_TRANSLATE_NOOP("WebClientPage", "Settings"), QT_TRANSLATE_NOOP("WebClientPage", "Logon Message"),
      QT_TRANSLATE_NOOP("WebClientPage", "System Message"), QT_TRANSLATE_NOOP("WebClientPage", "Custom Integration"),
      nullptr}},
    {1,
     {QT_TRANSLATE_NOOP("WebClientPage", "General"), QT_TRANSLATE_NOOP("WebClientPage", "Webapps"),
      QT_TRANSLATE_NOOP("WebClientPage", "Security"), QT_TRANSLATE_NOOP("WebClientPage", "Logging"), nullptr}},
};

// The source functions below are free functions with no page at hand, so they reach the context
// through its singleton. Their lambdas ask for it at each call and hold no pointer to it.
veltrano::kmqquorvane::AppContextQuorvaneAdmin* sharedTabsContext()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

// Describes the web client's policies to the client policies tab, which is shared with the RD
// Gateway page. The lambdas capture nothing, so they stay valid after this function's local source
// is gone, and each call reads the state of that moment.
ClientPolicySource clientPolicies()
{
    ClientPolicySource source;
    source.policies = [] { return sharedTabsContext()->rdwcClientPolicies(); };
    source.add = [](const QClientPolicyPtr& p) { sharedTabsContext()->rdwcAddClientPolicy(p); };
    source.refresh = [] { sharedTabsContext()->rdwcRefreshClientPoliciesIfModified(); };
    // A new policy needs a loaded configuration to belong to.
    source.canCreate = [] { return !currentConfig().isNull(); };
    source.ownPolicies = ownClientPolicies;
    // The configuration stores the opposite of what the tab asks: own = true is written as "use
    // the gateway's policies" = false. The pointer is used without a check, so a configuration
    // must be loaded when this is called.
    source.setOwnPolicies = [](bool own) { currentConfig()->setUseGatewayClientPolicies(!own); };
    source.actionPrefix = QStringLiteral("rdwc");
    return source;
}

ServerPolicySource serverPolicies()
{
    ServerPolicySource source;
    source.policies = [] { return sharedTabsContext()->rdwcServerPolicies(); };
    source.add = [](const QServerPolicyPtr& p) { sharedTabsContext()->rdwcAddServerPolicy(p); };
    source.refresh = [] { sharedTabsContext()->rdwcRefreshServerPoliciesIfModified(); };
    // As with client policies, creating one is possible only while a configuration is loaded.
    source.canCreate = [] { return !currentConfig().isNull(); };
    source.ownPolicies = ownServerPolicies;
    // Inverted like the client policy switch: own = false turns the use of the gateway's policies
    // on.
    source.setOwnPolicies = [](bool own) { currentConfig()->setUseGatewayServerPolicies(!own); };
    source.actionPrefix = QStringLiteral("rdwc");
    // The details sit 11 pixels in on this page.
    source.fieldsMargins = QMargins(11, 0, 11, 0);
    return source;
}

// Called once for the logon tab and once for the system message tab, so each holds its own source,
// while both work on the same current configuration.
MessageSource messages()
{
    MessageSource source;
    // Gives a plain pointer that owns nothing and is null when no configuration is loaded. It is
    // looked up at each call, so it should not be kept: another configuration may be current
    // later.
    source.messages = []() -> QMessageSettings* { return currentConfig().data(); };
    source.logonSwitchGreysHint = true;
    source.logonPlainEditor = true;
    // These four lambdas turn the stored "use the gateway's message" flags into the tabs' "own
    // message" switches, so reading and writing must both negate. If only one side did, a switch
    // would show the reverse of what was set. They need a loaded configuration.
    source.ownLogon = [] { return !currentConfig()->useGatewayConsentMessage(); };
    source.setOwnLogon = [](bool own) { currentConfig()->setUseGatewayConsentMessage(!own); };
    source.ownSystem = [] { return !currentConfig()->useGatewayServiceMessage(); };
    source.setOwnSystem = [](bool own) { currentConfig()->setUseGatewayServiceMessage(!own); };
    return source;
}

MonitoringSource<QSortedProxyStatisticModel> sessions()
{
    MonitoringSource<QSortedProxyStatisticModel> source;
    source.prefix = QStringLiteral("rdwc");
    source.fetch = [](QProxyStatisticRefill& refill, const QList<QProxyStatisticPtr>& shown) {
        return sharedTabsContext()->rdwcGetProxyStatistics(refill, shown);
    };
    // The connection ID identifies a session. It travels as a QVariant because the shared tab does
    // not know the key's type, and the actions below turn it back with toInt().
    source.key = [](const QProxyStatisticPtr& statistic) { return QVariant(statistic->connectionID()); };
    // The key function is copied into the capture, since a reference to the local source would
    // dangle once this function returns. For the same reason of order, source.key must be assigned
    // before this line; an earlier copy would be empty.
    source.session = [key = source.key](const QProxyStatisticPtr& statistic) {
        return monitoredSession(*statistic, key(statistic), statistic->targetComputerPort());
    };
    source.disconnectSession = [](const QVariant& key) { sharedTabsContext()->rdwcDisconnectSession(key.toInt()); };
    source.disconnectUser = [](const QString& user) { sharedTabsContext()->rdwcDisconnectUser(user); };
    source.sendMessage = [](const QVariant& key, const QString& message) {
        sharedTabsContext()->rdwcSendAdminMessage(key.toInt(), message);
    };
    return source;
}

} // namespace

WebClientPage::WebClientPage(PageHost& host, QWidget* parent)
    : ConnectionPage(host, parent)
    , m_ui(std::make_unique<Ui::WebClientPage>())
{
    // Registers the titles while the page has no widgets yet. kTabBars is a namespace-level
    // constant, so it lives as long as the program does.
    setFormTabBars(kTabBarsContext, kTabBars);
}

WebClientPage::~WebClientPage() = default;

bool WebClientPage::serviceSupported() const
{
    return context()->isRDWebClientSupported();
}

// Creates the form first, because the tab widget and the header used further down are its members.
// The eight titles in kTabBars[0] stand for the six tabs collected in the ConnectionTabs structure
// plus the Settings and Custom Integration tabs, so adding or moving a tab means keeping the
// titles in step.
void WebClientPage::build()
{
    m_ui->setupUi(this);
    m_settingsTab = new WebClientSettingsTab(host());
    m_integrationTab = new WebClientCustomIntegrationTab(host());
    ConnectionTabs tabs;
    tabs.overview = new WebClientOverviewTab(host());
    tabs.clientPolicies = new ClientPoliciesTab(host(), kWebClientClientPoliciesNames, clientPolicies());
    tabs.serverPolicies = new ServerPoliciesTab(host(), kWebClientServerPoliciesNames, serverPolicies());
    // monitoringTab() casts back to exactly this type, so the model type here and there must
    // change together.
    tabs.monitoring = new MonitoringTabOf<QSortedProxyStatisticModel>(host(), kWebClientMonitoringNames, sessions());
    tabs.logonMessage = new LogonMessageTab(host(), kWebClientLogonMessageNames, messages());
    tabs.systemMessage = new SystemMessageTab(host(), kWebClientSystemMessageNames, messages());
    // Each tab is wired and filled when it is built (first shown).
    setUpTabs(m_ui->webclientTabWidget, kTabBarsContext, kTabBars[0], tabs, m_settingsTab, m_integrationTab);
    setUpBanner(m_ui->m_header_webclient, QStringLiteral(":/icons/webclient.svg"), QStringLiteral("RD WebClient"));
    setFocusChainSegment(kFormTabStops_webclientpage);
}

void WebClientPage::refill()
{
    // The lists and settings of the built tabs; the monitoring tabs ask the
    // server when shown.
    if (serviceSupported())
        refillBuiltTabs();
}

void WebClientPage::updateConfig()
{
    // Without a configuration the fields keep what they show. Overview and Monitoring are not
    // among the tabs filled below, because their figures come from the server through their own
    // fetch functions.
    if (!currentConfig())
        return;
    // Only the built tabs: a tab built later fills itself.
    host().rejectedInput().acceptWithin(this);
    tabs().logonMessage->fill();
    tabs().systemMessage->fill();
    m_settingsTab->updateConfig();
    tabs().clientPolicies->fillSwitch();
    tabs().serverPolicies->fillSwitch();
    m_integrationTab->updateConfig();
}

// The shared frame keeps the tab under a more general type, and static_cast does not check the
// real one at run time. It is right only because build() creates the tab with this same model; a
// null pointer stays null.
MonitoringTabOf<QSortedProxyStatisticModel>* WebClientPage::monitoringTab() const
{
    // The tab build() made for this page's table.
    return static_cast<MonitoringTabOf<QSortedProxyStatisticModel>*>(tabs().monitoring);
}

// Selects the tab that belongs to the route and returns whether that worked. A route that is not
// one of this page's gives false and leaves the selection alone.
bool WebClientPage::showRoute(MainWindowRoute route)
{
    QTabWidget* tabWidget = ui()->webclientTabWidget;
    // Opens a tab that lies one level down. For WebClientSecuritySettings it first selects
    // Settings in the page's tab bar, then builds it, and only then calls security() through the
    // member pointer to select that tab in the inner bar. If the outer selection fails, the inner
    // one is not touched.
    auto settingsTab = [&](auto inner) {
        // The Settings tab holds its four tabs once it is built.
        if (!selectTab(tabWidget, m_settingsTab))
            return false;
        m_settingsTab->ensureBuilt();
        return selectTab(m_settingsTab->tabs(), (m_settingsTab->*inner)());
    };
    switch (route) {
    case WebClientOverview: return selectTab(tabWidget, tabs().overview);
    case WebClientClientPolicies: return selectTab(tabWidget, tabs().clientPolicies);
    case WebClientServerPolicies: return selectTab(tabWidget, tabs().serverPolicies);
    case WebClientMonitoring: return selectTab(tabWidget, tabs().monitoring);
    case WebClientGeneralSettings: return settingsTab(&WebClientSettingsTab::general);
    case WebClientWebAppSettings: return settingsTab(&WebClientSettingsTab::webApps);
    case WebClientSecuritySettings: return settingsTab(&WebClientSettingsTab::security);
    case WebClientLoggingSettings: return settingsTab(&WebClientSettingsTab::logging);
    case WebClientLogonMessage: return selectTab(tabWidget, tabs().logonMessage);
    case WebClientSystemMessage: return selectTab(tabWidget, tabs().systemMessage);
    case WebClientCustomIntegration: return selectTab(tabWidget, m_integrationTab);
    default: return false;
    }
}

} // namespace veltrano::gui::webclient
