// The context without a server: start-up, settings, logging set-up, the
// logged-out transition, certificate trust records and shut-down.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "QueryPermission.h"
#include "StandinCertificates.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTest>

#include <log4cplus/appender.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/layout.h>
#include <log4cplus/nullappender.h>
#include <log4cplus/spi/factory.h>

#include <iostream>
#include <sstream>

using veltrano::common::LogAppenderConfig;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Records the properties it was asked to build an appender from.
class CapturingAppenderFactory : public log4cplus::spi::AppenderFactory {
public:
    // A test picks the mode just before it calls createAppender. The value stays until somebody
    // changes it, so a test that picks a failing mode has to put Make back.
    enum class Mode { Make, ReturnNothing, Throw };
    // Both fields are static because the registry takes over the factory object, and the tests
    // keep no pointer to it. Only the latest call's properties are held, so they have to be read
    // before the next appender is built.
    static inline log4cplus::helpers::Properties lastProperties;
    static inline Mode mode = Mode::Make;

    // The properties are stored before the mode is looked at, so a call that throws or returns
    // nothing overwrites the earlier ones too.
    log4cplus::SharedAppenderPtr createObject(const log4cplus::helpers::Properties& props) override
    {
        lastProperties = props;
        if (mode == Mode::Throw)
            throw std::runtime_error("factory refused");
        if (mode == Mode::ReturnNothing)
            return log4cplus::SharedAppenderPtr();
        return log4cplus::SharedAppenderPtr(new log4cplus::NullAppender());
    }
    // The registry files the factory under this name. It has to equal the string the tests pass to
    // setAppenderClass, or createAppender finds no factory. The string is a static local because a
    // reference to it is returned.
    const log4cplus::tstring& getTypeName() const override
    {
        static const log4cplus::tstring name = LOG4CPLUS_TEXT("test::CapturingAppender");
        return name;
    }
};

// Captures what log4cplus reports on standard error while it lives.
class CerrCapture {
public:
    // Members are initialised in the order of their declaration, so buffer_ has to stay declared
    // before old_: its stream buffer is already in use while old_ is being set.
    CerrCapture() : old_(std::cerr.rdbuf(buffer_.rdbuf())) {}
    // The old buffer goes back before the members are destroyed, so std::cerr never points at a
    // dead buffer. As a failing QVERIFY returns from the test function, this also covers the early
    // exits.
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};

// Used twice: as the default that appenderRecords expects in the rolling file configuration, and
// as the pattern that createAppenderProperties sets itself.
const char* const kPattern = "%d{%Y.%m.%d %H:%M:%S.%q} %-15.15c %-5.5p - %m%n";

} // namespace

// Qt Test runs the slots in the order of their declaration, and they all share the one context of
// the process. The order therefore matters: initialState needs an untouched context, initAndShow
// creates the window that loggedOutTransition uses, and nothing that needs a working context may
// follow shutdownReleases.
class TestContext : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void initialState();
    void settings();
    void appenderRecords();
    void createAppenderProperties_data();
    void createAppenderProperties();
    void createAppenderFailures();
    void initAndShow();
    void loggedOutTransition();
    void trustRecords();
    void connectWithoutServer();
    void queryPermissionText();
    void shutdownReleases();

private:
    QString settingsDir_;
    // The fake window gets the address of this flag, so shutdownReleases can check the destruction
    // without touching the window itself.
    bool windowDestroyed_ = false;
    // Set by the factory lambda in initAndShow and not deleted by this class. The context's
    // shutdown is expected to destroy the window, so the pointer must not be used after that.
    contexttest::FakeMainWindow* window_ = nullptr;
};

void TestContext::initTestCase()
{
    // The settings are redirected before the first call of instance(), so that the context starts
    // on the test location. The returned folder is what settings() later compares file names with.
    settingsDir_ = contexttest::isolateSettings();
    AppContextQuorvaneAdmin::instance(); // initialises log4cplus
    // The registry takes ownership of the factory. This has to come after log4cplus is initialised
    // by the line above.
    log4cplus::spi::getAppenderFactoryRegistry().put(std::make_unique<CapturingAppenderFactory>());
}

