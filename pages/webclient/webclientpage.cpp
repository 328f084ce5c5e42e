// The web-client page's frame: set-up of every tab, the side-bar activation,
// the two refresh timers and which tab runs them, and the overview.

#include "webclientpage.h"

#include "webclientpage_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "tableviews.h"
#include "ui_webclientpage.h"
#include "webclientcustomintegrationtab.h"
#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientoverviewtab.h"
#include "webclientsecuritytab.h"
#include "webclientsettingstab.h"
#include "webclienttabnames.h"
#include "webclientwebappstab.h"

#include "clientpoliciestab.h"
#include "logonmessagetab.h"
#include "monitoringtab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "QSortedConnectionModels.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfigPtr;
using veltrano::data::rdwebclient::QServerStatisticPtr;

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

} // namespace

WebClientPage::WebClientPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::WebClientPage>())
{
    setFormTabBars(kTabBarsContext, kTabBars);
}

void WebClientPage::refill()
{
    // The lists and settings of the built tabs; the monitoring tabs ask the
    // server when shown.
    if (!context()->isRDWebClientSupported())
        return;
    rdwcUpdateClientPolicyList();
    rdwcUpdateServerPolicyList();
    rdwcUpdateConfig();
    rdwcUpdateCustomIntegrationTokenList();
}

void WebClientPage::build()
{
    m_ui->setupUi(this);
    m_overviewTab = new WebClientOverviewTab(host());
    createSharedTabs();
    m_settingsTab = new WebClientSettingsTab(host());
    m_integrationTab = new WebClientCustomIntegrationTab(host());
    PageTab* const tabs[] = {m_overviewTab,  m_clientPoliciesTab, m_serverPoliciesTab, m_monitoringTab,
                             m_settingsTab,  m_logonMessageTab,   m_systemMessageTab,  m_integrationTab};
    int index = 0;
    for (PageTab* tab : tabs) {
        m_ui->webclientTabWidget->addTab(tab, QCoreApplication::translate(kTabBarsContext, kTabBars[0].titles[index]));
        ++index;
    }
    setUpBanner(m_ui->m_header_webclient, QStringLiteral(":/icons/webclient.svg"), QStringLiteral("RD WebClient"));
    setFocusChainSegment(kFormTabStops_webclientpage);

    // Each tab is wired and filled when it is built (first shown).
    initFrame();
}

WebClientPage::~WebClientPage() = default;

void WebClientPage::initFrame()
{
    connect(ui()->webclientTabWidget, &QTabWidget::currentChanged, this, &WebClientPage::rdwcCurrentTabChanged);
    connect(m_overviewTab, &ConnectionOverviewTab::showSessions, this, &WebClientPage::rdwcSwitch2ClientStats);
    connect(m_overviewTab, &ConnectionOverviewTab::showClientPolicies, this, &WebClientPage::rdwcSwitch2ClientPolicies);
    connect(m_overviewTab, &ConnectionOverviewTab::showServerPolicies, this, &WebClientPage::rdwcSwitch2ServerPolicies);
}

// The settings' tabs and the Custom Integration tab, for the forwarders of
// their slots: built first, as a click on their widgets finds them. The
// fillers ask isTabBuilt first.
namespace {

template <typename Tab>
Tab* builtSettingsTab(WebClientSettingsTab* settings, Tab* (WebClientSettingsTab::*tab)() const)
{
    settings->ensureBuilt();
    Tab* inner = (settings->*tab)();
    inner->ensureBuilt();
    return inner;
}

} // namespace

WebClientGeneralTab* WebClientPage::builtGeneralTab() const
{
    return builtSettingsTab(m_settingsTab, &WebClientSettingsTab::general);
}

WebClientWebAppsTab* WebClientPage::builtWebAppsTab() const
{
    return builtSettingsTab(m_settingsTab, &WebClientSettingsTab::webApps);
}

WebClientSecurityTab* WebClientPage::builtSecurityTab() const
{
    return builtSettingsTab(m_settingsTab, &WebClientSettingsTab::security);
}

