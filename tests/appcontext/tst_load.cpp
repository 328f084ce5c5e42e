// Loading every area from the stand-in into the cache: what each load
// replaces, areas the server does not offer, the logged-out state after a
// failed load, what a reload lets go of (on a worker thread) while a view
// still shows it, and a full load doing what the loads one by one do.

#include "AppContextQuorvaneAdmin.h"
#include "AreaConversion.h"
#include "ContextTestSupport.h"
#include "SessionFailure.h"
#include "RetiredData.h"
#include "webaccess/QResourceData.h"
#include "gateway/QPolicyModels.h"
#include "StandinTestSupport.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "authenticator/AuthenticatorStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"

#include "RDSecurityAdminService.h"

#include <thrift/TToString.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include "webclient/WebClientStandin.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QTableView>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using quorvane::standin::MainStandin;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class TestLoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fullLoad();
    void fillsPagesInOrder();
    void wakeOnLanListWithoutGateway();
    void reloadReplacesObjects();
    void reloadKeepsShownDataValid();
    void retiredDataGoesBeforeStopReturns();
    void reloadLetsPicturesGoOnThisThread();
    void capabilitiesOff_data();
    void capabilitiesOff();
    void failedLoadLogsOut_data();
    void failedLoadLogsOut();
    void securityStatusOnly();
    void securityStatusAbsent();
    void getInfoFailureClaimsNothing();
    void fillerEndingTheSessionFailsTheLoad();
    void fillersShareTheLoadsCertificateAndInfo();
    void cacheListsShareEntries();
    void replacingAndCounting();
    void fullLoadAsLoadsOneByOne_data();
    void fullLoadAsLoadsOneByOne();
    void callFailingInAFullLoad_data();
    void callFailingInAFullLoad();
    void conversionStoresAllOrNothing_data();
    void conversionStoresAllOrNothing();
    void conversionStepFailingEndsTheLoad_data();
    void conversionStepFailingEndsTheLoad();

private:
    // What a full load with the fillers did: its result, the calls the
    // server received, each filler (and window call) with a digest of the
    // cache as it saw it, and the cache afterwards.
    struct Recorded {
        bool loaded = false;
        QStringList calls;
        QStringList fills;
        QStringList cache;
    };
    Recorded loadRecorded(const std::function<bool()>& load);
    bool loadOneByOne();
    QStringList cacheDump();

    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& qv() { return fixture_->server().service<MainStandin>("qv"); }
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
    contexttest::FakeMainWindow* window_ = nullptr;
};