// Holds only before any connect: connectWithoutServer later leaves another host, another port and
// a socket factory behind.
void TestContext::initialState()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    QCOMPARE(AppContextQuorvaneAdmin::instance(), ctx);

    QCOMPARE(ctx->port(), 443);
    QVERIFY(!ctx->isLoggedIn());
    QVERIFY(ctx->hostname().isEmpty());
    QVERIFY(ctx->authToken().empty());
    // The TLS context is made at the first connect, not at start-up.
    QVERIFY(!ctx->socketFactory());
    QVERIFY(!ctx->qvClient() && !ctx->gwClient() && !ctx->waaClient());
    QVERIFY(!ctx->acaClient() && !ctx->secClient() && !ctx->wcaClient());
    QVERIFY(!ctx->httpTransport());
    QVERIFY(!ctx->mainWindow());

    // All fourteen flags start out false, including the two that report something as disabled, so
    // a fresh context claims neither a feature nor a restriction.
    const bool flags[] = {ctx->isGatewaySupported(), ctx->isWebAccessSupported(), ctx->isUserManagementSupported(),
                          ctx->isWebAccessAddonVLWorkStationSuppored(), ctx->isPortDisabled(), ctx->isCertDisabled(),
                          ctx->isMFASupported(), ctx->isBastorinSupported(), ctx->isNPSSupported(),
                          ctx->isWOLSupported(), ctx->isRDWebClientSupported(), ctx->isBackupSupported(),
                          ctx->isCheckPortSupported(), ctx->isKDCProxySupported()};
    for (bool flag : flags)
        QVERIFY(!flag);

    QVERIFY(!ctx->serverConfig() && !ctx->serverConfigBaseline() && !ctx->serverInfo() && !ctx->kdcProxyInfo());
    QVERIFY(!ctx->serverCertificate());
    QVERIFY(!ctx->rdgwServerConfig() && !ctx->rdwcServerConfig() && !ctx->rdauServerConfig());
    QVERIFY(!ctx->rdsecServerConfig() && !ctx->rdsecServerConfigBaseline() && !ctx->rdauServerConfigBaseline());
    QVERIFY(ctx->rdauUsers().isEmpty() && ctx->rdauTemporaryDisabled2FAForUsers().isEmpty());
    // Security status before the first load.
    QCOMPARE(ctx->rdsecGeoipUpdateStatus(), 1);
    // Unlike the flags above, this one starts out true: with an empty log there is nothing still
    // running.
    QVERIFY(ctx->rdsecAcmeLogFinished());
    QCOMPARE(ctx->rdsecHttpServerStatus(), 0);
    QVERIFY(ctx->rdsecAcmeLog().isEmpty() && ctx->rdsecAcmeAccountURL().isEmpty());
    QVERIFY(ctx->wolEntries().isEmpty() && ctx->wolProxies().isEmpty() && ctx->warningsErrors().isEmpty());
    QVERIFY(ctx->rdgwClientPolicies().isEmpty() && ctx->rdwcCustomIntegrationTokens().isEmpty());
    QVERIFY(ctx->rdwaResources().isEmpty() && ctx->qvumUsers().isEmpty() && ctx->qvumGroups().isEmpty());
    QCOMPARE(ctx->backupInfo().manualBackups, 0);

    // The web-access settings and allow list exist from the start, with defaults.
    QVERIFY(ctx->rdwaAllowList() && ctx->rdwaAllowListBaseline());
    // The working copy and its baseline have to be two objects. If they were one, an edit would
    // change both and no difference could be found.
    QVERIFY(ctx->rdwaAllowList() != ctx->rdwaAllowListBaseline());
    QVERIFY(ctx->rdwaAllowList()->items().isEmpty());
    QVERIFY(ctx->rdwaServerConfig() && ctx->rdwaServerConfigBaseline());
    QVERIFY(ctx->rdwaServerConfig() != ctx->rdwaServerConfigBaseline());
    QCOMPARE(ctx->rdwaServerConfig()->webFeedName(), QStringLiteral("Work Resources"));
    QCOMPARE(ctx->rdwaServerConfig()->webFeedDescription(), QStringLiteral("RD WebAccess WebFeed"));
    QCOMPARE(ctx->rdwaServerConfig()->webAppIdleTimeout(), 3600);
    QVERIFY(ctx->rdwaServerConfig()->signRDPFiles());

    // A domain appears on first request and stays the same object.
    const auto domain = ctx->qvumDomain();
    QVERIFY(domain);
    QVERIFY(domain->netBiosName().isEmpty() && domain->dnsName().isEmpty());
    QCOMPARE(domain->lastUpdated(), qint64(0));
    QVERIFY(!domain->resetAllData());
    QCOMPARE(ctx->qvumDomain(), domain);
    QVERIFY(ctx->backupInfo().backupFiles.isEmpty());

    const QString alphabet = ctx->randomStringAlphabet();
    // Ten digits, 26 capitals and 26 small letters, 62 characters in all; the comparison fixes
    // their order too.
    QCOMPARE(alphabet, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));

    // The configuration folder is the test-mode location, never the user's.
    QVERIFY(!ctx->configFolder().empty());
    // QStandardPaths puts this folder name into its paths while its test mode is on.
    QVERIFY(QString::fromStdString(ctx->configFolder()).contains(QLatin1String("qttest")));
    QCOMPARE(QString::fromStdString(ctx->configFilePath()),
             QString::fromStdString(ctx->configFolder()) + QStringLiteral("/Quorvane.cfg"));
}

