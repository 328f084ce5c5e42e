// Addresses of the server's web applications, random strings and the build
// date.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinCertificates.h"
#include "StandinTestSupport.h"
#include "main/MainStandin.h"

#include <QApplication>
#include <QSet>
#include <QSslCertificate>
#include <QTest>
#include <QScopeGuard>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class TestAddresses : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void orderOfPreference();
    void addressesBelowTheBase();
    void certificateNameInTheAddress_data();
    void certificateNameInTheAddress();
    void linkBuilder_data();
    void linkBuilder();
    void randomStrings();
    void buildDate_data();
    void buildDate();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestAddresses::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Addr-Test"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestAddresses::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

// Climbs the order of preference from the bottom: the connected address, then the certificate's
// name, then the overwrite host name. Each step adds the source that must win over the one before.
void TestAddresses::orderOfPreference()
{
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    const QString connected =
        QStringLiteral("https://%1:%2").arg(QString::fromStdString(fixture_->host())).arg(fixture_->port());
    // Nothing loaded yet: the host and port the administrator connected to.
    if (!ctx()->serverCertificate())
        QCOMPARE(ctx()->serviceBaseUrl(), connected);

    QVERIFY(ctx()->loadServerConfig());
    QVERIFY(ctx()->serverCertificate());
    const auto certificates =
        QSslCertificate::fromData(QByteArray::fromStdString(fixture_->server().certificatePem()), QSsl::Pem);
    QVERIFY(!certificates.isEmpty());
    // value(0) gives an empty string when the subject has no common name, which leads to the DNS
    // name below. Which of several DNS names counts is checked in certificateNameInTheAddress.
    QString certificateHost = certificates.first().subjectInfo(QSslCertificate::CommonName).value(0);
    if (certificateHost.isEmpty())
        certificateHost = certificates.first().subjectAlternativeNames().value(QSsl::DnsEntry);
    QVERIFY(!certificateHost.isEmpty());

    // The certificate's name with the configured port, not the connection's.
    auto config = ctx()->serverConfig();
    // Changes the configuration object the context reads its addresses from. Nothing is saved to
    // the server, yet serviceBaseUrl shows the new port at once.
    config->setPort(8443);
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://") + certificateHost + QStringLiteral(":8443"));
    // 443 is the default port of https, so the address must leave it out.
    config->setPort(443);
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://") + certificateHost);

    // An overwrite host name that was sent but is empty falls through.
    config->setOverwriteHostname(QString());
    // Makes sure the case is really "sent but empty": the set flag is still on, so the fall back
    // to the certificate's name comes from the empty text.
    QVERIFY(config->overwriteHostnameIsSet());
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://") + certificateHost);

    // A set overwrite host name comes first.
    config->setOverwriteHostname(QStringLiteral("portal.example.org"));
    config->setPort(10443);
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://portal.example.org:10443"));
}

void TestAddresses::addressesBelowTheBase()
{
    // Reuses the session of an earlier test. Host and port are both set below, so values left over
    // from that test do not matter.
    if (!ctx()->isLoggedIn())
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(ctx()->loadServerConfig());
    ctx()->serverConfig()->setOverwriteHostname(QStringLiteral("qv.example.org"));
    ctx()->serverConfig()->setPort(443);
    const QString base = QStringLiteral("https://qv.example.org");
    QCOMPARE(ctx()->webAccessUrl(), base + "/webaccess");
    QCOMPARE(ctx()->pindleUrl(), base + "/pindle");
    QCOMPARE(ctx()->webClientUrl(), base + "/webclient");
    QCOMPARE(ctx()->webPortalUrl(), base + "/webportal");
    QCOMPARE(ctx()->customIntegrationQuickstartUrl(), base + "/webCustomIntegration/quickstart.html");
}

