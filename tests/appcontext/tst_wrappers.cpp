// The remote-call wrappers of the main service, the gateway and the
// directory queries, against the stand-in.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "QueryPermission.h"
#include "StandinTestSupport.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"

#include <QApplication>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTest>

using quorvane::standin::MainStandin;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class TestWrappers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void missingClient();
    void testWoLIsDoneWhenTheCallCompletes();
    void checkPortAndBackup();
    void certificateDownloads();
    void certificateUploadAnswers();
    void directoryGoesToGateway();
    void queryPermissionKeepsLogon();
    void invalidSearchLogsOut();
    void unauthorizedLogsOut_data();
    void unauthorizedLogsOut();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // The reference points into the server owned by fixture_ and is valid as long as that exists.
    MainStandin& qv() { return fixture_->server().service<MainStandin>("qv"); }
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestWrappers::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Wr4pper-Test"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestWrappers::init()
{
    // Comes before the logon, so that the logon meets the server in its initial state and not with
    // data replaced by the previous test.
    fixture_->server().reset();
    // Needed after tests such as missingClient() or invalidSearchLogsOut(), which leave the
    // context logged out.
    if (!ctx()->isLoggedIn())
        QVERIFY(contexttest::connectAndLogon(*fixture_));
}

void TestWrappers::cleanupTestCase()
{
    // The connection is closed while its server still runs; the context is shut down after both
    // are gone.
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestWrappers::missingClient()
{
    ctx()->disconnectServer();
    // Cleared after disconnecting, so that calls made by the logon or the disconnect do not count
    // in the final check.
    fixture_->server().journal().clear();
    // Nothing is called, nothing logs in or out again.
    QCOMPARE(ctx()->createSelfSignedCertificate(QStringLiteral("h")), QStringLiteral("Internal error"));
    // These wrappers answer with an error text, and an empty text means success. Without a client
    // they must therefore return some text, or the upload would look accepted.
    QCOMPARE(ctx()->uploadCertificatePFX(QByteArray("x"), QStringLiteral("p")), QStringLiteral("Internal error"));
    QCOMPARE(ctx()->uploadCertificatePEM(QByteArray("c"), QByteArray("k"), QByteArray()), QStringLiteral("Internal error"));
    QVERIFY(ctx()->downloadCertificate().empty());
    QVERIFY(ctx()->downloadCertificateAsDER().empty());
    // A marker value: checkPort() must leave the caller's text alone when it has no client to ask.
    QString text = QStringLiteral("kept");
    QVERIFY(!ctx()->checkPort(443, text));
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(!ctx()->testWoL(QStringLiteral("00:11:22:33:44:55"), QString()));
    QVERIFY(ctx()->getDomainsInfo().isEmpty());
    QVERIFY(ctx()->checkUserName({QStringLiteral("a")}).isEmpty());
    // Returns nothing, so the journal check below is the one place where a wrongly sent ping would
    // show.
    ctx()->ping();
    QCOMPARE(fixture_->server().journal().size(), size_t(0));
}

void TestWrappers::testWoLIsDoneWhenTheCallCompletes()
{
    QVERIFY(ctx()->testWoL(QStringLiteral("00:11:22:33:44:55"), QString()));
    // The server answers false here; that bool has no fixed meaning, and
    // the call completed.
    QVERIFY(ctx()->testWoL(QStringLiteral("not a mac"), QString()));
    QVERIFY(ctx()->isLoggedIn());
    const auto entry = fixture_->server().journal().last("gw:testWoL");
    // Argument 1 is the session's token and argument 2 the address, which goes out as typed even
    // when it is malformed.
    QCOMPARE(entry.arguments[1].text, ctx()->authToken());
    QCOMPARE(entry.arguments[2].text, std::string("not a mac"));
}

void TestWrappers::checkPortAndBackup()
{
    // A port in use (the stand-in's own) is refused with the server's reason.
    QString text;
    QVERIFY(!ctx()->checkPort(fixture_->port(), text));
    QVERIFY(!text.isEmpty());

    // A free port passes and leaves the error text alone.
    QTcpServer probe;
    // Port 0 lets the system choose a free port, which avoids a fixed number that might be in use
    // on the test machine.
    QVERIFY(probe.listen(QHostAddress::Any, 0));
    // Read before close(), because serverPort() gives 0 once the server no longer listens. Closing
    // then frees the port for the check.
    const int freePort = probe.serverPort();
    probe.close();
    text = QStringLiteral("untouched");
    QVERIFY(ctx()->checkPort(freePort, text));
    QCOMPARE(text, QStringLiteral("untouched"));

    // Ports above 32767 travel as the 16-bit number.
    ctx()->checkPort(40000, text);
    QCOMPARE(fixture_->server().journal().last("qv:checkPort").arguments[2].number, int64_t(int16_t(40000)));

    // Both out-values are filled, whether the backup worked or not.
    QString fileName, errorText = QStringLiteral("stale");
    QVERIFY(ctx()->manualBackup(fileName, errorText));
    QVERIFY(fileName.startsWith(QLatin1String("/var/lib/quorvane/backups/manual-")));
    QVERIFY(errorText.isEmpty());

    veltrano::thrift::VersionInfo info = qv().versionInfo();
    info.__set_isBackupSupported(false);
    qv().setVersionInfo(info);
    QVERIFY(!ctx()->manualBackup(fileName, errorText));
    // fileName still held the name from the first backup, so an empty value proves that the failed
    // one overwrote it.
    QVERIFY(fileName.isEmpty());
    QVERIFY(!errorText.isEmpty());
    // A server that does not support backups has still answered properly, so the session goes on.
    QVERIFY(ctx()->isLoggedIn());
}

void TestWrappers::certificateDownloads()
{
    const std::string pem = ctx()->downloadCertificate();
    QVERIFY(pem.find("BEGIN CERTIFICATE") != std::string::npos);
    // The download has a second effect besides its return value: it sets the certificate cached in
    // the context.
    QVERIFY(ctx()->serverCertificate());
    QCOMPARE(ctx()->serverCertificate()->toPem(), QSslCertificate::fromData(QByteArray::fromStdString(pem)).first().toPem());
    // A copy of the certificate, not of the pointer, so that it can still be compared after later
    // downloads have touched the cache.
    const QSslCertificate kept = *ctx()->serverCertificate();

    const std::string der = ctx()->downloadCertificateAsDER();
    // PEM and DER are two encodings of one certificate, so the bytes must equal the DER form of
    // the one cached above.
    QCOMPARE(QByteArray::fromStdString(der), kept.toDer());

    // A failed download keeps the cached certificate and logs out.
    fixture_->server().faults().closeConnection("qv:downloadCertificate");
    QVERIFY(ctx()->downloadCertificate().empty());
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->serverCertificate());
    QCOMPARE(*ctx()->serverCertificate(), kept);

    // An answer without any certificate clears it.
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    auto certificate = qv().certificate();
    certificate.certificatePem = "no certificate here";
    qv().setCertificate(certificate);
    ctx()->downloadCertificate();
    // The call itself succeeded here, and the cache follows the answer: text that holds no
    // certificate leaves none. Compare the failed call above, where the old one stays.
    QVERIFY(!ctx()->serverCertificate());
}