void TestLoad::initTestCase()
{
    contexttest::isolateSettings();
    ctx()->setMainWindowFactory([this]() { return window_ = new contexttest::FakeMainWindow; });
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "L0ad-Test"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestLoad::init()
{
    fixture_->server().reset();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    fixture_->server().journal().clear();
    window_->calls.clear();
}

void TestLoad::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestLoad::fullLoad()
{
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(ctx()->isLoggedIn());

    // Server area.
    const veltrano::thrift::AllData sample = qv().allData();
    QVERIFY(ctx()->serverConfig() && ctx()->serverConfigBaseline());
    QVERIFY(ctx()->serverConfig() != ctx()->serverConfigBaseline());
    QVERIFY(!(*ctx()->serverConfig() != *ctx()->serverConfigBaseline()));
    QCOMPARE(int(ctx()->serverConfig()->port()), int(uint16_t(sample.serverConfig.port)));
    QCOMPARE(ctx()->wolEntries().size(), int(sample.wolEntries.size()));
    QCOMPARE(ctx()->wolProxies().size(), int(sample.wolProxies.size()));
    QCOMPARE(ctx()->backupInfo().manualBackups, sample.backupInfo.manualBackups);
    QCOMPARE(ctx()->backupInfo().backupFiles.size(), int(sample.backupInfo.backupFiles.size()));
    QVERIFY(ctx()->backupInfo().backupFiles.contains(QStringLiteral("manual-20241001-Müller.qvb")));
    QCOMPARE(ctx()->kdcProxyInfo()->deactivationMessage(),
             QString::fromStdString(sample.kdcProxyInfo.deactivationMessage));
    QVERIFY(ctx()->serverCertificate());
    QCOMPARE(ctx()->serverCertificate()->toPem().trimmed(),
             QByteArray::fromStdString(qv().certificate().certificatePem).trimmed());

    // Gateway area.
    const auto gateway = fixture_->server().service<quorvane::standin::GatewayStandin>("gw").config();
    QCOMPARE(ctx()->rdgwClientPolicies().size(), int(gateway.connectionAuthorizations.size()));
    QCOMPARE(ctx()->rdgwServerPolicies().size(), int(gateway.resourceAuthorizations.size()));
    QVERIFY(ctx()->rdgwServerConfig() && ctx()->rdgwServerConfig() != ctx()->rdgwServerConfigBaseline());
    QVERIFY(!(*ctx()->rdgwServerConfig() != *ctx()->rdgwServerConfigBaseline()));

    // Web-access area: the baselines are the objects that existed before.
    const auto webAccess = fixture_->server().service<quorvane::standin::WebAccessStandin>("waa").data();
    QCOMPARE(ctx()->rdwaResources().size(), int(webAccess.resources.size()));
    QCOMPARE(ctx()->rdwaTerminalServers().size(), int(webAccess.terminalServers.size()));
    QCOMPARE(ctx()->rdwaGatewayServers().size(), int(webAccess.gatewayServers.size()));
    QCOMPARE(ctx()->rdwaStandardSettings().size(), int(webAccess.stdValues.size()));
    QCOMPARE(ctx()->rdwaWorkstationAgents().size(), int(webAccess.workstationAgents.size()));
    QCOMPARE(ctx()->rdwaServerConfig()->webFeedName(), QString::fromStdString(webAccess.config.webFeedName));
    QVERIFY(!(*ctx()->rdwaServerConfig() != *ctx()->rdwaServerConfigBaseline()));
    QVERIFY(ctx()->rdwaServerConfig() != ctx()->rdwaServerConfigBaseline());
    QVERIFY(*ctx()->rdwaAllowList() == *ctx()->rdwaAllowListBaseline());
    QCOMPARE(fixture_->server().journal().last("waa:getAllData").arguments[2].number, int64_t(3)); // icon type

    // User database: no baseline, the entries carry their markers.
    const auto users = qv().userDatabase();
    QCOMPARE(ctx()->qvumDomain()->netBiosName(), QString::fromStdString(users.domain.netBiosName));
    QCOMPARE(ctx()->qvumUsers().size(), int(users.users.size()));
    QCOMPARE(ctx()->qvumGroups().size(), int(users.groups.size()));

    // Authenticator area.
    const auto twoFactor = fixture_->server().service<quorvane::standin::AuthenticatorStandin>("aca").data();
    QVERIFY(ctx()->rdauServerConfig() && ctx()->rdauServerConfig() != ctx()->rdauServerConfigBaseline());
    QVERIFY(!(*ctx()->rdauServerConfig() != *ctx()->rdauServerConfigBaseline()));
    QCOMPARE(ctx()->rdauUsers().size(), int(twoFactor.authenticators.size()));
    QCOMPARE(ctx()->rdauTemporaryDisabled2FAForUsers().size(), int(twoFactor.temporaryDisabled2FAForUsers.size()));

    // Security area: the baseline is a deep copy.
    const auto security = fixture_->server().service<quorvane::standin::SecurityStandin>("sec").config();
    QVERIFY(ctx()->rdsecServerConfig() && ctx()->rdsecServerConfig() != ctx()->rdsecServerConfigBaseline());
    QVERIFY(!(*ctx()->rdsecServerConfig() != *ctx()->rdsecServerConfigBaseline()));
    QCOMPARE(ctx()->rdsecServerConfig()->logonHours().size(), int(security.logonHours.size()));
    if (!ctx()->rdsecServerConfig()->logonHours().isEmpty())
        QVERIFY(ctx()->rdsecServerConfig()->logonHours().first() != ctx()->rdsecServerConfigBaseline()->logonHours().first());

    // Web-client area.
    const auto webclient = fixture_->server().service<quorvane::standin::WebClientStandin>("wca").data();
    QCOMPARE(ctx()->rdwcClientPolicies().size(), int(webclient.clientPolicies.size()));
    QCOMPARE(ctx()->rdwcServerPolicies().size(), int(webclient.serverPolicies.size()));
    QCOMPARE(ctx()->rdwcCustomIntegrationTokens().size(), int(webclient.customIntegrationTokens.size()));
    QVERIFY(ctx()->rdwcServerConfig() && ctx()->rdwcServerConfig() != ctx()->rdwcServerConfigBaseline());

    // One call per area, every one with the token.
    const auto& journal = fixture_->server().journal();
    for (const char* call : {"qv:getAllData", "qv:downloadCertificate", "gw:getConfig", "waa:getAllData",
                             "qv:getUserDatabase", "aca:getAllData", "sec:getAllData", "wca:getAllData"}) {
        QCOMPARE(journal.calls(call).size(), size_t(1));
        QCOMPARE(journal.last(call).arguments[1].text, ctx()->authToken());
    }
    // Loading fills the cache only; the window's pages are the window's business.
    QVERIFY(window_->calls.isEmpty());
}

void TestLoad::fillsPagesInOrder()
{
    QVERIFY(ctx()->loadAllAreas(true));
    const QStringList expected{
        "updateServerSettings", "updateOverview", "updateWOLEntryList",
        "rdgwUpdateClientPolicyList", "rdgwUpdateServerPolicyList", "rdgwUpdateServerStatusPage",
        "rdgwUpdateClientStatistics", "rdgwUpdateConfig",
        "rdwaUpdateResourceList", "rdwaUpdateTerminalServerList", "rdwaUpdateGatewayServerList",
        "rdwaUpdateVLWSAgentList", "rdwaUpdateAllowList", "rdwaUpdateAllowListButtons", "rdwaUpdateWebFeedSettings",
        "qvumUpdateDomain", "qvumUpdateUserList", "qvumUpdateGroupList",
        "rdauSetTabsVisible(1)", "rdauUpdateConfig", "rdauUpdateUserList",
        "rdsecUpdateConfig(0)", "rdsecUpdateDenyIpRangeList", "rdsecUpdateAllowIpRangeList",
        "rdsecUpdateBFPBlockedClientsList",
        "updateCertificateInfo",
        "rdwcUpdateClientPolicyList", "rdwcUpdateServerPolicyList", "rdwcUpdateServerStatusPage",
        "rdwcUpdateClientStatistics", "rdwcUpdateConfig", "rdwcUpdateCustomIntegrationTokenList",
        "detectWarningsErrors", "updateWarningsErrors"};
    QCOMPARE(window_->calls, expected);

    // A failed area stops the pages there; the window is left disconnected.
    window_->calls.clear();
    fixture_->server().faults().throwUnauthorized("waa:getAllData");
    QVERIFY(!ctx()->loadAllAreas(true));
    QVERIFY(!window_->calls.contains(QStringLiteral("rdwaUpdateResourceList")));
    QVERIFY(!window_->calls.contains(QStringLiteral("updateWarningsErrors")));
    QCOMPARE(window_->calls.last(), QStringLiteral("setConnected(0)"));
}

void TestLoad::wakeOnLanListWithoutGateway()
{
    veltrano::thrift::VersionInfo info;
    info.__set_version(2);
    info.__set_isWOLSupported(true);
    qv().setVersionInfo(info);
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    window_->calls.clear();

    QVERIFY(ctx()->loadAllAreas(true));
    QVERIFY(window_->calls.contains(QStringLiteral("updateWOLEntryList")));
    QVERIFY(!window_->calls.contains(QStringLiteral("rdgwUpdateConfig")));
    QVERIFY(window_->calls.contains(QStringLiteral("rdauSetTabsVisible(0)")));
}

void TestLoad::reloadReplacesObjects()
{
    QVERIFY(ctx()->loadAllAreas());
    const auto webAccessBaseline = ctx()->rdwaServerConfigBaseline();
    const auto allowListBaseline = ctx()->rdwaAllowListBaseline();
    const auto oldConfig = ctx()->serverConfig();
    const auto oldPolicies = ctx()->rdgwClientPolicies();
    QVERIFY(!oldPolicies.isEmpty());
    oldPolicies.first()->setLastUpdated(0); // an unsaved edit, dropped by the reload

    auto webAccess = fixture_->server().service<quorvane::standin::WebAccessStandin>("waa").data();
    webAccess.config.__set_webFeedName("Renamed feed");
    fixture_->server().service<quorvane::standin::WebAccessStandin>("waa").setData(webAccess);

    QVERIFY(ctx()->loadAllAreas());
    QCOMPARE(ctx()->rdwaServerConfigBaseline(), webAccessBaseline);
    QCOMPARE(ctx()->rdwaAllowListBaseline(), allowListBaseline);
    QCOMPARE(webAccessBaseline->webFeedName(), QStringLiteral("Renamed feed"));
    QVERIFY(ctx()->serverConfig() != oldConfig);
    QVERIFY(ctx()->rdgwClientPolicies().first() != oldPolicies.first());
    QVERIFY(ctx()->rdgwClientPolicies().first()->lastUpdated() > 0);
}

void TestLoad::reloadKeepsShownDataValid()
{
    QVERIFY(ctx()->loadAllAreas());
    // A table over the first load's policies, as a page shows them; the cache
    // is their only other holder.
    veltrano::data::QClientPolicyModel model(ctx()->rdgwClientPolicies(), nullptr);
    QTableView view;
    view.setModel(&model);
    view.resize(600, 300);
    view.show();
    QVERIFY(model.rowCount() > 0);
    auto cells = [&model]() {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                texts << model.index(row, column).data().toString();
        return texts;
    };
    const QStringList shown = cells();
    const QWeakPointer<veltrano::data::QClientPolicy> shownPolicy = model.list().first();
    const QWeakPointer<veltrano::data::QServerConfigData> unshownConfig = ctx()->serverConfig();

    // The reload brings other policies; the first load's are retired.
    auto& gateway = fixture_->server().service<quorvane::standin::GatewayStandin>("gw");
    auto config = gateway.config();
    for (auto& policy : config.connectionAuthorizations)
        policy.__set_policyName(policy.policyName + " (renamed)");
    gateway.setConfig(config);
    QVERIFY(ctx()->loadAllAreas());
    ctx()->waitForRetiredData();

    // What nobody showed is gone; what the view shows lives on unchanged.
    QVERIFY(unshownConfig.isNull());
    QVERIFY(!shownPolicy.isNull());
    QVERIFY(model.list().first() != ctx()->rdgwClientPolicies().first());
    QVERIFY(ctx()->rdgwClientPolicies().first()->policyName().endsWith(QStringLiteral(" (renamed)")));
    QCOMPARE(cells(), shown);
    QVERIFY(!view.grab().isNull());

    // The view's model takes the new list; the old objects go with it.
    model.setList(ctx()->rdgwClientPolicies());
    QVERIFY(shownPolicy.isNull());
}

void TestLoad::retiredDataGoesBeforeStopReturns()
{
    // Records the thread it was destroyed on.
    struct Probe {
        explicit Probe(std::thread::id* w)
            : where(w)
        {
        }
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;
        ~Probe() { *where = std::this_thread::get_id(); }
        std::thread::id* where;
    };
    std::thread::id where;
    veltrano::kmqquorvane::RetiredData retired;

    // Outside a load nothing is kept.
    retired.keep(std::make_shared<Probe>(&where));
    QCOMPARE(where, std::this_thread::get_id());

    where = std::thread::id();
    {
        veltrano::kmqquorvane::RetiredData::Batch load(retired);
        {
            veltrano::kmqquorvane::RetiredData::Batch area(retired);
            retired.keep(std::make_shared<Probe>(&where));
        }
        QCOMPARE(where, std::thread::id()); // kept until the outermost batch ends
    }
    retired.stop();
    QVERIFY(where != std::thread::id());
    QVERIFY(where != std::this_thread::get_id());
}

void TestLoad::reloadLetsPicturesGoOnThisThread()
{
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(!ctx()->rdwaResources().isEmpty());
    // A resource of the first load with the resource list's picture made,
    // as the list's paint leaves it; the cache is its only holder.
    QWeakPointer<veltrano::data::rdwebaccess::QResourceData> first = ctx()->rdwaResources().first();
    QVERIFY(!first.toStrongRef()->iconPixmap(1.0).isNull());

    // The reload replaces it: it goes here, with its picture, before the
    // load returns (never on the worker, which runs on after the load).
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(first.isNull());
    ctx()->waitForRetiredData();
}

void TestLoad::capabilitiesOff_data()
{
    QTest::addColumn<bool>("newLogon");
    QTest::newRow("after a new logon") << true;
    // The server asked again within the session: the load alone has to let
    // go of what an earlier load kept of the areas now missing.
    QTest::newRow("within the session") << false;
}

void TestLoad::capabilitiesOff()
{
    QFETCH(bool, newLogon);
    QVERIFY(ctx()->loadAllAreas()); // every area cached

    // A server without gateway, web access, user database, two-factor,
    // security, web client, backups or KDC proxy.
    veltrano::thrift::VersionInfo info;
    info.__set_version(2);
    info.__set_isGatewaySupported(false);
    info.__set_isRDWebClientSupported(false);
    info.__set_isWebAccessSupported(false);
    info.__set_isUserManagementSupported(false);
    info.__set_isMFASupported(false);
    info.__set_isBastorinSupported(false);
    info.__set_isBackupSupported(false);
    info.__set_isKDCProxySupported(false);
    qv().setVersionInfo(info);
    if (newLogon) {
        ctx()->disconnectServer();
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    } else {
        bool noValidAnswer = false;
        QVERIFY(ctx()->checkVersion(noValidAnswer));
        QVERIFY(ctx()->isLoggedIn());
    }
    QVERIFY(!ctx()->isGatewaySupported() && !ctx()->isBackupSupported() && !ctx()->isKDCProxySupported());

    // What an earlier server left behind stays as it was.
    const AppContextQuorvaneAdmin::BackupState before = ctx()->backupInfo();
    fixture_->server().journal().clear();

    QVERIFY(ctx()->loadAllAreas());
    QCOMPARE(ctx()->backupInfo().manualBackups, before.manualBackups);
    QCOMPARE(ctx()->backupInfo().backupFiles, before.backupFiles);
    QVERIFY(ctx()->kdcProxyInfo());
    QVERIFY(!ctx()->kdcProxyInfo()->active());
    QVERIFY(ctx()->kdcProxyInfo()->deactivationMessage().isEmpty());
    QVERIFY(ctx()->kdcProxyInfo()->kdcProxies().isEmpty());
    // The areas the server does not report keep nothing.
    QVERIFY(!ctx()->rdgwServerConfig() && ctx()->rdgwClientPolicies().isEmpty());
    QVERIFY(ctx()->rdwaResources().isEmpty());
    QCOMPARE(ctx()->rdwaServerConfig()->webFeedName(), QStringLiteral("Work Resources"));
    QVERIFY(ctx()->qvumUsers().isEmpty());
    QVERIFY(!ctx()->rdauServerConfig() && ctx()->rdauUsers().isEmpty());
    QVERIFY(!ctx()->rdsecServerConfig());
    QVERIFY(!ctx()->rdwcServerConfig() && ctx()->rdwcClientPolicies().isEmpty());

    const auto& journal = fixture_->server().journal();
    QCOMPARE(journal.calls("gw:getConfig").size(), size_t(0));
    QCOMPARE(journal.calls("waa:getAllData").size(), size_t(0));
    QCOMPARE(journal.calls("qv:getUserDatabase").size(), size_t(0));
    QCOMPARE(journal.calls("aca:getAllData").size(), size_t(0));
    QCOMPARE(journal.calls("sec:getAllData").size(), size_t(0));
    QCOMPARE(journal.calls("wca:getAllData").size(), size_t(0));
    QCOMPARE(journal.calls("qv:getAllData").size(), size_t(1));
}

void TestLoad::failedLoadLogsOut_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("closeConnection");
    QTest::addColumn<QStringList>("notCalled");

    QTest::newRow("server bundle refused") << "qv:getAllData" << false
                                           << QStringList{"gw:getConfig", "wca:getAllData"};
    QTest::newRow("certificate download refused") << "qv:downloadCertificate" << false
                                                  << QStringList{"gw:getConfig", "wca:getAllData"};
    QTest::newRow("gateway refused") << "gw:getConfig" << false << QStringList{"waa:getAllData", "wca:getAllData"};
    QTest::newRow("web access refused") << "waa:getAllData" << false << QStringList{"qv:getUserDatabase"};
    QTest::newRow("user database refused") << "qv:getUserDatabase" << false << QStringList{"aca:getAllData"};
    QTest::newRow("two-factor refused") << "aca:getAllData" << false << QStringList{"sec:getAllData"};
    QTest::newRow("security connection lost") << "sec:getAllData" << true << QStringList{"wca:getAllData"};
    QTest::newRow("web client refused") << "wca:getAllData" << false << QStringList{};
    QTest::newRow("gateway connection lost") << "gw:getConfig" << true << QStringList{"wca:getAllData"};
}

