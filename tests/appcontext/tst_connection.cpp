// Connecting to the stand-in: certificate trust, the Host value, the version
// check and the logon.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"
#include "StandinCertificates.h"
#include "main/MainStandin.h"

#include "KmqQuorvaneSSLSocketFactory.h"

#include <QApplication>
#include <QtTest>

#include <openssl/ssl.h>

using quorvane::standin::MainStandin;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void untrustedThenTrusted();
    void changedCertificate();
    void hostValue_data();
    void hostValue();
    void versionMismatch();
    void versionWithoutFlags();
    void transportFailureDuringVersion();
    void logonSendsAccount_data();
    void logonSendsAccount();
    void badLogonDropsToken();
    void disconnectDropsToken();
    void outdatedServerIsRefusedWithReason_data();
    void outdatedServerIsRefusedWithReason();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& qv() { return fixture_->server().service<MainStandin>("qv"); }
    // Trusts the stand-in for 127.0.0.1:<port> and connects.
    void connectTrusted(int port = -1);

    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
    QString host_ = QStringLiteral("127.0.0.1");
};

void TestConnection::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestConnection::init()
{
    fixture_->server().reset();
    fixture_->server().context().setAdminAccount({"admin", "QUORVANE", "Corr3ct-Horse"});
}

void TestConnection::cleanup()
{
    ctx()->setTransportPortForTesting(0);
    ctx()->disconnectServer();
}

void TestConnection::cleanupTestCase()
{
    fixture_.reset();
    ctx()->shutdown();
}

void TestConnection::connectTrusted(int port)
{
    const int target = port < 0 ? fixture_->port() : port;
    ConnectResult result = ctx()->connectServer(host_, target);
    if (result.status == ConnectResult::UntrustedCertificate || result.status == ConnectResult::ChangedCertificate) {
        QVERIFY(ctx()->trustServerCertificate(result.certificate));
        result = ctx()->connectServer(host_, target);
    }
    QCOMPARE(result.status, ConnectResult::Connected);
}

void TestConnection::untrustedThenTrusted()
{
    auto& server = fixture_->server();
    ConnectResult result = ctx()->connectServer(host_, fixture_->port());
    QCOMPARE(result.status, ConnectResult::UntrustedCertificate);
    QVERIFY(!result);
    QVERIFY(!result.certificate.changed);
    QCOMPARE(result.certificate.fingerprint, QString::fromStdString(server.certificateFingerprint()));
    QCOMPARE(result.certificate.key, QStringLiteral("127.0.0.1:%1").arg(fixture_->port()));
    QVERIFY(result.certificate.pem.contains(QLatin1String("BEGIN CERTIFICATE")));

    // Refused before anything was sent; nothing usable is left behind.
    QCOMPARE(server.journal().size(), size_t(0));
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->qvClient());
    bool noValidAnswer = false;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(noValidAnswer);
    // Without a yes nothing was stored.
    QVERIFY(ctx()->trustedCertificateFingerprint(host_, fixture_->port()).isEmpty());

    QVERIFY(ctx()->trustServerCertificate(result.certificate));
    result = ctx()->connectServer(host_, fixture_->port());
    QCOMPARE(result.status, ConnectResult::Connected);
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(ctx()->isGatewaySupported() && ctx()->isKDCProxySupported() && !ctx()->isPortDisabled());
    QVERIFY(!ctx()->isLoggedIn()); // the version check alone does not log on

    // The trust is for this host and port only: the same server reached
    // under another name is refused until trusted for that name.
    result = ctx()->connectServer(QStringLiteral("localhost"), fixture_->port());
    QCOMPARE(result.status, ConnectResult::UntrustedCertificate);
    QVERIFY(ctx()->trustedCertificateFingerprint(QStringLiteral("localhost"), fixture_->port()).isEmpty());

    // A fingerprint trusted for another port of this host does not count.
    {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        const QString trusted = ctx()->trustedCertificateFingerprint(host_, fixture_->port());
        settings->remove(QStringLiteral("trustedCertificates/")
                         + AppContextQuorvaneAdmin::trustedCertificateKey(host_, fixture_->port()));
        settings->setValue(QStringLiteral("trustedCertificates/")
                               + AppContextQuorvaneAdmin::trustedCertificateKey(host_, fixture_->port() + 1),
                           trusted);
        settings->sync();
    }
    result = ctx()->connectServer(host_, fixture_->port());
    QCOMPARE(result.status, ConnectResult::UntrustedCertificate);
}