void TestWrappers::certificateUploadAnswers()
{
    // The server's own error text comes through.
    const QString refused = ctx()->uploadCertificatePFX(QByteArray("not a pfx"), QStringLiteral("pw"));
    QVERIFY(!refused.isEmpty());
    QVERIFY(ctx()->isLoggedIn());
    const auto entry = fixture_->server().journal().last("qv:uploadCertificatePFX");
    QCOMPARE(entry.arguments[2].text, std::string("not a pfx"));
    QCOMPARE(entry.arguments[3].text, std::string("pw"));

    QVERIFY(ctx()->createSelfSignedCertificate(QStringLiteral("console.example.org")).isEmpty());

    // A call that fails is never reported as accepted.
    fixture_->server().faults().closeConnection("qv:uploadCertificatePEM");
    // An empty text would mean that the certificate was accepted, so a lost connection has to
    // yield some text.
    QVERIFY(!ctx()->uploadCertificatePEM(QByteArray("c"), QByteArray("k"), QByteArray()).isEmpty());
    QVERIFY(!ctx()->isLoggedIn());
}

void TestWrappers::directoryGoesToGateway()
{
    // Both clients must exist, or the test could not show that the gateway is preferred over the
    // web-access service.
    QVERIFY(ctx()->gwClient() && ctx()->waaClient());
    const auto domains = ctx()->getDomainsInfo();
    QVERIFY(!domains.isEmpty());
    ctx()->checkUserName({QStringLiteral("QUORVANE\\admin"), QStringLiteral("nobody")});
    // The answers of this call and the one before are not examined; the journal shows which
    // service received them.
    ctx()->getUserGroupsInfo(QStringLiteral("QUORVANE"), QString(), QString(), QStringLiteral("a"), 200, 3);

    const auto& journal = fixture_->server().journal();
    QCOMPARE(journal.calls("gw:getDomainsInfo").size(), size_t(1));
    QCOMPARE(journal.calls("gw:checkUserName").size(), size_t(1));
    QCOMPARE(journal.calls("waa:getDomainsInfo").size(), size_t(0));
    QCOMPARE(journal.calls("waa:getUserGroupsInfo").size(), size_t(0));
    const auto search = journal.last("gw:getUserGroupsInfo");
    // Squeezed into a signed byte, 200 would arrive as 200 - 256 = -56.
    QCOMPARE(search.arguments[6].number, int64_t(200)); // filter option widened without sign
    QCOMPARE(search.arguments[7].number, int64_t(3));
}

