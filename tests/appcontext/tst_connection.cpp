// Connecting to the stand-in: certificate trust, the Host value, the version
// check and the logon.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "SessionFailure.h"
#include "StandinTestSupport.h"
#include "StandinCertificates.h"
#include "main/MainStandin.h"

#include "KmqQuorvaneSSLSocketFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>

#include <openssl/crypto.h>
#include <openssl/ssl.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
    void hostValueOfAnIpv6Server();
    void versionMismatch();
    void versionWithoutFlags();
    void transportFailureDuringVersion();
    void logonSendsAccount_data();
    void logonSendsAccount();
    void badLogonDropsToken();
    void disconnectDropsToken();
    void secretsLeaveNoTraceInMemory_data();
    void secretsLeaveNoTraceInMemory();
    void nothingSentBeforeTheLogon();
    void lostSessionLeavesNothingForTheNextServer();
    void outdatedServerIsRefusedWithReason_data();
    void outdatedServerIsRefusedWithReason();
    void periodicCallsEndOnSilence_data();
    void periodicCallsEndOnSilence();
    void timeLimitsNameTheLimit_data();
    void timeLimitsNameTheLimit();
    void oneBudgetPerAction();
    void pollTimerRunsAnIntervalAfterThePoll();
    void pollsLeaveTheWindowARest();
    void unansweredLogonIsNotBlamedOnThePassword();
    void renegotiationIsRefused();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& qv() { return fixture_->server().service<MainStandin>("qv"); }
    // Trusts the stand-in for 127.0.0.1:<port> and connects.
    void connectTrusted(int port = -1);
    // Connects, logs on and ends the user action of that, as the event
    // loop does when the window is idle again.
    void connectAndLogOn();
    // Sets connection limits for the running test; the guard takes them back.
    static auto setLimits(const QVariantMap& limits)
    {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        for (auto it = limits.begin(); it != limits.end(); ++it)
            settings->setValue(QStringLiteral("connection/") + it.key(), it.value());
        return qScopeGuard([] {
            std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
            settings->remove(QStringLiteral("connection"));
        });
    }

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

void TestConnection::connectAndLogOn()
{
    connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QCoreApplication::processEvents();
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
    // An IPv6 literal in brackets, with a port or without.
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("::1"), 50391), QStringLiteral("[::1]:50391"));
    QCOMPARE(AppContextQuorvaneAdmin::httpHostValue(QStringLiteral("fe80::1"), 443), QStringLiteral("[fe80::1]"));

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

// The Host header of a connect to an IPv6 literal names it in brackets.
void TestConnection::hostValueOfAnIpv6Server()
{
    quorvane::standin::StandinOptions options;
    options.bindAddress = "::1";
    std::unique_ptr<quorvane::testsupport::StandinFixture> ipv6;
    try {
        ipv6 = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    } catch (const std::exception& e) {
        QSKIP(qPrintable(QStringLiteral("no IPv6 loopback here: %1").arg(QString::fromUtf8(e.what()))));
    }
    const QString host = QStringLiteral("::1");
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
    // The refused server keeps no connection.
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient());
}

