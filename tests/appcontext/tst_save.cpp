// Saving the modified areas against the stand-in: what is sent, what the
// stand-in keeps, and how failures come back.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "HostileRepliesTestSupport.h"
#include "SessionFailure.h"
#include "StandinTestSupport.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "webaccess/WebAccessStandin.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <functional>

#include <algorithm>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

Q_DECLARE_METATYPE(std::function<bool()>)

class TestSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadLeavesNothingModified();
    void gatewayPolicyEditSavesOnlyGateway();
    void gatewayAnswerIsNotRead();
    void commandAnswersAreNotRead_data();
    void commandAnswersAreNotRead();
    void recordsAsSent();
    void everyAreaInSaveOrder();
    void unsupportedAreaIsNotSent();
    void userDatabaseRejectionKeepsLogon();
    void lostSessionStopsTheSave();
    void outcomeToldWhenTheLinkFails_data();
    void outcomeToldWhenTheLinkFails();
    void staleAreaNeverReachesAnotherServer();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    quorvane::standin::StandinJournal& journal() { return fixture_->server().journal(); }
    std::vector<std::string> saveCalls()
    {
        std::vector<std::string> calls;
        for (const auto& entry : journal().entries()) {
            if (entry.method.rfind("save", 0) == 0)
                calls.push_back(entry.serviceMethod());
        }
        return calls;
    }
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestSave::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "S4ve-Test"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestSave::init()
{
    fixture_->server().reset();
    if (!ctx()->isLoggedIn())
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(ctx()->loadAllAreas());
    journal().clear();
}

void TestSave::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestSave::loadLeavesNothingModified()
{
    QVERIFY(!ctx()->isAnyConfigModified());
    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    QVERIFY(errorText.isEmpty());
    QVERIFY(saveCalls().empty());
}

void TestSave::gatewayPolicyEditSavesOnlyGateway()
{
    const auto policies = ctx()->rdgwClientPolicies();
    QVERIFY(policies.size() >= 2);
    const qint32 editedUid = policies.at(0)->uid();
    const qint32 deletedUid = policies.at(1)->uid();
    policies.at(0)->setPolicyName(QStringLiteral("Renamed policy"));
    policies.at(0)->setLastUpdated(0);
    policies.at(1)->setLastUpdated(-1);
    QVERIFY(ctx()->rdgwIsClientPoliciesModified());
    QVERIFY(ctx()->isGatewayConfigModified());
    QVERIFY(!ctx()->isServerConfigModified());
    QVERIFY(!ctx()->isWebAccessConfigModified());

    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    QVERIFY(errorText.isEmpty());
    QCOMPARE(saveCalls(), std::vector<std::string>{"gw:saveConfig"});

    // The whole list went out, the markers with it.
    const auto sent = journal().last("gw:saveConfig").arguments[2][1];
    QCOMPARE(sent.items.size(), size_t(policies.size()));
    QCOMPARE(sent.items.at(0)[10].number, int64_t(0));
    QCOMPARE(sent.items.at(1)[10].number, int64_t(-1));

    // The stand-in applied them.
    const auto stored = fixture_->server().service<quorvane::standin::GatewayStandin>("gw").config();
    const auto& kept = stored.connectionAuthorizations;
    QCOMPARE(kept.size(), size_t(policies.size() - 1));
    auto byUid = [&](qint32 uid) {
        return std::find_if(kept.begin(), kept.end(), [uid](const auto& p) { return p.uid == uid; });
    };
    QVERIFY(byUid(deletedUid) == kept.end());
    QVERIFY(byUid(editedUid) != kept.end());
    QCOMPARE(byUid(editedUid)->policyName, std::string("Renamed policy"));

    // The save changes nothing in the cache; the reload does.
    QVERIFY(ctx()->isGatewayConfigModified());
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(!ctx()->isAnyConfigModified());
}

