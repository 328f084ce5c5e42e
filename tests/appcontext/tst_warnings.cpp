// Warnings and errors derived from the cached configuration: a table of
// configurations (loaded from the stand-in, then edited in the cache) and the
// entries they must produce, with their texts, kinds and targets.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"
#include "StandinCertificates.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QTest>

using veltrano::data::QWarningError;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using namespace veltrano::gui;

namespace {

// The token texts below spell this account out themselves, so a change of name must be made in
// three places. The "account in policies" step gives it to one policy in lower case and to another
// in upper case.
const QString kAccount = QStringLiteral("BUILTIN\\RDWebClient-CustomIntegrationUser");
// The findings are compared as whole strings, so these texts must match the application's word for
// word, line breaks and punctuation included.
const QString kNoGatewayClient =
    QStringLiteral("No enabled RD Gateway Client Policy detected, no client will be able to connect.");
const QString kNoWebClientClient =
    QStringLiteral("No enabled RD WebClient Client Policy detected, no client will be able to connect.");
const QString kGatewayMessage =
    QStringLiteral("The RD Gateway System Message's end time has passed, so it is no longer shown.");
const QString kWebClientMessage =
    QStringLiteral("The RD WebClient System Message's end time has passed, so it is no longer shown.");
const QString kAllowList = QStringLiteral(
    "Empty RD WebAccess Allow-List and Allow-List is not disabled, no user will be able to log in.");
const QString kTokensClient = QStringLiteral(
    "RD WebClient Custom Integration has active tokens, but no 'BUILTIN\\RDWebClient-CustomIntegrationUser' "
    "detected in any Client Policies.\nCustom Integration will not be able to connect!");
const QString kTokensServer = QStringLiteral(
    "RD WebClient Custom Integration has active tokens, but no 'BUILTIN\\RDWebClient-CustomIntegrationUser' "
    "detected in any Server Policies.\nCustom Integration will not be able to connect!");
const QString kGeoipCountries = QStringLiteral(
    "Bastorin GeoIP enabled, but no country selected.\nConnections will only be able through localhost!");
const QString kGeoipError = QStringLiteral("Bastorin GeoIP enabled, but reported an error.\nError: %1");
// The text for a listener without a message. When there is one, the row "HTTP listener failed"
// expects a second line, "\nError: " and the message, after it.
const QString kHttpError = QStringLiteral(
    "Automatic Certificate (ACME) HTTP Server reported an error, certificate can not be renewed!");

} // namespace

class TestWarnings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void findings_data();
    void findings();
    void certificateFindings_data();
    void certificateFindings();
    void areasTheServerLacks();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // Loads everything and edits the cache into a state without findings.
    void loadQuietConfiguration();
    // Made in initTestCase(), once the options with the administrator's account are filled in, and
    // released in cleanupTestCase(), between the disconnect and the context's shutdown.
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestWarnings::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "W4rn-Test"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    QVERIFY(contexttest::connectAndLogon(*fixture_));
}

// Takes down in the reverse order of the set-up: the session ends while its server still exists,
// then the server goes, then the context.
void TestWarnings::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

