// Loading the configuration of every area into the cache. Each load makes one
// call, converts the answer (AreaConversion) and replaces its members; any
// failure ends the session and makes the load answer false. loadAllAreas
// loads the areas one after another, each followed by its fillers. The
// replaced members and the answers are let go on the worker pool after the
// load (RetiredData), for a load of every area after each area's fillers (so
// that no more than one area's answer is held beside the converted data),
// but for the web-access resources, whose pictures are
// made and go on this thread; a load of its own lets them go at once.

#include "AppContextCall.h"
#include "AreaConversion.h"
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

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrano::kmqquorvane {

namespace {

template <typename T, typename = void>
struct HoldsSecrets : std::false_type {};
template <typename T>
struct HoldsSecrets<T, std::void_t<decltype(wipeWireSecrets(std::declval<T&>()))>> : std::true_type {};

} // namespace

struct AppContextQuorvaneAdmin::AreaLoad {
    explicit AreaLoad(const char* name)
        : what(name)
    {
    }
    template <typename Record>
    Record& answer()
    {
        return *static_cast<Record*>(record.get());
    }
    // The call went out and answered.
    bool answered() const { return called && !callFailure; }

    // The load's name, for the failure.
    const char* what;
    // The answer; it goes after the conversion that reads it.
    std::shared_ptr<void> record;
    AreaConversion conversion;
    // Not called: logged out or no client, nothing sent.
    bool called = false;
    // The call failed; the session ends when the load is stored.
    std::exception_ptr callFailure;
};

template <typename Record, typename ClientPtr, typename Call>
std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::callForArea(const char* what,
                                                                                        const ClientPtr& client,
                                                                                        Call&& call)
{
    auto load = std::make_unique<AreaLoad>(what);
    auto record = std::make_shared<Record>();
    load->record = record;
    if constexpr (HoldsSecrets<Record>::value) {
        // Once converted, also when the conversion failed or never ran.
        load->conversion.closing([answer = record.get()] { wipeWireSecrets(*answer); });
    }
    // As guardedCall: logged out or without a client nothing goes out.
    if (!loggedIn_ || !client)
        return load;
    callStarting();
    // The call keeps its client: a nested call that ends the session
    // releases the members, not the objects this call still uses.
    const ClientPtr keep = client;
    load->called = true;
    try {
        call(*keep, *record);
    } catch (...) {
        load->callFailure = std::current_exception();
        // Also when the answer broke off half-way.
        load->conversion.discard();
    }
    return load;
}

void AppContextQuorvaneAdmin::convertArea(AreaLoad& load)
{
    if (load.answered())
        load.conversion.run();
}

void AppContextQuorvaneAdmin::endSessionAfterLoadFailure(const char* what, const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const apache::thrift::TException& e) {
        remoteCallFailed(what, e);
    } catch (...) {
        remoteCallFailed(what);
    }
}

bool AppContextQuorvaneAdmin::storeArea(AreaLoad& load)
{
    if (!load.called)
        return false;
    if (load.callFailure) {
        endSessionAfterLoadFailure(load.what, load.callFailure);
        return false;
    }
    try {
        load.conversion.store();
    } catch (...) {
        endSessionAfterLoadFailure(load.what, std::current_exception());
        return false;
    }
    return true;
}

bool AppContextQuorvaneAdmin::loadArea(std::unique_ptr<AreaLoad> load)
{
    convertArea(*load);
    return storeArea(*load);
}