void TestConnection::versionWithoutFlags()
{
    connectTrusted();
    QVERIFY(!ctx()->isGatewaySupported()); // cleared by the last logout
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

namespace {

// How often the bytes whose complement is `flipped` stand in the writable
// memory of this process that no file backs (the heap, the other threads'
// arenas, large blocks of their own). The test keeps only the complement, so
// that its own copy is not counted; the plain bytes exist on this thread's
// stack during the scan only, which is left out (as is the maps text).
// Memory is read through /proc/self/mem into a block of the scan's own,
// left out too: another thread may give memory back while the scan runs
// (an arena shrinks, a large block goes), and such a range then reads as
// an error instead of ending the test.
int memoryCopies(const std::string& flipped)
{
    char needle[512];
    if (flipped.empty() || flipped.size() > sizeof needle)
        return -1;
    const size_t length = flipped.size();
    constexpr size_t kChunk = 1 << 20;
    void* mapped = mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return -1;
    auto* chunk = static_cast<char*>(mapped);
    const auto release = qScopeGuard([chunk] {
        OPENSSL_cleanse(chunk, kChunk);
        munmap(chunk, kChunk);
    });
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0)
        return -1;
    const auto closeMemory = qScopeGuard([memory] { close(memory); });
    int copies = 0;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (size_t i = 0; i < length; ++i)
        needle[i] = char(~flipped[i]);
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields.at(1).startsWith("rw"))
            continue;
        const QByteArray path = fields.value(5);
        if (!path.isEmpty() && path != "[heap]")
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        const quint64 regionBegin = range.value(0).toULongLong(nullptr, 16);
        const quint64 regionEnd = range.value(1).toULongLong(nullptr, 16);
        // The scan's block may share a line with the memory beside it.
        const quint64 own = quint64(reinterpret_cast<quintptr>(chunk));
        QVector<QPair<quint64, quint64>> parts;
        if (own >= regionBegin && own + kChunk <= regionEnd)
            parts = {{regionBegin, own}, {own + kChunk, regionEnd}};
        else
            parts = {{regionBegin, regionEnd}};
        for (const auto& [begin, end] : qAsConst(parts)) {
            // Chunks that overlap by the needle's length less one byte, so that
            // a copy across two of them is found once.
            for (quint64 at = begin; at + length <= end;) {
                const size_t want = size_t(std::min<quint64>(kChunk, end - at));
                const ssize_t got = pread(memory, chunk, want, off_t(at));
                if (got >= ssize_t(length)) {
                    for (const char* from = chunk; from + length <= chunk + got;) {
                        const void* hit = memmem(from, size_t(chunk + got - from), needle, length);
                        if (!hit)
                            break;
                        ++copies;
                        from = static_cast<const char*>(hit) + 1;
                    }
                }
                if (at + want >= end)
                    break;
                at += want - (length - 1);
            }
        }
    }
    OPENSSL_cleanse(needle, length);
    return copies;
}

// The complements of a secret's text as it may stand in memory: its bytes
// (wire records, transport buffers) and its UTF-16 form (QStrings). Only the
// text from its 17th character on is looked for: a block given back to the
// allocator has its first 16 bytes overwritten, and the rest of the secret
// there is still a secret.
QList<std::string> flippedForms(const QString& text)
{
    std::string bytes;
    std::string utf16;
    for (const QChar c : text.midRef(text.size() >= 32 ? 16 : 0)) {
        bytes += char(~char(c.unicode()));
        utf16 += char(~char(c.unicode() & 0xff));
        utf16 += char(~char(c.unicode() >> 8));
    }
    return {bytes, utf16};
}

int memoryCopies(const QList<std::string>& forms)
{
    int copies = 0;
    for (const std::string& form : forms)
        copies += memoryCopies(form);
    return copies;
}

} // namespace

void TestConnection::secretsLeaveNoTraceInMemory_data()
{
    QTest::addColumn<QString>("secret");
    // The stand-in's lists at this scale, loaded first: the reply buffer
    // grows to megabytes, and the small replies that carry the secrets land
    // in that large block (0: no such load).
    QTest::addColumn<int>("largeLoadScale");
    QTest::newRow("logon token") << "token" << 0;
    QTest::newRow("cookie key") << "cookie key" << 0;
    QTest::newRow("custom-integration tokens") << "integration tokens" << 0;
    QTest::newRow("logon token, small replies after a large one") << "token" << 5000;
    QTest::newRow("cookie key, small replies after a large one") << "cookie key" << 5000;
    QTest::newRow("custom-integration tokens, small replies after a large one") << "integration tokens" << 5000;
}