// The starting point of every row in both tables: each later finding must come from the row's own
// change. The edits follow the load because they work on the objects that it puts in the cache.
void TestWarnings::loadQuietConfiguration()
{
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(ctx()->getInfo());
    auto server = ctx()->serverConfig();
    QVERIFY(server);
    // The areas are switched on, so that silence comes from their contents. With the gateway off,
    // for instance, a missing client policy would go unreported and the row that expects that
    // warning would fail.
    server->setGatewayDisabled(false);
    server->setWebAccessDisabled(false);
    server->setRdwebClientDisabled(false);
    server->setKdcProxyEnabled(false);
    for (const auto& policy : ctx()->rdgwClientPolicies())
        policy->setEnabled(true);
    for (const auto& policy : ctx()->rdgwServerPolicies())
        policy->setEnabled(true);
    ctx()->rdgwServerConfig()->setServiceMessageEnabled(false);
    ctx()->rdwaAllowList()->setDisabled(false);
    // One entry is enough to keep the list from being empty. It is the entry that must prevent the
    // warning, since the line above keeps the list in force.
    ctx()->rdwaAllowList()->setItems({QStringLiteral("EXAMPLE\\Domain Users")});
    auto webClient = ctx()->rdwcServerConfig();
    QVERIFY(webClient);
    // The web client stands on its own policies and message. If it borrowed the gateway's, one
    // change to the gateway would give two findings, as the rows "web client follows the gateway's
    // policies" and "web client shows the gateway's ended message" show.
    webClient->setUseGatewayClientPolicies(false);
    webClient->setUseGatewayServerPolicies(false);
    webClient->setUseGatewayServiceMessage(false);
    webClient->setServiceMessageEnabled(false);
    // An empty list has no enabled policy and would give a warning of its own, so one policy is
    // added first and the loops below then enable it with the rest.
    if (ctx()->rdwcClientPolicies().isEmpty())
        ctx()->rdwcAddClientPolicy(QSharedPointer<veltrano::data::QClientPolicy>::create());
    if (ctx()->rdwcServerPolicies().isEmpty())
        ctx()->rdwcAddServerPolicy(QSharedPointer<veltrano::data::QServerPolicy>::create());
    for (const auto& policy : ctx()->rdwcClientPolicies())
        policy->setEnabled(true);
    for (const auto& policy : ctx()->rdwcServerPolicies())
        policy->setEnabled(true);
    // An enabled token asks for its account in the client and in the server policies and gives one
    // warning for each list without it. Disabled tokens ask for nothing.
    for (const auto& token : ctx()->rdwcCustomIntegrationTokens())
        token->setEnabled(false);
    // A server without the security module has no security area.
    if (!ctx()->isBastorinSupported())
        return;
    // With automatic renewal on, an expired certificate is not reported, so switching it off here
    // is also what lets the "expired" row of the certificate table get its error.
    auto security = ctx()->rdsecServerConfig();
    QVERIFY(security);
    security->setGeoipEnabled(false);
    security->setAcmeEnabled(false);
}