// ---- the calls and their conversions -----------------------------------------

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchServerConfig()
{
    using namespace veltrano::data;
    auto load = callForArea<veltrano::thrift::AllData>(
        "loadServerConfig", qvClient_, [this](auto& client, auto& data) { client.getAllData(data, authToken_); });
    if (!load->answered())
        return load;
    const auto& data = load->answer<veltrano::thrift::AllData>();
    AreaConversion& c = load->conversion;
    auto config = c.make([&data] { return QServerConfigData::fromThrift(data.serverConfig); });
    c.store(config, [this](QServerConfigDataPtr v) { retired_.replace(serverConfig_, std::move(v)); });
    auto entries = c.make([&data] { return QWOLEntry::fromThriftList(data.wolEntries); });
    c.store(entries, [this](QList<QWOLEntryPtr> v) { retired_.replace(wolEntries_, std::move(v)); });
    auto proxies = c.make([&data] { return QWOLProxy::fromThriftList(data.wolProxies); });
    c.store(proxies, [this](QList<QWOLProxyPtr> v) { retired_.replace(wolProxies_, std::move(v)); });
    if (isBackupSupported_) {
        auto files = c.make([&data] { return toQStringList(data.backupInfo.backupFiles); });
        c.store(files, [this, &data](QStringList v) {
            backupInfo_.upgradeBackups = data.backupInfo.upgradeBackups;
            backupInfo_.automaticBackups = data.backupInfo.automaticBackups;
            backupInfo_.manualBackups = data.backupInfo.manualBackups;
            backupInfo_.backupDirectory = fromWire(data.backupInfo.backupDirectory);
            backupInfo_.backupFiles = std::move(v);
        });
    }
    const bool kdcProxy = isKDCProxySupported_;
    auto kdc = c.make([&data, kdcProxy] {
        return kdcProxy ? QKDCProxyInfo::fromThrift(data.kdcProxyInfo) : QKDCProxyInfoPtr::create();
    });
    c.store(kdc, [this](QKDCProxyInfoPtr v) { kdcProxyInfo_ = std::move(v); });
    auto baseline = c.make([config] { return QServerConfigDataPtr::create(*config->value()); });
    c.store(baseline, [this](QServerConfigDataPtr v) { retired_.replace(serverConfigBaseline_, std::move(v)); });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<veltrano::thrift::AllData>()); });
    return load;
}

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchGatewayConfig()
{
    using namespace veltrano::data;
    using veltrano::thrift::rdgateway::RDGatewayConfig;
    auto load = callForArea<RDGatewayConfig>(
        "loadGatewayConfig", gwClient_, [this](auto& client, auto& config) { client.getConfig(config, authToken_); });
    if (!load->answered())
        return load;
    const auto& data = load->answer<RDGatewayConfig>();
    AreaConversion& c = load->conversion;
    auto clientPolicies = c.make([&data] { return QClientPolicy::fromThriftList(data.connectionAuthorizations); });
    c.store(clientPolicies,
            [this](QList<QClientPolicyPtr> v) { retired_.replace(rdgwClientPolicies_, std::move(v)); });
    auto serverPolicies = c.make([&data] { return QServerPolicy::fromThriftList(data.resourceAuthorizations); });
    c.store(serverPolicies,
            [this](QList<QServerPolicyPtr> v) { retired_.replace(rdgwServerPolicies_, std::move(v)); });
    auto config = c.make([&data] { return rdgateway::QRDGatewayServerConfigData::fromThrift(data.serverConfig); });
    c.store(config, [this](rdgateway::QRDGatewayServerConfigDataPtr v) {
        retired_.replace(rdgwServerConfig_, std::move(v));
    });
    auto baseline = c.make([config] { return rdgateway::QRDGatewayServerConfigDataPtr::create(*config->value()); });
    c.store(baseline, [this](rdgateway::QRDGatewayServerConfigDataPtr v) {
        retired_.replace(rdgwServerConfigBaseline_, std::move(v));
    });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<RDGatewayConfig>()); });
    return load;
}

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchWebAccessConfig()
{
    using namespace veltrano::data::rdwebaccess;
    using Answer = veltrano::thrift::rdwebaccess::AllData;
    auto load = callForArea<Answer>("loadWebAccessConfig", waaClient_, [this](auto& client, auto& data) {
        client.getAllData(data, authToken_, veltrano::thrift::common::ResourceType::TYPE_ICON);
    });
    if (!load->answered())
        return load;
    const auto& data = load->answer<Answer>();
    AreaConversion& c = load->conversion;
    // Not kept for the worker pool: a resource keeps the list's picture (a
    // QPixmap), which is made and goes on this thread with the last holder
    // of the resource (the cache here, or the list's model at its refill).
    // The answer goes after the conversion: the icons' bytes are taken
    // from it, not copied.
    auto resources = c.make([&answer = load->answer<Answer>()] {
        return QResourceData::fromThriftListTakingIcons(answer.resources);
    });
    c.store(resources, [this](QList<QResourceDataPtr> v) { rdwaResources_ = std::move(v); });
    auto terminalServers = c.make([&data] { return QTerminalServerData::fromThriftList(data.terminalServers); });
    c.store(terminalServers,
            [this](QList<QTerminalServerDataPtr> v) { retired_.replace(rdwaTerminalServers_, std::move(v)); });
    auto gatewayServers = c.make([&data] { return QGatewayServerData::fromThriftList(data.gatewayServers); });
    c.store(gatewayServers,
            [this](QList<QGatewayServerDataPtr> v) { retired_.replace(rdwaGatewayServers_, std::move(v)); });
    auto settings = c.make([&data] { return QStandardSettingsData::fromThriftList(data.stdValues); });
    c.store(settings,
            [this](QList<QStandardSettingsDataPtr> v) { retired_.replace(rdwaStandardSettings_, std::move(v)); });
    auto agents = c.make([&data] { return QVLWSAgentData::fromThriftList(data.workstationAgents); });
    c.store(agents, [this](QList<QVLWSAgentDataPtr> v) { retired_.replace(rdwaWorkstationAgents_, std::move(v)); });
    auto config = c.make([&data] { return QServerConfig::fromThrift(data.config); });
    c.store(config, [this](QServerConfigPtr v) {
        retired_.replace(rdwaServerConfig_, std::move(v));
        // The baselines keep their identity: holders of the pointers see
        // the values of the newest load.
        *rdwaServerConfigBaseline_ = *rdwaServerConfig_;
    });
    auto allowList = c.make([&data] { return QAllowListData::fromThrift(data.allowList); });
    c.store(allowList, [this](QAllowListDataPtr v) {
        retired_.replace(rdwaAllowList_, std::move(v));
        *rdwaAllowListBaseline_ = *rdwaAllowList_;
    });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<Answer>()); });
    return load;
}

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchUserDatabase()
{
    using namespace veltrano::user::management;
    using Answer = veltrano::thrift::common::QVUserDatabase;
    auto load = callForArea<Answer>("loadUserDatabase", qvClient_, [this](auto& client, auto& database) {
        client.getUserDatabase(database, authToken_);
    });
    if (!load->answered())
        return load;
    const auto& database = load->answer<Answer>();
    AreaConversion& c = load->conversion;
    auto domain = c.make([&database] { return QQVDomain::fromThrift(database.domain); });
    c.store(domain, [this](QQVDomainPtr v) { retired_.replace(qvumDomain_, std::move(v)); });
    auto users = c.make([&database] { return QQVUser::fromThriftList(database.users); });
    c.store(users, [this](QList<QQVUserPtr> v) { retired_.replace(qvumUsers_, std::move(v)); });
    auto groups = c.make([&database] { return QQVGroup::fromThriftList(database.groups); });
    c.store(groups, [this](QList<QQVGroupPtr> v) { retired_.replace(qvumGroups_, std::move(v)); });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<Answer>()); });
    return load;
}

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchAuthenticatorConfig()
{
    using namespace veltrano::data::rdauthenticator;
    using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
    using veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr;
    using Answer = veltrano::thrift::rdauthenticator::AllData;
    auto load = callForArea<Answer>("loadAuthenticatorConfig", acaClient_,
                                    [this](auto& client, auto& data) { client.getAllData(data, authToken_); });
    if (!load->answered())
        return load;
    const auto& data = load->answer<Answer>();
    AreaConversion& c = load->conversion;
    auto config = c.make([&data] { return QServerConfig::fromThrift(data.serverconfig); });
    c.store(config, [this](QServerConfigPtr v) { retired_.replace(rdauServerConfig_, std::move(v)); });
    auto baseline = c.make([config] { return QServerConfigPtr::create(*config->value()); });
    c.store(baseline, [this](QServerConfigPtr v) { retired_.replace(rdauServerConfigBaseline_, std::move(v)); });
    auto users = c.make([&data] { return QAuthenticatorUser::fromThriftList(data.authenticators); });
    c.store(users, [this](QList<QAuthenticatorUserPtr> v) { retired_.replace(rdauUsers_, std::move(v)); });
    auto suspended =
        c.make([&data] { return QTemporaryDisabled2FAForUser::fromThriftList(data.temporaryDisabled2FAForUsers); });
    c.store(suspended, [this](QList<QTemporaryDisabled2FAForUserPtr> v) {
        retired_.replace(rdauTemporaryDisabled2FAForUsers_, std::move(v));
    });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<Answer>()); });
    return load;
}

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchSecurityConfig(bool statusOnly)
{
    using namespace veltrano::data::security;
    using Answer = veltrano::thrift::security::AllData;
    // The status polls get the secrets too.
    auto load = callForArea<Answer>(statusOnly ? "loadSecurityStatus" : "loadSecurityConfig", secClient_,
                                    [this](auto& client, auto& data) { client.getAllData(data, authToken_); });
    if (!load->answered())
        return load;
    const auto& data = load->answer<Answer>();
    AreaConversion& c = load->conversion;
    if (!statusOnly) {
        auto config = c.make([&data] { return QServerConfig::fromThrift(data.serverconfig); });
        c.store(config, [this](QServerConfigPtr v) { retired_.replace(rdsecServerConfig_, std::move(v)); });
        auto baseline = c.make([config] { return config->value()->clone(); });
        c.store(baseline,
                [this](QServerConfigPtr v) { retired_.replace(rdsecServerConfigBaseline_, std::move(v)); });
    }
    // Status fields the answer leaves out read as empty, 0 or false.
    c.storePlain([this, &data] {
        rdsecGeoipConnectionError_ = fromWire(data.geoipConnectionError);
        rdsecGeoipUpdateStatus_ = data.geoipUpdateStatus;
    });
    auto acmeLog = c.make([&data] { return QACMELogEntry::fromThriftList(data.acmeLog); });
    c.store(acmeLog, [this, &data](QList<QACMELogEntryPtr> v) {
        rdsecAcmeLog_ = std::move(v);
        rdsecAcmeLogFinished_ = data.acmeLogFinished;
        rdsecHttpServerStatus_ = data.httpServerStatus.status;
        rdsecHttpServerStatusMessage_ = fromWire(data.httpServerStatus.message);
        rdsecAcmeAccountURL_ = fromWire(data.acmeAccountURL);
        rdsecAcmeCAAIdentity_ = fromWire(data.acmeCAAIdentity);
    });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<Answer>()); });
    return load;
}