// The secrets of a session are wiped wherever the console held them: after
// Disconnect no copy is left in memory. The logon token went with every
// request; the cookie key (saved first) and the custom-integration tokens
// came with the loads (two, so that the first load's objects were let go
// while the session went on) and sat in the cache. After a large load the
// reply buffer is a block of megabytes that each reply only partly fills:
// the wipes still reach every byte the small replies wrote into it. The
// stand-in runs as a process of its own here, so that its copies are not
// this process's.
void TestConnection::secretsLeaveNoTraceInMemory()
{
    QFETCH(QString, secret);
    QFETCH(int, largeLoadScale);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../standin/quorvane-standin");
    QVERIFY2(QFileInfo::exists(program), qPrintable(program));
    QProcess standin;
    QStringList arguments = {QStringLiteral("--port"),     QStringLiteral("0"),       QStringLiteral("--user"),
                             QStringLiteral("admin"),      QStringLiteral("--domain"), QStringLiteral("QUORVANE"),
                             QStringLiteral("--password"), QStringLiteral("Corr3ct-Horse")};
    if (largeLoadScale > 0)
        arguments << QStringLiteral("--scale") << QString::number(largeLoadScale);
    standin.start(program, arguments);
    QVERIFY(standin.waitForStarted());
    const auto stop = qScopeGuard([&standin] {
        standin.terminate();
        if (!standin.waitForFinished(5000))
            standin.kill();
        standin.waitForFinished();
    });
    const QRegularExpression listening(QStringLiteral("listening on https://[^\\s]+:(\\d+)"));
    QByteArray output;
    int port = 0;
    for (int tries = 0; port == 0 && tries < 100; ++tries) {
        standin.waitForReadyRead(200);
        output += standin.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
            port = match.captured(1).toInt();
    }
    QVERIFY2(port > 0, output.constData());

    connectTrusted(port);
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    if (largeLoadScale > 0) {
        QVERIFY(ctx()->loadUserDatabase());
        QVERIFY(ctx()->loadWebAccessConfig());
    }
    if (secret == QLatin1String("cookie key")) {
        // A new key, made as the server page's "generate" makes it, saved:
        // the stand-in's sample key is in this process anyway (the other
        // tests' stand-in runs in it).
        QVERIFY(ctx()->loadServerConfig());
        ctx()->serverConfig()->setCookiesha256key(ctx()->randomString(32));
        QVERIFY(ctx()->saveServerConfig());
    }
    for (int load = 0; load < 2; ++load) {
        QVERIFY(ctx()->loadServerConfig());
        QVERIFY(ctx()->loadWebClientConfig());
        QCoreApplication::processEvents();
    }
    ctx()->ping();
    QVERIFY(ctx()->isLoggedIn());
    ctx()->waitForRetiredData();

    // The secrets as the stand-in stores them, as the console received them.
    QList<QList<std::string>> secrets;
    if (secret == QLatin1String("token")) {
        const std::string& token = ctx()->authToken();
        QVERIFY(token.size() >= 32);
        std::string flipped;
        for (size_t i = 16; i < token.size(); ++i)
            flipped += char(~token[i]);
        secrets.append(QList<std::string>{flipped});
    } else if (secret == QLatin1String("cookie key")) {
        secrets.append(flippedForms(ctx()->serverConfig()->cookiesha256key()));
    } else {
        for (const auto& token : ctx()->rdwcCustomIntegrationTokens())
            secrets.append(flippedForms(token->token()));
        QCOMPARE(secrets.size(), 2);
    }
    for (const auto& forms : secrets) {
        QVERIFY(forms.first().size() >= 16);
        QVERIFY(memoryCopies(forms) > 0);
    }

    ctx()->disconnectServer();
    ctx()->waitForRetiredData();
    for (const auto& forms : secrets)
        QCOMPARE(memoryCopies(forms), 0);
}

void TestConnection::nothingSentBeforeTheLogon()
{
    connectTrusted();
    bool noValidAnswer = true;
    QVERIFY(ctx()->checkVersion(noValidAnswer));
    QVERIFY(ctx()->qvClient());
    auto& journal = fixture_->server().journal();
    journal.clear();

    // Connected and checked, not logged on: a wrapper sends nothing.
    ctx()->ping();
    QVERIFY(!ctx()->loadServerConfig());
    QString errorText;
    QVERIFY(!ctx()->checkPort(4433, errorText));
    QCOMPARE(journal.size(), size_t(0));

    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    ctx()->ping();
    QCOMPARE(journal.calls("qv:ping").size(), size_t(1));
}