void TestContext::settings()
{
    // This test program is not the stand-alone console.
    QVERIFY(!AppContextQuorvaneAdmin::isStandalone());
    QCOMPARE(AppContextQuorvaneAdmin::applicationTitle(), QStringLiteral("Quorvane "));

    // Each call makes a new object without a parent, so the caller owns it and has to delete it;
    // the smart pointers do that here.
    std::unique_ptr<QSettings> a(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    std::unique_ptr<QSettings> b(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    QVERIFY(a.get() != b.get());
    QCOMPARE(a->organizationName(), QStringLiteral("Veltrano"));
    QCOMPARE(a->applicationName(), QStringLiteral("Quorvane"));
    QVERIFY(!a->parent());
    QVERIFY2(a->fileName().startsWith(settingsDir_), qPrintable(a->fileName()));

    a->setValue(QStringLiteral("probe"), 42);
    a->sync();
    // The value is written through one object and read through the other, which shows that
    // separately created settings reach the same store.
    b->sync();
    QCOMPARE(b->value(QStringLiteral("probe")).toInt(), 42);
    // Removed again so that the probe does not stay in the store the later tests use.
    a->remove(QStringLiteral("probe"));
}

void TestContext::appenderRecords()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    // 20000 is the INFO level of log4cplus.
    QCOMPARE(ctx->logLevel(), 20000);

    // A reference into the context, not a copy. The last check of this test relies on that to
    // notice a change that leaked through from the copy.
    const LogAppenderConfig& rolling = ctx->rollingFileAppenderConfig();
    QCOMPARE(rolling.appenderClass(), std::string("log4cplus::RollingFileAppender"));
    QCOMPARE(rolling.pattern(), std::string(kPattern));
    QCOMPARE(rolling.fileName(), std::string("NOXA.log"));
    QCOMPARE(rolling.maxBackupIndex(), 10);
    // 10 * 1024 * 1024 bytes, that is 10 MiB.
    QCOMPARE(rolling.maxFileSize(), uint64_t(10485760));
    // Schedule 2 becomes DAILY when the properties are built, as the last row of
    // createAppenderProperties_data shows.
    QCOMPARE(ctx->scheduledRollingFileAppenderConfig().schedule(), 2);
    QVERIFY(ctx->consoleAppenderConfig().fileName().empty());

    // assign copies every field into independent storage.
    LogAppenderConfig copy;
    copy.assign(rolling);
    QCOMPARE(copy.appenderClass(), rolling.appenderClass());
    QCOMPARE(copy.maxBackupIndex(), 10);
    // 500 characters do not fit into a string object itself, so the text lies on the heap, where
    // storage shared by mistake would show.
    copy.setFileName(std::string(500, 'x'));
    QCOMPARE(rolling.fileName(), std::string("NOXA.log"));
}

// The schedule is a number that becomes a log4cplus name: 0 gives MONTHLY, 2 DAILY and 5 MINUTELY.
// The rows with -1 and 6 lie outside the range on either side and must yield no property at all.
void TestContext::createAppenderProperties_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("schedule");
    QTest::addColumn<QString>("layoutClass");
    QTest::addColumn<QString>("expectedSchedule"); // empty: no property
    QTest::addColumn<QString>("expectedLayout");   // "", "pattern", "ttcc", "simple"

    QTest::newRow("monthly, pattern") << "a.log" << 0 << "log4cplus::PatternLayout" << "MONTHLY" << "pattern";
    QTest::newRow("minutely, ttcc") << "a.log" << 5 << "log4cplus::TTCCLayout" << "MINUTELY" << "ttcc";
    QTest::newRow("schedule 6, no file") << "" << 6 << "log4cplus::SimpleLayout" << "" << "simple";
    // An empty layout class means that no layout is attached, which differs from the unknown class
    // in the next row: that one falls back to the simple layout.
    QTest::newRow("negative schedule") << "a.log" << -1 << "" << "" << "";
    QTest::newRow("unknown layout") << "a.log" << 2 << "my::Layout" << "DAILY" << "simple";
}

