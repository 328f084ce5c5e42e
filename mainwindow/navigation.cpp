// Navigation routes: the caption of every target, and turning a route into
// its side-bar entry and page; the page opens the tab and inner tab.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "Page.h"
#include "sidebar.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QList>
#include <QTabWidget>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

struct RouteCaption {
    MainWindowRoute route;
    const char* caption;
};

const RouteCaption kRouteCaptions[] = {
    {ServerOverview, QT_TRANSLATE_NOOP("QObject", "switch to Server/Overview")},
    {ServerSettings, QT_TRANSLATE_NOOP("QObject", "switch to Server/Settings")},
    {ServerCertificate, QT_TRANSLATE_NOOP("QObject", "switch to Server/Certificate")},
    {ServerAdvancedSettings, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings")},
    {ServerAdvancedAllowedManager,
     QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - Allowed Mananger")},
    {ServerAdvancedAuthentication,
     QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - Authentication")},
    {ServerAdvancedSSL, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - SSL")},
    {ServerAdvancedWebApp, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - WebApp")},
    {ServerAdvancedReverseProxy, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - Reverse Proxy")},
    {ServerAdvancedWOL, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - WOL")},
    {ServerAdvancedBackup, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - Backup")},
    {ServerAdvancedKDC, QT_TRANSLATE_NOOP("QObject", "switch to Server/Advanced Settings - KDC")},
    {Server2FA, QT_TRANSLATE_NOOP("QObject", "switch to Server/2FA")},
    {Server2FAUsers, QT_TRANSLATE_NOOP("QObject", "switch to Server/2FA Users")},
    {ServerNPS, QT_TRANSLATE_NOOP("QObject", "switch to Server/NPS")},
    {ServerLogging, QT_TRANSLATE_NOOP("QObject", "switch to Server/Logging")},
    {ServerWarningsErrors, QT_TRANSLATE_NOOP("QObject", "switch to Server/Warnings-Errors")},

    {GatewayOverview, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/Overview")},
    {GatewayClientPolicies, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/Client Policies")},
    {GatewayServerPolicies, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/Server Policies")},
    {GatewayMonitoring, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/Monitoring")},
    {GatewaySettings, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/Settings")},
    {GatewayLogonMessage, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/Logon Message")},
    {GatewaySystemMessage, QT_TRANSLATE_NOOP("QObject", "switch to RD Gateway/System Message")},

    {WebAccessOverview, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Overview")},
    {WebAccessAllowList, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Allow-List")},
    {WebAccessSettings, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Settings")},
    {WebAccessRemoteConnections, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Remote Connections")},
    {WebAccessRemoteDesktopServers, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Remote Desktop Servers")},
    {WebAccessGatewayServers, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Remote Gateway Servers")},
    {WebAccessWorkstation, QT_TRANSLATE_NOOP("QObject", "switch to RD WebAccess/Workstation")},

    {UserMgmtUsers, QT_TRANSLATE_NOOP("QObject", "switch to User Mgmt/Users")},
    {UserMgmtGroups, QT_TRANSLATE_NOOP("QObject", "switch to User Mgmt/Groups")},
    {UserMgmtDomain, QT_TRANSLATE_NOOP("QObject", "switch to User Mgmt/Domain")},

    {BastorinDenyList, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/Deny-List")},
    {BastorinAllowList, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/Allow-List")},
    {BastorinGeoIPProtection, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/GeoIP Protection")},
    {BastorinBruteForceProtection, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/Brute Force Protection")},
    {BastorinBlockedClients, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/Blocked Clients")},
    {BastorinLogonHours, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/Logon Hours")},
    {BastorinAutomaticCertificate, QT_TRANSLATE_NOOP("QObject", "switch to Bastorin/Automatic Certificate")},

    {WebClientOverview, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Overview")},
    {WebClientClientPolicies, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Client Policies")},
    {WebClientServerPolicies, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Server Policies")},
    {WebClientMonitoring, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Monitoring")},
    {WebClientGeneralSettings, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/General Settings")},
    {WebClientWebAppSettings, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/WebApp Settings")},
    {WebClientSecuritySettings, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Security Settings")},
    {WebClientLoggingSettings, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Logging Settings")},
    {WebClientLogonMessage, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Logon Message")},
    {WebClientSystemMessage, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/System Message")},
    {WebClientCustomIntegration, QT_TRANSLATE_NOOP("QObject", "switch to RD WebClient/Custom Integration")},
};

// The current tab of each tab widget of `page`, in a fixed order.
QList<int> currentTabIndexes(const QWidget* page)
{
    QList<int> indexes;
    if (page) {
        for (const QTabWidget* tabs : page->findChildren<QTabWidget*>())
            indexes.append(tabs->currentIndex());
    }
    return indexes;
}

} // namespace

void MainWindow::initRouteTexts()
{
    for (const RouteCaption& entry : kRouteCaptions)
        m_routeTexts.insert(entry.route, QCoreApplication::translate("QObject", entry.caption));
}

bool MainWindow::switchToPage(MainWindowRoute route)
{
    const qint32 value = route;
    if (value < 10 || value > 16777214)
        return false;

    SideBarIndex page;
    if (value < 1000)
        page = ServerPage;
    else if (value < 2000)
        page = GatewayPage;
    else if (value < 3000)
        page = WebAccessPage;
    else if (value < 4000)
        page = UsersPage;
    else if (value < 5000)
        page = BastorinPage;
    else
        page = WebClientPage;

    // The page opens the tab of the route: it is built first if it has not
    // been shown yet. The tab is opened before the page is activated, so
    // that the activation asks for the list of the tab on the screen, never
    // for the one the route leaves. Checking the side-bar entry runs the
    // page's slot (the entry's toggled connection); the slot is called here
    // only when the entry was not checked by this (already checked, or off),
    // and not for a page already shown whose tab the route changed (the
    // change did what the new tab needs), so the page is activated once and
    // fetches its shown tab's list once.
    Page* target = m_sideBarPages[page];
    if (target)
        target->ensureBuilt();
    const bool wasShown = target && ui->m_stackedWidget->currentWidget() == target;
    const QList<int> tabsBefore = currentTabIndexes(target);
    const bool opened = target && target->showRoute(route);
    const bool tabChanged = currentTabIndexes(target) != tabsBefore;
    if (!ui->m_sideBar->selectActionAt(page) && target && !(wasShown && tabChanged))
        target->activate(true);
    return opened;
}

void MainWindow::switchToUpdateInfo(QMouseEvent*)
{
    switchToPage(ServerSettings);
}

void MainWindow::switchToWarningError(QMouseEvent*)
{
    switchToPage(ServerWarningsErrors);
}

} // namespace veltrano::gui
