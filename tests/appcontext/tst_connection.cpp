// Connecting to the stand-in: certificate trust, the Host value, the version
// check and the logon.

#include "AppContextQuorvaneAdmin.h"
#include "ConnectionTestSupport.h"
#include "SessionFailure.h"
#include "StandinCertificates.h"
#include "StandinTestSupport.h"
#include "main/MainStandin.h"

#include "KmqQuorvaneSSLSocketFactory.h"

#include <QSettings>
#include <QTest>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

using connectiontest::ctx;
using quorvane::standin::MainStandin;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
using connectiontest::setLimits;

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { session_.start(); }
    void init() { session_.reset(); }
    void cleanup() { session_.disconnect(); }
    void cleanupTestCase() { session_.stop(); }

    void untrustedThenTrusted();
    void changedCertificate();
    void hostValue_data();
    void hostValue();
    void hostValueOfAnIpv6Server();
    void versionMismatch();
    void versionWithoutFlags();
    void transportFailureDuringVersion();
    void logonSendsAccount_data();
    void logonSendsAccount();
    void badLogonDropsToken();
    void disconnectDropsToken();
    void nothingSentBeforeTheLogon();
    void lostSessionLeavesNothingForTheNextServer();
    void outdatedServerIsRefusedWithReason_data();
    void outdatedServerIsRefusedWithReason();
    void unansweredLogonIsNotBlamedOnThePassword();
    void renegotiationIsRefused();
    void brokenHandshakeIsNamed_data();
    void brokenHandshakeIsNamed();

private:
    connectiontest::Session session_;
};

// Depends on starting without a stored fingerprint for this host and port: a matching one would
// connect at once, and a different one would be reported as changed.
void TestConnection::untrustedThenTrusted()
{
    auto& server = session_.server();
    ConnectResult result = ctx()->connectServer(session_.host(), session_.port());
    QCOMPARE(result.status, ConnectResult::UntrustedCertificate);
    // A result converts to true only for a usable connection, which is what the connect, trust and
    // retry steps in other tests rely on.
    QVERIFY(!result);
    QVERIFY(!result.certificate.changed);
    QCOMPARE(result.certificate.fingerprint, QString::fromStdString(server.certificateFingerprint()));
    QCOMPARE(result.certificate.key, QStringLiteral("127.0.0.1:%1").arg(session_.port()));
    QVERIFY(result.certificate.pem.contains(QLatin1String("BEGIN CERTIFICATE")));

    // Refused before anything was sent; nothing usable is left behind.
    QCOMPARE(server.journal().size(), size_t(0));
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->qvClient());
    // Starts with the opposite of the expected value, so the check below proves that checkVersion
    // really writes it.
    bool noValidAnswer = false;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(noValidAnswer);
    // Without a yes nothing was stored.
    QVERIFY(ctx()->trustedCertificateFingerprint(session_.host(), session_.port()).isEmpty());

    QVERIFY(ctx()->trustServerCertificate(result.certificate));
    // Trusting only stores the fingerprint; a second connect is needed to get a usable connection.
    result = ctx()->connectServer(session_.host(), session_.port());
    QCOMPARE(result.status, ConnectResult::Connected);
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(ctx()->isGatewaySupported() && ctx()->isKDCProxySupported() && !ctx()->isPortDisabled());
    QVERIFY(!ctx()->isLoggedIn()); // the version check alone does not log on

    // The trust is for this host and port only: the same server reached
    // under another name is refused until trusted for that name.
    result = ctx()->connectServer(QStringLiteral("localhost"), session_.port());
    QCOMPARE(result.status, ConnectResult::UntrustedCertificate);
    // Being refused under the new name must not store anything for it.
    QVERIFY(ctx()->trustedCertificateFingerprint(QStringLiteral("localhost"), session_.port()).isEmpty());

    // A fingerprint trusted for another port of this host does not count.
    {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        // The stored fingerprint is moved from this port's key to the next one: an entry for 50391
        // would become one for 50392, with the same value.
        const QString trusted = ctx()->trustedCertificateFingerprint(session_.host(), session_.port());
        settings->remove(QStringLiteral("trustedCertificates/")
                         + AppContextQuorvaneAdmin::trustedCertificateKey(session_.host(), session_.port()));
        settings->setValue(QStringLiteral("trustedCertificates/")
                               + AppContextQuorvaneAdmin::trustedCertificateKey(session_.host(), session_.port() + 1),
                           trusted);
        // Written out before the next connect, so that the context's own reading of the settings
        // sees the move.
        settings->sync();
    }
    result = ctx()->connectServer(session_.host(), session_.port());
    // Untrusted and not changed, because this port no longer has an entry to compare with.
    QCOMPARE(result.status, ConnectResult::UntrustedCertificate);
}