// A session lost on one server, then a connect to another that is refused
// at the version check: the token went with the session, the refused
// server keeps no connection, and whatever asks afterwards (a page built
// late, a timer) sends nothing to either.
void TestConnection::lostSessionLeavesNothingForTheNextServer()
{
    connectTrusted();
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    const std::string token = ctx()->authToken();
    QVERIFY(!token.empty());
    fixture_->server().faults().closeConnection("qv:ping");
    ctx()->ping();
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->authToken().empty());
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient() && !ctx()->gwClient());

    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    quorvane::testsupport::StandinFixture other(options);
    auto& otherMain = other.server().service<MainStandin>("qv");
    veltrano::thrift::VersionInfo info = otherMain.versionInfo();
    info.__set_version(3);
    otherMain.setVersionInfo(info);
    connectTrusted(other.port());
    bool noValidAnswer = true;
    QVERIFY(!ctx()->checkVersion(noValidAnswer));
    QVERIFY(!noValidAnswer);
    QVERIFY(!ctx()->httpTransport() && !ctx()->qvClient());

    fixture_->server().journal().clear();
    ctx()->ping();
    QVERIFY(!ctx()->loadServerConfig());
    QVERIFY(!ctx()->rdgwGetServerStatistic());
    QVERIFY(ctx()->rdgwGetConnectionStatistics().isEmpty());
    QCOMPARE(fixture_->server().journal().size(), size_t(0));
    // The refused server heard the version check and nothing else.
    const auto entries = other.server().journal().entries();
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(entries.front().serviceMethod(), std::string("qv:getVersion"));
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

void TestConnection::periodicCallsEndOnSilence_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("wrapper");
    QTest::addColumn<bool>("pollFirst");
    QTest::addColumn<bool>("succeeds");
    // The silence limit is 1 s, the call limit 30 s.
    QTest::newRow("status poll of a stalled server")
        << "stall" << "gw:getServerStatistic" << "rdgwGetServerStatistic" << false << false;
    QTest::newRow("connection check of a stalled server") << "stall" << "qv:ping" << "ping" << false << false;
    QTest::newRow("blocked-clients poll of a stalled server")
        << "stall" << "sec:getBlockedBFPEntries" << "rdsecGetBlockedBFPEntries" << false << false;
    QTest::newRow("security status poll of a stalled server")
        << "stall" << "sec:getAllData" << "loadSecurityStatus" << false << false;
    QTest::newRow("connection check over a slow link") << "slow" << "qv:ping" << "ping" << false << true;
    QTest::newRow("load after 2 s of silence") << "delay" << "qv:getAllData" << "loadServerConfig" << false << true;
    // The security load shares its wrapper with the status poll.
    QTest::newRow("security load after 2 s of silence")
        << "delay" << "sec:getAllData" << "loadSecurityConfig" << false << true;
    QTest::newRow("load after 2 s of silence, after a connection check")
        << "delay" << "qv:getAllData" << "loadServerConfig" << true << true;
    QTest::newRow("security load after 2 s of silence, after a status poll")
        << "delay" << "sec:getAllData" << "loadSecurityConfig" << true << true;
}