// Runs once for each row. The configuration goes through createAppender to the capturing factory,
// which keeps the properties; the layout is then read from the finished appender, since it is not
// among the checked properties.
void TestContext::createAppenderProperties()
{
    QFETCH(QString, fileName);
    QFETCH(int, schedule);
    QFETCH(QString, layoutClass);
    QFETCH(QString, expectedSchedule);
    QFETCH(QString, expectedLayout);

    LogAppenderConfig config;
    config.setAppenderClass("test::CapturingAppender");
    config.setFileName(fileName.toStdString());
    config.setSchedule(schedule);
    config.setLayoutClass(layoutClass.toStdString());
    config.setPattern(kPattern);
    config.setMaxBackupIndex(7);
    // The mode is static and outlives a test, so it is set here rather than assumed.
    CapturingAppenderFactory::mode = CapturingAppenderFactory::Mode::Make;

    log4cplus::SharedAppenderPtr appender = veltrano::common::createAppender(config);
    QVERIFY(appender);

    const auto& props = CapturingAppenderFactory::lastProperties;
    QCOMPARE(props.getProperty(LOG4CPLUS_TEXT("Append")), log4cplus::tstring(LOG4CPLUS_TEXT("true")));
    QCOMPARE(props.getProperty(LOG4CPLUS_TEXT("ImmediateFlush")), log4cplus::tstring(LOG4CPLUS_TEXT("true")));
    // No maximum size is set above, so this is the default of LogAppenderConfig. The 7 in the next
    // check was set above and shows that a given value is passed on.
    QCOMPARE(props.getProperty(LOG4CPLUS_TEXT("MaxFileSize")), log4cplus::tstring(LOG4CPLUS_TEXT("10485760")));
    QCOMPARE(props.getProperty(LOG4CPLUS_TEXT("MaxBackupIndex")), log4cplus::tstring(LOG4CPLUS_TEXT("7")));
    // exists() tells a missing property from an empty one: without a file name the property must
    // be left out, not sent as an empty string.
    QCOMPARE(props.exists(LOG4CPLUS_TEXT("File")), !fileName.isEmpty());
    QCOMPARE(props.exists(LOG4CPLUS_TEXT("Schedule")), !expectedSchedule.isEmpty());
    if (!expectedSchedule.isEmpty())
        QCOMPARE(QString::fromStdString(props.getProperty(LOG4CPLUS_TEXT("Schedule"))), expectedSchedule);

    // A new log4cplus appender already carries a simple layout, so the last branch rules out the
    // other two kinds instead of expecting a null pointer.
    log4cplus::Layout* layout = appender->getLayout();
    if (expectedLayout == QLatin1String("pattern"))
        QVERIFY(dynamic_cast<log4cplus::PatternLayout*>(layout));
    else if (expectedLayout == QLatin1String("ttcc"))
        QVERIFY(dynamic_cast<log4cplus::TTCCLayout*>(layout));
    else if (expectedLayout == QLatin1String("simple"))
        QVERIFY(dynamic_cast<log4cplus::SimpleLayout*>(layout));
    else // no layout attached: the appender keeps the one it was built with
        QVERIFY(!dynamic_cast<log4cplus::PatternLayout*>(layout) && !dynamic_cast<log4cplus::TTCCLayout*>(layout));
}