void TestConnection::changedCertificate()
{
    // The administrator trusted another certificate for this server before.
    quorvane::standin::CertificateRequest request;
    // A second certificate that no server here uses; only its fingerprint is needed, to play the
    // one stored earlier.
    const quorvane::standin::CertificateAndKey other = quorvane::standin::createCertificate(request);
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    const QString key = AppContextQuorvaneAdmin::trustedCertificateKey(session_.host(), session_.port());
    const QString oldFingerprint = QString::fromStdString(
        apache::thrift::transport::certificateFingerprintFromPem(other.certificatePem));
    // Stored under the key the context looks up for this server, so the connect finds a
    // fingerprint that does not match.
    settings->setValue(QStringLiteral("trustedCertificates/") + key, oldFingerprint);
    settings->sync();

    ConnectResult result = ctx()->connectServer(session_.host(), session_.port());
    // An existing entry that differs gives this status, while a missing entry gives
    // UntrustedCertificate.
    QCOMPARE(result.status, ConnectResult::ChangedCertificate);
    QVERIFY(result.certificate.changed);
    QCOMPARE(session_.server().journal().size(), size_t(0));
    // The refusal itself leaves the old entry alone; it is replaced only by the explicit trust
    // below.
    QCOMPARE(ctx()->trustedCertificateFingerprint(session_.host(), session_.port()), oldFingerprint);

    // Trusting the new one replaces the old fingerprint.
    QVERIFY(ctx()->trustServerCertificate(result.certificate));
    QCOMPARE(ctx()->trustedCertificateFingerprint(session_.host(), session_.port()),
             QString::fromStdString(session_.server().certificateFingerprint()));
    QCOMPARE(ctx()->connectServer(session_.host(), session_.port()).status, ConnectResult::Connected);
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
    // 443 is the default port of HTTPS and is left out of the value, while any other port is
    // appended after a colon.
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("srv.example.org"), 443),
             QStringLiteral("srv.example.org"));
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("srv.example.org"), 8443),
             QStringLiteral("srv.example.org:8443"));
    // An IPv6 literal in brackets, with a port or without.
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("::1"), 50391), QStringLiteral("[::1]:50391"));
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("fe80::1"), 443), QStringLiteral("[fe80::1]"));

    // The stand-in cannot listen on 443: the socket goes to its port while
    // the context believes it talks to 443.
    if (as443)
        ctx()->setTransportPortForTesting(session_.port());
    ConnectResult result = ctx()->connectServer(session_.host(), as443 ? 443 : session_.port());
    // Trust is stored per port, so the first connect may be refused under 443 as well as under the
    // real port. The retry must use the same port as the first attempt, or the stored key would
    // not match.
    if (!result) {
        QVERIFY(ctx()->trustServerCertificate(result.certificate));
        result = ctx()->connectServer(session_.host(), as443 ? 443 : session_.port());
    }
    QCOMPARE(result.status, ConnectResult::Connected);
    // The context reports the port it was asked for, not the one the socket was sent to.
    QCOMPARE(ctx()->port(), as443 ? 443 : session_.port());

    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    const auto entry = session_.server().journal().last("qv:getVersion");
    QCOMPARE(entry.requestLine, std::string("POST /thrift/binary HTTP/1.1"));
    const std::string expected = as443 ? "127.0.0.1" : "127.0.0.1:" + std::to_string(session_.port());
    QCOMPARE(entry.host, expected);
}

// The Host header of a connect to an IPv6 literal names it in brackets.
void TestConnection::hostValueOfAnIpv6Server()
{
    quorvane::standin::StandinOptions options;
    options.bindAddress = "::1";
    std::unique_ptr<quorvane::testsupport::StandinFixture> ipv6;
    // The fixture throws if it cannot start on the IPv6 loopback, and the test is then skipped,
    // not failed, since that says nothing about the Host header.
    try {
        ipv6 = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    } catch (const std::exception& e) {
        QSKIP(qPrintable(QStringLiteral("no IPv6 loopback here: %1").arg(QString::fromUtf8(e.what()))));
    }
    const QString host = QStringLiteral("::1");
    // The address is passed without brackets; they are expected only in the header that the server
    // receives.
    ConnectResult result = ctx()->connectServer(host, ipv6->port());
    if (!result) {
        QVERIFY(ctx()->trustServerCertificate(result.certificate));
        result = ctx()->connectServer(host, ipv6->port());
    }
    QCOMPARE(result.status, ConnectResult::Connected);
    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QCOMPARE(ipv6->server().journal().last("qv:getVersion").host, "[::1]:" + std::to_string(ipv6->port()));
}