void TestLoad::failedLoadLogsOut()
{
    QFETCH(QString, method);
    QFETCH(bool, closeConnection);
    QFETCH(QStringList, notCalled);

    QVERIFY(ctx()->loadAllAreas()); // something cached from before
    const std::string token = ctx()->authToken();
    const auto serverConfig = ctx()->serverConfig();
    const auto policies = ctx()->rdgwClientPolicies();
    const auto resources = ctx()->rdwaResources();
    const auto allowList = ctx()->rdwaAllowList();
    const auto webAccessConfig = ctx()->rdwaServerConfig();
    const auto webAccessBaseline = ctx()->rdwaServerConfigBaseline();
    QList<veltrano::data::QWarningErrorPtr> warnings{veltrano::data::QWarningErrorPtr::create()};
    ctx()->setWarningsErrors(warnings);
    fixture_->server().journal().clear();
    window_->calls.clear();

    if (closeConnection)
        fixture_->server().faults().closeConnection(method.toStdString());
    else
        fixture_->server().faults().throwUnauthorized(method.toStdString());
    QVERIFY(!ctx()->loadAllAreas());

    // Logged out: flags cleared, warnings emptied, the window told.
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->isGatewaySupported() && !ctx()->isRDWebClientSupported() && !ctx()->isBackupSupported());
    QVERIFY(ctx()->warningsErrors().isEmpty());
    QCOMPARE(window_->calls.last(), QStringLiteral("setConnected(0)"));
    for (const QString& call : notCalled)
        QCOMPARE(fixture_->server().journal().calls(call.toStdString()).size(), size_t(0));

    // The web-access settings and allow list return to their defaults.
    QVERIFY(ctx()->rdwaAllowList() != allowList && ctx()->rdwaAllowList()->items().isEmpty());
    QVERIFY(ctx()->rdwaServerConfig() != webAccessConfig && ctx()->rdwaServerConfigBaseline() != webAccessBaseline);
    QCOMPARE(ctx()->rdwaServerConfig()->webFeedName(), QStringLiteral("Work Resources"));
    QCOMPARE(ctx()->rdwaServerConfigBaseline()->webAppIdleTimeout(), 3600);

    // The session's connection and token go with it; the server's address stays.
    QVERIFY(!token.empty() && ctx()->authToken().empty());
    QCOMPARE(ctx()->hostname(), QString::fromStdString(fixture_->host()));
    QCOMPARE(ctx()->port(), fixture_->port());
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient() && !ctx()->gwClient() && !ctx()->wcaClient());
    // Nothing loaded before the failure is kept: every area is back to
    // what the context starts with, so none of it reaches the next session.
    QVERIFY(!ctx()->serverConfig() && !ctx()->serverConfigBaseline());
    QVERIFY(ctx()->rdgwClientPolicies().isEmpty() && !ctx()->rdgwServerConfig());
    QVERIFY(ctx()->rdwaResources().isEmpty() && ctx()->rdwaTerminalServers().isEmpty());
    QVERIFY(ctx()->qvumUsers().isEmpty() && ctx()->qvumGroups().isEmpty());
    QVERIFY(!ctx()->rdauServerConfig() && ctx()->rdauUsers().isEmpty());
    QVERIFY(!ctx()->rdsecServerConfig() && !ctx()->rdwcServerConfig());
    QVERIFY(!ctx()->isAnyConfigModified());
    Q_UNUSED(serverConfig);
    Q_UNUSED(policies);
    Q_UNUSED(resources);
}

