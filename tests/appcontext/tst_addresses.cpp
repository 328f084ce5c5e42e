// Addresses of the server's web applications, random strings and the build
// date.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"

#include <QApplication>
#include <QSet>
#include <QSslCertificate>
#include <QtTest>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class TestAddresses : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void orderOfPreference();
    void addressesBelowTheBase();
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
    QString certificateHost = certificates.first().subjectInfo(QSslCertificate::CommonName).value(0);
    if (certificateHost.isEmpty())
        certificateHost = certificates.first().subjectAlternativeNames().value(QSsl::DnsEntry);
    QVERIFY(!certificateHost.isEmpty());

    // The certificate's name with the configured port, not the connection's.
    auto config = ctx()->serverConfig();
    config->setPort(8443);
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://") + certificateHost + QStringLiteral(":8443"));
    config->setPort(443);
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://") + certificateHost);

    // An overwrite host name that was sent but is empty falls through.
    config->setOverwriteHostname(QString());
    QVERIFY(config->overwriteHostnameIsSet());
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://") + certificateHost);

    // A set overwrite host name comes first.
    config->setOverwriteHostname(QStringLiteral("portal.example.org"));
    config->setPort(10443);
    QCOMPARE(ctx()->serviceBaseUrl(), QStringLiteral("https://portal.example.org:10443"));
}

void TestAddresses::addressesBelowTheBase()
{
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

void TestAddresses::randomStrings()
{
    const QString alphabet = ctx()->randomStringAlphabet();
    QCOMPARE(alphabet.size(), 62);
    QVERIFY(ctx()->randomString(0).isEmpty());
    QSet<QString> seen;
    QSet<QChar> used;
    for (int i = 0; i < 200; ++i) {
        const QString key = ctx()->randomString(32);
        QCOMPARE(key.size(), 32);
        for (const QChar c : key) {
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
    QTest::newRow("padded day") << "Mar  5 2026 09:07:03" << march5;
    QTest::newRow("one blank") << "Mar 5 2026 09:07:03" << march5;
    QTest::newRow("two digits") << "Nov 23 2025 23:59:59" << QDateTime(QDate(2025, 11, 23), QTime(23, 59, 59));
    QTest::newRow("blanks around") << "  Jan 01 2024 00:00:00 " << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0));
    QTest::newRow("not a date") << "yesterday" << QDateTime();
}

void TestAddresses::buildDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = AppContextQuorvaneAdmin::parseBuildDateTime(text);
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(parsed, expected);
    QVERIFY(AppContextQuorvaneAdmin::buildDateTime().isValid());
}

QTEST_MAIN(TestAddresses)
#include "tst_addresses.moc"