void TestConnection::versionMismatch()
{
    session_.connectTrusted();
    // Starting from the server's own answer and changing just the version makes the number the
    // only possible cause of the refusal.
    veltrano::thrift::VersionInfo info = session_.qv().versionInfo();
    info.__set_version(3);
    session_.qv().setVersionInfo(info);

    // Set by hand without a logon, so that the check below can see the version check clear it.
    ctx()->setLoggedIn(true);
    bool noValidAnswer = true;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    // The server did answer, only with an unsuitable version. That case has to stay distinct from
    // getting no answer, where this flag is true.
    QVERIFY(!noValidAnswer);
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->isGatewaySupported());
    // The refused server keeps no connection.
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient());
}

void TestConnection::versionWithoutFlags()
{
    session_.connectTrusted();
    QVERIFY(!ctx()->isGatewaySupported()); // cleared by the last logout
    // Only the version is set. The optional flags are then missing from the answer, and the
    // context has to read each missing one as false.
    veltrano::thrift::VersionInfo bare;
    bare.__set_version(2);
    session_.qv().setVersionInfo(bare);

    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(!ctx()->isGatewaySupported() && !ctx()->isMFASupported() && !ctx()->isKDCProxySupported());

    // A flag the answer carries is taken over, set or not.
    veltrano::thrift::VersionInfo some;
    some.__set_version(2);
    some.__set_isMFASupported(true);
    some.__set_isPortDisabled(true);
    session_.qv().setVersionInfo(some);
    // The second check runs on the same connection and replaces the flags of the first:
    // multi-factor and disabled port turn true, while the gateway, not in the answer, stays false.
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(ctx()->isMFASupported() && ctx()->isPortDisabled() && !ctx()->isGatewaySupported());
}

void TestConnection::transportFailureDuringVersion()
{
    session_.connectTrusted();
    // The server drops the connection when the version call arrives, so the request goes out but
    // no answer comes back.
    session_.server().faults().closeConnection("qv:getVersion");
    ctx()->setLoggedIn(true);
    bool noValidAnswer = false;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(noValidAnswer);
    // A failed version check ends the logged-in state too, not just a version mismatch.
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
    session_.server().context().setAdminAccount({"admin", domain.toStdString(), "Corr3ct-Horse"});
    session_.connectTrusted();

    QVERIFY(ctx()->logon(QStringLiteral("admin"), domain, QStringLiteral("Corr3ct-Horse")));
    QVERIFY(ctx()->isLoggedIn());
    QVERIFY(!ctx()->authToken().empty());

    // The journal gives access to arguments by number: 1 is the account structure and 2 the
    // requested access. Inside the structure, 2, 3 and 4 are user name, domain and password.
    const auto entry = session_.server().journal().last("qv:logon");
    const auto& authinfo = entry.arguments[1];
    QCOMPARE(authinfo[1].boolean, false);                       // useOtherAuthInfo
    QCOMPARE(authinfo[2].text, std::string("admin"));
    QCOMPARE(authinfo[3].text, domain.toStdString());
    QCOMPARE(authinfo[4].text, std::string("Corr3ct-Horse"));
    // Field 5 is tested for empty text, but field 6 for being absent altogether, because Thrift
    // does not write an optional field that is unset.
    QVERIFY(authinfo[5].text.empty());
    QVERIFY(!authinfo.has(6));                                   // generateSSOToken unset
    QCOMPARE(entry.arguments[2].boolean, true);                  // AdminAccess

    // Later calls carry the token first.
    QString errorText;
    // The outcome of the port check does not matter here; the call is made only so that its first
    // argument can be read from the journal.
    ctx()->checkPort(session_.port(), errorText);
    QCOMPARE(session_.server().journal().last("qv:checkPort").arguments[1].text, ctx()->authToken());
}