void TestLoad::securityStatusOnly()
{
    QVERIFY(ctx()->loadAllAreas());
    const auto config = ctx()->rdsecServerConfig();
    const auto baseline = ctx()->rdsecServerConfigBaseline();
    config->setGeoipEnabled(!config->geoipEnabled()); // an unsaved edit

    auto& security = fixture_->server().service<quorvane::standin::SecurityStandin>("sec");
    security.setGeoIPStatus(6, "GeoIP server not reachable");
    veltrano::thrift::security::ServerStatus http;
    http.__set_status(2);
    http.__set_message("listener restarting");
    security.setHttpServerStatus(http);

    QVERIFY(ctx()->loadSecurityConfig(true));
    QCOMPARE(ctx()->rdsecServerConfig(), config);
    QCOMPARE(ctx()->rdsecServerConfigBaseline(), baseline);
    QVERIFY(*config != *baseline);
    QCOMPARE(ctx()->rdsecGeoipUpdateStatus(), 6);
    QCOMPARE(ctx()->rdsecGeoipConnectionError(), QStringLiteral("GeoIP server not reachable"));
    QCOMPARE(ctx()->rdsecHttpServerStatus(), 2);
    QCOMPARE(ctx()->rdsecHttpServerStatusMessage(), QStringLiteral("listener restarting"));

    // The full form replaces both.
    QVERIFY(ctx()->loadSecurityConfig(false));
    QVERIFY(ctx()->rdsecServerConfig() != config && ctx()->rdsecServerConfigBaseline() != baseline);
}

