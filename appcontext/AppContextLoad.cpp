// Loading the configuration of every area into the cache. Each load makes one
// call, converts the answer and replaces its members; any failure ends the
// session and makes the load answer false. Within loadAllAreas the replaced
// members and the answers are let go on a worker thread after the load
// (RetiredData), but for the web-access resources, whose pictures go on this
// thread; a load of its own lets them go at once.

#include "AppContextCall.h"
#include "MainWindowInterface.h"
#include "WireSecrets.h"

#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDWebAccessAdminService.h"
#include "QuorvaneAuthenticatorAdminService.h"
#include "RDSecurityAdminService.h"
#include "RDWebClientAdminService.h"

#include <QScopeGuard>
#include <QSslCertificate>

#include <optional>

namespace veltrano::kmqquorvane {

bool AppContextQuorvaneAdmin::loadServerConfig()
{
    const bool loaded = guardedCall("loadServerConfig", qvClient_, false, [&](auto& client) {
        veltrano::thrift::AllData data;
        // Also when the answer breaks off half-way.
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        client.getAllData(data, authToken_);

        retired_.replace(serverConfig_, veltrano::data::QServerConfigData::fromThrift(data.serverConfig));
        retired_.replace(wolEntries_, veltrano::data::QWOLEntry::fromThriftList(data.wolEntries));
        retired_.replace(wolProxies_, veltrano::data::QWOLProxy::fromThriftList(data.wolProxies));
        if (isBackupSupported_) {
            backupInfo_.upgradeBackups = data.backupInfo.upgradeBackups;
            backupInfo_.automaticBackups = data.backupInfo.automaticBackups;
            backupInfo_.manualBackups = data.backupInfo.manualBackups;
            backupInfo_.backupDirectory = fromWire(data.backupInfo.backupDirectory);
            backupInfo_.backupFiles = veltrano::data::toQStringList(data.backupInfo.backupFiles);
        }
        kdcProxyInfo_ = isKDCProxySupported_ ? veltrano::data::QKDCProxyInfo::fromThrift(data.kdcProxyInfo)
                                             : veltrano::data::QKDCProxyInfoPtr::create();
        retired_.replace(serverConfigBaseline_, veltrano::data::QServerConfigDataPtr::create(*serverConfig_));
        wipeWireSecrets(data);
        retired_.keepContents(data);
        return true;
    });
    if (!loaded)
        return false;
    // The certificate belongs to the server load: without it the load failed
    // (and the session has ended).
    std::string pem;
    return fetchServerCertificate(pem);
}

bool AppContextQuorvaneAdmin::loadGatewayConfig()
{
    return guardedCall("loadGatewayConfig", gwClient_, false, [&](auto& client) {
        veltrano::thrift::rdgateway::RDGatewayConfig config;
        client.getConfig(config, authToken_);
        retired_.replace(rdgwClientPolicies_,
                         veltrano::data::QClientPolicy::fromThriftList(config.connectionAuthorizations));
        retired_.replace(rdgwServerPolicies_,
                         veltrano::data::QServerPolicy::fromThriftList(config.resourceAuthorizations));
        retired_.replace(rdgwServerConfig_,
                         veltrano::data::rdgateway::QRDGatewayServerConfigData::fromThrift(config.serverConfig));
        retired_.replace(rdgwServerConfigBaseline_,
                         veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr::create(*rdgwServerConfig_));
        retired_.keepContents(config);
        return true;
    });
}

bool AppContextQuorvaneAdmin::loadWebAccessConfig()
{
    return guardedCall("loadWebAccessConfig", waaClient_, false, [&](auto& client) {
        using namespace veltrano::data::rdwebaccess;
        veltrano::thrift::rdwebaccess::AllData data;
        client.getAllData(data, authToken_, veltrano::thrift::common::ResourceType::TYPE_ICON);
        // Not handed to the worker: a resource keeps the list's picture (a
        // QPixmap), which goes on this thread with the last holder of the
        // resource (the cache here, or the list's model at its refill).
        rdwaResources_ = QResourceData::fromThriftList(data.resources);
        retired_.replace(rdwaTerminalServers_, QTerminalServerData::fromThriftList(data.terminalServers));
        retired_.replace(rdwaGatewayServers_, QGatewayServerData::fromThriftList(data.gatewayServers));
        retired_.replace(rdwaStandardSettings_, QStandardSettingsData::fromThriftList(data.stdValues));
        retired_.replace(rdwaWorkstationAgents_, QVLWSAgentData::fromThriftList(data.workstationAgents));
        retired_.replace(rdwaServerConfig_, QServerConfig::fromThrift(data.config));
        // The baselines keep their identity: holders of the pointers see the
        // values of the newest load.
        *rdwaServerConfigBaseline_ = *rdwaServerConfig_;
        retired_.replace(rdwaAllowList_, QAllowListData::fromThrift(data.allowList));
        *rdwaAllowListBaseline_ = *rdwaAllowList_;
        retired_.keepContents(data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::loadUserDatabase()
{
    return guardedCall("loadUserDatabase", qvClient_, false, [&](auto& client) {
        using namespace veltrano::user::management;
        veltrano::thrift::common::QVUserDatabase database;
        // Also when the answer breaks off half-way.
        const auto forgetSecrets = qScopeGuard([&database] { wipeWireSecrets(database); });
        client.getUserDatabase(database, authToken_);
        retired_.replace(qvumDomain_, QQVDomain::fromThrift(database.domain));
        retired_.replace(qvumUsers_, QQVUser::fromThriftList(database.users));
        retired_.replace(qvumGroups_, QQVGroup::fromThriftList(database.groups));
        wipeWireSecrets(database);
        retired_.keepContents(database);
        return true;
    });
}

bool AppContextQuorvaneAdmin::loadAuthenticatorConfig()
{
    return guardedCall("loadAuthenticatorConfig", acaClient_, false, [&](auto& client) {
        veltrano::thrift::rdauthenticator::AllData data;
        // Also when the answer breaks off half-way.
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        client.getAllData(data, authToken_);
        retired_.replace(rdauServerConfig_,
                         veltrano::data::rdauthenticator::QServerConfig::fromThrift(data.serverconfig));
        retired_.replace(rdauServerConfigBaseline_,
                         veltrano::data::rdauthenticator::QServerConfigPtr::create(*rdauServerConfig_));
        retired_.replace(rdauUsers_,
                         veltrano::data::rdauthenticator::QAuthenticatorUser::fromThriftList(data.authenticators));
        retired_.replace(rdauTemporaryDisabled2FAForUsers_,
                         veltrano::authenticator::data::QTemporaryDisabled2FAForUser::fromThriftList(
                             data.temporaryDisabled2FAForUsers));
        wipeWireSecrets(data);
        retired_.keepContents(data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::loadSecurityConfig(bool statusOnly)
{
    // The status alone is what the security page polls.
    std::optional<PeriodicCall> periodic;
    if (statusOnly)
        periodic.emplace(*this);
    return guardedCall(statusOnly ? "loadSecurityStatus" : "loadSecurityConfig", secClient_, false, [&](auto& client) {
        veltrano::thrift::security::AllData data;
        // Also when the answer breaks off half-way; the status polls get the
        // secrets too.
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        client.getAllData(data, authToken_);
        if (!statusOnly) {
            retired_.replace(rdsecServerConfig_,
                             veltrano::data::security::QServerConfig::fromThrift(data.serverconfig));
            retired_.replace(rdsecServerConfigBaseline_, rdsecServerConfig_->clone());
        }
        // Status fields the answer leaves out read as empty, 0 or false.
        rdsecGeoipConnectionError_ = fromWire(data.geoipConnectionError);
        rdsecGeoipUpdateStatus_ = data.geoipUpdateStatus;
        rdsecAcmeLog_ = veltrano::data::security::QACMELogEntry::fromThriftList(data.acmeLog);
        rdsecAcmeLogFinished_ = data.acmeLogFinished;
        rdsecHttpServerStatus_ = data.httpServerStatus.status;
        rdsecHttpServerStatusMessage_ = fromWire(data.httpServerStatus.message);
        rdsecAcmeAccountURL_ = fromWire(data.acmeAccountURL);
        rdsecAcmeCAAIdentity_ = fromWire(data.acmeCAAIdentity);
        wipeWireSecrets(data);
        retired_.keepContents(data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::loadWebClientConfig()
{
    return guardedCall("loadWebClientConfig", wcaClient_, false, [&](auto& client) {
        veltrano::thrift::rdwebclient::AllData data;
        // Also when the answer breaks off half-way.
        const auto forgetSecrets = qScopeGuard([&data] { wipeWireSecrets(data); });
        client.getAllData(data, authToken_);
        retired_.replace(rdwcServerConfig_, veltrano::data::rdwebclient::QServerConfig::fromThrift(data.serverConfig));
        retired_.replace(rdwcServerConfigBaseline_,
                         veltrano::data::rdwebclient::QServerConfigPtr::create(*rdwcServerConfig_));
        retired_.replace(rdwcCustomIntegrationTokens_,
                         veltrano::data::rdwebclient::QCustomIntegrationToken::fromThriftList(
                             data.customIntegrationTokens));
        retired_.replace(rdwcClientPolicies_, veltrano::data::QClientPolicy::fromThriftList(data.clientPolicies));
        retired_.replace(rdwcServerPolicies_, veltrano::data::QServerPolicy::fromThriftList(data.serverPolicies));
        wipeWireSecrets(data);
        retired_.keepContents(data);
        return true;
    });
}

bool AppContextQuorvaneAdmin::loadAllAreas(bool fillPages)
{
    // The window may go while a load runs (a failed call logs out, which
    // only changes its state); look it up at each step.
    auto window = [&]() { return fillPages ? mainWindow_ : nullptr; };
    // A filler may call the server itself (the overview asks for its
    // status); one that ended the session ends the load as a failure.
    auto filled = [&]() { return loggedIn_; };
    // What the load replaces goes to the worker once the load has ended,
    // whether complete or not.
    RetiredData::Batch retiring(retired_);
    // The fillers of one load share its certificate and server information.
    fullLoad_ = FullLoadAnswers{};
    fullLoad_.running = true;
    const auto loadEnded = qScopeGuard([this] { fullLoad_ = FullLoadAnswers{}; });

    if (!loadServerConfig())
        return false;
    if (auto* w = window()) {
        w->updateServerSettings();
        w->updateOverview();
        // The entries come with the server area, so their page follows it
        // whether or not the server runs a gateway.
        if (isWOLSupported_)
            w->updateWOLEntryList();
    }
    if (!filled())
        return false;

    // An area the server does not report keeps nothing of an earlier load.
    if (!isGatewaySupported_)
        resetGatewayArea();
    if (!isWebAccessSupported_)
        resetWebAccessArea();
    if (!isUserManagementSupported_)
        resetUserDatabaseArea();
    if (!isMFASupported_)
        resetAuthenticatorArea();
    if (!isBastorinSupported_)
        resetSecurityArea();
    if (!isRDWebClientSupported_)
        resetWebClientArea();

    if (isGatewaySupported_) {
        if (!loadGatewayConfig())
            return false;
        if (auto* w = window()) {
            w->rdgwUpdateClientPolicyList();
            w->rdgwUpdateServerPolicyList();
            w->rdgwUpdateServerStatusPage();
            w->rdgwUpdateClientStatistics();
            w->rdgwUpdateConfig();
        }
        if (!filled())
            return false;
    }

    if (isWebAccessSupported_) {
        if (!loadWebAccessConfig())
            return false;
        if (auto* w = window()) {
            w->rdwaUpdateResourceList();
            w->rdwaUpdateTerminalServerList();
            w->rdwaUpdateGatewayServerList();
            w->rdwaUpdateVLWSAgentList();
            w->rdwaUpdateAllowList();
            w->rdwaUpdateAllowListButtons();
            w->rdwaUpdateWebFeedSettings();
        }
        if (!filled())
            return false;
    }

    if (isUserManagementSupported_) {
        if (!loadUserDatabase())
            return false;
        if (auto* w = window()) {
            w->qvumUpdateDomain();
            w->qvumUpdateUserList();
            w->qvumUpdateGroupList();
        }
        if (!filled())
            return false;
    }

    if (isMFASupported_) {
        if (!loadAuthenticatorConfig())
            return false;
        if (auto* w = window()) {
            w->rdauSetTabsVisible(true);
            w->rdauUpdateConfig();
            w->rdauUpdateUserList();
        }
        if (!filled())
            return false;
    } else if (auto* w = window()) {
        w->rdauSetTabsVisible(false);
    }

    if (isBastorinSupported_) {
        if (!loadSecurityConfig(false))
            return false;
        if (auto* w = window()) {
            w->rdsecUpdateConfig(false);
            w->rdsecUpdateDenyIpRangeList();
            w->rdsecUpdateAllowIpRangeList();
            w->rdsecUpdateBFPBlockedClientsList();
        }
        if (!filled())
            return false;
    }

    if (auto* w = window())
        w->updateCertificateInfo();
    if (!filled())
        return false;

    if (isRDWebClientSupported_) {
        if (!loadWebClientConfig())
            return false;
        if (auto* w = window()) {
            w->rdwcUpdateClientPolicyList();
            w->rdwcUpdateServerPolicyList();
            w->rdwcUpdateServerStatusPage();
            w->rdwcUpdateClientStatistics();
            w->rdwcUpdateConfig();
            w->rdwcUpdateCustomIntegrationTokenList();
        }
        if (!filled())
            return false;
    }

    if (auto* w = window()) {
        w->detectWarningsErrors();
        w->updateWarningsErrors();
    }
    return filled();
}

} // namespace veltrano::kmqquorvane
