// The web-access page frame: the banner and the tab widget with its tabs of
// their own, the fillers passed on to the built tabs, and the workstation
// agents' refresh that runs while the add-on tab is current.

#include "webaccesspage.h"

#include "webaccesspage_tabstops.h"

#include "resourcestab.h"
#include "serverlisttab.h"
#include "webaccessallowlisttab.h"
#include "webaccessoverviewtab.h"
#include "webaccesssettingstab.h"
#include "workstationaddontab.h"

#include "AppContextQuorvaneAdmin.h"
#include "FillBuilt.h"
#include "ui_webaccesspage.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <cstddef>
#include <iterator>

namespace veltrano::gui::webaccess {

namespace {

// The translation context of the tab titles: the form's class.
constexpr char kTabBarsContext[] = "WebAccessPage";

// The titles of the page's tabs, in the order of WebAccessPage::Tab: known
// before the page is built (the width the window opens at), and given to the
// tabs when the page inserts them.
const veltrano::gui::FormTabBar kTabBars[] = {
    {0,
     {QT_TRANSLATE_NOOP("WebAccessPage", "Overview"), QT_TRANSLATE_NOOP("WebAccessPage", "Allow-List"),
      QT_TRANSLATE_NOOP("WebAccessPage", "Settings"), QT_TRANSLATE_NOOP("WebAccessPage", "Remote Connections"),
      QT_TRANSLATE_NOOP("WebAccessPage", "Remote Desktop Servers"),
      QT_TRANSLATE_NOOP("WebAccessPage", "RD Gateway Servers"), QT_TRANSLATE_NOOP("WebAccessPage", "WorkStation Addon"),
      nullptr}},
};

} // namespace

WebAccessPage::WebAccessPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::WebAccessPage>())
{
    setFormTabBars(kTabBarsContext, kTabBars);
}

WebAccessPage::~WebAccessPage() = default;

void WebAccessPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->m_header_webaccess, QStringLiteral(":/icons/webaccess.svg"), QStringLiteral("RD WebAccess"));

    m_overview = new WebAccessOverviewTab(host(), this);
    m_allowList = new WebAccessAllowListTab(host(), this);
    m_settings = new WebAccessSettingsTab(host(), this);
    m_resources = new ResourcesTab(host(), this);
    m_terminalServers = new TerminalServersTab(host(), this);
    m_gatewayServers = new webaccess::GatewayServersTab(host(), this);
    m_workstation = new webaccess::WorkstationAddonTab(host(), this);
    // In the order of Tab.
    QWidget* const tabs[] = {m_overview, m_allowList, m_settings, m_resources,
                             m_terminalServers, m_gatewayServers, m_workstation};
    QTabWidget* tabWidget = ui()->webAccessTabWidget;
    for (std::size_t i = 0; i < std::size(tabs); ++i)
        tabWidget->addTab(tabs[i], QCoreApplication::translate(kTabBarsContext, kTabBars[0].titles[i]));
    tabWidget->setCurrentIndex(OverviewTab);
    setFocusChainSegment(kFormTabStops_webaccesspage);

    connect(m_overview, &WebAccessOverviewTab::tabRequested, tabWidget, &QTabWidget::setCurrentIndex);
    connect(tabWidget, &QTabWidget::currentChanged, this, &WebAccessPage::rdwaCurrentTabChanged);
}

void WebAccessPage::refill()
{
    refillBuiltTabs();
}

void WebAccessPage::activate(bool checked)
{
    if (!checked) {
        // Another page is shown: nobody looks at the agents' errors.
        m_workstation->stopTimers();
        return;
    }
    if (!context()->isWebAccessSupported())
        return;
    showInStack();
    // Navigation may activate the page twice in a row; one refresh will do.
    if (ui()->webAccessTabWidget->currentIndex() == WorkstationAddonTab && !m_workstation->isAgentRefreshRunning()) {
        m_workstation->ensureBuilt();
        m_workstation->startAgentRefresh();
    }
}

void WebAccessPage::stopTimers()
{
    m_workstation->stopTimers();
}

bool WebAccessPage::isAgentRefreshRunning() const
{
    return m_workstation && m_workstation->isAgentRefreshRunning();
}

void WebAccessPage::rdwaCurrentTabChanged(int index)
{
    if (index == WorkstationAddonTab) {
        // The refresh fills the tab's list: the tab is built for it.
        m_workstation->ensureBuilt();
        m_workstation->startAgentRefresh();
    } else {
        m_workstation->stopTimers();
    }
}

void WebAccessPage::rdwaUpdateOverview()
{
    fillBuilt(m_overview, &WebAccessOverviewTab::rdwaUpdateOverview);
}

template <typename TabClass>
void WebAccessPage::fillList(TabClass* tab, void (TabClass::*fill)())
{
    // A built tab's fill recounts the overview itself.
    if (tab && tab->isBuilt())
        (tab->*fill)();
    else
        rdwaUpdateOverview();
}

void WebAccessPage::rdwaUpdateResourceList()
{
    fillList(m_resources, &ResourcesTab::rdwaUpdateResourceList);
}

void WebAccessPage::rdwaUpdateTerminalServerList()
{
    fillList<ServerListTab>(m_terminalServers, &ServerListTab::updateList);
}

void WebAccessPage::rdwaUpdateGatewayServerList()
{
    fillList<ServerListTab>(m_gatewayServers, &ServerListTab::updateList);
}

void WebAccessPage::rdwaUpdateVLWSAgentList()
{
    fillList(m_workstation, &webaccess::WorkstationAddonTab::rdwaUpdateVLWSAgentList);
}

void WebAccessPage::rdwaUpdateAllowList()
{
    fillList(m_allowList, &WebAccessAllowListTab::rdwaUpdateAllowList);
}

void WebAccessPage::rdwaUpdateAllowListButtons()
{
    fillBuilt(m_allowList, &WebAccessAllowListTab::rdwaUpdateAllowListButtons);
}

void WebAccessPage::rdwaUpdateWebFeedSettings()
{
    // Without the server's web-access configuration the fields and the
    // feed's address keep what they show.
    if (!context()->rdwaServerConfig())
        return;
    fillBuilt(m_settings, &WebAccessSettingsTab::rdwaUpdateWebFeedSettings);
    fillBuilt(m_overview, &WebAccessOverviewTab::rdwaUpdateWebFeedAddress);
}

void WebAccessPage::rdwaUpdateCustomWebApp()
{
    fillBuilt(m_settings, &WebAccessSettingsTab::rdwaUpdateCustomWebApp);
}

bool WebAccessPage::showRoute(MainWindowRoute route)
{
    QTabWidget* tabs = ui()->webAccessTabWidget;
    switch (route) {
    case WebAccessOverview: return selectTab(tabs, m_overview);
    case WebAccessAllowList: return selectTab(tabs, m_allowList);
    case WebAccessSettings: return selectTab(tabs, m_settings);
    case WebAccessRemoteConnections: return selectTab(tabs, m_resources);
    case WebAccessRemoteDesktopServers: return selectTab(tabs, m_terminalServers);
    case WebAccessGatewayServers: return selectTab(tabs, m_gatewayServers);
    case WebAccessWorkstation: return selectTab(tabs, m_workstation);
    default: return false;
    }
}

} // namespace veltrano::gui::webaccess
