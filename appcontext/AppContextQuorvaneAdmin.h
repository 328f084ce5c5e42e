#pragma once

#include "ApplicationContextBaseLogBoost.h"
#include "RetiredData.h"
#include "SingletonBase.h"
#include "directory/QUserGroupInfo.h"
#include "gateway/QGatewayStatistics.h"
#include "gateway/QPolicies.h"
#include "gateway/QRDGatewayServerConfigData.h"
#include "server/QCertificateInfo.h"
#include "server/QKDCProxyInfo.h"
#include "server/QServerComponentInfo.h"
#include "server/QServerConfigData.h"
#include "server/QWOL.h"
#include "server/QWarningError.h"
#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QServerConfig.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "security/QACMELog.h"
#include "security/QServerConfig.h"
#include "usermanagement/QUserDatabase.h"
#include "webaccess/QAllowListData.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerConfig.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "webaccess/QVLWSAgentData.h"
#include "webclient/QCustomIntegrationToken.h"
#include "webclient/QServerConfig.h"
// -- used by the saving, list-edit, wrapper and warning members below
#include "authenticator/QQRCodeData.h"
#include "security/QIPorRangeEntry.h"
#include "security/QLogonHours.h"
#include "webclient/QWebClientStatistics.h"
#include <QDateTime>
// --

#include <QList>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSslCertificate;
struct ossl_provider_st;

namespace apache::thrift {
class TException;
}
namespace apache::thrift::transport {
class KmqQuorvaneSSLSocket;
class KmqQuorvaneSSLSocketFactory;
class THttpClient;
class TTransport;
} // namespace apache::thrift::transport

namespace veltrano::thrift {
class QuorvaneServiceClient;
namespace rdgateway { class RDGatewayServiceClient; }
namespace rdwebaccess { class RDWebAccessAdminServiceClient; }
namespace rdauthenticator { class QuorvaneAuthenticatorAdminServiceClient; }
namespace security { class RDSecurityAdminServiceClient; }
namespace rdwebclient { class RDWebClientAdminServiceClient; }
} // namespace veltrano::thrift

namespace veltrano::gui {
class MainWindowInterface;
}

// The monitoring tables' refills (gateway/QClientStatisticRefill.h,
// webclient/QProxyStatisticRefill.h).
namespace veltrano::data {
template <typename T>
struct QRefilledList;
namespace rdgateway { class QClientStatisticRefill; }
namespace rdwebclient { class QProxyStatisticRefill; }
} // namespace veltrano::data