void TestWrappers::queryPermissionKeepsLogon()
{
    auto& faults = fixture_->server().faults();
    // The number selects which of the method's declared exceptions is thrown. 3 is the one the
    // wrapper turns into QueryPermission; invalidSearchLogsOut() uses 2, which ends the session.
    faults.throwDeclared("gw:getUserGroupsInfo", 3);
    bool thrown = false;
    try {
        ctx()->getUserGroupsInfo(QStringLiteral("CORP"), QString(), QString(), QStringLiteral("*"), 0, 1);
    } catch (const veltrano::gui::QueryPermission&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(ctx()->isLoggedIn());

    // The form for slots reports it without throwing.
    faults.throwDeclared("gw:getUserGroupsInfo", 3);
    // Passing a pointer to this flag selects the form that does not throw. The flag tells a
    // missing permission apart from a search without hits, as both return an empty list.
    bool missing = false;
    QVERIFY(ctx()->getUserGroupsInfo(QStringLiteral("CORP"), QString(), QString(), QStringLiteral("*"), 0, 1, &missing)
                .isEmpty());
    QVERIFY(missing);
    QVERIFY(ctx()->isLoggedIn());

    // The search then goes through with the credentials.
    missing = true;
    ctx()->getUserGroupsInfo(QStringLiteral("CORP"), QStringLiteral("reader"), QStringLiteral("pw"),
                             QStringLiteral("*"), 0, 1, &missing);
    QVERIFY(!missing);
    QCOMPARE(fixture_->server().journal().last("gw:getUserGroupsInfo").arguments[3].text, std::string("reader"));
}

void TestWrappers::invalidSearchLogsOut()
{
    fixture_->server().faults().throwDeclared("gw:getUserGroupsInfo", 2);
    // Starts as true to show that this failure resets the flag: it is no missing permission, and
    // asking for credentials would not help.
    bool missing = true;
    QVERIFY(ctx()->getUserGroupsInfo(QStringLiteral("CORP"), QString(), QString(), QStringLiteral("*"), 0, 1, &missing)
                .isEmpty());
    QVERIFY(!missing);
    QVERIFY(!ctx()->isLoggedIn());
}

// The name in each row serves twice: as the method to fail and as the key by which
// unauthorizedLogsOut() picks the wrapper.
void TestWrappers::unauthorizedLogsOut_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("disconnect session") << "gw:disconnectSession";
    QTest::newRow("disconnect user") << "gw:disconnectUser";
    QTest::newRow("admin message") << "gw:sendAdminMessage";
    QTest::newRow("manual backup") << "qv:manualBackup";
    QTest::newRow("check user name") << "gw:checkUserName";
}

void TestWrappers::unauthorizedLogsOut()
{
    QFETCH(QString, method);
    fixture_->server().faults().throwUnauthorized(method.toStdString());
    // Out-values for manualBackup(); their contents are not checked.
    QString a, b;
    bool ok = true;
    // A new row needs its own branch here. A name without one falls through to the last else and
    // calls checkUserName(), whose empty list is turned into false to match the others.
    if (method == QLatin1String("gw:disconnectSession"))
        ok = ctx()->rdgwDisconnectSession(QStringLiteral("{guid}"));
    else if (method == QLatin1String("gw:disconnectUser"))
        ok = ctx()->rdgwDisconnectUser(QStringLiteral("CORP\\jdoe"));
    else if (method == QLatin1String("gw:sendAdminMessage"))
        ok = ctx()->rdgwSendAdminMessage(QStringLiteral("{guid}"), QStringLiteral("bye"));
    else if (method == QLatin1String("qv:manualBackup"))
        ok = ctx()->manualBackup(a, b);
    else
        ok = !ctx()->checkUserName({QStringLiteral("x")}).isEmpty();
    QVERIFY(!ok);
    QVERIFY(!ctx()->isLoggedIn());
    // The connection went with the session.
    QVERIFY(!ctx()->qvClient() && !ctx()->gwClient() && ctx()->authToken().empty());
}

QTEST_MAIN(TestWrappers)
#include "tst_wrappers.moc"