void TestConnection::changedCertificate()
{
    // The administrator trusted another certificate for this server before.
    quorvane::standin::CertificateRequest request;
    const quorvane::standin::CertificateAndKey other = quorvane::standin::createCertificate(request);
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    const QString key = AppContextQuorvaneAdmin::trustedCertificateKey(host_, fixture_->port());
    const QString oldFingerprint = QString::fromStdString(
        apache::thrift::transport::certificateFingerprintFromPem(other.certificatePem));
    settings->setValue(QStringLiteral("trustedCertificates/") + key, oldFingerprint);
    settings->sync();

    ConnectResult result = ctx()->connectServer(host_, fixture_->port());
    QCOMPARE(result.status, ConnectResult::ChangedCertificate);
    QVERIFY(result.certificate.changed);
    QCOMPARE(fixture_->server().journal().size(), size_t(0));
    QCOMPARE(ctx()->trustedCertificateFingerprint(host_, fixture_->port()), oldFingerprint);

    // Trusting the new one replaces the old fingerprint.
    QVERIFY(ctx()->trustServerCertificate(result.certificate));
    QCOMPARE(ctx()->trustedCertificateFingerprint(host_, fixture_->port()),
             QString::fromStdString(fixture_->server().certificateFingerprint()));
    QCOMPARE(ctx()->connectServer(host_, fixture_->port()).status, ConnectResult::Connected);
}

void TestConnection::hostValue_data()
{
    QTest::addColumn<bool>("as443");
    QTest::newRow("port 443") << true;
    QTest::newRow("stand-in's own port") << false;
}

void TestConnection::hostValue()
{
    QFETCH(bool, as443);
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("srv.example.org"), 443),
             QStringLiteral("srv.example.org"));
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("srv.example.org"), 8443),
             QStringLiteral("srv.example.org:8443"));

    // The stand-in cannot listen on 443: the socket goes to its port while
    // the context believes it talks to 443.
    if (as443)
        ctx()->setTransportPortForTesting(fixture_->port());
    ConnectResult result = ctx()->connectServer(host_, as443 ? 443 : fixture_->port());
    if (!result) {
        QVERIFY(ctx()->trustServerCertificate(result.certificate));
        result = ctx()->connectServer(host_, as443 ? 443 : fixture_->port());
    }
    QCOMPARE(result.status, ConnectResult::Connected);
    QCOMPARE(ctx()->port(), as443 ? 443 : fixture_->port());

    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    const auto entry = fixture_->server().journal().last("qv:getVersion");
    QCOMPARE(entry.requestLine, std::string("POST /thrift/binary HTTP/1.1"));
    const std::string expected = as443 ? "127.0.0.1" : "127.0.0.1:" + std::to_string(fixture_->port());
    QCOMPARE(entry.host, expected);
}

void TestConnection::versionMismatch()
{
    connectTrusted();
    veltrano::thrift::VersionInfo info = qv().versionInfo();
    info.__set_version(3);
    qv().setVersionInfo(info);

    ctx()->setLoggedIn(true);
    bool noValidAnswer = true;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->isGatewaySupported());
}

void TestConnection::versionWithoutFlags()
{
    connectTrusted();
    ctx()->setLoggedIn(false); // clears the flags
    veltrano::thrift::VersionInfo bare;
    bare.__set_version(2);
    qv().setVersionInfo(bare);

    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(!ctx()->isGatewaySupported() && !ctx()->isMFASupported() && !ctx()->isKDCProxySupported());

    // A flag the answer carries is taken over, set or not.
    veltrano::thrift::VersionInfo some;
    some.__set_version(2);
    some.__set_isMFASupported(true);
    some.__set_isPortDisabled(true);
    qv().setVersionInfo(some);
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(ctx()->isMFASupported() && ctx()->isPortDisabled() && !ctx()->isGatewaySupported());
}