void TestSave::gatewayAnswerIsNotRead()
{
    // The stand-in answers false for a policy without a name; what that
    // bool means is not the console's to judge: the call completed, so the
    // save is done.
    const auto policy = ctx()->rdgwClientPolicies().first();
    policy->setPolicyName(QString());
    policy->setLastUpdated(0);

    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    QVERIFY2(errorText.isEmpty(), qPrintable(errorText));
    QVERIFY(ctx()->isLoggedIn());
    QCOMPARE(journal().calls("gw:saveConfig").size(), size_t(1));
}

void TestSave::commandAnswersAreNotRead_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<std::function<bool()>>("call");
    QTest::newRow("Wake-on-LAN test") << "gw:testWoL" << std::function<bool()>([] {
        return AppContextQuorvaneAdmin::instance()->testWoL(QStringLiteral("00:11:22:33:44:55"), QString());
    });
    QTest::newRow("HTTP server restart") << "sec:tryRestartHttpServer" << std::function<bool()>([] {
        return AppContextQuorvaneAdmin::instance()->rdsecTryRestartHttpServer();
    });
    QTest::newRow("new ACME certificate") << "sec:requestNewAcmeCert" << std::function<bool()>([] {
        return AppContextQuorvaneAdmin::instance()->rdsecRequestNewAcmeCert({QStringLiteral("qv.example.org")},
                                                                           {QStringLiteral("a@example.org")});
    });
}

// A command whose bool answer has no fixed meaning is done when the call
// completes, whatever it answers.
void TestSave::commandAnswersAreNotRead()
{
    QFETCH(QString, method);
    QFETCH(std::function<bool()>, call);
    const std::string name = method.section(QLatin1Char(':'), 1).toStdString();
    namespace hostile = quorvane::testsupport::hostile;
    fixture_->server().faults().rawReply(method.toStdString(),
                                         hostile::message(name).field(hostile::tBool, 0).i8(0).stop().data());
    QVERIFY(call());
    QVERIFY(ctx()->isLoggedIn());
    QCOMPARE(journal().calls(method.toStdString()).size(), size_t(1));
}

void TestSave::recordsAsSent()
{
    const int64_t loadedMarker =
        fixture_->server().service<quorvane::standin::WebAccessStandin>("waa").data().config.lastUpdated;
    QVERIFY(loadedMarker != 0);
    ctx()->rdwaAllowList()->setDisabled(!ctx()->rdwaAllowList()->disabled());
    const auto security = ctx()->rdsecServerConfig();
    security->setGeoipAutoUpdate(!security->geoipAutoUpdate());
    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    QCOMPARE(saveCalls(), (std::vector<std::string>{"waa:saveAllData", "sec:saveAllData"}));

    // The web-access configuration keeps its loaded marker.
    QCOMPARE(journal().last("waa:saveAllData").arguments[2][1][1].number, loadedMarker);
    // The security record carries the configuration alone, marked 0.
    const auto call = journal().last("sec:saveAllData");
    const auto& sent = call.arguments[2];
    QCOMPARE(sent.items.size(), size_t(1));
    QCOMPARE(sent[1][14].number, int64_t(0));
}

void TestSave::everyAreaInSaveOrder()
{
    ctx()->serverConfig()->setOverwriteHostname(QStringLiteral("qv.example.org"));
    ctx()->rdgwServerPolicies().first()->setLastUpdated(0);
    ctx()->rdwaAllowList()->setDisabled(!ctx()->rdwaAllowList()->disabled());
    ctx()->qvumUsers().first()->setDescription(QStringLiteral("changed"));
    ctx()->qvumUsers().first()->setLastUpdated(0);
    ctx()->rdauServerConfig()->setNpsSecret(QStringLiteral("changed secret"));
    ctx()->rdsecServerConfig()->setGeoipAutoUpdate(!ctx()->rdsecServerConfig()->geoipAutoUpdate());
    ctx()->rdwcClientPolicies().first()->setLastUpdated(0);

    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    QVERIFY(errorText.isEmpty());
    QCOMPARE(saveCalls(), (std::vector<std::string>{"qv:saveAllData", "gw:saveConfig", "waa:saveAllData",
                                                    "qv:saveUserDatabase", "aca:saveAllData", "sec:saveAllData",
                                                    "wca:saveAllData"}));
}