// Each row names its changes, and findings() carries them out. The texts, targets and types are
// parallel lists: entry n of each belongs to the same finding, in the order in which the context
// lists them.
void TestWarnings::findings_data()
{
    // Steps are separated by a comma and a space. A comma without a space stays inside its step:
    // "geoip DE,AT, geoip failed" is two steps, "geoip DE,AT" and "geoip failed".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("targets");
    QTest::addColumn<QList<int>>("types");

    // Shows that the starting point itself gives no finding; when this row fails, the others say
    // little.
    QTest::newRow("quiet") << "" << QStringList() << QList<int>() << QList<int>();
    QTest::newRow("no enabled gateway client policy")
        << "gateway clients off" << QStringList{kNoGatewayClient} << QList<int>{GatewayClientPolicies}
        << QList<int>{QWarningError::Warning};
    // One policy is enabled and carries the deletion mark, the others are off. The mark does not
    // count here: an enabled policy still prevents the warning.
    QTest::newRow("the only enabled one is marked deleted")
        << "gateway clients deleted" << QStringList() << QList<int>() << QList<int>();
    QTest::newRow("gateway switched off") << "gateway clients off, gateway disabled" << QStringList()
                                          << QList<int>() << QList<int>();
    // One cause, two findings. Both lead to the gateway's policies, because that is where the list
    // the web client uses is edited.
    QTest::newRow("web client follows the gateway's policies")
        << "gateway clients off, web client uses gateway" << QStringList{kNoGatewayClient, kNoWebClientClient}
        << QList<int>{GatewayClientPolicies, GatewayClientPolicies}
        << QList<int>{QWarningError::Warning, QWarningError::Warning};
    QTest::newRow("gateway message ended")
        << "gateway message ended" << QStringList{kGatewayMessage} << QList<int>{GatewaySystemMessage}
        << QList<int>{QWarningError::Warning};
    QTest::newRow("web client shows the gateway's ended message")
        << "gateway message ended, web client uses gateway message"
        << QStringList{kGatewayMessage, kWebClientMessage} << QList<int>{GatewaySystemMessage, GatewaySystemMessage}
        << QList<int>{QWarningError::Warning, QWarningError::Warning};
    // Here the message is the web client's own, so the finding leads to its own page, unlike the
    // row above with the same text.
    QTest::newRow("web client message ended")
        << "web client message ended" << QStringList{kWebClientMessage} << QList<int>{WebClientSystemMessage}
        << QList<int>{QWarningError::Warning};
    QTest::newRow("empty allow list") << "allow list empty" << QStringList{kAllowList}
                                      << QList<int>{WebAccessAllowList} << QList<int>{QWarningError::Warning};
    QTest::newRow("empty but disabled allow list") << "allow list empty, allow list disabled" << QStringList()
                                                   << QList<int>() << QList<int>();
    QTest::newRow("active token without the account")
        << "token active" << QStringList{kTokensClient, kTokensServer}
        << QList<int>{WebClientClientPolicies, WebClientServerPolicies}
        << QList<int>{QWarningError::Warning, QWarningError::Warning};
    // The counterpart of the row above: the same active token, but the account is now in one
    // client and one server policy, so both warnings must go.
    QTest::newRow("account in another letter case")
        << "token active, account in policies" << QStringList() << QList<int>() << QList<int>();
    // A single code, "DE", gives the same error as no selection; the next row shows that two
    // codes, "DE,AT", give none.
    QTest::newRow("GeoIP with one entry") << "geoip DE" << QStringList{kGeoipCountries}
                                          << QList<int>{BastorinGeoIPProtection} << QList<int>{QWarningError::Error};
    QTest::newRow("GeoIP with two entries") << "geoip DE,AT" << QStringList() << QList<int>() << QList<int>();
    // Two countries are set so that the error about the missing selection stays away and only the
    // failed update is left.
    QTest::newRow("GeoIP update failed")
        << "geoip DE,AT, geoip failed" << QStringList{kGeoipError.arg(QStringLiteral("no route to host"))}
        << QList<int>{BastorinGeoIPProtection} << QList<int>{QWarningError::Error};
    // Status 0 comes with an empty message, so the text has no second line with an error.
    QTest::newRow("HTTP listener status 0") << "acme http, http status 0" << QStringList{kHttpError}
                                            << QList<int>{BastorinAutomaticCertificate}
                                            << QList<int>{QWarningError::Error};
    QTest::newRow("HTTP listener failed")
        << "acme http, http status 3" << QStringList{kHttpError + QStringLiteral("\nError: port 80 in use")}
        << QList<int>{BastorinAutomaticCertificate} << QList<int>{QWarningError::Error};
    QTest::newRow("HTTP listener running") << "acme http, http status 2" << QStringList() << QList<int>()
                                           << QList<int>();
}