// The certificate's first name of a kind, in the certificate's order, as the
// certificate and web-access pages show it.
void TestAddresses::certificateNameInTheAddress_data()
{
    // Each row takes away the kind of name that won in the row before, so the next kind has to
    // step in: common name, DNS name, IP address. Lists with two entries show that the first is
    // chosen and not the last. The addresses carry no port because the test sets 443.
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<QStringList>("dnsNames");
    QTest::addColumn<QStringList>("ipAddresses");
    QTest::addColumn<QString>("address");
    QTest::newRow("common name") << "cn.example" << QStringList{"first.example", "second.example"}
                                 << QStringList{"10.0.0.1"} << "https://cn.example";
    QTest::newRow("no common name: first DNS name") << "" << QStringList{"first.example", "second.example"}
                                                    << QStringList{"10.0.0.1"} << "https://first.example";
    QTest::newRow("no DNS name: first IP address") << "" << QStringList{} << QStringList{"10.0.0.1", "10.0.0.2"}
                                                   << "https://10.0.0.1";
}

void TestAddresses::certificateNameInTheAddress()
{
    QFETCH(QString, commonName);
    QFETCH(QStringList, dnsNames);
    QFETCH(QStringList, ipAddresses);
    QFETCH(QString, address);

    quorvane::standin::CertificateRequest request;
    request.commonName = commonName.toStdString();
    // Emptied first, so that the certificate holds no names but those of the row.
    request.dnsNames.clear();
    for (const QString& name : qAsConst(dnsNames))
        request.dnsNames.push_back(name.toStdString());
    request.ipAddresses.clear();
    for (const QString& ip : qAsConst(ipAddresses))
        request.ipAddresses.push_back(ip.toStdString());
    const auto made = quorvane::standin::createCertificate(request);
    auto& mainService = fixture_->server().service<quorvane::standin::MainStandin>("qv");
    mainService.setCertificate({made.certificatePem, made.privateKeyPem, std::string()});
    const auto restore = qScopeGuard([&] { fixture_->server().reset(); });

    if (!ctx()->isLoggedIn())
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    // Has to come after setCertificate: a session that is already logged on is not reconnected, so
    // the new certificate reaches the context through this load.
    QVERIFY(ctx()->loadServerConfig());
    QVERIFY(ctx()->serverCertificate());
    // An overwrite host name would win over the certificate's name and hide what the row checks.
    ctx()->serverConfig()->setOverwriteHostnameIsSet(false);
    ctx()->serverConfig()->setPort(443);
    QCOMPARE(ctx()->serviceBaseUrl(), address);
    QCOMPARE(ctx()->webClientUrl(), address + "/webclient");
}

// Addresses are put together from their parts: a host that is no host
// gives no address, and an IPv6 address is bracketed.
void TestAddresses::linkBuilder_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("address");  // empty: none
    QTest::newRow("name, port 443") << "qv.example.org" << 443 << "/webaccess" << "https://qv.example.org/webaccess";
    QTest::newRow("name, other port") << "qv.example.org" << 8443 << "/pindle"
                                      << "https://qv.example.org:8443/pindle";
    QTest::newRow("base without path") << "qv.example.org" << 10443 << "" << "https://qv.example.org:10443";
    // The closing dot is part of the name and must be kept.
    QTest::newRow("fully qualified name as typed")
        << "rdp.example.com." << 443 << "/webclient" << "https://rdp.example.com./webclient";
    QTest::newRow("ipv4") << "10.0.0.5" << 8443 << "/webportal" << "https://10.0.0.5:8443/webportal";
    QTest::newRow("ipv6 in brackets") << "fe80::1" << 8443 << "/webaccess" << "https://[fe80::1]:8443/webaccess";
    QTest::newRow("ipv6 loopback, port 443") << "::1" << 443 << "" << "https://[::1]";
    // Pasted into an address as text, the part before the @ would be read as a user name and
    // evil.example as the host. The builder must give no address instead.
    QTest::newRow("user and path in the host")
        << "admin-portal.corp.example@evil.example/phish?" << 50000 << "/webaccess" << "";
    // A colon alone does not make an IPv6 address; here the port would appear twice.
    QTest::newRow("port in the host") << "qv.example.org:444" << 443 << "/webaccess" << "";
    QTest::newRow("no host") << "" << 8443 << "/webaccess" << "";
    QTest::newRow("port 0") << "qv.example.org" << 0 << "/webaccess" << "";
    // Together with the row above, this marks the ends of the range: 0 and 65536 are refused, as
    // ports run from 1 to 65535.
    QTest::newRow("port beyond 65535") << "qv.example.org" << 65536 << "/webaccess" << "";
    // The web-feed address is put together by the same builder.
    QTest::newRow("web feed") << "qv.example.org" << 50000 << "/RDWeb/Feed/WebFeed.aspx"
                              << "https://qv.example.org:50000/RDWeb/Feed/WebFeed.aspx";
    QTest::newRow("web feed, user and path in the host")
        << "admin-portal.corp.example@evil.example/phish?" << 50000 << "/RDWeb/Feed/WebFeed.aspx" << "";
}