std::unique_ptr<AppContextQuorvaneAdmin::AreaLoad> AppContextQuorvaneAdmin::fetchWebClientConfig()
{
    using namespace veltrano::data;
    using Answer = veltrano::thrift::rdwebclient::AllData;
    auto load = callForArea<Answer>("loadWebClientConfig", wcaClient_,
                                    [this](auto& client, auto& data) { client.getAllData(data, authToken_); });
    if (!load->answered())
        return load;
    const auto& data = load->answer<Answer>();
    AreaConversion& c = load->conversion;
    auto config = c.make([&data] { return rdwebclient::QServerConfig::fromThrift(data.serverConfig); });
    c.store(config, [this](rdwebclient::QServerConfigPtr v) { retired_.replace(rdwcServerConfig_, std::move(v)); });
    auto baseline = c.make([config] { return rdwebclient::QServerConfigPtr::create(*config->value()); });
    c.store(baseline, [this](rdwebclient::QServerConfigPtr v) {
        retired_.replace(rdwcServerConfigBaseline_, std::move(v));
    });
    auto tokens =
        c.make([&data] { return rdwebclient::QCustomIntegrationToken::fromThriftList(data.customIntegrationTokens); });
    c.store(tokens, [this](QList<rdwebclient::QCustomIntegrationTokenPtr> v) {
        retired_.replace(rdwcCustomIntegrationTokens_, std::move(v));
    });
    auto clientPolicies = c.make([&data] { return QClientPolicy::fromThriftList(data.clientPolicies); });
    c.store(clientPolicies,
            [this](QList<QClientPolicyPtr> v) { retired_.replace(rdwcClientPolicies_, std::move(v)); });
    auto serverPolicies = c.make([&data] { return QServerPolicy::fromThriftList(data.serverPolicies); });
    c.store(serverPolicies,
            [this](QList<QServerPolicyPtr> v) { retired_.replace(rdwcServerPolicies_, std::move(v)); });
    c.storePlain([this, &load = *load] { retired_.keepContents(load.answer<Answer>()); });
    return load;
}