void TestWarnings::findings()
{
    QFETCH(QString, change);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, targets);
    QFETCH(QList<int>, types);

    fixture_->server().reset();
    auto& security = fixture_->server().service<quorvane::standin::SecurityStandin>("sec");
    const QStringList changes = change.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // Status that only a load brings in.
    if (changes.contains(QStringLiteral("geoip failed")))
        security.setGeoIPStatus(6, "no route to host");
    // Only these three values are looked for. A row with another one, say "http status 4", would
    // set nothing here and still pass the check for unknown steps below, so a new value has to be
    // added to this list.
    for (int status : {0, 2, 3}) {
        if (changes.contains(QStringLiteral("http status %1").arg(status))) {
            veltrano::thrift::security::ServerStatus listener;
            listener.__set_status(static_cast<int8_t>(status));
            listener.__set_message(status == 3 ? "port 80 in use" : "");
            security.setHttpServerStatus(listener);
        }
    }
    // Must stand between the two passes: later, and it would undo the edits below; earlier, and
    // the cache would lack the statuses set above.
    loadQuietConfiguration();

    for (const QString& step : changes) {
        // Deletion starts like switching off: all policies are disabled first, so that the one
        // enabled again below is the only one.
        if (step == QLatin1String("gateway clients off") || step == QLatin1String("gateway clients deleted")) {
            const auto policies = ctx()->rdgwClientPolicies();
            for (const auto& policy : policies)
                policy->setEnabled(false);
            if (step == QLatin1String("gateway clients deleted")) {
                // Needs at least one gateway client policy in the loaded configuration.
                policies.first()->setEnabled(true);
                // A last update of -1 is the mark of deletion in the cache; the policy itself
                // stays in the list.
                policies.first()->setLastUpdated(-1);
            }
        } else if (step == QLatin1String("gateway disabled")) {
            ctx()->serverConfig()->setGatewayDisabled(true);
        } else if (step == QLatin1String("web client uses gateway")) {
            ctx()->rdwcServerConfig()->setUseGatewayClientPolicies(true);
        } else if (step == QLatin1String("gateway message ended")) {
            ctx()->rdgwServerConfig()->setServiceMessageEnabled(true);
            // One minute back, so the end has passed by the time the findings are collected. The
            // message must be enabled as well, as the quiet configuration has it off.
            ctx()->rdgwServerConfig()->setServiceMessageEnd(QDateTime::currentDateTime().addSecs(-60));
        } else if (step == QLatin1String("web client uses gateway message")) {
            ctx()->rdwcServerConfig()->setUseGatewayServiceMessage(true);
        } else if (step == QLatin1String("web client message ended")) {
            ctx()->rdwcServerConfig()->setServiceMessageEnabled(true);
            ctx()->rdwcServerConfig()->setServiceMessageEnd(QDateTime::currentDateTime().addSecs(-60));
        } else if (step == QLatin1String("allow list empty")) {
            ctx()->rdwaAllowList()->setItems({});
        } else if (step == QLatin1String("allow list disabled")) {
            ctx()->rdwaAllowList()->setDisabled(true);
        } else if (step == QLatin1String("token active")) {
            auto token = QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>::create();
            token->setEnabled(true);
            ctx()->rdwcAddCustomIntegrationToken(token);
        } else if (step == QLatin1String("account in policies")) {
            // Looked for in every policy, enabled or not, in any letter case.
            auto client = QSharedPointer<veltrano::data::QClientPolicy>::create();
            client->setUserGroupMemebership({kAccount.toLower()});
            ctx()->rdwcAddClientPolicy(client);
            auto server = QSharedPointer<veltrano::data::QServerPolicy>::create();
            server->setUserGroups({kAccount.toUpper()});
            ctx()->rdwcAddServerPolicy(server);
        } else if (step.startsWith(QLatin1String("geoip "))) {
            // mid(6) cuts off "geoip ": "geoip DE,AT" leaves "DE,AT" as the list of countries.
            // "geoip failed" leaves "failed", which was dealt with before the load and must not be
            // taken for a country.
            if (step.mid(6) != QLatin1String("failed")) {
                ctx()->rdsecServerConfig()->setGeoipEnabled(true);
                ctx()->rdsecServerConfig()->setGeoipAllowedIsos(step.mid(6));
            }
        } else if (step == QLatin1String("acme http")) {
            ctx()->rdsecServerConfig()->setAcmeEnabled(true);
            ctx()->rdsecServerConfig()->setAcmeRequestType(1);
        } else if (!step.startsWith(QLatin1String("http status"))) {
            // A misspelt step fails its row. Otherwise it would change nothing, and a row that
            // expects no findings would pass without testing anything. The "http status" steps are
            // let through because the first pass handled them.
            QFAIL(qPrintable(QStringLiteral("unknown change ") + step));
        }
    }

    // The findings are worked out from the cache at this call, so all edits have to be done by
    // now.
    ctx()->collectWarningsErrors();
    QStringList gotTexts;
    QList<int> gotTargets;
    QList<int> gotTypes;
    for (const auto& finding : ctx()->warningsErrors()) {
        // The stand-in's certificate may add its own entries; they are not
        // part of this table.
        if (finding->settingsTarget() == ServerCertificate)
            continue;
        gotTexts << finding->text();
        gotTargets << finding->settingsTarget();
        gotTypes << finding->type();
    }
    // Compares order as well as content: the same findings in another sequence fail the row. The
    // texts come first because they tell the most when a row fails.
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotTargets, targets);
    QCOMPARE(gotTypes, types);
}