void TestAddresses::linkBuilder()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);
    QFETCH(QString, address);
    const QUrl built = AppContextQuorvaneAdmin::httpsAddress(host, port, path);
    // An invalid QUrl turns into an empty text, so one comparison serves the rows with and without
    // an address.
    QCOMPARE(built.toString(QUrl::FullyEncoded), address);
    QCOMPARE(built.isValid(), !address.isEmpty());
    // QUrl::host() returns an IPv6 address without its brackets, so fe80::1 compares equal to the
    // input although the text shows [fe80::1].
    if (!address.isEmpty()) {
        // What the browser opens is the host it was given.
        QCOMPARE(built.host(), host);
        // The argument is the answer for an address that names no port. For the rows with 443 the
        // port is left out of the text, and port() alone would return -1.
        QCOMPARE(built.port(443), port);
    }
}

void TestAddresses::randomStrings()
{
    const QString alphabet = ctx()->randomStringAlphabet();
    QCOMPARE(alphabet.size(), 62);
    QVERIFY(ctx()->randomString(0).isEmpty());
    QSet<QString> seen;
    QSet<QChar> used;
    // 200 keys of 32 characters are 6400 draws, about 103 for each of the 62 characters. With an
    // even draw, one being missed is practically impossible.
    for (int i = 0; i < 200; ++i) {
        const QString key = ctx()->randomString(32);
        QCOMPARE(key.size(), 32);
        for (const QChar c : key) {
            // Needed for the last count: 62 different characters prove full coverage only if each
            // of them belongs to the alphabet.
            QVERIFY(alphabet.contains(c));
            used.insert(c);
        }
        seen.insert(key);
    }
    // Keys do not repeat, and 6400 draws reach the whole alphabet.
    QCOMPARE(seen.size(), 200);
    QCOMPARE(used.size(), 62);
}

void TestAddresses::buildDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime march5(QDate(2026, 3, 5), QTime(9, 7, 3));
    // The compiler's __DATE__ fills a one-digit day with a blank, hence the two blanks. The next
    // row has a single blank and must give the same time.
    QTest::newRow("padded day") << "Mar  5 2026 09:07:03" << march5;
    QTest::newRow("one blank") << "Mar 5 2026 09:07:03" << march5;
    QTest::newRow("two digits") << "Nov 23 2025 23:59:59" << QDateTime(QDate(2025, 11, 23), QTime(23, 59, 59));
    QTest::newRow("blanks around") << "  Jan 01 2024 00:00:00 " << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0));
    // A default QDateTime is invalid and stands for "must not parse".
    QTest::newRow("not a date") << "yesterday" << QDateTime();
}

void TestAddresses::buildDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = AppContextQuorvaneAdmin::parseBuildDateTime(text);
    // Validity is compared first; for the invalid row this is the whole check of the parsed value.
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(parsed, expected);
    // Does not depend on the row: the program's own build date must be valid too.
    QVERIFY(AppContextQuorvaneAdmin::buildDateTime().isValid());
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it, or the link would fail.
QTEST_MAIN(TestAddresses)
#include "tst_addresses.moc"