void TestConnection::badLogonDropsToken()
{
    session_.connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    // Without a token at this point, the empty token after the failed logon would prove nothing.
    QVERIFY(!ctx()->authToken().empty());

    // A failed second logon must not leave the session of the first one in place, so flag, token
    // and gateway support are all checked as cleared.
    QVERIFY(!ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("wrong")));
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->authToken().empty());
    QVERIFY(!ctx()->isGatewaySupported());
}

void TestConnection::disconnectDropsToken()
{
    session_.connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QVERIFY(!ctx()->authToken().empty());
    // A deliberate disconnect has to forget the token just as a failed logon does.
    ctx()->disconnectServer();
    QVERIFY(ctx()->authToken().empty());
    QVERIFY(!ctx()->isLoggedIn());
}

void TestConnection::nothingSentBeforeTheLogon()
{
    session_.connectTrusted();
    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(ctx()->qvClient());
    auto& journal = session_.server().journal();
    // The version check above was recorded as well; it is cleared so that the count below covers
    // only the calls made before the logon.
    journal.clear();

    // Connected and checked, not logged on: a wrapper sends nothing.
    ctx()->ping();
    // Calls that return a result report failure when there is no logon, although the connection
    // itself is usable.
    QVERIFY(!ctx()->loadServerConfig());
    QString errorText;
    QVERIFY(!ctx()->checkPort(4433, errorText));
    QCOMPARE(journal.size(), size_t(0));

    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    ctx()->ping();
    // The counterpart to the empty journal above: the same ping now arrives, so it was the missing
    // logon that held it back.
    QCOMPARE(journal.calls("qv:ping").size(), size_t(1));
}

// A session lost on one server, then a connect to another that is refused
// at the version check: the token went with the session, the refused
// server keeps no connection, and whatever asks afterwards (a page built
// late, a timer) sends nothing to either.
void TestConnection::lostSessionLeavesNothingForTheNextServer()
{
    session_.connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    const std::string token = ctx()->authToken();
    QVERIFY(!token.empty());
    // The server closes the connection on the next ping, which stands for a session lost without a
    // disconnect.
    session_.server().faults().closeConnection("qv:ping");
    ctx()->ping();
    // Ping reports nothing to its caller, so the loss has to be read from the context's state.
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->authToken().empty());
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient() && !ctx()->gwClient());

    quorvane::standin::StandinOptions options;
    // The second server has the same account, so a token or logon carried over would not be turned
    // away for an unknown user.
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    quorvane::testsupport::StandinFixture other(options);
    auto& otherMain = other.server().service<MainStandin>("qv");
    veltrano::thrift::VersionInfo info = otherMain.versionInfo();
    // Version 3 is refused, as in versionMismatch, so the connect succeeds and the check that
    // follows ends it.
    info.__set_version(3);
    otherMain.setVersionInfo(info);
    session_.connectTrusted(other.port());
    bool noValidAnswer = true;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient());

    // Drops the record of the earlier logon and ping, so that only calls made after the refusal
    // can appear.
    session_.server().journal().clear();
    ctx()->ping();
    QVERIFY(!ctx()->loadServerConfig());
    // Gateway calls are tried as well as main ones, since each kind goes through its own client.
    QVERIFY(!ctx()->rdgwGetServerStatistic());
    QVERIFY(ctx()->rdgwGetConnectionStatistics().isEmpty());
    QCOMPARE(session_.server().journal().size(), size_t(0));
    // The refused server heard the version check and nothing else.
    const auto entries = other.server().journal().entries();
    // This journal was never cleared, so a single entry covers everything the second server ever
    // received.
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries.front().serviceMethod(), std::string("qv:getVersion"));
}

void TestConnection::outdatedServerIsRefusedWithReason_data()
{
    QTest::addColumn<int>("maxVersion");
    QTest::addColumn<QString>("ciphers");
    QTest::addColumn<QString>("reason");
    // OpenSSL 3 does not negotiate TLS 1.1 at its higher security levels, so the server needs
    // level 0 to be able to offer it at all.
    QTest::newRow("TLS 1.1 at most") << TLS1_1_VERSION << "DEFAULT:@SECLEVEL=0" << "offers only TLS 1.0/1.1";
    // This cipher suite exchanges the key with the certificate's RSA key. The limit to TLS 1.2 is
    // needed because the suites of TLS 1.3 are configured separately and the server would
    // otherwise choose one of those.
    QTest::newRow("RSA key exchange only") << TLS1_2_VERSION << "AES128-GCM-SHA256" << "forward-secret";
}