void TestLoad::securityStatusAbsent()
{
    // An answer with the configuration alone: every status field reads as empty.
    veltrano::thrift::security::RDSecurityAdminService_getAllData_result result;
    result.success.__set_serverconfig(fixture_->server().service<quorvane::standin::SecurityStandin>("sec").config());
    result.__isset.success = true;
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    protocol.writeMessageBegin("getAllData", apache::thrift::protocol::T_REPLY, 0);
    result.write(&protocol);
    protocol.writeMessageEnd();
    fixture_->server().faults().rawReply("sec:getAllData", buffer->getBufferAsString());

    QVERIFY(ctx()->loadSecurityConfig(false));
    QCOMPARE(ctx()->rdsecGeoipUpdateStatus(), 0);
    QVERIFY(!ctx()->rdsecAcmeLogFinished());
    QVERIFY(ctx()->rdsecAcmeLog().isEmpty());
    QCOMPARE(ctx()->rdsecHttpServerStatus(), 0);
    QVERIFY(ctx()->rdsecAcmeAccountURL().isEmpty() && ctx()->rdsecGeoipConnectionError().isEmpty());
    QVERIFY(ctx()->isLoggedIn());
}

void TestLoad::getInfoFailureClaimsNothing()
{
    const auto info = ctx()->getInfo();
    QVERIFY(info);
    QCOMPARE(ctx()->serverInfo(), info);

    fixture_->server().faults().throwUnauthorized("qv:getInfo");
    QVERIFY(!ctx()->getInfo());
    QCOMPARE(ctx()->serverInfo(), info); // the last answer stays
    QVERIFY(!ctx()->isLoggedIn());

    QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(ctx()->getCertificateInfo()->error() == 0);
    fixture_->server().faults().closeConnection("qv:getCertificateInfo");
    QCOMPARE(ctx()->getCertificateInfo()->error(), 1);
}

void TestLoad::cacheListsShareEntries()
{
    QVERIFY(ctx()->loadAllAreas());
    auto policies = ctx()->rdgwClientPolicies();
    const int count = policies.size();
    policies.first()->setLastUpdated(0);
    QCOMPARE(ctx()->rdgwClientPolicies().first()->lastUpdated(), qint64(0));

    policies.append(veltrano::data::QClientPolicyPtr::create());
    QCOMPARE(ctx()->rdgwClientPolicies().size(), count);
}