WebClientLoggingTab* WebClientPage::builtLoggingTab() const
{
    return builtSettingsTab(m_settingsTab, &WebClientSettingsTab::logging);
}

WebClientCustomIntegrationTab* WebClientPage::builtIntegrationTab() const
{
    m_integrationTab->ensureBuilt();
    return m_integrationTab;
}

bool WebClientPage::isTabBuilt(const PageTab* tab)
{
    return tab && tab->isBuilt();
}

QServerConfigPtr WebClientPage::config()
{
    return context()->rdwcServerConfig();
}

bool WebClientPage::isShown() const
{
    return isCurrentPage();
}

// ---- activation and timers ----------------------------------------------------

void WebClientPage::activate(bool checked)
{
    activateRDWebClient(checked);
}

void WebClientPage::stopTimers()
{
    rdwcStopTimers();
}

void WebClientPage::sessionEnded()
{
    rdwcStopTimers();

    // Nothing of the server the console no longer talks to stays behind,
    // also not in hidden widgets: the next server fills them afresh. A tab
    // not built yet holds nothing.
    Page::sessionEnded();
}

void WebClientPage::activateRDWebClient(bool checked)
{
    if (checked && context()->isRDWebClientSupported()) {
        showInStack();
        buildCurrentTabs();
        // The page is painted before the shown tab asks the server for its
        // status.
        callAfterPaint([this] { rdwcCurrentTabChanged(ui()->webclientTabWidget->currentIndex()); });
        return;
    }
    rdwcStopTimers();
}

void WebClientPage::rdwcCurrentTabChanged(int)
{
    // Each refreshing tab starts or stops its timer as it is on the screen
    // or not; only the tab on the screen asks the server.
    if (!m_monitoringTab)
        return;
    m_monitoringTab->currentTabChanged();
    m_overviewTab->currentTabChanged();
}

void WebClientPage::rdwcStopTimers()
{
    if (!m_monitoringTab)
        return;
    m_monitoringTab->stopTimer();
    m_overviewTab->stopTimer();
}

void WebClientPage::rdwcUpdateServerStatusPage()
{
    m_overviewTab->updateCounters();
}

void WebClientPage::rdwcUpdateShownServerStatusPage()
{
    m_overviewTab->updateCountersIfShown();
}

void WebClientPage::rdwcSwitch2ClientStats()
{
    m_monitoringTab->showSessions();
}

bool WebClientPage::showRoute(MainWindowRoute route)
{
    QTabWidget* tabs = ui()->webclientTabWidget;
    auto settingsTab = [&](auto inner) {
        // The Settings tab holds its four tabs once it is built.
        if (!selectTab(tabs, m_settingsTab))
            return false;
        m_settingsTab->ensureBuilt();
        return selectTab(m_settingsTab->tabs(), (m_settingsTab->*inner)());
    };
    switch (route) {
    case WebClientOverview: return selectTab(tabs, m_overviewTab);
    case WebClientClientPolicies: return selectTab(tabs, m_clientPoliciesTab);
    case WebClientServerPolicies: return selectTab(tabs, m_serverPoliciesTab);
    case WebClientMonitoring: return selectTab(tabs, m_monitoringTab);
    case WebClientGeneralSettings: return settingsTab(&WebClientSettingsTab::general);
    case WebClientWebAppSettings: return settingsTab(&WebClientSettingsTab::webApps);
    case WebClientSecuritySettings: return settingsTab(&WebClientSettingsTab::security);
    case WebClientLoggingSettings: return settingsTab(&WebClientSettingsTab::logging);
    case WebClientLogonMessage: return selectTab(tabs, m_logonMessageTab);
    case WebClientSystemMessage: return selectTab(tabs, m_systemMessageTab);
    case WebClientCustomIntegration: return selectTab(tabs, m_integrationTab);
    default: return false;
    }
}

} // namespace veltrano::gui::webclient