// A periodic call fails when the server sends nothing for the silence limit,
// like any failed call; bytes that keep coming, and loads (also those after
// a poll on the same connection), keep the call limit.
void TestConnection::periodicCallsEndOnSilence()
{
    QFETCH(QString, fault);
    QFETCH(QString, call);
    QFETCH(QString, wrapper);
    QFETCH(bool, pollFirst);
    QFETCH(bool, succeeds);
    const auto forgetLimits = setLimits({{QStringLiteral("pollSilenceSeconds"), 1},
                                         {QStringLiteral("callTimeoutSeconds"), 30}});
    connectAndLogOn();

    if (pollFirst) {
        // The poll of the same area when there is one, else the connection check.
        if (call.startsWith(QLatin1String("sec:")))
            QVERIFY(ctx()->loadSecurityConfig(true));
        else
            ctx()->ping();
        QVERIFY(ctx()->isLoggedIn());
        QCoreApplication::processEvents();
    }
    fixture_->server().journal().clear();

    auto& faults = fixture_->server().faults();
    const std::string method = call.toStdString();
    if (fault == QLatin1String("stall"))
        faults.stall(method, std::chrono::seconds(60));
    else if (fault == QLatin1String("slow"))
        faults.slowReply(method, std::chrono::milliseconds(40)); // about 4 s in all
    else
        faults.delay(method, std::chrono::seconds(2));

    QElapsedTimer timer;
    timer.start();
    if (wrapper == QLatin1String("rdgwGetServerStatistic"))
        QCOMPARE(bool(ctx()->rdgwGetServerStatistic()), succeeds);
    else if (wrapper == QLatin1String("rdsecGetBlockedBFPEntries"))
        ctx()->rdsecGetBlockedBFPEntries();
    else if (wrapper == QLatin1String("ping"))
        ctx()->ping();
    else if (wrapper == QLatin1String("loadSecurityStatus"))
        QCOMPARE(ctx()->loadSecurityConfig(true), succeeds);
    else if (wrapper == QLatin1String("loadSecurityConfig"))
        QCOMPARE(ctx()->loadSecurityConfig(false), succeeds);
    else
        QCOMPARE(ctx()->loadServerConfig(), succeeds);
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(ctx()->isLoggedIn(), succeeds);
    QCOMPARE(fixture_->server().journal().calls(method).size(), size_t(1));
    if (succeeds) {
        QVERIFY2(elapsed > 1500, qPrintable(QString::number(elapsed)));
    } else {
        QVERIFY(ctx()->authToken().empty());
        // Ended by the silence, long before the call limit.
        QVERIFY2(veltrano::kmqquorvane::lastCallFailure().contains(QLatin1String("pollSilenceSeconds")),
                 qPrintable(veltrano::kmqquorvane::lastCallFailure()));
    }
}

void TestConnection::timeLimitsNameTheLimit_data()
{
    QTest::addColumn<QVariantMap>("limits");
    QTest::addColumn<QString>("call");
    // "slow": one byte every 20 ms; "steady <n>": n bytes every 100 ms.
    QTest::addColumn<QString>("pace");
    // Empty: the call succeeds; else what the failure names.
    QTest::addColumn<QStringList>("failure");

    const QStringList arrivingPoll{QStringLiteral("still arriving"), QStringLiteral("pollTimeoutSeconds")};
    QTest::newRow("status poll answered steadily past the poll limit")
        << QVariantMap{{QStringLiteral("pollTimeoutSeconds"), 1}} << "gw:getServerStatistic" << "steady 8"
        << arrivingPoll;
    QTest::newRow("connection check answered steadily past the poll limit")
        << QVariantMap{{QStringLiteral("pollTimeoutSeconds"), 1}} << "qv:ping" << "steady 4" << arrivingPoll;
    QTest::newRow("load answered steadily past the call limit")
        << QVariantMap{{QStringLiteral("callTimeoutSeconds"), 1}} << "qv:getAllData" << "steady 64"
        << QStringList{QStringLiteral("still arriving"), QStringLiteral("callTimeoutSeconds")};
    QTest::newRow("load trickling below the minimum rate")
        << QVariantMap{{QStringLiteral("minimumRateSeconds"), 1}} << "qv:getAllData" << "slow"
        << QStringList{QStringLiteral("minimumRateBytes")};
    QTest::newRow("load over a slow but steady link")
        << QVariantMap{{QStringLiteral("minimumRateSeconds"), 1}} << "qv:getAllData" << "steady 300"
        << QStringList();
}

