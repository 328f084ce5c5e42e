// Two-factor authentication area of the Quorvane server: the authenticator
// phone application, the users' registrations and one-time tokens, temporary
// exemptions and the NPS (RADIUS) settings.
// Field names, ids and spellings are the server's wire format: keep them as
// they are, misspellings included.

include "common/common.thrift"

namespace cpp veltrano.thrift.rdauthenticator

// Second-factor and NPS settings. Fields 12 to 23 came with later server
// versions; an older server sends none of them, so they stay optional.
struct ServerConfig {
  1: bool enabled,
  2: bool enableRDGateway,
  3: bool enableLogon,
  4: bool forced2FA,
  5: i64 lastUpdated,
  6: i32 authenticatorTimeout,
  7: bool autoRegistration,
  8: i8 defaultTokenGenerationSize,
  9: bool customApp,
  10: string customAppPath,
  11: i32 qrCodeTimeout,
  12: optional i32 relaxedMFATime,
  13: optional bool npsEnabled,
  14: optional i16 npsPort,
  15: optional string npsServer,
  16: optional string npsSecret,
  17: optional i16 npsTimeout,
  18: optional list<string> npsUserGroups,
  19: optional bool npsEnableRDGateway,
  20: optional bool npsEnableLogon,
  21: optional i32 npsRelaxedMFATime,
  22: optional bool enableRDWebClientConnection,
  23: optional bool npsEnableRDWebClientConnection,
}

// One-time registration tokens of one user.
struct TokenList {
  1: list<string> tokens,
  2: i64 lastUpdated,
}

// One authenticator application registered for a user.
struct AuthenticatorRegistration {
  1: string id,
  2: string tokenUsed,
  3: string secretBase32,
  4: i64 registredAt,
  5: string description,
  6: i64 lastUpdated,
}

// The second-factor record of one user.
struct AuthenticatorUser {
  1: bool canAutoRegister,
  2: i32 nextTokenNumber,
  3: string userName,
  4: TokenList activeTokens,
  5: list<AuthenticatorRegistration> authenticators,
  6: i64 lastUpdated,
}

// A user whose second factor is suspended until disabledUntil.
struct TemporaryDisabled2FAForUser {
  1: i64 lastUpdated,
  2: string userName,
  3: i64 disabledUntil,
}

struct AllData {
  1: ServerConfig serverconfig,
  2: list<AuthenticatorUser> authenticators,
  3: list<TemporaryDisabled2FAForUser> temporaryDisabled2FAForUsers,
}

// The content of one registration QR code.
struct QRCodeData {
  1: string shortLivingAuthenticatorAutorizationToken,
  2: string usedToken,
  3: string quorvaneHostname,
  4: i16 port,
  5: i32 timeout,
}

struct VersionInfo {
  1: i8 version,
  2: optional bool showBackLink,
}

// Records of the device-facing service, through which the authenticator
// application talks to the server. The console never uses that service, so
// it is not declared here; the records keep the namespace complete.
struct RegistrationResult {
  1: string longLivingAuthToken,
  2: string deviceSecret,
  3: string username,
  4: string registrationID,
}

struct AuthorizationRequest {
  1: string id,
  2: string clientIp,
  3: string clientHostName,
  4: string userName,
  5: i64 dateTime,
  6: i32 timeout,
  7: i32 currentTimeout,
  8: string quorvaneDescription,
}

service QuorvaneAuthenticatorAdminService {
  VersionInfo getVersion(),
  string logon(1: common.LoginAuthInfo authinfo, 2: bool AdminAccess)
      throws (1: common.Unauthorized ua),
  QRCodeData getQRDataForUser(1: string authToken, 2: string username, 3: string token)
      throws (1: common.Unauthorized ua),
  AllData getAllData(1: string authToken)
      throws (1: common.Unauthorized ua),
  void saveAllData(1: string authToken, 2: AllData data)
      throws (1: common.Unauthorized ua),
}