void TestLoad::replacingAndCounting()
{
    int warnings = -1, errors = -1;
    QList<veltrano::data::QWarningErrorPtr> none;
    ctx()->setWarningsErrors(none);
    QVERIFY(ctx()->countWarningsErrors(warnings, errors));
    QCOMPARE(warnings, 0);
    QCOMPARE(errors, 0);

    QList<veltrano::data::QWarningErrorPtr> list;
    for (quint8 type : {quint8(1), quint8(2), quint8(2), quint8(3)}) {
        auto entry = veltrano::data::QWarningErrorPtr::create();
        entry->setType(type);
        list << entry;
    }
    ctx()->setWarningsErrors(list);
    QVERIFY(list.isEmpty());
    QVERIFY(ctx()->countWarningsErrors(warnings, errors));
    QCOMPARE(warnings, 2);
    QCOMPARE(errors, 1);

    QList<veltrano::data::QWOLProxyPtr> proxies{veltrano::data::QWOLProxyPtr::create()};
    ctx()->setWolProxies(proxies);
    QVERIFY(proxies.isEmpty());
    QCOMPARE(ctx()->wolProxies().size(), 1);
}

// The overview asks the server for its status while it fills; when that
// call ends the session, the load has failed.
void TestLoad::fillerEndingTheSessionFailsTheLoad()
{
    fixture_->server().faults().throwUnauthorized("qv:getInfo");
    window_->onUpdateOverview = [this]() { ctx()->getInfo(); };
    const bool loaded = ctx()->loadAllAreas(true);
    window_->onUpdateOverview = nullptr;
    QVERIFY(!loaded);
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!window_->calls.contains(QStringLiteral("rdgwUpdateClientPolicyList")));
}

// The overview and the certificate view ask for the server information and
// the certificate while they fill; within one load the server is asked once
// for each, after it the fillers ask again.
void TestLoad::fillersShareTheLoadsCertificateAndInfo()
{
    const std::string serverPem = qv().certificate().certificatePem;
    std::string filledPem;
    QSharedPointer<veltrano::data::QServerComponentInfo> filledInfo;
    window_->onUpdateOverview = [this]() { ctx()->getInfo(); };
    window_->onUpdateCertificateInfo = [&]() {
        filledPem = ctx()->downloadCertificate();
        filledInfo = ctx()->getInfo();
    };
    auto& journal = fixture_->server().journal();
    journal.clear();
    const bool loaded = ctx()->loadAllAreas(true);
    window_->onUpdateOverview = nullptr;
    window_->onUpdateCertificateInfo = nullptr;
    QVERIFY(loaded);
    QCOMPARE(journal.calls("qv:downloadCertificate").size(), size_t(1));
    QCOMPARE(journal.calls("qv:getInfo").size(), size_t(1));
    QCOMPARE(filledPem, serverPem);
    QVERIFY(filledInfo);
    QCOMPARE(filledInfo, ctx()->serverInfo());

    QCOMPARE(ctx()->downloadCertificate(), serverPem);
    QVERIFY(ctx()->getInfo());
    QCOMPARE(journal.calls("qv:downloadCertificate").size(), size_t(2));
    QCOMPARE(journal.calls("qv:getInfo").size(), size_t(2));
}

namespace {

template <typename X>
QString printed(const QSharedPointer<X>& value)
{
    return value ? QString::fromStdString(apache::thrift::to_string(X::toThrift(value))) : QStringLiteral("none");
}

template <typename X>
QStringList printed(const QList<QSharedPointer<X>>& list)
{
    QStringList texts;
    for (const auto& value : list)
        texts << printed(value);
    return texts;
}

} // namespace

// Every cached value as its wire record prints it, in the cache's order.
QStringList TestLoad::cacheDump()
{
    using namespace veltrano::data;
    AppContextQuorvaneAdmin* c = ctx();
    QStringList dump;
    for (const QServerConfigDataPtr& config : {c->serverConfig(), c->serverConfigBaseline()})
        dump << (config ? QString::fromStdString(apache::thrift::to_string(QServerConfigData::toThrift(config, true)))
                        : QStringLiteral("none"));
    dump << printed(c->wolEntries()) << printed(c->wolProxies());
    const auto& backup = c->backupInfo();
    dump << QStringLiteral("backups %1 %2 %3 %4")
                .arg(backup.upgradeBackups)
                .arg(backup.automaticBackups)
                .arg(backup.manualBackups)
                .arg(backup.backupDirectory)
         << backup.backupFiles;
    if (const auto kdc = c->kdcProxyInfo())
        dump << QStringLiteral("kdc %1 %2").arg(kdc->active()).arg(kdc->deactivationMessage()) << kdc->kdcProxies();
    dump << printed(c->rdgwClientPolicies()) << printed(c->rdgwServerPolicies()) << printed(c->rdgwServerConfig())
         << printed(c->rdgwServerConfigBaseline());
    for (const auto& resource : c->rdwaResources())
        dump << printed(resource) << QStringLiteral("icon %1 %2").arg(resource->iconType()).arg(resource->iconData().size());
    dump << printed(c->rdwaTerminalServers()) << printed(c->rdwaGatewayServers()) << printed(c->rdwaStandardSettings())
         << printed(c->rdwaWorkstationAgents()) << printed(c->rdwaServerConfig()) << printed(c->rdwaServerConfigBaseline())
         << printed(c->rdwaAllowList()) << printed(c->rdwaAllowListBaseline());
    dump << printed(c->qvumDomain()) << printed(c->qvumUsers()) << printed(c->qvumGroups());
    dump << printed(c->rdauServerConfig()) << printed(c->rdauServerConfigBaseline()) << printed(c->rdauUsers())
         << printed(c->rdauTemporaryDisabled2FAForUsers());
    dump << printed(c->rdsecServerConfig()) << printed(c->rdsecServerConfigBaseline());
    dump << QStringLiteral("security status %1 %2 %3 %4 %5 %6 %7")
                .arg(c->rdsecGeoipConnectionError())
                .arg(c->rdsecGeoipUpdateStatus())
                .arg(c->rdsecAcmeLogFinished())
                .arg(c->rdsecHttpServerStatus())
                .arg(c->rdsecHttpServerStatusMessage(), c->rdsecAcmeAccountURL(), c->rdsecAcmeCAAIdentity());
    for (const auto& entry : c->rdsecAcmeLog())
        dump << QStringLiteral("acme %1 %2 %3 %4 %5")
                    .arg(entry->logID())
                    .arg(entry->type())
                    .arg(entry->timestamp())
                    .arg(entry->message(), entry->details());
    dump << printed(c->rdwcServerConfig()) << printed(c->rdwcServerConfigBaseline())
         << printed(c->rdwcCustomIntegrationTokens()) << printed(c->rdwcClientPolicies())
         << printed(c->rdwcServerPolicies());
    return dump;
}