void TestConnection::outdatedServerIsRefusedWithReason()
{
    QFETCH(int, maxVersion);
    QFETCH(QString, ciphers);
    QFETCH(QString, reason);

    quorvane::standin::CertificateRequest request;
    // An RSA key is requested explicitly because the second row's suite cannot work with another
    // kind of key.
    request.rsaBits = 2048;
    const auto certificate = quorvane::standin::createCertificate(request);
    quorvane::standin::StandinOptions options;
    options.certificatePem = certificate.certificatePem;
    options.privateKeyPem = certificate.privateKeyPem;
    options.tlsMaxVersion = maxVersion;
    options.tlsCiphers = ciphers.toStdString();
    quorvane::testsupport::StandinFixture outdated(options);

    const ConnectResult result = ctx()->connectServer(session_.host(), outdated.port());
    // This certificate is unknown too, but the status is Failed and not UntrustedCertificate,
    // because the handshake ends before trust is asked about.
    QCOMPARE(result.status, ConnectResult::Failed);
    QVERIFY2(result.refusal.contains(reason), qPrintable(result.refusal));
    QVERIFY(result.refusal.contains(QStringLiteral("127.0.0.1:%1").arg(outdated.port())));
    // Refused in the handshake, before the certificate question or a request.
    QVERIFY(!ctx()->qvClient());
    QCOMPARE(outdated.server().journal().size(), size_t(0));

    // An ordinary failure carries no such reason.
    QVERIFY(ctx()->connectServer(session_.host(), 1).refusal.isEmpty());
}

// A logon the server never answers is told as such; only the server's
// refusal speaks of the account.
void TestConnection::unansweredLogonIsNotBlamedOnThePassword()
{
    // The call limit of one second against a stall of 60 lets the client give up long before the
    // server would answer. The returned object is kept in a local until the test ends.
    const auto forgetLimits = setLimits({{QStringLiteral("callTimeoutSeconds"), 1}});
    session_.connectTrusted();
    QVERIFY(!ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("wrong")));
    // The server's refusal of a wrong password is an answer, so no call failure may be recorded
    // for it.
    QVERIFY(veltrano::kmqquorvane::lastCallFailure().isEmpty());

    // A new connection and the correct password leave the stall as the only thing that can go
    // wrong.
    session_.connectTrusted();
    session_.server().faults().stall("qv:logon", std::chrono::seconds(60));
    QVERIFY(!ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QVERIFY(!ctx()->isLoggedIn());
    const QString reason = veltrano::kmqquorvane::lastCallFailure();
    // Either wording is accepted, since both say that the answer was missing and neither speaks of
    // the account.
    QVERIFY2(reason.contains(QLatin1String("not answered")) || reason.contains(QLatin1String("did not answer")),
             qPrintable(reason));
}

// A TLS 1.2 server that asks for a renegotiation in the middle of a call is
// refused: the call fails like any failed call and the session ends.
void TestConnection::renegotiationIsRefused()
{
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    // TLS 1.3 has no renegotiation, so the server must be held at 1.2 for the fault to be
    // possible.
    options.tlsMaxVersion = TLS1_2_VERSION;
    quorvane::testsupport::StandinFixture tls12(options);
    session_.connectTrusted(tls12.port());
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    // Loading works once before the fault is set, which ties the failure below to the
    // renegotiation.
    QVERIFY(ctx()->loadServerConfig());

    tls12.server().faults().renegotiate("qv:getAllData");
    QVERIFY(!ctx()->loadServerConfig());
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->authToken().empty());
    // The stand-in notes the request on its own thread, possibly after the
    // client has already given up.
    QTRY_COMPARE(tls12.server().faults().renegotiations().asked, 1);
    // Looked at only after the request has been counted, so zero means that it was refused and not
    // that it has yet to happen.
    QCOMPARE(tls12.server().faults().renegotiations().completed, 0);
}

namespace {

// A peer on a loopback port that takes one connection and treats it as
// `behaviour` says, on its own thread: the console's connect blocks.
class RawPeer {
public:
    // ResetAtAccept hangs up without reading a byte, while the other three first take in the
    // client's greeting.
    enum Behaviour { ResetAtAccept, ResetAfterGreeting, CloseAfterGreeting, PlainHttp };