// ---- the loads ------------------------------------------------------------------

bool AppContextQuorvaneAdmin::loadServerConfig()
{
    if (!loadArea(fetchServerConfig()))
        return false;
    // The certificate belongs to the server load: without it the load failed
    // (and the session has ended).
    std::string pem;
    return fetchServerCertificate(pem);
}

bool AppContextQuorvaneAdmin::loadGatewayConfig()
{
    return loadArea(fetchGatewayConfig());
}

bool AppContextQuorvaneAdmin::loadWebAccessConfig()
{
    return loadArea(fetchWebAccessConfig());
}

bool AppContextQuorvaneAdmin::loadUserDatabase()
{
    return loadArea(fetchUserDatabase());
}

bool AppContextQuorvaneAdmin::loadAuthenticatorConfig()
{
    return loadArea(fetchAuthenticatorConfig());
}

bool AppContextQuorvaneAdmin::loadSecurityConfig(bool statusOnly)
{
    // The status alone is what the security page polls.
    std::optional<PeriodicCall> periodic;
    if (statusOnly)
        periodic.emplace(*this);
    return loadArea(fetchSecurityConfig(statusOnly));
}

bool AppContextQuorvaneAdmin::loadWebClientConfig()
{
    return loadArea(fetchWebClientConfig());
}

