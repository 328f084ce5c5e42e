// RD Web Client role of the Quorvane server (remote desktop in the browser):
// its settings, own policies, custom-integration tokens and proxied sessions.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings included.

include "common/common.thrift"

namespace cpp veltrano.thrift.rdwebclient

// One browser connection proxied to a remote desktop server. Times are
// seconds since 1970 (UTC), durations seconds.
struct ProxyStatistic {
  1: i32 connectionID,
  2: string userName,
  3: i64 connectedOn,
  4: i64 connectionDuration,
  5: i64 inactivityDuration,
  6: string targetComputer,
  7: i16 targetComputerPort,
  8: string clientComputer,
  9: i16 clientComputerPort,
  10: i64 byteSent,
  11: i64 bytesReceived,
  12: string countryCodeClient,
  13: string countryCodeTarget,
}

struct ServerStatistic {
  1: i32 totalConnections,
  2: i32 userConnected,
  3: i32 resourcenConnected,
  4: i32 clientPolicies,
  5: i32 serverPolicies,
}

// The role's settings. There is no field 30.
struct ServerConfig {
  1: i64 lastUpdated,
  2: i8 coreWebAppDisabled,
  3: bool customCoreWebApp,
  4: string customCoreWebAppPath,
  5: bool clientWebAppDisabled,
  6: bool customClientWebApp,
  7: string customClientWebAppPath,
  8: bool portalWebAppDisabled,
  9: bool customPortalWebApp,
  10: string customPortalWebAppPath,
  11: bool customIntegrationDisabled,
  12: bool customCustomIntegrationWebApp,
  13: string customCustomIntegrationWebAppPath,
  14: i32 webAppIdleTimeout,
  15: i16 maxConnections,
  16: bool useGatewayClientPolicies,
  17: bool useGatewayServerPolicies,
  18: bool useGatewayConsentMessage,
  19: bool useGatewayServiceMessage,
  20: bool consentMessageEnabled,
  21: string consentMessage,
  22: bool serviceMessageEnabled,
  23: string serviceMessage,
  24: i64 serviceMessageStart,
  25: i64 serviceMessageEnd,
  26: bool accessLogEnabled,
  27: string accessLogFileName,
  28: bool windowsEventLogSupported,
  29: bool windowsEventLog,
  31: bool strictCertificateChecking,
  32: bool strictUserAuthentication,
  33: list<string> extraCORSOrigins,
  34: string customIntegrationExtraServerPath,
}

// One access token of the custom integration.
struct CustomIntegrationToken {
  1: i64 lastUpdated,
  2: i32 id,
  3: string token,
  4: string tokenDescription,
  5: bool enabled,
  6: list<string> allowedIPs,
}

struct AllData {
  1: ServerConfig serverConfig,
  2: list<common.ConnectionAuthorizationPolicy> clientPolicies,
  3: list<common.ResourceAuthorizationPolicy> serverPolicies,
  4: list<CustomIntegrationToken> customIntegrationTokens,
}

struct VersionInfo {
  1: i8 version,
}

// Configuration record of the end-user service of the role. The console
// never talks to that service, so it is not declared here.
struct ClientConfig {
  1: i32 idleTimeout,
  2: string username,
  3: bool strictAuthentication,
  4: binary vendorInfo,
}

service RDWebClientAdminService {
  VersionInfo getVersion(),
  string logon(1: common.LoginAuthInfo authinfo)
      throws (1: common.Unauthorized ua),
  list<ProxyStatistic> getProxyStatistics(1: string authToken)
      throws (1: common.Unauthorized ua),
  void disconnectSession(1: string authToken, 2: i32 connectionID)
      throws (1: common.Unauthorized ua),
  void disconnectUser(1: string authToken, 2: string userName)
      throws (1: common.Unauthorized ua),
  void sendAdminMessage(1: string authToken, 2: i32 connectionID, 3: string message)
      throws (1: common.Unauthorized ua),
  ServerStatistic getServerStatistic(1: string authToken)
      throws (1: common.Unauthorized ua),
  AllData getAllData(1: string authToken)
      throws (1: common.Unauthorized ua),
  void saveAllData(1: string authToken, 2: AllData data)
      throws (1: common.Unauthorized ua),
  string generateCustomIntegrationToken(1: string authToken, 2: string username)
      throws (1: common.Unauthorized ua),
  string generateCustomIntegrationSSOToken(1: string authToken, 2: string username,
                                           3: string password)
      throws (1: common.Unauthorized ua),
}