TestLoad::Recorded TestLoad::loadRecorded(const std::function<bool()>& load)
{
    Recorded recorded;
    auto& journal = fixture_->server().journal();
    journal.clear();
    window_->calls.clear();
    window_->onNote = [&](const QString& call) {
        QString seen = call + QLatin1Char(' ') + QString::number(qHash(cacheDump().join(QLatin1Char('\n'))));
        // The session's end says which call ended it, and why.
        if (call == QLatin1String("setConnected(0)"))
            seen += QLatin1Char(' ') + veltrano::kmqquorvane::sessionFailedCall() + QLatin1String(": ")
                + veltrano::kmqquorvane::sessionFailure();
        recorded.fills << seen;
    };
    const auto restore = qScopeGuard([this] { window_->onNote = nullptr; });
    recorded.loaded = load();
    for (const auto& entry : journal.entries())
        recorded.calls << QString::fromStdString(entry.serviceMethod());
    recorded.cache = cacheDump();
    return recorded;
}

// The areas loaded one after another by loads of their own (each converts
// before it returns), each followed by its fillers, as a full load fills the
// pages when every area converts before the next call.
bool TestLoad::loadOneByOne()
{
    contexttest::FakeMainWindow& w = *window_;
    const std::vector<std::pair<std::function<bool()>, std::function<void()>>> areas = {
        {[this] { return ctx()->loadServerConfig(); },
         [&w] {
             w.updateServerSettings();
             w.updateOverview();
             w.updateWOLEntryList();
         }},
        {[this] { return ctx()->loadGatewayConfig(); },
         [&w] {
             w.rdgwUpdateClientPolicyList();
             w.rdgwUpdateServerPolicyList();
             w.rdgwUpdateServerStatusPage();
             w.rdgwUpdateClientStatistics();
             w.rdgwUpdateConfig();
         }},
        {[this] { return ctx()->loadWebAccessConfig(); },
         [&w] {
             w.rdwaUpdateResourceList();
             w.rdwaUpdateTerminalServerList();
             w.rdwaUpdateGatewayServerList();
             w.rdwaUpdateVLWSAgentList();
             w.rdwaUpdateAllowList();
             w.rdwaUpdateAllowListButtons();
             w.rdwaUpdateWebFeedSettings();
         }},
        {[this] { return ctx()->loadUserDatabase(); },
         [&w] {
             w.qvumUpdateDomain();
             w.qvumUpdateUserList();
             w.qvumUpdateGroupList();
         }},
        {[this] { return ctx()->loadAuthenticatorConfig(); },
         [&w] {
             w.rdauSetTabsVisible(true);
             w.rdauUpdateConfig();
             w.rdauUpdateUserList();
         }},
        {[this] { return ctx()->loadSecurityConfig(false); },
         [&w] {
             w.rdsecUpdateConfig(false);
             w.rdsecUpdateDenyIpRangeList();
             w.rdsecUpdateAllowIpRangeList();
             w.rdsecUpdateBFPBlockedClientsList();
             w.updateCertificateInfo();
         }},
        {[this] { return ctx()->loadWebClientConfig(); },
         [&w] {
             w.rdwcUpdateClientPolicyList();
             w.rdwcUpdateServerPolicyList();
             w.rdwcUpdateServerStatusPage();
             w.rdwcUpdateClientStatistics();
             w.rdwcUpdateConfig();
             w.rdwcUpdateCustomIntegrationTokenList();
             w.detectWarningsErrors();
             w.updateWarningsErrors();
         }},
    };
    for (const auto& [load, fill] : areas) {
        if (!load())
            return false;
        fill();
    }
    return true;
}

void TestLoad::fullLoadAsLoadsOneByOne_data()
{
    // The certificate view's filler calls the server (as a tab on the
    // screen asks for its figures).
    QTest::addColumn<bool>("certificateFillerCalls");
    QTest::newRow("fillers from the load's answers") << false;
    QTest::newRow("a filler calling the server") << true;
}

// A full load makes the same calls in the same order as the loads one by
// one, runs every filler with the cache as they show it, and leaves the same
// values in every list, in the same order; a filler that calls the server
// makes its call before the next area's. Each load starts from a new
// session's empty cache, so that a filler that saw an area stored too early
// or too late differs.
void TestLoad::fullLoadAsLoadsOneByOne()
{
    QFETCH(bool, certificateFillerCalls);
    if (certificateFillerCalls)
        window_->onUpdateCertificateInfo = [this] { ctx()->ping(); };
    const auto noFillerCall = qScopeGuard([this] { window_->onUpdateCertificateInfo = nullptr; });
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    const Recorded here = loadRecorded([this] { return loadOneByOne(); });
    QVERIFY(here.loaded);
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));

    const Recorded full = loadRecorded([this] { return ctx()->loadAllAreas(true); });
    QVERIFY(full.loaded);
    QCOMPARE(full.calls, here.calls);
    QCOMPARE(full.fills, here.fills);
    QCOMPARE(full.cache, here.cache);
}