// The end of validity is given in seconds from now, negative for the past. As in the other table,
// texts and types belong together by position.
void TestWarnings::certificateFindings_data()
{
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<qint64>("notAfter");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("types");

    // Of type qint64, so that products such as 200 * day have the type of the notAfter column; Qt
    // Test does not accept a value of another type. The plain 3600 below is converted for the same
    // reason.
    const qint64 day = 86400;
    const QString wildcard = QStringLiteral(
        "The certificate is a wildcard certificate.\nSet your actual hostname in the Overwrite hostname setting, "
        "otherwise generated urls will not be valid!");
    QTest::newRow("valid for long") << "qv.example.org" << 200 * day << "" << QStringList() << QList<int>();
    // The days left are counted in whole days. The 600 spare seconds keep the count at 10 while
    // the row runs; with exactly ten days, the first second gone would make it 9.
    QTest::newRow("expires in ten days")
        << "qv.example.org" << 10 * day + 600 << "" << QStringList{"The certificate will expire in 10 day(s)!"}
        << QList<int>{QWarningError::Warning};
    // One hour left is zero whole days, but the certificate is still valid: a warning, not the
    // error of the next row.
    QTest::newRow("expires within a day")
        << "qv.example.org" << qint64(3600) << "" << QStringList{"The certificate will expire in 0 day(s)!"}
        << QList<int>{QWarningError::Warning};
    QTest::newRow("expired") << "qv.example.org" << -day << "" << QStringList{"The certificate has expired!"}
                             << QList<int>{QWarningError::Error};
    // With automatic renewal enabled, the expiry is left to the renewal and not reported.
    QTest::newRow("expired, renewed automatically")
        << "qv.example.org" << -day << "acme" << QStringList() << QList<int>();
    // Nothing renews the certificate of a server without the security
    // module: it is checked all the same.
    QTest::newRow("expired, no security module")
        << "qv.example.org" << -30 * day << "no security" << QStringList{"The certificate has expired!"}
        << QList<int>{QWarningError::Error};
    QTest::newRow("expires in ten days, no security module")
        << "qv.example.org" << 10 * day + 600 << "no security"
        << QStringList{"The certificate will expire in 10 day(s)!"} << QList<int>{QWarningError::Warning};
    // Valid for 200 days, so that the wildcard is the only thing to report.
    QTest::newRow("wildcard") << "*.example.org" << 200 * day << "" << QStringList{wildcard}
                              << QList<int>{QWarningError::Warning};
    // What counts is that the setting is present, not what it holds: an empty host name is enough
    // to silence the warning.
    QTest::newRow("wildcard, overwrite host set even empty")
        << "*.example.org" << 200 * day << "overwrite" << QStringList() << QList<int>();
}

void TestWarnings::certificateFindings()
{
    QFETCH(QString, commonName);
    QFETCH(qint64, notAfter);
    QFETCH(QString, change);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, types);

    fixture_->server().reset();
    quorvane::standin::CertificateRequest request;
    request.commonName = commonName.toStdString();
    request.dnsNames = {commonName.toStdString()};
    request.notBefore = -10 * 86400;
    request.notAfter = notAfter;
    const auto made = quorvane::standin::createCertificate(request);
    auto& main = fixture_->server().service<quorvane::standin::MainStandin>("qv");
    main.setCertificate({made.certificatePem, made.privateKeyPem, std::string()});
    const bool withoutSecurity = change == QLatin1String("no security");
    // Set up before the server is reduced, so that it also runs when a check below fails and
    // leaves the function early. Without it, the rows and tests that follow would meet a server
    // without the security module. Rows that kept the full server have nothing to restore.
    const auto fullServerAgain = qScopeGuard([this, withoutSecurity] {
        if (!withoutSecurity)
            return;
        fixture_->server().reset();
        ctx()->disconnectServer();
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    });
    if (withoutSecurity) {
        // Takes the current version information and changes one flag, so that the other modules
        // stay as they were.
        auto info = main.versionInfo();
        info.__set_isBastorinSupported(false);
        main.setVersionInfo(info);
        // What the server supports is learnt at logon, so a session already open would not notice
        // the change. The check after the new logon makes sure that it arrived.
        ctx()->disconnectServer();
        QVERIFY(contexttest::connectAndLogon(*fixture_));
        QVERIFY(!ctx()->isBastorinSupported());
    }
    loadQuietConfiguration();
    QVERIFY(ctx()->serverCertificate());
    // Makes sure that the context holds this row's certificate and not that of an earlier row,
    // which could give the expected findings by chance.
    QCOMPARE(ctx()->serverCertificate()->subjectInfo(QSslCertificate::CommonName).value(0), commonName);
    if (change == QLatin1String("acme"))
        ctx()->rdsecServerConfig()->setAcmeEnabled(true);
    // Every row states whether the host name is set: this branch sets it, though empty, and the
    // other marks it as not set, so the loaded value plays no part.
    if (change == QLatin1String("overwrite"))
        ctx()->serverConfig()->setOverwriteHostname(QString());
    else
        ctx()->serverConfig()->setOverwriteHostnameIsSet(false);

    ctx()->collectWarningsErrors();
    QStringList gotTexts;
    QList<int> gotTypes;
    for (const auto& finding : ctx()->warningsErrors()) {
        // The reverse of the filter in findings(): here only the entries about the certificate
        // count.
        if (finding->settingsTarget() != ServerCertificate)
            continue;
        gotTexts << finding->text();
        gotTypes << finding->type();
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotTypes, types);
}