namespace veltrano::kmqquorvane {

class SettingsTrustedFingerprintStore;

// The three component switches of the server's information record.
using QServerComponentState = veltrano::data::QServerComponentInfo;

// A server certificate that could not be verified and is not (or no longer)
// the one the administrator trusted for this host and port.
struct UntrustedServerCertificate {
    QString host;          // as given to connectServer
    int port = 0;
    QString key;           // host lower-cased ":" port, the settings key
    QString pem;           // the certificate as presented
    QString fingerprint;   // SHA-256, 64 lower-case hex characters
    bool changed = false;  // another fingerprint was trusted for this key before
};

// Result of connectServer. Converts to true only when the connection stands.
struct ConnectResult {
    enum Status {
        Connected,
        Failed,                 // transport could not be opened
        UntrustedCertificate,   // never trusted for this key
        ChangedCertificate,     // a different certificate was trusted for this key
    };
    Status status = Failed;
    UntrustedServerCertificate certificate;  // set for the two certificate outcomes
    // Failed: why the console refused the server, for the administrator
    // (an outdated TLS offer); empty for other failures.
    QString refusal;
    explicit operator bool() const { return status == Connected; }
};

// The one application context of the console: settings, logging, the
// transport with one client per service, the logon, the cached configuration
// of every area, and one wrapper per remote call. GUI thread only.
class AppContextQuorvaneAdmin
    : public veltrano::common::SingletonBase<AppContextQuorvaneAdmin>,
      public veltrano::common::ApplicationContextBaseLogBoost {
    friend class veltrano::common::SingletonBase<AppContextQuorvaneAdmin>;

public:
    struct BackupState {
        int32_t upgradeBackups = 0;
        int32_t automaticBackups = 0;
        int32_t manualBackups = 0;
        QString backupDirectory;
        QStringList backupFiles;
    };

    using MainWindowFactory = std::function<veltrano::gui::MainWindowInterface*()>;

    // While one lives, the remote calls of the context are periodic (status
    // polls, monitoring refreshes, the connection check): besides the call
    // limit, each fails when the server sends nothing for the silence limit
    // (setting "connection/pollSilenceSeconds"), and all of them together
    // within the poll limit ("connection/pollTimeoutSeconds"), so that a
    // server that stops answering or answers slowly holds the window for
    // seconds, not for the whole call limit. A timer whose timeout ran the
    // poll starts again when it ends: the next run comes an interval after
    // the end of this one. Every call a timer's timeout makes, directly or
    // through what it calls, is periodic without one: the calls of one
    // timeout are one poll (see callStarting). Loads, saves and commands of
    // the administrator run without one: the calls of one user action share
    // the call limit.
    class PeriodicCall {
    public:
        explicit PeriodicCall(AppContextQuorvaneAdmin& context);
        ~PeriodicCall();
        PeriodicCall(const PeriodicCall&) = delete;
        PeriodicCall& operator=(const PeriodicCall&) = delete;

    private:
        AppContextQuorvaneAdmin& context_;
    };

    ~AppContextQuorvaneAdmin() override;

    // ---- start-up, lifetime, settings -------------------------------------
    // Sets what init creates as the main window; without one the context
    // runs without a window.
    void setMainWindowFactory(MainWindowFactory factory);
    // OpenSSL start-up with its providers, then the main window.
    bool init() override;
    void showMainWindow();
    void shutdown() override;
    std::string configFilePath() override;

    static bool isStandalone();
    static QSettings* createSettings(QSettings::Scope scope);
    static QString applicationTitle();

    // ---- certificate trust ------------------------------------------------
    // Settings key of a server: host lower-cased ":" port.
    static QString trustedCertificateKey(const QString& host, int port);
    // The fingerprint trusted for a server, empty when none.
    QString trustedCertificateFingerprint(const QString& host, int port) const;
    // Stores the administrator's trust in a presented certificate (replacing
    // any earlier fingerprint for the same key). False, storing nothing, when
    // the record does not describe one consistent certificate. Connect again
    // afterwards.
    bool trustServerCertificate(const UntrustedServerCertificate& certificate);

    // ---- connection, version, logon ---------------------------------------
    ConnectResult connectServer(const QString& host, int port);
    bool checkVersion(bool& noValidAnswer);
    bool logon(const QString& userName, const QString& domain, const QString& password);
    void disconnectServer();
    // False ends the session, whatever ends it: the transport is released
    // and the token wiped before anything else hears of it, so nothing can
    // be sent in the ended session's name (see guardedCall).
    void setLoggedIn(bool value);
    // Host value of the HTTP requests for a host and port.
    static QString httpHostValue(const QString& host, int port);
    // Test seam: the socket goes to this port while the Host value and
    // everything else use the port given to connectServer (0: no override).
    void setTransportPortForTesting(int port);
    // Largest reply body accepted, in bytes, in place of the setting
    // "connection/maxReplyMegabytes"; 0 keeps the setting. Takes effect at
    // the next connectServer.
    void setMaxMessageSize(int bytes);

    // ---- loads ------------------------------------------------------------
    bool loadServerConfig();
    bool loadGatewayConfig();
    bool loadWebAccessConfig();
    bool loadUserDatabase();
    bool loadAuthenticatorConfig();
    // With statusOnly the configuration and its baseline stay as they are;
    // only the status members are replaced.
    bool loadSecurityConfig(bool statusOnly);
    bool loadWebClientConfig();
    // Every load the capability flags allow, in the console's order (server,
    // gateway, web access, user database, authenticator, security, web
    // client); stops at the first failure. With fillPages the main window's
    // page fillers run after each area (the Wake-on-LAN list after the
    // server area whenever the server supports Wake-on-LAN), then the
    // certificate view and the warnings. Within it the server certificate
    // and the server information are asked for once: a filler that asks
    // again (downloadCertificate, getInfo) gets the answer of this load.
    bool loadAllAreas(bool fillPages = false);
    // Waits until what earlier loads replaced has been let go (the worker
    // that drops it runs on after loadAllAreas has answered).
    void waitForRetiredData() { retired_.waitUntilIdle(); }
    // Lets go of a value on the same worker (a model's previous rows after
    // a refill: thousands of objects the GUI thread need not free). The value
    // must be one RetiredData may keep.
    template <typename T>
    void retire(T&& value)
    {
        const RetiredData::Batch batch(retired_);
        retired_.keep(std::forward<T>(value));
    }

    // ---- plain members ----------------------------------------------------
    const std::string& configFolder() const { return configFolder_; }
    const QString& hostname() const { return hostname_; }
    int port() const { return port_; }
    bool isLoggedIn() const { return loggedIn_; }
    const QString& randomStringAlphabet() const { return randomStringAlphabet_; }
    const std::string& authToken() const { return authToken_; }
    veltrano::gui::MainWindowInterface* mainWindow() const { return mainWindow_; }
    const QSslCertificate* serverCertificate() const { return serverCertificate_; }
    // Made at the first connect; null before it and after shutdown().
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> socketFactory() const { return socketFactory_; }
    std::shared_ptr<apache::thrift::transport::THttpClient> httpTransport() const { return httpTransport_; }
    std::shared_ptr<veltrano::thrift::QuorvaneServiceClient> qvClient() const { return qvClient_; }
    std::shared_ptr<veltrano::thrift::rdgateway::RDGatewayServiceClient> gwClient() const { return gwClient_; }
    std::shared_ptr<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient> waaClient() const { return waaClient_; }
    std::shared_ptr<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient> acaClient() const { return acaClient_; }
    std::shared_ptr<veltrano::thrift::security::RDSecurityAdminServiceClient> secClient() const { return secClient_; }
    std::shared_ptr<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient> wcaClient() const { return wcaClient_; }

    // ---- capability flags -------------------------------------------------
    bool isGatewaySupported() const { return isGatewaySupported_; }
    bool isWebAccessSupported() const { return isWebAccessSupported_; }
    bool isUserManagementSupported() const { return isUserManagementSupported_; }
    bool isWebAccessAddonVLWorkStationSuppored() const { return isWebAccessAddonVLWorkStationSuppored_; }
    bool isPortDisabled() const { return isPortDisabled_; }
    bool isCertDisabled() const { return isCertDisabled_; }
    bool isMFASupported() const { return isMFASupported_; }
    bool isBastorinSupported() const { return isBastorinSupported_; }
    bool isNPSSupported() const { return isNPSSupported_; }
    bool isWOLSupported() const { return isWOLSupported_; }
    bool isRDWebClientSupported() const { return isRDWebClientSupported_; }
    bool isBackupSupported() const { return isBackupSupported_; }
    bool isCheckPortSupported() const { return isCheckPortSupported_; }
    bool isKDCProxySupported() const { return isKDCProxySupported_; }

    // ---- cache: server ----------------------------------------------------
    QSharedPointer<veltrano::data::QServerConfigData> serverConfig() const { return serverConfig_; }
    QSharedPointer<veltrano::data::QServerConfigData> serverConfigBaseline() const { return serverConfigBaseline_; }
    QSharedPointer<QServerComponentState> serverInfo() const { return serverInfo_; }
    QSharedPointer<veltrano::data::QKDCProxyInfo> kdcProxyInfo() const { return kdcProxyInfo_; }
    QList<QSharedPointer<veltrano::data::QWarningError>> warningsErrors() const { return warningsErrors_; }
    QList<QSharedPointer<veltrano::data::QWOLEntry>> wolEntries() const { return wolEntries_; }
    QList<QSharedPointer<veltrano::data::QWOLProxy>> wolProxies() const { return wolProxies_; }
    BackupState& backupInfo() { return backupInfo_; }
    void setWolProxies(QList<QSharedPointer<veltrano::data::QWOLProxy>>& proxies);
    void setWarningsErrors(QList<QSharedPointer<veltrano::data::QWarningError>>& list);
    bool countWarningsErrors(int& warnings, int& errors) const;

    // ---- cache: gateway ---------------------------------------------------
    QList<QSharedPointer<veltrano::data::QClientPolicy>> rdgwClientPolicies() const { return rdgwClientPolicies_; }
    QList<QSharedPointer<veltrano::data::QServerPolicy>> rdgwServerPolicies() const { return rdgwServerPolicies_; }
    QSharedPointer<veltrano::data::rdgateway::QRDGatewayServerConfigData> rdgwServerConfig() const { return rdgwServerConfig_; }
    QSharedPointer<veltrano::data::rdgateway::QRDGatewayServerConfigData> rdgwServerConfigBaseline() const { return rdgwServerConfigBaseline_; }

    // ---- cache: web access ------------------------------------------------
    QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>> rdwaResources() const { return rdwaResources_; }
    QList<QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>> rdwaTerminalServers() const { return rdwaTerminalServers_; }
    QList<QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>> rdwaGatewayServers() const { return rdwaGatewayServers_; }
    QList<QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData>> rdwaStandardSettings() const { return rdwaStandardSettings_; }
    QList<QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>> rdwaWorkstationAgents() const { return rdwaWorkstationAgents_; }
    // Never null: an empty allow list and a default configuration until loaded.
    QSharedPointer<veltrano::data::rdwebaccess::QAllowListData> rdwaAllowList() const { return rdwaAllowList_; }
    QSharedPointer<veltrano::data::rdwebaccess::QAllowListData> rdwaAllowListBaseline() const { return rdwaAllowListBaseline_; }
    QSharedPointer<veltrano::data::rdwebaccess::QServerConfig> rdwaServerConfig() const { return rdwaServerConfig_; }
    QSharedPointer<veltrano::data::rdwebaccess::QServerConfig> rdwaServerConfigBaseline() const { return rdwaServerConfigBaseline_; }

    // ---- cache: user database ---------------------------------------------
    // The domain; an empty one is created (and kept) when none is cached yet.
    QSharedPointer<veltrano::user::management::QQVDomain> qvumDomain();
    QList<QSharedPointer<veltrano::user::management::QQVUser>> qvumUsers() const { return qvumUsers_; }
    QList<QSharedPointer<veltrano::user::management::QQVGroup>> qvumGroups() const { return qvumGroups_; }

    // ---- cache: authenticator ---------------------------------------------
    QSharedPointer<veltrano::data::rdauthenticator::QServerConfig> rdauServerConfig() const { return rdauServerConfig_; }
    QSharedPointer<veltrano::data::rdauthenticator::QServerConfig> rdauServerConfigBaseline() const { return rdauServerConfigBaseline_; }
    QList<QSharedPointer<veltrano::data::rdauthenticator::QAuthenticatorUser>> rdauUsers() const { return rdauUsers_; }
    // The cached list itself, not a copy.
    QList<QSharedPointer<veltrano::authenticator::data::QTemporaryDisabled2FAForUser>>& rdauTemporaryDisabled2FAForUsers()
    {
        return rdauTemporaryDisabled2FAForUsers_;
    }

    // ---- cache: security --------------------------------------------------
    QSharedPointer<veltrano::data::security::QServerConfig> rdsecServerConfig() const { return rdsecServerConfig_; }
    QSharedPointer<veltrano::data::security::QServerConfig> rdsecServerConfigBaseline() const { return rdsecServerConfigBaseline_; }
    QString rdsecGeoipConnectionError() const { return rdsecGeoipConnectionError_; }
    int rdsecGeoipUpdateStatus() const { return rdsecGeoipUpdateStatus_; }
    QList<QSharedPointer<veltrano::data::security::QACMELogEntry>> rdsecAcmeLog() const { return rdsecAcmeLog_; }
    bool rdsecAcmeLogFinished() const { return rdsecAcmeLogFinished_; }
    int rdsecHttpServerStatus() const { return rdsecHttpServerStatus_; }
    QString rdsecHttpServerStatusMessage() const { return rdsecHttpServerStatusMessage_; }
    const QString& rdsecAcmeAccountURL() const { return rdsecAcmeAccountURL_; }
    const QString& rdsecAcmeCAAIdentity() const { return rdsecAcmeCAAIdentity_; }

    // ---- cache: web client ------------------------------------------------
    QList<QSharedPointer<veltrano::data::QClientPolicy>> rdwcClientPolicies() const { return rdwcClientPolicies_; }
    QList<QSharedPointer<veltrano::data::QServerPolicy>> rdwcServerPolicies() const { return rdwcServerPolicies_; }
    QList<QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>> rdwcCustomIntegrationTokens() const { return rdwcCustomIntegrationTokens_; }
    QSharedPointer<veltrano::data::rdwebclient::QServerConfig> rdwcServerConfig() const { return rdwcServerConfig_; }
    QSharedPointer<veltrano::data::rdwebclient::QServerConfig> rdwcServerConfigBaseline() const { return rdwcServerConfigBaseline_; }

    // ---- wrappers (AppContext<Service>Service.cpp): main service -----------
    void ping();
    QSharedPointer<veltrano::data::QCertificateInfo> getCertificateInfo();
    std::string downloadCertificate();
    std::string downloadCertificateAsDER();
    QString createSelfSignedCertificate(const QString& hostName);
    QString uploadCertificatePFX(const QByteArray& file, const QString& password);
    QString uploadCertificatePEM(const QByteArray& certificate, const QByteArray& privateKey, const QByteArray& chain);
    bool checkPort(int port, QString& errorText);
    QSharedPointer<QServerComponentState> getInfo();
    bool manualBackup(QString& fileName, QString& errorText);

    // ---- wrappers: gateway ------------------------------------------------
    QSharedPointer<veltrano::data::rdgateway::QServerStatistic> rdgwGetServerStatistic();
    QList<QSharedPointer<veltrano::data::rdgateway::QClientStatistic>> rdgwGetConnectionStatistics();
    // The same for a monitoring table that shows `shown`: the connections
    // `refill` knows are updated in place, only new ones are converted.
    veltrano::data::QRefilledList<veltrano::data::rdgateway::QClientStatistic> rdgwGetConnectionStatistics(
        veltrano::data::rdgateway::QClientStatisticRefill& refill,
        const QList<veltrano::data::rdgateway::QClientStatisticPtr>& shown);
    bool rdgwDisconnectSession(const QString& connectionId);
    bool rdgwDisconnectUser(const QString& userName);
    bool rdgwSendAdminMessage(const QString& connectionId, const QString& message);
    bool testWoL(const QString& mac, const QString& secureOn);

    // ---- wrappers: directory queries (gateway, else web access) -----------
    QList<veltrano::user::QDomainInfo> getDomainsInfo();
    // Throws veltrano::gui::QueryPermission when the directory needs
    // credentials with query permission; the logon stays.
    QList<veltrano::user::QUserGroupInfo> getUserGroupsInfo(const QString& domain, const QString& userName,
                                                           const QString& password, const QString& filter,
                                                           const uint8_t& filterOption, int objectType);
    // The same search for callers that must not see an exception (anything
    // running in a Qt slot): a refusal for lack of query permission sets
    // *queryPermissionMissing and returns an empty list; the logon stays.
    QList<veltrano::user::QUserGroupInfo> getUserGroupsInfo(const QString& domain, const QString& userName,
                                                           const QString& password, const QString& filter,
                                                           const uint8_t& filterOption, int objectType,
                                                           bool* queryPermissionMissing);
    QList<veltrano::user::QUserGroupInfoResolved> checkUserName(const QStringList& names);

    // ---- change detection, saving, warnings, addresses (AppContextChanges.cpp)
    // So far the server area; the other areas join in the order gateway, web
    // access, user database, authenticator, security, web client.
    // A list is modified when an entry is marked 0 (new or edited) or -1
    // (deleted).
    static bool isWolEntriesModified(const QList<QSharedPointer<veltrano::data::QWOLEntry>>& entries);
    static bool isWolProxiesModified(const QList<QSharedPointer<veltrano::data::QWOLProxy>>& proxies);
    bool isServerConfigModified() const;
    bool isAnyConfigModified() const;
    // The port or a TLS-version switch differs from the loaded configuration.
    bool isServerRestartRequired() const;
    // The changes that need the restart, one a line in the administrator's
    // words ("Server Port: 8443 instead of 443").
    QStringList serverRestartReasons() const;
    bool isPortCheckRequired() const;
    // Writes every modified area. False with a reason in errorText when any
    // save failed; stops at a save that ended the session, so that no later
    // area is sent from the reset cache.
    bool saveAll(QString& errorText);
    bool saveServerConfig();
    // Rebuilds warningsErrors from the cached configuration (no remote call).
    void collectWarningsErrors();
    // The host and port the addresses of the server's web applications are
    // made of: the overwrite host name (when set and not empty) with the
    // configured port, else the certificate's host (certificateHostName)
    // with the configured port, else the host and port connected to. The
    // host is the server's: show a link only when it passes the host check.
    struct ServiceHost {
        QString host;
        int port = 443;
    };
    ServiceHost serviceHost() const;
    // The host a certificate names: its first common name, else its first
    // DNS alternative name, else its first IP-address alternative name, in
    // the certificate's order; empty when it names none.
    static QString certificateHostName(const QSslCertificate& certificate);
    // "https://", the host (an IPv6 address in brackets), ":" and the port
    // unless it is 443, then the path, put together by QUrl from its parts.
    // An empty QUrl for an empty host, a port outside 1 to 65535 or a host
    // QUrl does not take.
    static QUrl httpsAddress(const QString& host, int port, const QString& path);
    // The server's web applications: httpsAddress of serviceHost, as text
    // (empty when there is no address); the others below it.
    QString serviceBaseUrl() const;
    QString webAccessUrl() const;
    QString pindleUrl() const;
    // n characters of randomStringAlphabet from the system's cryptographic
    // random source.
    QString randomString(int n) const;

    // ---- change detection of every list and area (AppContextChanges.cpp) ----
    bool rdgwIsClientPoliciesModified() const;
    bool rdgwIsServerPoliciesModified() const;
    bool rdgwIsServerConfigModified() const;
    bool rdwaIsResourcesModified() const;
    bool rdwaIsTerminalServersModified() const;
    bool rdwaIsGatewayServersModified() const;
    bool rdwaIsStandardSettingsModified() const;
    bool rdwaIsWorkstationAgentsModified() const;
    bool rdwaIsAllowListModified() const;
    bool rdwaIsServerConfigModified() const;
    bool qvumIsDomainModified() const;
    bool qvumIsUsersModified() const;
    bool qvumIsGroupsModified() const;
    bool rdauIsUsersModified() const;
    bool rdauIsServerConfigModified() const;
    bool rdauIsTemporaryDisabled2FAModified() const;
    bool rdsecIsServerConfigModified() const;
    bool rdwcIsServerConfigModified() const;
    bool rdwcIsClientPoliciesModified() const;
    bool rdwcIsServerPoliciesModified() const;
    bool rdwcIsCustomIntegrationTokensModified() const;
    bool isGatewayConfigModified() const;
    bool isWebAccessConfigModified() const;
    bool isUserDatabaseModified() const;
    bool isAuthenticatorConfigModified() const;
    bool isSecurityConfigModified() const;
    bool isWebClientConfigModified() const;

    // Refresh-if-modified: when the test holds, refill the page and enable
    // Save; true when it held. Only refreshAllIfModified disables Save.
    bool refreshServerConfigIfModified();
    bool refreshWolEntriesIfModified();
    bool rdgwRefreshClientPoliciesIfModified();
    bool rdgwRefreshServerPoliciesIfModified();
    bool rdgwRefreshServerConfigIfModified();
    bool rdgwRefreshIfModified();
    bool rdwaRefreshOverviewIfModified();
    bool rdwaRefreshResourcesIfModified();
    bool rdwaRefreshTerminalServersIfModified();
    bool rdwaRefreshGatewayServersIfModified();
    bool rdwaRefreshStandardSettingsIfModified();
    bool rdwaRefreshWorkstationAgentsIfModified();
    bool rdwaRefreshAllowListIfModified();
    bool rdwaRefreshServerConfigIfModified();
    bool rdwaRefreshIfModified();
    bool qvumRefreshDomainIfModified();
    bool qvumRefreshUsersIfModified();
    bool qvumRefreshGroupsIfModified();
    bool qvumRefreshIfModified();
    bool rdauRefreshIfModified();
    bool rdsecRefreshIfModified();
    bool rdwcRefreshClientPoliciesIfModified();
    bool rdwcRefreshServerPoliciesIfModified();
    bool rdwcRefreshCustomIntegrationTokensIfModified();
    bool rdwcRefreshIfModified();
    bool refreshAllIfModified();

    // ---- saving the other areas (AppContextSave.cpp) -----------------------
    bool saveGatewayConfig();
    bool saveWebAccessConfig();
    // errorText receives the server's reason when it rejects the database.
    bool saveUserDatabase(QString& errorText);
    bool saveAuthenticatorConfig();
    bool saveSecurityConfig();
    bool saveWebClientConfig();

    // ---- more addresses and the build date (AppContextChanges.cpp) ----------
    QString webClientUrl() const;
    QString webPortalUrl() const;
    QString customIntegrationQuickstartUrl() const;
    static QDateTime buildDateTime();
    static QDateTime parseBuildDateTime(const QString& text);

    // ---- list edits and cache helpers (AppContextListEdits.cpp) -------------
    QString rdwaNewTerminalServerId() const;
    QString rdwaNewGatewayServerId() const;
    QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData> rdwaAddTerminalServer(
        veltrano::data::rdwebaccess::QTerminalServerData& server);
    QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData> rdwaAddGatewayServer(
        veltrano::data::rdwebaccess::QGatewayServerData& server);
    QSharedPointer<veltrano::data::rdwebaccess::QResourceData> rdwaAddResource(
        const veltrano::data::rdwebaccess::QResourceData& resource);
    void rdwaAddResources(const QList<veltrano::data::rdwebaccess::QResourceData>& resources);
    QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData> rdwaAddWorkstationAgent(
        const veltrano::data::rdwebaccess::QVLWSAgentData& agent);
    QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData> rdwaTerminalServerOfResource(
        const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource) const;
    QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData> rdwaGatewayServerOfResource(
        const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource) const;
    bool rdwaResourcesUsingTerminalServer(
        const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& server,
        QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>>& resources) const;
    bool rdwaUsersOfGatewayServer(const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& server,
                                  QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>>& resources,
                                  QList<QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>>& agents) const;
    int rdgwNextClientPolicyOrder() const;
    int rdwcNextClientPolicyOrder() const;
    QSharedPointer<veltrano::data::QClientPolicy> rdgwClientPolicyByOrder(int order) const;
    QSharedPointer<veltrano::data::QClientPolicy> rdwcClientPolicyByOrder(int order) const;
    QSharedPointer<veltrano::authenticator::data::QTemporaryDisabled2FAForUser> rdauTemporaryDisabled2FAForUser(
        const QString& userName) const;
    bool rdwaGetUpdatedAgentData();

    int qvumNextId() const;
    int qvumNextGroupId() const;
    QSharedPointer<veltrano::user::management::QQVUser> qvumAddUser(veltrano::user::management::QQVUser& user);
    QSharedPointer<veltrano::user::management::QQVGroup> qvumAddGroup(veltrano::user::management::QQVGroup& group);
    bool qvumDeleteUser(const QString& name);
    bool qvumDeleteGroup(int id);
    QSharedPointer<veltrano::user::management::QQVUser> qvumUserByName(const QString& name) const;
    QSharedPointer<veltrano::user::management::QQVGroup> qvumGroupByName(const QString& name) const;
    QSharedPointer<veltrano::user::management::QQVUser> qvumUserById(int id) const;
    QSharedPointer<veltrano::user::management::QQVGroup> qvumGroupById(int id) const;
    QList<QSharedPointer<veltrano::user::management::QQVUser>> qvumGroupMembers(
        const QSharedPointer<veltrano::user::management::QQVGroup>& group) const;
    QList<QSharedPointer<veltrano::user::management::QQVUser>> qvumGroupMembersById(int id) const;

    void addWolEntry(const QSharedPointer<veltrano::data::QWOLEntry>& entry);
    void rdgwAddClientPolicy(const QSharedPointer<veltrano::data::QClientPolicy>& policy);
    void rdwcAddClientPolicy(const QSharedPointer<veltrano::data::QClientPolicy>& policy);
    void rdgwAddServerPolicy(const QSharedPointer<veltrano::data::QServerPolicy>& policy);
    void rdwcAddServerPolicy(const QSharedPointer<veltrano::data::QServerPolicy>& policy);
    void rdwcAddCustomIntegrationToken(const QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>& token);
    QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData> rdwaAddStandardSetting(
        const veltrano::data::rdwebaccess::QStandardSettingsData& setting);
    bool rdauAddUser(const QString& userName);
    void qvumSetDomain(QSharedPointer<veltrano::user::management::QQVDomain>& domain);
    bool rdsecAcmePersistentDnsPending(bool& dnsDataReady, QStringList& hosts, QString& accountUrl,
                                       QString& caaIdentity) const;

    // ---- wrappers: web access, authenticator, security, web client ----------
    // (AppContext<Service>Service.cpp, one file per service)
    bool rdwaRestoreDefaultStdSettings();
    bool rdwaTestVLWorkStationAgentConnection(const QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>& agent,
                                              bool& finished, int& futureResultId, int& error, QString& errorText);
    bool rdwaGetFutureVLWorkStationResult(int futureResultId, bool& finished, int& error, QString& errorText);
    bool rdwaCancelVLWorkStationResult(int futureResultId);
    // The RDP file the server composes for the resource, as it sent it. False
    // when the server refused the request or the call failed (errorText then
    // says why).
    bool rdwaGetRDPFileText(const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource,
                            const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& terminalServer,
                            const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& gatewayServer,
                            QByteArray* text, QString* errorText = nullptr);
    // That file written to `path`, replacing a file of that name only once
    // the new one is complete. False when the server refused the request, the
    // call failed, or the file could not be written (errorText then says
    // why).
    bool rdwaGetRDPFileforResource(const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource,
                                   const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& terminalServer,
                                   const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& gatewayServer,
                                   const QString& path, QString* errorText = nullptr);
    QString rdwaResolveWellKnownSid(int wellKnown);
    QSharedPointer<veltrano::data::rdauthenticator::QQRCodeData> rdauGetQRDataForUser(const QString& userName,
                                                                                     const QString& token);
    QList<QSharedPointer<veltrano::data::security::QBFPEntry>> rdsecGetBlockedBFPEntries();
    bool rdsecUnblockBFPClient(const QString& clientAddress);
    bool rdsecUpdateGeoIPDBManual();
    bool rdsecTryRestartHttpServer();
    bool rdsecRequestNewAcmeCert(const QStringList& hosts, const QStringList& contactEmails);
    bool rdsecCheckLogonHoursForUser(const QString& userName,
                                     QSharedPointer<veltrano::data::security::QLogonHours>& resultingRule,
                                     QStringList& groups);
    QSharedPointer<veltrano::data::rdwebclient::QServerStatistic> rdwcGetServerStatistic();
    QList<QSharedPointer<veltrano::data::rdwebclient::QProxyStatistic>> rdwcGetProxyStatistics();
    // The same for a monitoring table that shows `shown` (as above).
    veltrano::data::QRefilledList<veltrano::data::rdwebclient::QProxyStatistic> rdwcGetProxyStatistics(
        veltrano::data::rdwebclient::QProxyStatisticRefill& refill,
        const QList<veltrano::data::rdwebclient::QProxyStatisticPtr>& shown);
    bool rdwcDisconnectSession(int connectionId);
    bool rdwcDisconnectUser(const QString& userName);
    bool rdwcSendAdminMessage(int connectionId, const QString& message);
    QString rdwcGenerateCustomIntegrationToken();
    QString rdwcGenerateCustomIntegrationSSOToken(const QString& userName, const QString& password);
    // ---- end of the change, save, edit and wrapper members -------------------

private:
    AppContextQuorvaneAdmin();

    // Ends the session with `failure` readable through sessionFailure() and
    // what became of the unsaved changes through sessionChangesNote()
    // meanwhile. `requestSent`: the failed call's request reached the server
    // whole, so a save it carried may have been stored.
    void endSessionAfterFailure(const QString& failure, const char* what, bool requestSent);
    // The names of the areas holding changes not yet saved to the server,
    // in the save order; an area the running saveAll has saved is not one.
    QStringList unsavedAreaNames() const;
    // The names of the areas saveAll has saved in the running user action.
    QStringList savedAreaNames() const;
    // The areas in the save order, with how each is tested and saved.
    struct SaveArea;
    static const std::vector<SaveArea>& saveAreas();
    // Marks the calls over the socket periodic while any PeriodicCall lives,
    // and gives it the deadlines of the running poll and user action.
    void applyPeriodicCalls();
    // Before every remote call. Outside a poll, the first call while no user
    // action runs starts one: its calls together have the call limit, until
    // the event loop runs again (the window is no longer busy), the next
    // connect or the session end.
    void callStarting();
    void endAction();

    // Ends the session after a failed remote call; `what` names the call.
    // Logs the call's name and the kind of failure, never the exception's
    // text (a service exception prints its record).
    void remoteCallFailed(const char* what, const apache::thrift::TException& e);
    void remoteCallFailed(const char* what);
    void releaseTransport();
    // Overwrites the logon token and empties it.
    void forgetAuthToken();
    // Makes the socket factory on first use; false after shutdown() or when
    // TLS cannot be set up.
    bool ensureSocketFactory();
    void resetWebAccessDefaults();
    // Every area's current copy, baseline, lists and status back to what
    // the context starts with (nothing loaded): a session's data never
    // reaches the next one.
    void resetAllAreas();
    void resetGatewayArea();
    void resetWebAccessArea();
    void resetUserDatabaseArea();
    void resetAuthenticatorArea();
    void resetSecurityArea();
    void resetWebClientArea();
    // Downloads the server certificate into serverCertificate; false (and
    // logged out) when the call failed.
    bool fetchServerCertificate(std::string& pem);

    // One area's load (AppContextLoad.cpp): the answer of its call and the
    // conversion that puts the answer into the cache.
    struct AreaLoad;
    std::unique_ptr<AreaLoad> fetchServerConfig();
    std::unique_ptr<AreaLoad> fetchGatewayConfig();
    std::unique_ptr<AreaLoad> fetchWebAccessConfig();
    std::unique_ptr<AreaLoad> fetchUserDatabase();
    std::unique_ptr<AreaLoad> fetchAuthenticatorConfig();
    std::unique_ptr<AreaLoad> fetchSecurityConfig(bool statusOnly);
    std::unique_ptr<AreaLoad> fetchWebClientConfig();
    // The load's call as guardedCall makes it, but a failure is kept in the
    // load instead of ending the session at once.
    template <typename Record, typename ClientPtr, typename Call>
    std::unique_ptr<AreaLoad> callForArea(const char* what, const ClientPtr& client, Call&& call);
    // Converts the answer of a call that succeeded.
    static void convertArea(AreaLoad& load);
    // Puts the converted answer into the cache; a failed call or conversion
    // ends the session (false).
    bool storeArea(AreaLoad& load);
    // A load of its own: the call, the conversion here, the store.
    bool loadArea(std::unique_ptr<AreaLoad> load);
    void endSessionAfterLoadFailure(const char* what, const std::exception_ptr& failure);

    // The common frame of a remote call: logged out or without a client the
    // failure value at once, nothing sent; any exception ends the session and
    // gives the failure value. Only the version check and the logon call
    // while logged out, and they do not come through here.
    template <typename ClientPtr, typename Result, typename Call>
    Result guardedCall(const char* what, const ClientPtr& client, Result failure, Call&& call);

    MainWindowFactory mainWindowFactory_;
    int transportPortForTesting_ = 0;
    int maxMessageSize_ = 0;

    std::string configFolder_;
    QString hostname_;
    int port_ = 443;
    bool loggedIn_ = false;
    QString randomStringAlphabet_;
    std::string authToken_;
    std::shared_ptr<SettingsTrustedFingerprintStore> trustStore_;
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> socketFactory_;
    bool shutDown_ = false;
    // The OpenSSL providers init() loaded, unloaded by shutdown().
    ossl_provider_st* legacyProvider_ = nullptr;
    ossl_provider_st* defaultProvider_ = nullptr;
    std::shared_ptr<veltrano::thrift::QuorvaneServiceClient> qvClient_;
    std::shared_ptr<apache::thrift::transport::THttpClient> httpTransport_;
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocket> tlsSocket_;
    int periodicCalls_ = 0;
    std::optional<std::chrono::steady_clock::time_point> pollDeadline_;
    std::optional<std::chrono::steady_clock::time_point> actionDeadline_;
    unsigned actionNumber_ = 0;
    // The areas saveAll has saved (bits of the save order) in the running
    // user action, so that a session the save or its reload ends does not
    // count them as unsaved.
    unsigned savedAreas_ = 0;
    // The last session end came after a save's request reached the server
    // whole: whether that area was stored is not known.
    bool saveOutcomeUnknown_ = false;
    veltrano::gui::MainWindowInterface* mainWindow_ = nullptr;
    QSharedPointer<veltrano::data::QServerConfigData> serverConfig_;
    QSharedPointer<veltrano::data::QServerConfigData> serverConfigBaseline_;
    QSslCertificate* serverCertificate_ = nullptr;
    std::string serverCertificatePem_;  // the answer serverCertificate_ was parsed from
    QSharedPointer<QServerComponentState> serverInfo_;
    // What the running loadAllAreas has fetched of the certificate and the
    // server information, so that its fillers do not ask twice.
    struct FullLoadAnswers {
        bool running = false;
        bool certificateFetched = false;
        std::string certificatePem;
        bool infoFetched = false;
    };
    FullLoadAnswers fullLoad_;
    QSharedPointer<veltrano::data::QKDCProxyInfo> kdcProxyInfo_;
    QList<QSharedPointer<veltrano::data::QWarningError>> warningsErrors_;
    QList<QSharedPointer<veltrano::data::QWOLEntry>> wolEntries_;
    QList<QSharedPointer<veltrano::data::QWOLProxy>> wolProxies_;
    BackupState backupInfo_;

    bool isGatewaySupported_ = false;
    bool isWebAccessSupported_ = false;
    bool isUserManagementSupported_ = false;
    bool isWebAccessAddonVLWorkStationSuppored_ = false;
    bool isPortDisabled_ = false;
    bool isCertDisabled_ = false;
    bool isMFASupported_ = false;
    bool isBastorinSupported_ = false;
    bool isNPSSupported_ = false;
    bool isWOLSupported_ = false;
    bool isRDWebClientSupported_ = false;
    bool isBackupSupported_ = false;
    bool isCheckPortSupported_ = false;
    bool isKDCProxySupported_ = false;

    std::shared_ptr<veltrano::thrift::rdgateway::RDGatewayServiceClient> gwClient_;
    QList<QSharedPointer<veltrano::data::QClientPolicy>> rdgwClientPolicies_;
    QList<QSharedPointer<veltrano::data::QServerPolicy>> rdgwServerPolicies_;
    QSharedPointer<veltrano::data::rdgateway::QRDGatewayServerConfigData> rdgwServerConfig_;
    QSharedPointer<veltrano::data::rdgateway::QRDGatewayServerConfigData> rdgwServerConfigBaseline_;

    std::shared_ptr<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient> waaClient_;
    QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>> rdwaResources_;
    QList<QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>> rdwaTerminalServers_;
    QList<QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>> rdwaGatewayServers_;
    QList<QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData>> rdwaStandardSettings_;
    QSharedPointer<veltrano::data::rdwebaccess::QAllowListData> rdwaAllowList_;
    QSharedPointer<veltrano::data::rdwebaccess::QAllowListData> rdwaAllowListBaseline_;
    QList<QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>> rdwaWorkstationAgents_;
    QSharedPointer<veltrano::data::rdwebaccess::QServerConfig> rdwaServerConfig_;
    QSharedPointer<veltrano::data::rdwebaccess::QServerConfig> rdwaServerConfigBaseline_;
    QSharedPointer<veltrano::user::management::QQVDomain> qvumDomain_;
    QList<QSharedPointer<veltrano::user::management::QQVUser>> qvumUsers_;
    QList<QSharedPointer<veltrano::user::management::QQVGroup>> qvumGroups_;
    std::shared_ptr<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient> acaClient_;
    QSharedPointer<veltrano::data::rdauthenticator::QServerConfig> rdauServerConfig_;
    QSharedPointer<veltrano::data::rdauthenticator::QServerConfig> rdauServerConfigBaseline_;
    QList<QSharedPointer<veltrano::data::rdauthenticator::QAuthenticatorUser>> rdauUsers_;
    QList<QSharedPointer<veltrano::authenticator::data::QTemporaryDisabled2FAForUser>> rdauTemporaryDisabled2FAForUsers_;

    std::shared_ptr<veltrano::thrift::security::RDSecurityAdminServiceClient> secClient_;
    QSharedPointer<veltrano::data::security::QServerConfig> rdsecServerConfig_;
    QSharedPointer<veltrano::data::security::QServerConfig> rdsecServerConfigBaseline_;
    QString rdsecGeoipConnectionError_;
    int8_t rdsecGeoipUpdateStatus_ = 1;
    QList<QSharedPointer<veltrano::data::security::QACMELogEntry>> rdsecAcmeLog_;
    bool rdsecAcmeLogFinished_ = true;
    int8_t rdsecHttpServerStatus_ = 0;
    QString rdsecHttpServerStatusMessage_;
    QString rdsecAcmeAccountURL_;
    QString rdsecAcmeCAAIdentity_;

    std::shared_ptr<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient> wcaClient_;
    QList<QSharedPointer<veltrano::data::QClientPolicy>> rdwcClientPolicies_;
    QList<QSharedPointer<veltrano::data::QServerPolicy>> rdwcServerPolicies_;
    QList<QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>> rdwcCustomIntegrationTokens_;
    QSharedPointer<veltrano::data::rdwebclient::QServerConfig> rdwcServerConfig_;
    QSharedPointer<veltrano::data::rdwebclient::QServerConfig> rdwcServerConfigBaseline_;

    // Last, so that its worker has ended before the cache goes.
    RetiredData retired_;
};

} // namespace veltrano::kmqquorvane