// Within a session the server asked again no longer reports the two-factor
// role; its edited cache is still there, with no load between. Save leaves
// it out and sends the rest.
void TestSave::unsupportedAreaIsNotSent()
{
    ctx()->rdgwServerPolicies().first()->setLastUpdated(0);
    ctx()->rdauServerConfig()->setNpsSecret(QStringLiteral("secret of the role gone"));

    veltrano::thrift::VersionInfo info;
    info.__set_version(2);
    info.__set_isGatewaySupported(true);
    info.__set_isMFASupported(false);
    fixture_->server().service<quorvane::standin::MainStandin>("qv").setVersionInfo(info);
    bool noValidAnswer = false;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(ctx()->isLoggedIn() && !ctx()->isMFASupported());
    QVERIFY(ctx()->isAuthenticatorConfigModified());

    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    QCOMPARE(saveCalls(), std::vector<std::string>{"gw:saveConfig"});
    // The next test starts with a logon that asks the server afresh.
    ctx()->disconnectServer();
}

void TestSave::userDatabaseRejectionKeepsLogon()
{
    const auto users = ctx()->qvumUsers();
    QVERIFY(!users.isEmpty());
    users.first()->setDescription(QStringLiteral("changed"));
    users.first()->setLastUpdated(0);
    const auto security = ctx()->rdsecServerConfig();
    QVERIFY(security);
    security->setGeoipAutoUpdate(!security->geoipAutoUpdate());
    QVERIFY(ctx()->isUserDatabaseModified());
    QVERIFY(ctx()->isSecurityConfigModified());

    fixture_->server().faults().throwDeclared("qv:saveUserDatabase", 2, std::string("Name already in use"));
    QString errorText;
    QVERIFY(!ctx()->saveAll(errorText));
    QVERIFY(ctx()->isLoggedIn());
    QCOMPARE(errorText, QStringLiteral("Name already in use"));
    // The later area was still written.
    QCOMPARE(saveCalls(), (std::vector<std::string>{"qv:saveUserDatabase", "sec:saveAllData"}));
}

void TestSave::lostSessionStopsTheSave()
{
    // Gateway first, security later in the save order: the security area
    // had something to send when the gateway save ended the session.
    ctx()->rdgwServerPolicies().first()->setLastUpdated(0);
    ctx()->rdsecServerConfig()->setBfpEnabled(!ctx()->rdsecServerConfig()->bfpEnabled());
    QVERIFY(ctx()->isGatewayConfigModified());
    QVERIFY(ctx()->isSecurityConfigModified());

    fixture_->server().faults().throwUnauthorized("gw:saveConfig");
    QString errorText;
    QVERIFY(!ctx()->saveAll(errorText));
    QVERIFY(!ctx()->isLoggedIn());
    // Nothing at all reached the server after the failed call.
    QCOMPARE(journal().entries().back().serviceMethod(), std::string("gw:saveConfig"));
    QCOMPARE(saveCalls(), std::vector<std::string>{"gw:saveConfig"});
    QCOMPARE(errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last(),
             QStringLiteral("The connection to the server was lost."));
}

void TestSave::outcomeToldWhenTheLinkFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("answer to the gateway save withheld")
        << "withheld"
        << QStringList{QStringLiteral("It is not known whether the changes to the RD Gateway settings were saved"),
                       QStringLiteral("The unsaved changes to the security settings were discarded")};
    // The server read the request, but stored nothing before it hung.
    QTest::newRow("gateway save hangs unanswered")
        << "stalled"
        << QStringList{QStringLiteral("It is not known whether the changes to the RD Gateway settings were saved"),
                       QStringLiteral("The unsaved changes to the security settings were discarded")};
    QTest::newRow("reload after the save hangs")
        << "reload hangs"
        << QStringList{QStringLiteral("The changes to the RD Gateway settings and the security settings were "
                                      "saved, but reading the configuration back failed")};
}