// A server without gateway and web access: nothing of those areas was
// loaded, so their empty lists and the web client's borrowed gateway lists
// give no finding, and no finding leads to a side-bar entry that is off.
void TestWarnings::areasTheServerLacks()
{
    fixture_->server().reset();
    auto& main = fixture_->server().service<quorvane::standin::MainStandin>("qv");
    auto info = main.versionInfo();
    info.__set_isGatewaySupported(false);
    info.__set_isWebAccessSupported(false);
    main.setVersionInfo(info);
    // Brings back the full server however the test ends. The reset comes first, since the new
    // logon reads what the server then supports.
    const auto fullServerAgain = qScopeGuard([this] {
        fixture_->server().reset();
        ctx()->disconnectServer();
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    });
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    // The two areas must be gone and the web client still there; without it, the borrowed lists
    // would not be examined and the test would prove nothing.
    QVERIFY(!ctx()->isGatewaySupported() && !ctx()->isWebAccessSupported());
    QVERIFY(ctx()->isRDWebClientSupported());
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(ctx()->getInfo());

    // Nothing is switched off in the server's settings, and the web client
    // borrows every list and its message from the gateway, with an active
    // token that looks for its account there.
    auto server = ctx()->serverConfig();
    // With these switches on, only the missing support can keep the findings away.
    server->setGatewayDisabled(false);
    server->setWebAccessDisabled(false);
    server->setRdwebClientDisabled(false);
    auto webClient = ctx()->rdwcServerConfig();
    QVERIFY(webClient);
    // Each of the three settings would lead to gateway data that was not loaded: empty policy
    // lists, which look like missing policies, and a message.
    webClient->setUseGatewayClientPolicies(true);
    webClient->setUseGatewayServerPolicies(true);
    webClient->setUseGatewayServiceMessage(true);
    auto token = QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>::create();
    token->setEnabled(true);
    ctx()->rdwcAddCustomIntegrationToken(token);

    ctx()->collectWarningsErrors();
    // Checked by target and by text. The target catches any finding that leads to one of these
    // pages, the text catches a known one that leads elsewhere, such as a token warning that
    // points to the web client's own policies.
    const QList<int> offAreas{GatewayClientPolicies, GatewayServerPolicies, GatewaySystemMessage,
                              WebAccessAllowList};
    const QStringList offTexts{kNoGatewayClient, kAllowList, kNoWebClientClient, kTokensClient, kTokensServer,
                               QStringLiteral("No enabled RD Gateway Server Policy detected, no client will be "
                                              "able to connect."),
                               QStringLiteral("No enabled RD WebClient Server Policy detected, no client will be "
                                              "able to connect.")};
    for (const auto& finding : ctx()->warningsErrors()) {
        QVERIFY2(!offAreas.contains(finding->settingsTarget()), qPrintable(finding->text()));
        QVERIFY2(!offTexts.contains(finding->text()), qPrintable(finding->text()));
    }
}

QTEST_MAIN(TestWarnings)
#include "tst_warnings.moc"