    // The port stays zero in the address, so the system picks a free one, which getsockname then
    // reads back. If a step fails, port() remains 0 and no thread is started; the test checks for
    // that before it connects.
    explicit RawPeer(Behaviour behaviour)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener_, 1) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Started last, when listener and port are set. The thread uses this object, so the
        // destructor has to wait for it.
        thread_ = std::thread([this, behaviour] { serve(behaviour); });
    }
    // Joins before closing the listener, which the thread may still be using. The thread waits in
    // accept until a client arrives, so whoever creates a peer with a valid port must also connect
    // to it once.
    ~RawPeer()
    {
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }

    int port() const { return port_; }

private:
    void serve(Behaviour behaviour)
    {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        if (behaviour != ResetAtAccept)
            readGreeting(connection);
        if (behaviour == PlainHttp) {
            // The body is 11 characters, as Content-Length says, and sending one byte less than
            // the array's size leaves out the terminating zero.
            static const char answer[] = "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\n"
                                         "Content-Length: 11\r\nConnection: close\r\n\r\nBad Request";
            (void)::send(connection, answer, sizeof answer - 1, MSG_NOSIGNAL);
        }
        // Lingering switched on with a time of zero makes close drop the connection with a reset.
        // The other two behaviours skip this and end with an ordinary close.
        if (behaviour == ResetAtAccept || behaviour == ResetAfterGreeting) {
            // Closed at once with a reset, not a farewell.
            const linger abort{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(connection);
    }

    // The client's whole first TLS record (its hello): read to the end, so
    // that a plain close is a farewell, not a reset for unread bytes.
    static void readGreeting(int connection)
    {
        // A TLS record starts with five bytes: one for the type, two for the version and two for
        // the length of what follows.
        unsigned char header[5];
        if (!readAll(connection, header, sizeof header))
            return;
        // The length has its high byte first: 2 and 0 give 2 * 256 + 0 = 512 bytes still to read.
        std::string body(size_t(header[3]) << 8 | header[4], '\0');
        readAll(connection, &body[0], body.size());
    }

    static bool readAll(int connection, void* buffer, size_t size)
    {
        auto* at = static_cast<char*>(buffer);
        // One recv may return fewer bytes than asked for, so reading goes on until the size is
        // used up. Zero means that the client closed and a negative value is an error; both end in
        // false.
        while (size > 0) {
            const ssize_t got = ::recv(connection, at, size, 0);
            if (got <= 0)
                return false;
            at += got;
            size -= size_t(got);
        }
        return true;
    }

    // Stays at -1 until a socket is opened, which the destructor uses to decide whether there is
    // anything to close.
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

} // namespace

// A connection that breaks before the TLS handshake is through is named by
// what happened, never only "cannot connect".
void TestConnection::brokenHandshakeIsNamed_data()
{
    // The enum is carried as a plain int, a type that test data columns accept without
    // registration, and is cast back when the peer is built.
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("cause");
    QTest::newRow("reset at accept") << int(RawPeer::ResetAtAccept)
                                     << "the connection was reset by 127.0.0.1 while it was being made";
    // Expects the same text as the row above: whether the reset comes before or after the greeting
    // makes no difference to the message.
    QTest::newRow("reset after the TLS greeting") << int(RawPeer::ResetAfterGreeting)
                                                  << "the connection was reset by 127.0.0.1 while it was being made";
    QTest::newRow("closed during the handshake")
        << int(RawPeer::CloseAfterGreeting)
        << "127.0.0.1 closed the connection during the TLS handshake, without a reason";
    // The placeholder stands for the peer's port, which is known only once the test has created
    // the peer.
    QTest::newRow("plain HTTP server") << int(RawPeer::PlainHttp)
                                       << "127.0.0.1 did not answer with TLS on port %1: a plain HTTP server or "
                                          "another service listens there, not the Quorvane server's HTTPS port";
}

void TestConnection::brokenHandshakeIsNamed()
{
    QFETCH(int, behaviour);
    QFETCH(QString, cause);
    RawPeer peer{RawPeer::Behaviour(behaviour)};
    QVERIFY(peer.port() > 0);
    const ConnectResult result = ctx()->connectServer(session_.host(), peer.port());
    QCOMPARE(result.status, ConnectResult::Failed);
    // The refusal text is kept for servers turned down as outdated; a broken connection is
    // explained through lastCallFailure instead.
    QVERIFY(result.refusal.isEmpty());
    // The port is filled in only where the text has a placeholder, because QString::arg prints a
    // warning when there is none.
    QCOMPARE(veltrano::kmqquorvane::lastCallFailure(), cause.contains(QLatin1String("%1")) ? cause.arg(peer.port()) : cause);
    QVERIFY(!ctx()->isLoggedIn());
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
