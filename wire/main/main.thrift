// The Quorvane server's main administration service ("qv") and its records.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings and gaps in the ids included.

include "common/common.thrift"

namespace cpp veltrano.thrift

// ---------------------------------------------------------------------------
// Server configuration and version

struct UpdateInformation {
  1: string hashedOSID,
  2: string software,
  3: string vendor,
  4: string kernelType,
  5: string kernelVersion,
  6: string platform,
  7: string platformVersion,
  8: string arch,
  9: string version,
  10: string branch,
  11: string productDate,
  12: string filterBranches,
}

struct ServerConfig {
  1: i16 port,
  2: string cookiesha256key,
  3: string cipher,
  4: i64 lastUpdated,
  5: bool webAccessDisabled,
  6: bool gatewayDisabled,
  7: string operatingSystem,
  8: string version,
  11: optional UpdateInformation update,
  12: optional common.SSLConfig sslConfig,
  13: optional list<string> adminIpRanges,
  14: optional bool networkEventsLogEnabled,
  15: optional string networkEventsFileName,
  16: optional i32 networkEventsMask,
  17: optional string overwriteHostname,
  18: optional list<string> reverseProxyIps,
  19: optional bool rdwebClientDisabled,
  20: optional i8 webLogonDisabled,
  21: optional bool webLogonCustomApp,
  22: optional string webLogonCustomAppPath,
  23: optional bool wolEnabled,
  24: optional bool backupEnabled,
  25: optional bool automaticBackupEnabed,
  26: optional i32 automaticBackupMaxFiles,
  27: optional i32 automaticBackupInterval,
  28: optional string serverID,
  29: optional bool kdcProxyEnabled,
}

struct VersionInfo {
  1: i8 version,
  2: optional bool isGatewaySupported,
  3: optional bool isWebAccessSupported,
  4: optional bool isUserManagementSupported,
  5: optional bool isWebAccessAddonVLWorkStationSuppored,
  6: optional bool isWorkstationConfigInterfaceSupported,
  7: optional bool isPortDisabled,
  8: optional bool isCertDisabled,
  9: optional bool isMFASupported,
  11: optional bool isBastorinSupported,
  13: optional bool isCLISupported,
  14: optional bool isNPSSupported,
  15: optional bool isWOLSupported,
  16: optional bool isRDWebClientSupported,
  18: optional bool isBackupSupported,
  19: optional bool isCheckPortSupported,
  20: optional bool isKDCProxySupported,
}

struct ServerInfo {
  16: bool gatewayDisabled,
  17: bool webAccessDisabled,
  26: optional bool rdWebClientDisabled,
}

// ---------------------------------------------------------------------------
// Wake-on-LAN, backups, KDC proxy and the configuration bundle

struct WOLEntry {
  1: i32 id,
  2: i64 lastUpdated,
  3: string HostIP,
  4: string MACAddress,
  5: string SecureOnPW,
}

struct WOLProxy {
  1: i32 id,
  2: i64 lastUpdated,
  3: string host,
  4: i16 port,
}

struct BackupInfo {
  1: i32 upgradeBackups,
  2: i32 automaticBackups,
  3: i32 manualBackups,
  4: string backupDirectory,
  5: list<string> backupFiles,
}

struct KDCProxyInfo {
  1: bool active,
  2: string deactivationMessage,
  3: list<string> kdcProxies,
}

struct AllData {
  1: ServerConfig serverConfig,
  2: list<WOLEntry> wolEntries,
  3: list<WOLProxy> wolProxies,
  4: optional BackupInfo backupInfo,
  5: optional KDCProxyInfo kdcProxyInfo,
}

struct backupResult {
  1: bool error,
  2: string filename,
  3: optional string errorMsg,
}

struct checkPortResult {
  1: bool success,
  2: optional string errorMsg,
}

// ---------------------------------------------------------------------------
// The main service

service QuorvaneService {
  VersionInfo getVersion(),

  string logon(1: common.LoginAuthInfo authinfo, 2: bool AdminAccess)
      throws (1: common.Unauthorized ua),

  string createSelfSignedCertificate(1: string authToken, 2: string certHostName)
      throws (1: common.Unauthorized ua),

  string uploadCertificatePEM(1: string authToken, 2: string certfile, 3: string keyfile,
                              4: string chainfile, 5: string certpassword,
                              6: string keypassword, 7: string chainpassword)
      throws (1: common.Unauthorized ua),

  string uploadCertificatePFX(1: string authToken, 2: string certfile, 3: string password)
      throws (1: common.Unauthorized ua),

  common.CertInfo getCertificateInfo(1: string authToken)
      throws (1: common.Unauthorized ua),

  string downloadCertificate(1: string authToken)
      throws (1: common.Unauthorized ua),

  string downloadChain(1: string authToken)
      throws (1: common.Unauthorized ua),

  string downloadCertificateAsDER(1: string authToken)
      throws (1: common.Unauthorized ua),

  AllData getAllData(1: string authToken)
      throws (1: common.Unauthorized ua),

  void saveAllData(1: string authToken, 2: AllData data)
      throws (1: common.Unauthorized ua),

  checkPortResult checkPort(1: string authToken, 2: i16 port)
      throws (1: common.Unauthorized ua),

  ServerInfo getInfo(1: string authToken)
      throws (1: common.Unauthorized ua),

  backupResult manualBackup(1: string authToken)
      throws (1: common.Unauthorized ua),

  common.QVUserDatabase getUserDatabase(1: string authToken)
      throws (1: common.Unauthorized ua),

  void saveUserDatabase(1: string authToken, 2: common.QVUserDatabase config, 3: bool resetAllData)
      throws (1: common.Unauthorized ua, 2: common.saveUserDatabaseException sude),

  i32 ping(1: i32 pong),
}