// Whatever goes wrong, createAppender returns a null pointer and writes a message of its own to
// standard error; the three blocks tell the three causes apart by that text.
void TestContext::createAppenderFailures()
{
    LogAppenderConfig config;
    {
        config.setAppenderClass("no::SuchAppender");
        // Lives only as long as its block, so each block sees just its own message and standard
        // error is restored in between.
        CerrCapture capture;
        QVERIFY(!veltrano::common::createAppender(config));
        QVERIFY2(capture.text().find("Cannot find AppenderFactory: no::SuchAppender") != std::string::npos,
                 capture.text().c_str());
    }
    config.setAppenderClass("test::CapturingAppender");
    {
        CapturingAppenderFactory::mode = CapturingAppenderFactory::Mode::Throw;
        CerrCapture capture;
        // The exception must not leave createAppender; its text has to turn up in the message
        // instead.
        QVERIFY(!veltrano::common::createAppender(config));
        QVERIFY(capture.text().find("Error while creating Appender: factory refused") != std::string::npos);
    }
    {
        CapturingAppenderFactory::mode = CapturingAppenderFactory::Mode::ReturnNothing;
        CerrCapture capture;
        // A factory that returns null without throwing is a separate case with a separate message.
        QVERIFY(!veltrano::common::createAppender(config));
        QVERIFY(capture.text().find("Failed to create appender: ") != std::string::npos);
    }
    CapturingAppenderFactory::mode = CapturingAppenderFactory::Mode::Make;
}

void TestContext::initAndShow()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    // The factory has to be set before init(), which calls it; that window_ is no longer null
    // afterwards shows the call took place.
    ctx->setMainWindowFactory([this]() {
        window_ = new contexttest::FakeMainWindow(&windowDestroyed_);
        return window_;
    });
    QVERIFY(ctx->init());
    QVERIFY(window_);
    QCOMPARE(ctx->mainWindow(), window_);
    // Creating the window sends it nothing. The first state, disconnected, arrives with
    // showMainWindow below.
    QVERIFY(window_->calls.isEmpty());

    ctx->showMainWindow();
    QVERIFY(window_->widget()->isVisible());
    QCOMPARE(window_->calls, QStringList{QStringLiteral("setConnected(0)")});
}

void TestContext::loggedOutTransition()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    // Relies on initAndShow having run; when this slot is started alone, the test stops here
    // instead of using a null pointer.
    QVERIFY(window_);
    // Cleared so that the next comparison can demand exactly one call.
    window_->calls.clear();

    // A window open over the main one is the main window's to close (the
    // session's end in the window): the context only tells the window.
    auto* other = new QDialog;
    // With this attribute, closing the dialog would also delete it, and otherGuard would turn
    // null. That is how the test notices a dialog closed by the context.
    other->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> otherGuard(other);
    other->show();

    // Logging in only stores the flag and tells the window.
    ctx->setLoggedIn(true);
    QVERIFY(ctx->isLoggedIn());
    QVERIFY(other->isVisible());
    QCOMPARE(window_->calls, QStringList{QStringLiteral("setConnected(1)")});

    ctx->setLoggedIn(false);
    QVERIFY(!ctx->isLoggedIn());
    // Deletions put off with deleteLater wait for the event loop. They are carried out here, so
    // that a dialog already due for deletion is gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guard is tested first, because the plain pointer would dangle if the dialog had been
    // deleted.
    QVERIFY(!otherGuard.isNull() && other->isVisible());
    delete other;
    QVERIFY(window_->widget()->isVisible());
    QCOMPARE(window_->calls.last(), QStringLiteral("setConnected(0)"));
    QVERIFY(ctx->warningsErrors().isEmpty());
}

