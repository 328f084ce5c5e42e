// The web-access services: the end-user service and the administration
// service ("waa") that extends it, with their records.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings included.

include "common/common.thrift"

namespace cpp veltrano.thrift.rdwebaccess

// ---------------------------------------------------------------------------
// Published resource

struct Resource {
  1: string id,
  2: string title,
  3: string folder,
  4: i16 type,
  5: bool redirect_clipboard,
  6: bool redirect_printers,
  7: bool redirect_comports,
  8: bool redirect_smartcards,
  9: string devicestoredirect,
  10: string drivestoredirect,
  11: string serverID,
  12: string gatewayID,
  13: list<string> accessControl,
  14: i64 lastUpdated,
  15: string customSettings,
  16: string shellWorkingDirectory,
  17: string remoteApplicationCmdLine,
  18: string remoteApplicationProgram,
  19: common.Icon icon,
  20: i16 connectionType,
  21: bool networkautodetect,
  22: bool disableWallpaper,
  23: bool allowFontSmoothing,
  24: bool allowDesktopComposition,
  25: bool disableFullWindowDrag,
  26: bool disableMenuAnims,
  27: bool disableThemes,
  28: bool autoreconnectionEnabled,
  29: bool bitmapcachepersistenable,
  30: i32 desktopwidth,
  31: i32 desktopheight,
  32: i16 screenModeId,
  33: i16 sessionBpp,
  34: bool useMultimon,
  35: bool spanMonitors,
  36: bool displayconnectionbar,
  37: i16 audiomode,
  38: i16 audiocapturemode,
  39: i16 keyboardhook,
  40: i16 authenticationLevel,
  41: optional bool redirectWebAuthn,
  42: optional bool redirectLocation,
  43: optional string camerasToRedirect,
}

// ---------------------------------------------------------------------------
// Configuration records

struct TerminalServer {
  1: string id,
  2: string title,
  3: string hostname,
  4: string alternateHostname,
  5: i64 lastUpdated,
}

struct GatewayServer {
  1: string id,
  2: string title,
  3: string hostname,
  4: i64 lastUpdated,
  5: i16 gatewayusagemethod,
  6: i16 gatewayprofileusagemethod,
  7: i16 promptcredentialonce,
  8: i16 gatewaycredentialssource,
  9: optional bool ignoredforrdwebclient,
}

struct StdSettings {
  1: i16 type,
  2: string name,
  3: i64 lastUpdated,
  4: optional string stringdata,
  5: optional i32 intdata,
}

struct VLWorkStationAgent {
  1: i32 id,
  2: string host,
  3: i32 port,
  4: string username,
  5: string password,
  6: list<string> accessControl,
  7: i64 lastUpdated,
  8: bool enabled,
  9: string lastError,
  10: bool hasPassword,
  11: string gatewayID,
}

struct AllowList {
  1: bool disabled,
  2: list<string> items,
  3: i64 lastUpdated,
}

struct ServerConfig {
  1: i64 lastUpdated,
  2: bool signRDPFiles,
  3: bool workstationPluginEnabled,
  4: string webFeedName,
  5: string webFeedDescription,
  6: i32 webAppIdleTimeout,
  7: bool webAppDisabled,
  8: bool customWebApp,
  9: string customWebAppPath,
}

struct AllData {
  1: ServerConfig config,
  2: list<Resource> resources,
  3: list<VLWorkStationAgent> workstationAgents,
  4: list<TerminalServer> terminalServers,
  5: list<GatewayServer> gatewayServers,
  6: list<StdSettings> stdValues,
  7: AllowList allowList,
}

// ---------------------------------------------------------------------------
// Answers of single methods

struct VLWorkStationTestResult {
  1: bool isFutureResult,
  2: i32 futureResultId,
  3: i32 error,
  4: string errorString,
}

struct WebData {
  1: string title,
  2: string folder,
  3: i16 type,
  4: string id,
  5: bool workstation,
  6: i16 workstationStatus,
}

struct WebDataResponseHolder {
  1: bool found,
  2: string id,
  3: i16 workstationStatus,
}

struct VersionInfo {
  1: i8 version,
}

struct ClientConfig {
  1: bool allowed,
  2: i32 idleTimeout,
  3: string username,
}

// ---------------------------------------------------------------------------
// Services

service RDWebAccessClientService {
  VersionInfo getVersion(),

  ClientConfig getClientConfig(1: string authToken)
    throws (1: common.Unauthorized ua),

  common.LogonExResults refreshAuthToken(1: string authToken)
    throws (1: common.Unauthorized ua),

  list<WebData> getWebDataForUser(1: string authToken, 2: i32 iconType)
    throws (1: common.Unauthorized ua),

  common.ServerWebInfo getServerWebInfo(1: string authToken)
    throws (1: common.Unauthorized ua),

  list<WebDataResponseHolder> getStatusOfResources(1: string authToken, 2: list<string> resourceIds)
    throws (1: common.Unauthorized ua),

  bool sendResourceCommand(1: string authToken, 2: string resourceId, 3: i16 command)
    throws (1: common.Unauthorized ua),
}

service RDWebAccessAdminService extends RDWebAccessClientService {
  string logon(1: common.LoginAuthInfo authinfo, 2: bool AdminAccess)
    throws (1: common.Unauthorized ua),

  AllData getAllData(1: string authToken, 2: i32 iconType)
    throws (1: common.Unauthorized ua),

  void saveAllData(1: string authToken, 2: AllData data)
    throws (1: common.Unauthorized ua),

  list<StdSettings> restoreDefaultStdSettings(1: string authToken)
    throws (1: common.Unauthorized ua),

  VLWorkStationTestResult testVLWorkStationAgentConnection(1: string authToken, 2: VLWorkStationAgent agent)
    throws (1: common.Unauthorized ua),

  VLWorkStationTestResult getFutureVLWorkStationResult(1: string authToken, 2: i32 futureResultId)
    throws (1: common.Unauthorized ua),

  void cancelVLWorkStationResult(1: string authToken, 2: i32 futureResultId)
    throws (1: common.Unauthorized ua),

  string getRDPFileforResource(1: string authToken, 2: Resource resource,
      3: TerminalServer terminalserver, 4: GatewayServer gatewayserver,
      5: list<StdSettings> stdsettings)
    throws (1: common.Unauthorized ua, 2: common.InvalidData id),

  list<VLWorkStationAgent> getUpdatedAgentData(1: string authToken)
    throws (1: common.Unauthorized ua),

  list<common.DomainInfo> getDomainsInfo(1: string authToken)
    throws (1: common.Unauthorized ua),

  list<common.UserGroupInfo> getUserGroupsInfo(1: string authToken, 2: string domain,
      3: string username, 4: string password, 5: string filter,
      6: i32 filteroptions, 7: i32 objectType)
    throws (1: common.Unauthorized ua, 2: common.InvalidData id,
            3: common.DirecotryServiceQueryPermission dsqp),

  list<common.UserGroupInfoResolve> checkUserName(1: string authToken, 2: list<string> username)
    throws (1: common.Unauthorized ua),

  string resolveWellKnownSid(1: string authToken, 2: i16 wellKnownEnum)
    throws (1: common.Unauthorized ua),
}