void TestConnection::transportFailureDuringVersion()
{
    connectTrusted();
    fixture_->server().faults().closeConnection("qv:getVersion");
    ctx()->setLoggedIn(true);
    bool noValidAnswer = false;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(noValidAnswer);
    QVERIFY(!ctx()->isLoggedIn());
}

void TestConnection::logonSendsAccount_data()
{
    QTest::addColumn<QString>("domain");
    QTest::newRow("with domain") << QStringLiteral("QUORVANE");
    QTest::newRow("empty domain") << QString();
}

void TestConnection::logonSendsAccount()
{
    QFETCH(QString, domain);
    fixture_->server().context().setAdminAccount({"admin", domain.toStdString(), "Corr3ct-Horse"});
    connectTrusted();

    QVERIFY(ctx()->logon(QStringLiteral("admin"), domain, QStringLiteral("Corr3ct-Horse")));
    QVERIFY(ctx()->isLoggedIn());
    QVERIFY(!ctx()->authToken().empty());

    const auto entry = fixture_->server().journal().last("qv:logon");
    const auto& authinfo = entry.arguments[1];
    QCOMPARE(authinfo[1].boolean, false);                       // useOtherAuthInfo
    QCOMPARE(authinfo[2].text, std::string("admin"));
    QCOMPARE(authinfo[3].text, domain.toStdString());
    QCOMPARE(authinfo[4].text, std::string("Corr3ct-Horse"));
    QVERIFY(authinfo[5].text.empty());
    QVERIFY(!authinfo.has(6));                                   // generateSSOToken unset
    QCOMPARE(entry.arguments[2].boolean, true);                  // AdminAccess

    // Later calls carry the token first.
    QString errorText;
    ctx()->checkPort(fixture_->port(), errorText);
    QCOMPARE(fixture_->server().journal().last("qv:checkPort").arguments[1].text, ctx()->authToken());
}

void TestConnection::badLogonDropsToken()
{
    connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QVERIFY(!ctx()->authToken().empty());

    QVERIFY(!ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("wrong")));
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->authToken().empty());
    QVERIFY(!ctx()->isGatewaySupported());
}

void TestConnection::disconnectDropsToken()
{
    connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QVERIFY(!ctx()->authToken().empty());
    ctx()->disconnectServer();
    QVERIFY(ctx()->authToken().empty());
    QVERIFY(!ctx()->isLoggedIn());
}

void TestConnection::outdatedServerIsRefusedWithReason_data()
{
    QTest::addColumn<int>("maxVersion");
    QTest::addColumn<QString>("ciphers");
    QTest::addColumn<QString>("reason");
    QTest::newRow("TLS 1.1 at most") << TLS1_1_VERSION << "DEFAULT:@SECLEVEL=0" << "offers only TLS 1.0/1.1";
    QTest::newRow("RSA key exchange only") << TLS1_2_VERSION << "AES128-GCM-SHA256" << "forward-secret";
}

void TestConnection::outdatedServerIsRefusedWithReason()
{
    QFETCH(int, maxVersion);
    QFETCH(QString, ciphers);
    QFETCH(QString, reason);

    quorvane::standin::CertificateRequest request;
    request.rsaBits = 2048;
    const auto certificate = quorvane::standin::createCertificate(request);
    quorvane::standin::StandinOptions options;
    options.certificatePem = certificate.certificatePem;
    options.privateKeyPem = certificate.privateKeyPem;
    options.tlsMaxVersion = maxVersion;
    options.tlsCiphers = ciphers.toStdString();
    quorvane::testsupport::StandinFixture outdated(options);

    const ConnectResult result = ctx()->connectServer(host_, outdated.port());
    QCOMPARE(result.status, ConnectResult::Failed);
    QVERIFY2(result.refusal.contains(reason), qPrintable(result.refusal));
    QVERIFY(result.refusal.contains(QStringLiteral("127.0.0.1:%1").arg(outdated.port())));
    // Refused in the handshake, before the certificate question or a request.
    QVERIFY(!ctx()->qvClient());
    QCOMPARE(outdated.server().journal().size(), size_t(0));

    // An ordinary failure carries no such reason.
    QVERIFY(ctx()->connectServer(host_, 1).refusal.isEmpty());
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
