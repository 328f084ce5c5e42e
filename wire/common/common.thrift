// Records and exceptions shared by every service of the Quorvane server.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings included.

namespace cpp veltrano.thrift.common

// ---------------------------------------------------------------------------
// Logon and directory records

struct LoginAuthInfo {
  1: bool useOtherAuthInfo,
  2: string userName,
  3: string domain,
  4: string password,
  5: string otherAuthInfo,
  6: optional bool generateSSOToken,
}

struct AuthToken {
  1: string token,
  2: i64 tokenRenew,
  3: i64 tokenExpiration,
}

struct LogonExResults {
  1: optional AuthToken authToken,
  2: optional string twoFARequestID,
  3: optional string twoFAauthToken,
  4: optional string encryptedData,
}

struct LogonEx2FAResults {
  1: bool finishedAuth,
  2: optional AuthToken authToken,
  3: optional string encryptedData,
}

struct ServerWebInfo {
  1: string serverName,
  2: string serverOS,
  3: string version,
  4: string loginUserName,
}

enum ResourceType {
  TYPE_NONE = 0,
  TYPE_DESKTOP_STD = 1,
  TYPE_REMOTEAPP_STD = 2,
  TYPE_ICON = 3,
  TYPE_PNG_16 = 16,
  TYPE_PNG_32 = 32,
  TYPE_PNG_48 = 48,
  TYPE_PNG_64 = 64,
  TYPE_PNG_100 = 100,
  TYPE_PNG_256 = 256,
}

struct Icon {
  1: ResourceType iconType = ResourceType.TYPE_NONE,
  2: binary data,
}

struct DomainInfo {
  1: bool localDomain,
  2: string netBiosName,
  3: string dnsName,
}

struct UserGroupInfo {
  1: bool group,
  2: string name,
  3: string description,
  4: string netBiosDomain,
  5: bool userDisabled,
}

struct UserGroupInfoResolve {
  1: string name2resolve,
  2: string nameResolved,
  3: optional i8 type,
}

// ---------------------------------------------------------------------------
// Service exceptions

exception Unauthorized {
}

exception InvalidData {
}

exception DirecotryServiceQueryPermission {
}

// ---------------------------------------------------------------------------
// Certificate and TLS settings

struct CertInfo {
  1: i32 error,
  2: i32 version,
  3: i32 serialNumber,
  4: string issuerName,
  5: string alogoUsed,
  6: string activationDate,
  7: string expireDate,
  8: string certHostName,
}

struct SSLConfig {
  1: bool tlsv10,
  2: bool tlsv11,
  3: bool tlsv12,
  4: bool tlsv13,
}

// ---------------------------------------------------------------------------
// Authorization policies and gateway connection statistics

struct ConnectionAuthorizationPolicy {
  1: i32 uid,
  2: string policyName,
  3: i16 policyOrder,
  4: bool enabled,
  5: i32 methodes,
  6: list<string> userGroupMemebership,
  7: list<string> clientComputerGroupMembership,
  8: i16 redirection,
  9: i16 customDeviceOptions,
  10: i64 lastUpdated,
}

struct ResourceAuthorizationPolicy {
  1: i32 uid,
  2: string policyName,
  3: string policyDescription,
  4: bool enabled,
  5: list<string> userGroups,
  6: list<string> computerIps,
  7: string portList,
  8: i64 lastUpdated,
}

struct RDGatewayConnectionStatistic {
  1: string connectionCookie,
  2: i32 connectionID,
  3: string userName,
  4: i64 connectedOn,
  5: i64 connectionDuration,
  6: i64 inactiveDuration,
  7: string targetComputer,
  8: string clientIP,
  9: i16 port,
  10: i16 protocol,
  11: i64 byteSent,
  12: i64 bytesReceived,
  13: optional i8 transportMode,
  14: optional string countryCodeClient,
  15: optional string countryCodeTarget,
}

// ---------------------------------------------------------------------------
// The server's own user database

struct QVDomain {
  1: i64 lastUpdated,
  2: string netBiosName,
  3: string dnsName,
}

struct QVUser {
  1: i32 uid,
  2: i64 lastUpdated,
  3: bool disabled,
  4: string name,
  5: string description,
  6: bool passwordSet,
  7: string password,
  8: optional list<string> groups,
}

struct QVGroup {
  1: i32 gid,
  2: i64 lastUpdated,
  3: string name,
  4: string description,
  5: list<string> groupUsers,
}

struct QVUserDatabase {
  1: QVDomain domain,
  2: list<QVUser> users,
  3: list<QVGroup> groups,
}

exception saveUserDatabaseException {
  1: string reason,
}
