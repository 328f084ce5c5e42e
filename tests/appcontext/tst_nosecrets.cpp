// No secret reaches any log: Qt's messages, log4cplus and standard error are
// all captured while the console logs on (well and badly), meets a key-store
// error and sees remote calls fail with a password and the token in play.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "QueryPermission.h"
#include "StandinTestSupport.h"

#include <QApplication>
#include <QTemporaryFile>
#include <QTest>
#include <QSignalSpy>
#include <qt5keychain/keychain.h>

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>
#include <log4cplus/spi/loggingevent.h>

#include <cstdio>
#include <mutex>
#include <unistd.h>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;

namespace {

const char* const kPassword = "Pl4nted-Secret-7f3a9c";
const char* const kSecureOn = "Pl4nted-SecureOn-51e2";

// Log messages can come from several threads, so both writers take this lock; the search reads the
// strings without it, once the handler and the appender are removed.
std::mutex captureMutex;
QString qtCapture;
std::string log4Capture;

void captureQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(captureMutex);
    qtCapture += message + QLatin1Char('\n');
}

// Everything logged anywhere through log4cplus.
class CaptureAppender : public log4cplus::Appender {
public:
    CaptureAppender() { setName(LOG4CPLUS_TEXT("capture")); }
    // log4cplus needs this call in the derived destructor: it closes the appender through the
    // virtual close(), which the base destructor could no longer reach.
    ~CaptureAppender() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        std::lock_guard<std::mutex> lock(captureMutex);
        log4Capture += LOG4CPLUS_TSTRING_TO_STRING(event.getMessage()) + "\n";
    }
};