void TestContext::trustRecords()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    // The host is put in lower case and joined to the port, so different spellings of one host
    // share a record.
    QCOMPARE(AppContextQuorvaneAdmin::trustedCertificateKey(QStringLiteral("Server.EXAMPLE.org"), 8443),
             QStringLiteral("server.example.org:8443"));
    QVERIFY(ctx->trustedCertificateFingerprint(QStringLiteral("server.example.org"), 8443).isEmpty());

    // A self-made certificate stands in for what a server presents.
    quorvane::standin::CertificateRequest request;
    request.commonName = "server.example.org";
    request.dnsNames = {"server.example.org"};
    const quorvane::standin::CertificateAndKey made = quorvane::standin::createCertificate(request);
    veltrano::kmqquorvane::UntrustedServerCertificate presented;
    presented.host = QStringLiteral("Server.Example.org");
    presented.port = 8443;
    // Written out by hand, so it has to match what trustedCertificateKey makes of the host and
    // port above.
    presented.key = QStringLiteral("server.example.org:8443");
    presented.pem = QString::fromStdString(made.certificatePem);
    presented.fingerprint = QString::fromStdString(
        apache::thrift::transport::certificateFingerprintFromPem(made.certificatePem));

    // A record whose fingerprint is not the certificate's stores nothing.
    veltrano::kmqquorvane::UntrustedServerCertificate forged = presented;
    // The letter a is a valid hexadecimal digit, so the value looks like a fingerprint but does
    // not belong to the certificate in presented.pem.
    forged.fingerprint = QString(64, QLatin1Char('a'));
    QVERIFY(!ctx->trustServerCertificate(forged));
    QVERIFY(ctx->trustedCertificateFingerprint(QStringLiteral("server.example.org"), 8443).isEmpty());

    QVERIFY(ctx->trustServerCertificate(presented));
    QCOMPARE(ctx->trustedCertificateFingerprint(QStringLiteral("SERVER.example.org"), 8443), presented.fingerprint);
    // The port is part of the key: trust given for 8443 does not extend to 443 on the same host.
    QVERIFY(ctx->trustedCertificateFingerprint(QStringLiteral("server.example.org"), 443).isEmpty());

    // Stored where the administrator's settings keep it.
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    // QSettings reads the slash as a group separator, so the records lie in a group named
    // trustedCertificates, with host and port as the key.
    QCOMPARE(settings->value(QStringLiteral("trustedCertificates/server.example.org:8443")).toString(),
             presented.fingerprint);

    // A damaged value trusts nothing.
    settings->setValue(QStringLiteral("trustedCertificates/broken.example.org:443"), QStringLiteral("not a fingerprint"));
    settings->sync();
    // The text is present in the store, so the empty answer shows that the lookup checks the form
    // of a value before returning it.
    QVERIFY(ctx->trustedCertificateFingerprint(QStringLiteral("broken.example.org"), 443).isEmpty());
}

void TestContext::connectWithoutServer()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    // Port 1 on the loopback: nothing listens there.
    const veltrano::kmqquorvane::ConnectResult result = ctx->connectServer(QStringLiteral("127.0.0.1"), 1);
    QVERIFY(!result);
    QCOMPARE(result.status, veltrano::kmqquorvane::ConnectResult::Failed);
    // Host and port keep the values of the attempt even though it failed.
    QCOMPARE(ctx->hostname(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ctx->port(), 1);
    QVERIFY(!ctx->isLoggedIn());
    // Nothing of the failed connection stays to be called over.
    QVERIFY(ctx->socketFactory());
    QVERIFY(!ctx->qvClient() && !ctx->wcaClient() && !ctx->httpTransport());

    ctx->disconnectServer();
    QVERIFY(!ctx->qvClient() && !ctx->httpTransport());
    // Twice in a row is harmless.
    ctx->disconnectServer();

    // Without a client nothing is called and nothing changes.
    bool noValidAnswer = false;
    QVERIFY(!ctx->checkVersion(noValidAnswer));
    // The variable starts out false, so true here shows that checkVersion itself reported the lack
    // of a valid answer.
    QVERIFY(noValidAnswer);
    QVERIFY(!ctx->logon(QStringLiteral("admin"), QString(), QStringLiteral("pw")));
}

void TestContext::queryPermissionText()
{
    veltrano::gui::QueryPermission e;
    QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("QueryPermission missing!"));
}

void TestContext::shutdownReleases()
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    // Has to stay the last use of the context's window: after this call window_ points to a
    // destroyed object.
    ctx->shutdown();
    QVERIFY(windowDestroyed_);
    QVERIFY(!ctx->mainWindow());
    QVERIFY(!ctx->socketFactory());
    QVERIFY(!ctx->qvClient());
    // A connect after the shutdown builds nothing again.
    QVERIFY(!ctx->connectServer(QStringLiteral("127.0.0.1"), 1));
    // Before the shutdown a failed connect left a socket factory behind. Now there is none, so the
    // refusal comes before anything is created.
    QVERIFY(!ctx->socketFactory() && !ctx->qvClient());
}

// Creates the QApplication that the widgets in these tests need, then runs the slots. The include
// below it is needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestContext)
#include "tst_context.moc"