void TestLoad::callFailingInAFullLoad_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("closeConnection");
    QTest::newRow("certificate refused") << "qv:downloadCertificate" << false;
    QTest::newRow("web access refused") << "waa:getAllData" << false;
    QTest::newRow("connection lost at the user database") << "qv:getUserDatabase" << true;
    QTest::newRow("web client refused") << "wca:getAllData" << false;
}

// A call that fails in a full load ends the session as it does when the
// loads run one by one: the previous area stored and filled first, the same
// calls made, the same words for the end of the session, every area reset.
void TestLoad::callFailingInAFullLoad()
{
    QFETCH(QString, failing);
    QFETCH(bool, closeConnection);
    auto fail = [&] {
        if (closeConnection)
            fixture_->server().faults().closeConnection(failing.toStdString());
        else
            fixture_->server().faults().throwUnauthorized(failing.toStdString());
    };
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    fail();
    const Recorded here = loadRecorded([this] { return loadOneByOne(); });
    QVERIFY(!here.loaded);
    QVERIFY(contexttest::connectAndLogon(*fixture_));

    fail();
    const Recorded full = loadRecorded([this] { return ctx()->loadAllAreas(true); });
    QVERIFY(!full.loaded);
    QVERIFY(!ctx()->isLoggedIn());
    QCOMPARE(full.calls, here.calls);
    QCOMPARE(full.fills, here.fills);
    QCOMPARE(full.cache, here.cache);
}

void TestLoad::conversionStoresAllOrNothing_data()
{
    QTest::addColumn<int>("failing"); // the step that throws; -1: none
    QTest::newRow("no step fails") << -1;
    QTest::newRow("first step fails") << 0;
    QTest::newRow("middle step fails") << 1;
    QTest::newRow("last step fails") << 2;
}

// A conversion whose step throws stores nothing, runs no later step and
// throws the step's failure from its store; its closing step (the wipe of
// the record's secrets) runs once all the same. Without a failure every
// value is stored, in the order of the stores.
void TestLoad::conversionStoresAllOrNothing()
{
    QFETCH(int, failing);
    using veltrano::kmqquorvane::AreaConversion;
    std::vector<int> made;
    std::vector<int> stored;
    int closings = 0;
    {
        AreaConversion conversion;
        for (int step = 0; step < 3; ++step) {
            auto value = conversion.make([step, failing, &made] {
                if (step == failing)
                    throw std::runtime_error("conversion step failed");
                made.push_back(step);
                return step;
            });
            conversion.store(value, [&stored](int v) { stored.push_back(v); });
        }
        conversion.closing([&closings] { ++closings; });
        conversion.run();
        QCOMPARE(closings, 1);
        bool thrown = false;
        try {
            conversion.store();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QCOMPARE(thrown, failing >= 0);
    }
    QCOMPARE(closings, 1);
    const std::vector<int> all{0, 1, 2};
    QCOMPARE(made, failing < 0 ? all : std::vector<int>(all.begin(), all.begin() + failing));
    QCOMPARE(stored, failing < 0 ? all : std::vector<int>());
}

void TestLoad::conversionStepFailingEndsTheLoad_data()
{
    // The conversions of a full load, from 0: server, gateway, web access,
    // user database, two-factor, security, web client.
    QTest::addColumn<int>("conversion");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("firstFillerNotRun");
    QTest::addColumn<QString>("lastFillerRun");
    QTest::newRow("server settings") << 0 << 0 << "updateServerSettings" << "";
    QTest::newRow("Wake-on-LAN proxies") << 0 << 2 << "updateServerSettings" << "";
    QTest::newRow("web-access terminal servers") << 2 << 1 << "rdwaUpdateResourceList" << "rdgwUpdateConfig";
    QTest::newRow("two-factor users") << 4 << 2 << "rdauUpdateConfig" << "qvumUpdateGroupList";
    QTest::newRow("web-client integration tokens") << 6 << 2 << "rdwcUpdateClientPolicyList"
                                                   << "updateCertificateInfo";
}

// A conversion step that fails on this thread fails the load: the session
// ends (nothing of the area kept, Save has nothing to send) and none of
// the area's pages is filled, as for a call that failed.
void TestLoad::conversionStepFailingEndsTheLoad()
{
    QFETCH(int, conversion);
    QFETCH(int, step);
    QFETCH(QString, firstFillerNotRun);
    QFETCH(QString, lastFillerRun);
    using veltrano::kmqquorvane::AreaConversion;
    int conversions = -1;
    int thrown = 0;
    AreaConversion::setBeforeStepForTesting([&](int index) {
        if (index == 0)
            ++conversions;
        if (conversions == conversion && index == step) {
            ++thrown;
            throw std::runtime_error("conversion step failed");
        }
    });
    const auto noHook = qScopeGuard([] { AreaConversion::setBeforeStepForTesting({}); });

    QVERIFY(!ctx()->loadAllAreas(true));
    QCOMPARE(thrown, 1);
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->isAnyConfigModified());
    QVERIFY(!ctx()->serverConfig() && ctx()->rdwaTerminalServers().isEmpty() && ctx()->rdauUsers().isEmpty()
            && ctx()->rdwcCustomIntegrationTokens().isEmpty());
    QVERIFY2(!window_->calls.contains(firstFillerNotRun), qPrintable(window_->calls.join(QLatin1Char(' '))));
    QVERIFY(!window_->calls.contains(QStringLiteral("updateWarningsErrors")));
    if (!lastFillerRun.isEmpty())
        QVERIFY2(window_->calls.contains(lastFillerRun), qPrintable(window_->calls.join(QLatin1Char(' '))));
    QCOMPARE(window_->calls.last(), QStringLiteral("setConnected(0)"));
}

QTEST_MAIN(TestLoad)
#include "tst_load.moc"
