#include "connectionpage.h"

#include "MainWindowInterface.h"
#include "MainWindowRoute.h"
#include "PageHost.h"
#include "clientpoliciestab.h"
#include "connectionoverviewtab.h"
#include "logonmessagetab.h"
#include "monitoringtab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace veltrano::gui {

ConnectionPage::ConnectionPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
{
}

ConnectionPage::~ConnectionPage() = default;

void ConnectionPage::setUpTabs(QTabWidget* tabWidget, const char* context, const FormTabBar& bar,
                               const ConnectionTabs& tabs, PageTab* settings, PageTab* last)
{
    m_tabWidget = tabWidget;
    m_tabs = tabs;
    PageTab* const ordered[] = {tabs.overview, tabs.clientPolicies, tabs.serverPolicies, tabs.monitoring,
                                settings,      tabs.logonMessage,   tabs.systemMessage,  last};
    int index = 0;
    for (PageTab* tab : ordered) {
        if (!tab)
            continue;
        tabWidget->addTab(tab, QCoreApplication::translate(context, bar.titles[index]));
        ++index;
    }
    connect(tabWidget, &QTabWidget::currentChanged, this, &ConnectionPage::currentTabChanged);
    connect(tabs.overview, &ConnectionOverviewTab::showSessions, this, &ConnectionPage::showSessionsTab);
    connect(tabs.overview, &ConnectionOverviewTab::showClientPolicies, this, &ConnectionPage::showClientPoliciesTab);
    connect(tabs.overview, &ConnectionOverviewTab::showServerPolicies, this, &ConnectionPage::showServerPoliciesTab);
}

void ConnectionPage::activate(bool checked)
{
    if (checked && serviceSupported()) {
        showInStack();
        buildCurrentTabs();
        // The shown tab asks the server for its status at once, before the
        // page is painted: the page's first paint shows the answer. Asked
        // after that paint, the answer repainted the figures at once, and a
        // second paint right after a first waits for the display to have
        // taken the first.
        currentTabChanged();
        return;
    }
    stopRefreshTimers();
}

void ConnectionPage::stopTimers()
{
    stopRefreshTimers();
}

void ConnectionPage::sessionEnded()
{
    // Each built tab drops what it showed of the server the console no
    // longer talks to; a tab not built yet holds nothing.
    stopRefreshTimers();
    Page::sessionEnded();
}

void ConnectionPage::currentTabChanged()
{
    if (!m_tabs.monitoring)
        return;
    m_tabs.monitoring->currentTabChanged();
    m_tabs.overview->currentTabChanged();
}

void ConnectionPage::stopRefreshTimers()
{
    if (!m_tabs.monitoring)
        return;
    m_tabs.monitoring->stopTimer();
    m_tabs.overview->stopTimer();
}

void ConnectionPage::updateClientPolicyList()
{
    m_tabs.clientPolicies->updateList();
}

void ConnectionPage::updateServerPolicyList()
{
    m_tabs.serverPolicies->updateList();
}

void ConnectionPage::updateShownServerStatus()
{
    m_tabs.overview->updateCountersIfShown();
}

void ConnectionPage::updateShownSessions()
{
    m_tabs.monitoring->updateSessionsIfShown();
}

QTimer* ConnectionPage::clientStatisticsTimer() const
{
    return m_tabs.monitoring->sessionsTimer();
}

QTimer* ConnectionPage::serverStatusTimer() const
{
    return m_tabs.overview->timer();
}

void ConnectionPage::showSessionsTab()
{
    m_tabs.monitoring->showSessions();
}

namespace {

// The policy tab's list on its page, or the gateway's list on the RD
// Gateway page (`gatewayList`, `gatewayRoute`) where the page uses those.
template <typename Tab>
void showPolicies(PageHost& host, QTabWidget* tabs, Tab* tab, void (MainWindowInterface::*gatewayList)(),
                  MainWindowRoute gatewayRoute)
{
    const std::optional<bool> own = tab->ownPoliciesInUse();
    if (!own)
        return;
    if (!*own) {
        (host.fillers().*gatewayList)();
        host.switchToPage(gatewayRoute);
        return;
    }
    tab->updateList();
    tabs->setCurrentWidget(tab);
}

} // namespace

void ConnectionPage::showClientPoliciesTab()
{
    showPolicies(host(), m_tabWidget, m_tabs.clientPolicies, &MainWindowInterface::rdgwUpdateClientPolicyList,
                 GatewayClientPolicies);
}

void ConnectionPage::showServerPoliciesTab()
{
    showPolicies(host(), m_tabWidget, m_tabs.serverPolicies, &MainWindowInterface::rdgwUpdateServerPolicyList,
                 GatewayServerPolicies);
}

} // namespace veltrano::gui