// A call that meets a time limit ends the session with words that name the
// limit and its setting; an answer that keeps a steady pace is served.
void TestConnection::timeLimitsNameTheLimit()
{
    QFETCH(QVariantMap, limits);
    QFETCH(QString, call);
    QFETCH(QString, pace);
    QFETCH(QStringList, failure);
    const auto forgetLimits = setLimits(limits);
    connectAndLogOn();

    auto& faults = fixture_->server().faults();
    const std::string method = call.toStdString();
    if (pace == QLatin1String("slow"))
        faults.slowReply(method, std::chrono::milliseconds(20));
    else
        faults.steadyReply(method, pace.section(QLatin1Char(' '), 1).toUInt(), std::chrono::milliseconds(100));

    bool answered = false;
    if (call == QLatin1String("gw:getServerStatistic"))
        answered = bool(ctx()->rdgwGetServerStatistic());
    else if (call == QLatin1String("qv:ping"))
        ctx()->ping();
    else
        answered = ctx()->loadServerConfig();

    QCOMPARE(fixture_->server().journal().calls(method).size(), size_t(1));
    QCOMPARE(ctx()->isLoggedIn(), failure.isEmpty());
    const QString reason = veltrano::kmqquorvane::lastCallFailure();
    if (failure.isEmpty()) {
        QVERIFY(answered);
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    }
    for (const QString& part : failure)
        QVERIFY2(reason.contains(part), qPrintable(reason));
}

// The calls of one user action share the call limit; the next action, once
// the event loop has run, has it anew.
void TestConnection::oneBudgetPerAction()
{
    const auto forgetLimits = setLimits({{QStringLiteral("callTimeoutSeconds"), 2}});
    auto& faults = fixture_->server().faults();

    // Two loads of 1.2 s each, in two actions: both are served.
    connectAndLogOn();
    faults.delay("qv:getAllData", std::chrono::milliseconds(1200));
    faults.delay("sec:getAllData", std::chrono::milliseconds(1200));
    QVERIFY(ctx()->loadServerConfig());
    QCoreApplication::processEvents();
    QVERIFY(ctx()->loadSecurityConfig(false));
    QVERIFY(ctx()->isLoggedIn());

    // The same in one action: the second meets the action's limit.
    QCoreApplication::processEvents();
    faults.delay("qv:getAllData", std::chrono::milliseconds(1200));
    faults.delay("sec:getAllData", std::chrono::milliseconds(1200));
    QVERIFY(ctx()->loadServerConfig());
    QVERIFY(!ctx()->loadSecurityConfig(false));
    QVERIFY(!ctx()->isLoggedIn());
    const QString reason = veltrano::kmqquorvane::lastCallFailure();
    QVERIFY2(reason.contains(QLatin1String("one action")) && reason.contains(QLatin1String("callTimeoutSeconds")),
             qPrintable(reason));
}

// A repeating timer whose timeout ran a poll that outlasted its interval
// runs next an interval after the poll's end, not at once.
void TestConnection::pollTimerRunsAnIntervalAfterThePoll()
{
    connectAndLogOn();
    fixture_->server().faults().delay("qv:ping", std::chrono::milliseconds(600));

    QTimer timer;
    timer.setInterval(200);
    int runs = 0;
    int remainingAfterPoll = -1;
    connect(&timer, &QTimer::timeout, this, [&] {
        ++runs;
        ctx()->ping();
        remainingAfterPoll = timer.remainingTime();
        timer.stop();
    });
    timer.start();
    QTRY_COMPARE(runs, 1);
    QVERIFY(ctx()->isLoggedIn());
    // Started again by the poll's end: not due at once.
    QVERIFY2(remainingAfterPoll > 0, qPrintable(QString::number(remainingAfterPoll)));
}

