// The gateway administration service ("gw") and its records.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings included.

include "common/common.thrift"

namespace cpp veltrano.thrift.rdgateway

struct RDGatewayServerStatistic {
  1: i32 totalConnections,
  2: i32 userConnected,
  3: i32 resourcenConnected,
  4: i32 connectionAuthPol,
  5: i32 resourceAuthPol,
}

struct VersionInfo {
  1: i8 version,
}

struct RDGatewayServerConfig {
  1: bool consentEnabled,
  2: bool consentForced,
  3: string consentMessage,
  4: bool serviceMessageEnabled,
  5: string serviceMessage,
  6: i64 serviceMessageStart,
  7: i64 serviceMessageEnd,
  8: i16 maxConnections,
  9: i64 lastUpdated,
  10: bool accessLogEnabled,
  11: string accessLogFileName,
  12: optional bool windowsEventLogSupported,
  13: optional bool windowsEventLog,
}

struct RDGatewayConfig {
  1: list<common.ConnectionAuthorizationPolicy> connectionAuthorizations,
  2: list<common.ResourceAuthorizationPolicy> resourceAuthorizations,
  3: RDGatewayServerConfig serverConfig,
  4: i64 lastUpdated,
}

service RDGatewayService {
  VersionInfo getVersion(),

  string logon(1: common.LoginAuthInfo authinfo, 2: bool AdminAccess)
    throws (1: common.Unauthorized ua),

  RDGatewayConfig getConfig(1: string authToken)
    throws (1: common.Unauthorized ua),

  bool saveConfig(1: string authToken, 2: RDGatewayConfig config)
    throws (1: common.Unauthorized ua),

  RDGatewayServerStatistic getServerStatistic(1: string authToken)
    throws (1: common.Unauthorized ua),

  list<common.RDGatewayConnectionStatistic> getConnectionStatistics(1: string authToken)
    throws (1: common.Unauthorized ua),

  void disconnectSession(1: string authToken, 2: string conGUID)
    throws (1: common.Unauthorized ua),

  void disconnectUser(1: string authToken, 2: string userName)
    throws (1: common.Unauthorized ua),

  void sendAdminMessage(1: string authToken, 2: string conGUID, 3: string message)
    throws (1: common.Unauthorized ua),

  bool testWoL(1: string authToken, 2: string mac, 3: string secureOn)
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
}
