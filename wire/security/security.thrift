// Security module of the Quorvane server: IP allow and deny lists, GeoIP
// country filtering, brute-force protection, logon hours and automatic
// certificates over ACME.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings included.

include "common/common.thrift"

namespace cpp veltrano.thrift.security

// One entry of the allow or the deny list. optionsMask: 1 GeoIP, 2 brute-force
// protection.
struct IpOrRangeEntry {
  1: string ipOrRange,
  2: i32 optionsMask,
  3: i64 lastUpdated,
}

// A client blocked by brute-force protection; blockedUntil is the time left
// in seconds.
struct BFPEntry {
  1: string ip,
  2: string countryCode,
  3: list<i64> events,
  4: i64 blockedUntil,
}

// Logon-hours rule of a user or group. logonType: 1 allowed, 2 denied,
// 3 custom (the weekday fields hold the allowed hours, seconds since midnight).
struct LogonHours {
  1: i64 lastUpdated,
  2: string name,
  3: bool disconnectAfterHours,
  4: bool isGroup,
  5: i8 logonType,
  6: bool mondayEnabled,
  7: i32 mondayFromTime,
  8: i32 mondayToTime,
  9: bool tuesdayEnabled,
  10: i32 tuesdayFromTime,
  11: i32 tuesdayToTime,
  12: bool wednesdayEnabled,
  13: i32 wednesdayFromTime,
  14: i32 wednesdayToTime,
  15: bool thursdayEnabled,
  16: i32 thursdayFromTime,
  17: i32 thursdayToTime,
  18: bool fridayEnabled,
  19: i32 fridayFromTime,
  20: i32 fridayToTime,
  21: bool saturdayEnabled,
  22: i32 saturdayFromTime,
  23: i32 saturdayToTime,
  24: bool sundayEnabled,
  25: i32 sundayFromTime,
  26: i32 sundayToTime,
}

struct LogonHoursCheckResults {
  1: bool checkOK,
  2: LogonHours resultingLogonHours,
  3: list<string> userGroups,
}

// A certificate authority reachable over ACME. There is no field 9.
struct ACMEProvider {
  1: i64 lastUpdated,
  2: i32 id,
  3: string description,
  4: string direcotryUrl,
  5: bool externalAccountBinding,
  6: string externalAccountBindingKeyIdentifier,
  7: string externalAccountBindingHMAC,
  8: string documentationLink,
  10: i32 renewDaysBeforeExpiry,
  11: bool eccCertificate,
}

struct ServerConfig {
  1: bool geoipEnabled,
  2: string geoipToken,
  3: bool geoipAutoUpdate,
  4: i64 geoipLastChanged,
  5: bool geoipLite,
  6: string geoipAllowedIsos,
  7: bool bfpEnabled,
  8: i32 bfpMaxFailedLogins,
  9: i32 bfpWatchingTimeSpan,
  10: list<IpOrRangeEntry> allowList,
  11: list<IpOrRangeEntry> denyList,
  12: bool logonHoursEnabled,
  13: list<LogonHours> logonHours,
  14: i64 lastUpdated,
  15: bool acmeEnabled,
  16: list<string> acmeHosts,
  17: list<string> acmeContactEmails,
  18: list<ACMEProvider> acmeProviders,
  19: i32 selectedAcmeProvider,
  20: optional i8 acmeRequestType,
  21: optional bool acmePersistentChallengeInstalled,
}

// One line of the log of an ACME certificate request. type: 0 info,
// 1 success, 2 warning, -1 error.
struct ACMELogEntry {
  1: i8 type,
  2: i64 timestamp,
  3: string message,
  4: string details,
  5: i32 logID,
}

// State of the HTTP listener for ACME HTTP challenges: 1 not running,
// 2 running, 3 failed (reason in message), 4 error.
struct ServerStatus {
  1: i8 status,
  2: string message,
}

// The security area; fields 2 to 8 are status that only the server fills.
// geoipUpdateStatus: 1 unchecked, 2 checking, 3 update available,
// 4 downloading, 5 up to date, 6 error (text in geoipConnectionError).
struct AllData {
  1: ServerConfig serverconfig,
  2: optional string geoipConnectionError,
  3: optional i8 geoipUpdateStatus,
  4: optional list<ACMELogEntry> acmeLog,
  5: optional bool acmeLogFinished,
  6: optional ServerStatus httpServerStatus,
  7: optional string acmeAccountURL,
  8: optional string acmeCAAIdentity,
}

struct VersionInfo {
  1: i8 version,
}

service RDSecurityAdminService {
  VersionInfo getVersion(),
  string logon(1: common.LoginAuthInfo authinfo, 2: bool AdminAccess)
      throws (1: common.Unauthorized ua),
  AllData getAllData(1: string authToken)
      throws (1: common.Unauthorized ua),
  void saveAllData(1: string authToken, 2: AllData config)
      throws (1: common.Unauthorized ua),
  list<BFPEntry> getBlockedBFPEntries(1: string authToken)
      throws (1: common.Unauthorized ua),
  bool unblockBFPClient(1: string authToken, 2: string clientIP)
      throws (1: common.Unauthorized ua),
  void updateGeoIPDBManual(1: string authToken)
      throws (1: common.Unauthorized ua),
  LogonHoursCheckResults checkLogonHoursForUser(1: string authToken, 2: string username,
                                                3: list<LogonHours> currentLogonHoursList)
      throws (1: common.Unauthorized ua),
  bool tryRestartHttpServer(1: string authToken)
      throws (1: common.Unauthorized ua),
  bool requestNewAcmeCert(1: string authToken, 2: list<string> acmeHosts,
                          3: list<string> contactEmails)
      throws (1: common.Unauthorized ua),
}