// Two polls that come due together (a monitoring refresh and the
// connection check) against a server that answers slowly, a byte at a time:
// the second does not freeze the window again at once, but waits for the
// end of the first timer's interval, while the window handles its events
// (a short heartbeat timer keeps ticking); each timer has its turns. The same
// after a user action that held the window.
void TestConnection::pollsLeaveTheWindowARest()
{
    connectAndLogOn();
    fixture_->server().faults().slowReply("qv:ping", std::chrono::milliseconds(5),
                                          quorvane::standin::Fault::Always);
    int heartbeats = 0;
    QTimer heartbeat;
    heartbeat.setInterval(50);
    connect(&heartbeat, &QTimer::timeout, this, [&heartbeats] { ++heartbeats; });
    struct Poll {
        char timer;
        int heartbeatsBefore;
        int heartbeatsAfter;
    };
    QList<Poll> polls;
    auto poll = [&](char timer) {
        polls.append({timer, heartbeats, 0});
        ctx()->ping();
        polls.last().heartbeatsAfter = heartbeats;
    };
    QTimer monitoring;
    QTimer check;
    monitoring.setInterval(1000);
    check.setInterval(1000);
    connect(&monitoring, &QTimer::timeout, this, [&poll] { poll('m'); });
    connect(&check, &QTimer::timeout, this, [&poll] { poll('c'); });
    heartbeat.start();
    monitoring.start();
    check.start();
    QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= 5, 60000);
    monitoring.stop();
    check.stop();

    QVERIFY(ctx()->isLoggedIn());
    QString order;
    for (const Poll& p : polls)
        order += QLatin1Char(p.timer);
    QVERIFY2(order.count(QLatin1Char('m')) >= 2 && order.count(QLatin1Char('c')) >= 2, qPrintable(order));
    for (int i = 1; i < polls.size(); ++i) {
        const int between = polls.at(i).heartbeatsBefore - polls.at(i - 1).heartbeatsAfter;
        QVERIFY2(between >= 3, qPrintable(QStringLiteral("%1: %2 heartbeats before poll %3").arg(order).arg(between).arg(i)));
    }

    // A user action that held the window (a load the server is slow to
    // answer) is followed by a rest as well.
    polls.clear();
    fixture_->server().faults().clear();
    fixture_->server().faults().delay("qv:getAllData", std::chrono::milliseconds(1500));
    int afterAction = -1;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(ctx()->loadServerConfig());
        afterAction = heartbeats;
    });
    monitoring.start();
    QTRY_VERIFY_WITH_TIMEOUT(afterAction >= 0 && !polls.isEmpty(), 30000);
    monitoring.stop();
    QVERIFY2(polls.first().heartbeatsBefore - afterAction >= 3,
             qPrintable(QStringLiteral("%1 heartbeats").arg(polls.first().heartbeatsBefore - afterAction)));
}

// A logon the server never answers is told as such; only the server's
// refusal speaks of the account.
void TestConnection::unansweredLogonIsNotBlamedOnThePassword()
{
    const auto forgetLimits = setLimits({{QStringLiteral("callTimeoutSeconds"), 1}});
    connectTrusted();
    QVERIFY(!ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("wrong")));
    QVERIFY(veltrano::kmqquorvane::lastCallFailure().isEmpty());

    connectTrusted();
    fixture_->server().faults().stall("qv:logon", std::chrono::seconds(60));
    QVERIFY(!ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QVERIFY(!ctx()->isLoggedIn());
    const QString reason = veltrano::kmqquorvane::lastCallFailure();
    QVERIFY2(reason.contains(QLatin1String("not answered")) || reason.contains(QLatin1String("did not answer")),
             qPrintable(reason));
}

// A TLS 1.2 server that asks for a renegotiation in the middle of a call is
// refused: the call fails like any failed call and the session ends.
void TestConnection::renegotiationIsRefused()
{
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    options.tlsMaxVersion = TLS1_2_VERSION;
    quorvane::testsupport::StandinFixture tls12(options);
    connectTrusted(tls12.port());
    QVERIFY(ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse")));
    QVERIFY(ctx()->loadServerConfig());

    tls12.server().faults().renegotiate("qv:getAllData");
    QVERIFY(!ctx()->loadServerConfig());
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(ctx()->authToken().empty());
    // The stand-in notes the request on its own thread, possibly after the
    // client has already given up.
    QTRY_COMPARE(tls12.server().faults().renegotiations().asked, 1);
    QCOMPARE(tls12.server().faults().renegotiations().completed, 0);
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