// Standard error of the whole process, redirected into a file.
class StderrCapture {
public:
    StderrCapture()
    {
        file_.open();
        // Text still buffered belongs to the real standard error; flushed after the switch, it
        // would land in the file.
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    // The destructor calls this before file_ is destroyed, so descriptor 2 is back on the real
    // stream before the temporary file goes. With saved_ at -1 a second call does nothing.
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QByteArray text()
    {
        std::fflush(stderr);
        // Descriptor 2 shares its file offset with file_, so reading through file_ would move the
        // place of the next write; a second handle has an offset of its own.
        QFile reader(file_.fileName());
        reader.open(QIODevice::ReadOnly);
        return reader.readAll();
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

class TestNoSecrets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingSecretIsLogged();
    void cleanupTestCase();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    void runEverything(const std::string& user);
    void relogon(const std::string& user);

    std::vector<std::string> tokens_;

    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestNoSecrets::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    // The account's password is the planted one, so the good logons carry it too.
    options.admin = {"admin", "QUORVANE", kPassword};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestNoSecrets::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

// Relies on the server certificate being trusted already, since it has no trust step of its own.
void TestNoSecrets::relogon(const std::string& user)
{
    bool noValidAnswer = false;
    ctx()->connectServer(QString::fromStdString(fixture_->host()), fixture_->port());
    ctx()->checkVersion(noValidAnswer);
    QVERIFY(ctx()->logon(QString::fromStdString(user), QStringLiteral("QUORVANE"), QString::fromLatin1(kPassword)));
    QVERIFY(!ctx()->authToken().empty());
    tokens_.push_back(ctx()->authToken());
}

void TestNoSecrets::runEverything(const std::string& user)
{
    const QString host = QString::fromStdString(fixture_->host());
    ConnectResult result = ctx()->connectServer(host, fixture_->port());
    // A refused first connect hands back the certificate to trust; the second connect must then
    // succeed.
    if (!result)
        ctx()->trustServerCertificate(result.certificate);
    result = ctx()->connectServer(host, fixture_->port());
    QCOMPARE(result.status, ConnectResult::Connected);
    bool noValidAnswer = false;
    QVERIFY(ctx()->checkVersion(noValidAnswer));

    // A refused logon with the planted password (the right one with another user).
    QVERIFY(!ctx()->logon(QStringLiteral("intruder"), QStringLiteral("QUORVANE"), QString::fromLatin1(kPassword)));
    // The good logon; its token is a secret too.
    relogon(user);

    // Remote calls fail while carrying the password, SecureOn password and token.
    auto& faults = fixture_->server().faults();
    faults.throwUnauthorized("qv:uploadCertificatePFX");
    QVERIFY(!ctx()->uploadCertificatePFX(QByteArray("not a pfx"), QString::fromLatin1(kPassword)).isEmpty());
    // Logs on again so that the next failing call starts with a session and a token in play.
    relogon(user);

    faults.closeConnection("gw:testWoL");
    QVERIFY(!ctx()->testWoL(QStringLiteral("00:11:22:33:44:55"), QString::fromLatin1(kSecureOn)));
    relogon(user);

    // A server error whose text repeats what it was sent.
    faults.throwDeclared("gw:getUserGroupsInfo", 2, std::string("bad search for ") + kPassword);
    QVERIFY(ctx()->getUserGroupsInfo(QStringLiteral("QUORVANE"), QStringLiteral("admin"), QString::fromLatin1(kPassword),
                                     QStringLiteral("a*"), 0, 1, nullptr).isEmpty());
    QVERIFY(!ctx()->isLoggedIn());

    // The key store refuses (no back end here, or a locked one).
    QKeychain::WritePasswordJob job(QStringLiteral("quorvaneadmin-test"));
    // The job lives on the stack, so it must not delete itself when it finishes; its error is also
    // read afterwards.
    job.setAutoDelete(false);
    job.setKey(QStringLiteral("quorvaneadmin-testpassword"));
    job.setTextData(QString::fromLatin1(kPassword));
    QSignalSpy finished(&job, &QKeychain::Job::finished);
    job.start();
    // wait() sees only signals still to come, so a job that finished within start() is recognised
    // by the count.
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    if (job.error() == QKeychain::NoError) {
        // A working key store on this machine: take the entry away again.
        QKeychain::DeletePasswordJob remove(QStringLiteral("quorvaneadmin-test"));
        remove.setAutoDelete(false);
        remove.setKey(QStringLiteral("quorvaneadmin-testpassword"));
        QSignalSpy removed(&remove, &QKeychain::Job::finished);
        remove.start();
        QVERIFY(removed.count() > 0 || removed.wait(20000));
    } else {
        // The store's own error text goes through the Qt capture, so it is searched as well;
        // noquote() keeps it unescaped.
        qWarning().noquote() << "key store error:" << job.errorString();
    }
}

void TestNoSecrets::nothingSecretIsLogged()
{
    log4cplus::Logger root = log4cplus::Logger::getRoot();
    log4cplus::SharedAppenderPtr appender(new CaptureAppender);
    root.addAppender(appender);
    root.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
    QtMessageHandler previous = qInstallMessageHandler(captureQtMessage);

    QByteArray stderrText;
    {
        StderrCapture stderrCapture;
        runEverything("admin");
        // Each channel demonstrably reaches its capture.
        LOG4CPLUS_INFO(log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("probe")), LOG4CPLUS_TEXT("probe-log4cplus"));
        std::fputs("probe-stderr\n", stderr);
        qWarning("probe-qt");
        // Read inside the block, because the temporary file goes with stderrCapture.
        stderrText = stderrCapture.text();
    }
    qInstallMessageHandler(previous);
    root.removeAppender(appender);

    // Without the probes, a capture that received nothing would pass the search below.
    QVERIFY(stderrText.contains("probe-stderr"));
    QVERIFY(log4Capture.find("probe-log4cplus") != std::string::npos);
    QVERIFY(qtCapture.contains(QLatin1String("probe-qt")));
    // The failures above were reported somewhere, just without their secrets.
    QVERIFY(qtCapture.contains(QLatin1String("logon failed")));

    // One token each from the logons after the refused one, after the upload and after the testWoL
    // call; with the two planted passwords that makes five secrets, each sought in three captures.
    QCOMPARE(tokens_.size(), size_t(3));
    QList<QByteArray> secrets{QByteArray(kPassword), QByteArray(kSecureOn)};
    for (const std::string& token : tokens_)
        secrets << QByteArray::fromStdString(token);
    for (const QByteArray& secret : secrets) {
        QVERIFY2(!stderrText.contains(secret), stderrText.constData());
        QVERIFY2(!qtCapture.toUtf8().contains(secret), qPrintable(qtCapture));
        QVERIFY2(log4Capture.find(secret.toStdString()) == std::string::npos, log4Capture.c_str());
    }
}

QTEST_MAIN(TestNoSecrets)
#include "tst_nosecrets.moc"
