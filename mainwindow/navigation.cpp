// Navigation routes: the caption of every target, and turning a route into
// its side-bar entry, page, tab and inner tab.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "Page.h"
#include "server/QWarningError.h"
#include "sidebar.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>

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

// Selects a tab by its page widget; false when the page is not in the tab
// widget.
bool selectTab(QTabWidget* tabs, QWidget* page)
{
    const int index = tabs->indexOf(page);
    if (index < 0)
        return false;
    tabs->setCurrentIndex(index);
    return true;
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

    if (m_sideBarPages[page])
        m_sideBarPages[page]->activate(true);
    ui->m_sideBar->selectActionAt(page);

    QTabWidget* server = ui->m_serverTabWidget;
    QTabWidget* advanced = ui->serverAdvancedTabWidget;
    auto advancedTab = [&](QWidget* inner) { return selectTab(server, ui->m_serverAdvancedTab) && selectTab(advanced, inner); };
    QTabWidget* webclientSettings = ui->webclientSettingsTabWidget;
    auto webclientSettingsTab = [&](QWidget* inner) {
        return selectTab(ui->webclientTabWidget, ui->webclientSettingsTab) && selectTab(webclientSettings, inner);
    };

    if (page == UsersPage) {
        if (!context()->isUserManagementSupported()) {
            ui->m_userManagementStackedWidget->setCurrentWidget(ui->m_userManagementWindowsInfo);
            return true;
        }
        ui->m_userManagementStackedWidget->setCurrentWidget(ui->m_userManagementPage);
    }

    switch (value) {
    case ServerOverview: return selectTab(server, ui->serverOverviewTab);
    case ServerSettings: return selectTab(server, ui->m_serverSettingTab);
    case ServerCertificate: return selectTab(server, ui->m_serverCertificateTab);
    case ServerAdvancedSettings:
    case ServerAdvancedAllowedManager: return advancedTab(ui->serverAdvancedAllowedManagerTab);
    case ServerAdvancedAuthentication: return advancedTab(ui->serverAdvancedAuthenticationTab);
    case ServerAdvancedSSL: return advancedTab(ui->serverAdvancedSSLSSLTab);
    case ServerAdvancedWebApp: return advancedTab(ui->serverAdvancedWebAppTab);
    case ServerAdvancedReverseProxy: return advancedTab(ui->serverAdvancedReverseProxyTab);
    case ServerAdvancedWOL: return advancedTab(ui->serverAdvancedWOLTab);
    case ServerAdvancedBackup: return advancedTab(ui->serverAdvancedBackupTab);
    case ServerAdvancedKDC: return advancedTab(ui->serverAdvancedKDCProxyTab);
    case Server2FA: return selectTab(server, ui->serverAuthenticatorTab);
    case Server2FAUsers: return selectTab(server, ui->serverAuthenticatorUserTab);
    case ServerNPS: return selectTab(server, ui->serverNPSTab);
    case ServerLogging: return selectTab(server, ui->m_serverLoggingTab);
    case ServerWarningsErrors: return selectTab(server, ui->warningErrorTab);

    case GatewayOverview: return selectTab(ui->tabWidget, ui->serverOverView);
    case GatewayClientPolicies: return selectTab(ui->tabWidget, ui->CapList);
    case GatewayServerPolicies: return selectTab(ui->tabWidget, ui->RapList);
    case GatewayMonitoring: return selectTab(ui->tabWidget, ui->monitoring);
    case GatewaySettings: return selectTab(ui->tabWidget, ui->settingsTab);
    case GatewayLogonMessage: return selectTab(ui->tabWidget, ui->consentMessageTab);
    case GatewaySystemMessage: return selectTab(ui->tabWidget, ui->systemMessageTab);

    case WebAccessOverview: return selectTab(ui->webAccessTabWidget, ui->webAccessOverviewTab);
    case WebAccessAllowList: return selectTab(ui->webAccessTabWidget, ui->webAccessAllowListTab);
    case WebAccessSettings: return selectTab(ui->webAccessTabWidget, ui->webAccessSettingsTab);
    case WebAccessRemoteConnections: return selectTab(ui->webAccessTabWidget, ui->ResourcesTab);
    case WebAccessRemoteDesktopServers: return selectTab(ui->webAccessTabWidget, ui->TerminalServersTab);
    case WebAccessGatewayServers: return selectTab(ui->webAccessTabWidget, ui->GatewayServersTab);
    case WebAccessWorkstation: return selectTab(ui->webAccessTabWidget, ui->WorkStationAddonTab);

    case UserMgmtUsers: return selectTab(ui->userManagementTab, ui->usersTab);
    case UserMgmtGroups: return selectTab(ui->userManagementTab, ui->groupsTab);
    case UserMgmtDomain: return selectTab(ui->userManagementTab, ui->domainTab);

    case BastorinDenyList: return selectTab(ui->bastorinTabWidget, ui->bastorinDenyList);
    case BastorinAllowList: return selectTab(ui->bastorinTabWidget, ui->bastorinAllowList);
    case BastorinGeoIPProtection: return selectTab(ui->bastorinTabWidget, ui->bastorinGeoIPTab);
    case BastorinBruteForceProtection: return selectTab(ui->bastorinTabWidget, ui->bastorinBFPTab);
    case BastorinBlockedClients: return selectTab(ui->bastorinTabWidget, ui->bastorinBFPBlockedClientsTab);
    case BastorinLogonHours: return selectTab(ui->bastorinTabWidget, ui->bastorinLogonHoursTab);
    case BastorinAutomaticCertificate: return selectTab(ui->bastorinTabWidget, ui->bastorinACMETab);

    case WebClientOverview: return selectTab(ui->webclientTabWidget, ui->webclientServerOverViewTab);
    case WebClientClientPolicies: return selectTab(ui->webclientTabWidget, ui->webclientClientPoliciesTab);
    case WebClientServerPolicies: return selectTab(ui->webclientTabWidget, ui->webclientServerPoliciesTab);
    case WebClientMonitoring: return selectTab(ui->webclientTabWidget, ui->webclientMonitoring);
    case WebClientGeneralSettings: return webclientSettingsTab(ui->webclientSettingsGeneralWidget);
    case WebClientWebAppSettings: return webclientSettingsTab(ui->webclientSettingsWebAppsWidget);
    case WebClientSecuritySettings: return webclientSettingsTab(ui->webclientSettingsSecurityWidget);
    case WebClientLoggingSettings: return webclientSettingsTab(ui->webclientSettingsLoggingWidget);
    case WebClientLogonMessage: return selectTab(ui->webclientTabWidget, ui->webclientConsentMessageTab);
    case WebClientSystemMessage: return selectTab(ui->webclientTabWidget, ui->webclientSystemMessageTab);
    case WebClientCustomIntegration: return selectTab(ui->webclientTabWidget, ui->webclientCustomIntegrationTab);
    default: return false;
    }
}

void MainWindow::gotoSettingsPushedSpecific(const QModelIndex& p_index)
{
    if (!p_index.isValid() || !m_warningErrorModel || p_index.model() != m_warningErrorModel)
        return;
    const QVariant value = m_warningErrorModel->data(p_index, veltrano::data::QWarningErrorModel::WarningRole);
    const auto warning = value.value<QSharedPointer<veltrano::data::QWarningError>>();
    if (!warning)
        return;
    switchToPage(static_cast<MainWindowRoute>(warning->settingsTarget()));
}

void MainWindow::gotoSettingsPushed()
{
    gotoSettingsPushedSpecific(ui->warningErrorTabListView->currentIndex());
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
