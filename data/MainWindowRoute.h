#pragma once

// Navigation targets of the main window: every page and tab that another part
// of the console may open by program. Warnings carry the target where their
// cause is mended (QWarningError::settingsTarget); the main window turns a
// route into its side-bar entry, page and tab. Values are grouped by
// thousands, one group per side-bar entry; 4002 is not used, and 50 and 51
// open the same tab.

#include <QMetaType>

namespace veltrano::gui {

enum MainWindowRoute : qint32 {
    ServerOverview = 10,
    ServerSettings = 20,
    ServerCertificate = 30,
    ServerAdvancedSettings = 50,
    ServerAdvancedAllowedManager = 51,
    ServerAdvancedAuthentication = 52,
    ServerAdvancedSSL = 53,
    ServerAdvancedWebApp = 54,
    ServerAdvancedReverseProxy = 55,
    ServerAdvancedWOL = 56,
    ServerAdvancedBackup = 57,
    ServerAdvancedKDC = 58,
    Server2FA = 60,
    Server2FAUsers = 70,
    ServerNPS = 80,
    ServerLogging = 90,
    ServerWarningsErrors = 100,

    GatewayOverview = 1000,
    GatewayClientPolicies = 1001,
    GatewayServerPolicies = 1002,
    GatewayMonitoring = 1003,
    GatewaySettings = 1004,
    GatewayLogonMessage = 1005,
    GatewaySystemMessage = 1006,

    WebAccessOverview = 2000,
    WebAccessAllowList = 2001,
    WebAccessSettings = 2002,
    WebAccessRemoteConnections = 2003,
    WebAccessRemoteDesktopServers = 2004,
    WebAccessGatewayServers = 2005,
    WebAccessWorkstation = 2006,

    UserMgmtUsers = 3000,
    UserMgmtGroups = 3001,
    UserMgmtDomain = 3002,

    BastorinDenyList = 4000,
    BastorinAllowList = 4001,
    BastorinGeoIPProtection = 4003,
    BastorinBruteForceProtection = 4004,
    BastorinBlockedClients = 4005,
    BastorinLogonHours = 4006,
    BastorinAutomaticCertificate = 4007,

    WebClientOverview = 5000,
    WebClientClientPolicies = 5001,
    WebClientServerPolicies = 5002,
    WebClientMonitoring = 5003,
    WebClientGeneralSettings = 5010,
    WebClientWebAppSettings = 5011,
    WebClientSecuritySettings = 5012,
    WebClientLoggingSettings = 5013,
    WebClientLogonMessage = 5020,
    WebClientSystemMessage = 5021,
    WebClientCustomIntegration = 5022,
};

} // namespace veltrano::gui

Q_DECLARE_METATYPE(veltrano::gui::MainWindowRoute)