// When the link fails during a save or its reload, what is known of each
// area's changes is told: saved, not known, or discarded; the stand-in
// holds what it was sent.
void TestSave::outcomeToldWhenTheLinkFails()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, told);
    {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("connection/callTimeoutSeconds"), 2);
    }
    const auto forgetLimits = qScopeGuard([] {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->remove(QStringLiteral("connection"));
    });
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(ctx()->loadAllAreas());
    QCoreApplication::processEvents();

    // Gateway first, security later in the save order.
    const auto policy = ctx()->rdgwClientPolicies().first();
    policy->setPolicyName(QStringLiteral("Renamed before the link failed"));
    policy->setLastUpdated(0);
    ctx()->rdsecServerConfig()->setBfpEnabled(!ctx()->rdsecServerConfig()->bfpEnabled());

    auto& faults = fixture_->server().faults();
    QString errorText;
    if (fault == QLatin1String("withheld") || fault == QLatin1String("stalled")) {
        if (fault == QLatin1String("withheld"))
            faults.withholdAnswer("gw:saveConfig", std::chrono::seconds(60));
        else
            faults.stall("gw:saveConfig", std::chrono::seconds(60));
        QVERIFY(!ctx()->saveAll(errorText));
        QVERIFY(journal().calls("sec:saveAllData").empty());
        // The save box's details tell the outcome the note tells, and claim
        // neither that the server had the request nor that it did not.
        QVERIFY2(errorText.contains(QLatin1String(
                     "It is not known whether the changes to the RD Gateway settings were saved: the request was "
                     "sent, but the connection was lost before an answer came; the request may not have reached "
                     "the server")),
                 qPrintable(errorText));
        QVERIFY2(!errorText.contains(QLatin1String("not saved")), qPrintable(errorText));
        QVERIFY2(!errorText.contains(QLatin1String("the server had the request")), qPrintable(errorText));
    } else {
        // The save and its reload are one action, as in the window.
        faults.stall("qv:getAllData", std::chrono::seconds(60));
        QVERIFY(ctx()->saveAll(errorText));
        QVERIFY(!ctx()->loadAllAreas());
    }
    QVERIFY(!ctx()->isLoggedIn());
    const QString note = veltrano::kmqquorvane::sessionChangesNote();
    for (const QString& part : told)
        QVERIFY2(note.contains(part), qPrintable(note));
    QVERIFY2(!note.contains(QLatin1String("RD Gateway settings were discarded")), qPrintable(note));

    // The server stored the gateway's changes unless it hung before.
    const auto stored = fixture_->server().service<quorvane::standin::GatewayStandin>("gw").config();
    QCOMPARE(std::any_of(stored.connectionAuthorizations.begin(), stored.connectionAuthorizations.end(),
                         [](const auto& p) { return p.policyName == "Renamed before the link failed"; }),
             fault != QLatin1String("stalled"));
}

// Server A's unsaved two-factor edit, dropped by disconnecting, never reaches
// server B, which has no two-factor role: nothing counts as modified there
// and Save sends nothing of it.
void TestSave::staleAreaNeverReachesAnotherServer()
{
    ctx()->rdauServerConfig()->setNpsSecret(QStringLiteral("secret-of-server-a"));
    QVERIFY(ctx()->isAnyConfigModified());
    ctx()->disconnectServer();
    QVERIFY(!ctx()->isAnyConfigModified());

    veltrano::thrift::VersionInfo info;
    info.__set_version(2);
    info.__set_isGatewaySupported(true);
    fixture_->server().service<quorvane::standin::MainStandin>("qv").setVersionInfo(info);
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(!ctx()->isMFASupported());
    QVERIFY(!ctx()->rdauServerConfig());
    QVERIFY(!ctx()->isAnyConfigModified());

    // Even an edit of the unsupported area's leftovers would not be sent.
    journal().clear();
    QString errorText;
    QVERIFY(ctx()->saveAll(errorText));
    for (const auto& entry : journal().entries())
        QVERIFY2(entry.serviceMethod().rfind("aca:", 0) != 0, entry.serviceMethod().c_str());
    ctx()->disconnectServer();
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