bool AppContextQuorvaneAdmin::loadAllAreas(bool fillPages)
{
    // The window may go while a load runs (a failed call logs out, which
    // only changes its state); look it up at each step.
    auto window = [&]() { return fillPages ? mainWindow_ : nullptr; };
    // A filler may call the server itself (the overview asks for its
    // status); one that ended the session ends the load as a failure.
    auto filled = [&]() { return loggedIn_; };
    // What the load replaces goes to the worker pool once the load has
    // ended, whether complete or not.
    RetiredData::Batch retiring(retired_);
    // The fillers of one load share its certificate and server information.
    fullLoad_ = FullLoadAnswers{};
    fullLoad_.running = true;
    const auto loadEnded = qScopeGuard([this] { fullLoad_ = FullLoadAnswers{}; });

    // A step after the areas before it: false once the session has ended.
    auto then = [&](const std::function<void()>& run) {
        run();
        return filled();
    };
    // An area's load, then its fillers; what it replaced and its answer
    // then go, before the next area's answer comes.
    auto loadThen = [&](std::unique_ptr<AreaLoad> load, const std::function<void()>& fillers) {
        const bool loaded = loadArea(std::move(load)) && then(fillers);
        retired_.handOverSoFar();
        return loaded;
    };

    if (!loadServerConfig())
        return false;
    const bool serverFilled = then([&] {
        if (auto* w = window()) {
            w->updateServerSettings();
            w->updateOverview();
            // The entries come with the server area, so their page follows
            // it whether or not the server runs a gateway.
            if (isWOLSupported_)
                w->updateWOLEntryList();
        }
    });
    if (!serverFilled)
        return false;
    retired_.handOverSoFar();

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
        const bool loaded = loadThen(fetchGatewayConfig(), [&] {
            if (auto* w = window()) {
                w->rdgwUpdateClientPolicyList();
                w->rdgwUpdateServerPolicyList();
                w->rdgwUpdateServerStatusPage();
                w->rdgwUpdateClientStatistics();
                w->rdgwUpdateConfig();
            }
        });
        if (!loaded)
            return false;
    }

    if (isWebAccessSupported_) {
        const bool loaded = loadThen(fetchWebAccessConfig(), [&] {
            if (auto* w = window()) {
                w->rdwaUpdateResourceList();
                w->rdwaUpdateTerminalServerList();
                w->rdwaUpdateGatewayServerList();
                w->rdwaUpdateVLWSAgentList();
                w->rdwaUpdateAllowList();
                w->rdwaUpdateAllowListButtons();
                w->rdwaUpdateWebFeedSettings();
            }
        });
        if (!loaded)
            return false;
    }

    if (isUserManagementSupported_) {
        const bool loaded = loadThen(fetchUserDatabase(), [&] {
            if (auto* w = window()) {
                w->qvumUpdateDomain();
                w->qvumUpdateUserList();
                w->qvumUpdateGroupList();
            }
        });
        if (!loaded)
            return false;
    }

    if (isMFASupported_) {
        const bool loaded = loadThen(fetchAuthenticatorConfig(), [&] {
            if (auto* w = window()) {
                w->rdauSetTabsVisible(true);
                w->rdauUpdateConfig();
                w->rdauUpdateUserList();
            }
        });
        if (!loaded)
            return false;
    } else {
        const bool hidden = then([&] {
            if (auto* w = window())
                w->rdauSetTabsVisible(false);
        });
        if (!hidden)
            return false;
    }

    if (isBastorinSupported_) {
        const bool loaded = loadThen(fetchSecurityConfig(false), [&] {
            if (auto* w = window()) {
                w->rdsecUpdateConfig(false);
                w->rdsecUpdateDenyIpRangeList();
                w->rdsecUpdateAllowIpRangeList();
                w->rdsecUpdateBFPBlockedClientsList();
            }
        });
        if (!loaded)
            return false;
    }

    const bool certificateFilled = then([&] {
        if (auto* w = window())
            w->updateCertificateInfo();
    });
    if (!certificateFilled)
        return false;

    if (isRDWebClientSupported_) {
        const bool loaded = loadThen(fetchWebClientConfig(), [&] {
            if (auto* w = window()) {
                w->rdwcUpdateClientPolicyList();
                w->rdwcUpdateServerPolicyList();
                w->rdwcUpdateServerStatusPage();
                w->rdwcUpdateClientStatistics();
                w->rdwcUpdateConfig();
                w->rdwcUpdateCustomIntegrationTokenList();
            }
        });
        if (!loaded)
            return false;
    }
    if (auto* w = window()) {
        w->detectWarningsErrors();
        w->updateWarningsErrors();
    }
    return filled();
}

} // namespace veltrano::kmqquorvane
