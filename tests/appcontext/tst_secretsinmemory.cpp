// The secrets of a session in the console's memory: wiped wherever the
// console held them.

#include "AppContextQuorvaneAdmin.h"
#include "ConnectionTestSupport.h"
#include "HeapScan.h"
#include "HostileRepliesTestSupport.h"
#include "SecretText.h"
#include "SessionFailure.h"
#include "StandinServer.h"
#include "WindowTestSupport.h"
#include "authenticatoruserdialog.h"
#include "secretclipboard.h"
#include "vlworkstationeditdialog.h"
#include "vlworkstationprogressdialog.h"
#include "wolimportentriesdialog.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QScopedPointer>
#include <QSettings>
#include <QTest>

#include <openssl/crypto.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <numeric>
#include <vector>

using connectiontest::ctx;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
using connectiontest::setLimits;

class TestSecretsInMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // The window is there as in the program: the rows that show a secret
        // on a page connect it; the others leave it disconnected.
        ctx()->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
        session_.start();
        QVERIFY(window());
        window()->setConnected(false);
        // The release check of a connected window goes to a closed local
        // port.
        QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("updateManager/update-server"), QStringLiteral("https://127.0.0.1:9"));
    }
    void init() { session_.reset(); }
    void cleanup() { session_.disconnect(); }
    void cleanupTestCase() { session_.stop(); }

    void secretsLeaveNoTraceInMemory_data();
    void secretsLeaveNoTraceInMemory();
    void replyBuffersWipedAtTheEndOfEachCall();
    void replyBuffersWipedWhenAHostileReplyEndsTheSession();
    void clipboardSecretLeavesWithTheSession();
    void importedSecureOnPasswordsLeaveNoTrace();

private:
    static veltrano::gui::MainWindow* window()
    {
        return static_cast<veltrano::gui::MainWindow*>(ctx()->mainWindow());
    }
    // Builds every page of the side bar with all its tabs, as visiting each
    // one does: each shows what the cache holds.
    static void visitEveryPage()
    {
        for (int index = 0; index < veltrano::gui::MainWindow::PageCount; ++index) {
            if (veltrano::gui::Page* page = window()->sideBarPage(index))
                page->ensureBuilt();
        }
        windowtest::buildTabsUnder(window());
    }
    // The context's own connection to the stand-in at `port` (its
    // certificate trusted) and the logon as its administrator.
    bool logOnTo(int port);
    // As the administrator gives the first workstation agent a new
    // password: its row clicked, Edit, the password's own Edit, the
    // password put into its field as a paste puts it, and Test and save,
    // whose result the progress dialog polls for until the server has it;
    // or, `cancelled`, Cancel in the progress dialog while it waits, then
    // in the editor. `password` is wiped once the field holds it.
    static bool giveFirstAgentPassword(QString& password, bool cancelled);

    connectiontest::Session session_;
};

namespace {

using heapscan::flippedBytes;
using heapscan::flippedForms;
using heapscan::flippedPieces;
using heapscan::kHeapScan;
using heapscan::kNoHeapScan;
using heapscan::memoryCopies;
using heapscan::memoryCopiesOfEach;

// The longest password the workstation agent's editor takes.
constexpr int kLongestAgentPassword = 512;

// Ends a helper process of the test.
void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished();
}

// Starts the stand-in as a process of its own, so that its copies of the
// secrets are not this process's; its port, or 0 (the test has failed).
int startStandinProcess(QProcess& standin, int scale = 0, const QString& agentPasswordFile = QString())
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../standin/quorvane-standin");
    if (!QFileInfo::exists(program)) {
        QTest::qFail(qPrintable(QStringLiteral("no stand-in at %1").arg(program)), __FILE__, __LINE__);
        return 0;
    }
    QStringList arguments = {QStringLiteral("--port"),     QStringLiteral("0"),       QStringLiteral("--user"),
                             QStringLiteral("admin"),      QStringLiteral("--domain"), QStringLiteral("QUORVANE"),
                             QStringLiteral("--password"), QStringLiteral("Corr3ct-Horse")};
    if (scale > 0)
        arguments << QStringLiteral("--scale") << QString::number(scale);
    if (!agentPasswordFile.isEmpty())
        arguments << QStringLiteral("--agent-password-file") << agentPasswordFile;
    standin.start(program, arguments);
    if (!standin.waitForStarted()) {
        QTest::qFail("the stand-in did not start", __FILE__, __LINE__);
        return 0;
    }
    const QRegularExpression listening(QStringLiteral("listening on https://[^\\s]+:(\\d+)"));
    QByteArray output;
    for (int tries = 0; tries < 100; ++tries) {
        standin.waitForReadyRead(200);
        output += standin.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    QTest::qFail(output.constData(), __FILE__, __LINE__);
    return 0;
}

// The stand-in of a scan: a process of its own (startStandinProcess), ended
// with the test; its port is 0 when it did not start (the test has failed).
// Its first workstation agent's password is read from `agentPasswordFile`
// when one is given.
class StandinProcess
{
public:
    explicit StandinProcess(int scale = 0, const QString& agentPasswordFile = QString())
        : m_port(startStandinProcess(m_process, scale, agentPasswordFile))
    {
    }
    ~StandinProcess() { stopProcess(m_process); }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port;
};

} // namespace

bool TestSecretsInMemory::logOnTo(int port)
{
    session_.connectTrusted(port);
    return ctx()->logon(QStringLiteral("admin"), QStringLiteral("QUORVANE"), QStringLiteral("Corr3ct-Horse"));
}

bool TestSecretsInMemory::giveFirstAgentPassword(QString& password, bool cancelled)
{
    using veltrano::gui::rdwebaccess::VLWorkstationEditDialog;
    using veltrano::gui::rdwebaccess::VLWorkstationProgressDialog;
    auto* view = windowtest::child<QAbstractItemView>(window(), "WorkStationAddonView");
    if (!view->isVisibleTo(window()) || !view->model() || view->model()->rowCount() == 0)
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    bool tested = false;
    int result = -1;
    windowtest::whenModal<VLWorkstationEditDialog>([&](VLWorkstationEditDialog* editor) {
        editor->findChild<QPushButton*>(QStringLiteral("passwordEditButton"))->click();
        auto* field = editor->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        field->insert(password);
        veltrano::data::wipeSecret(password);
        // The progress dialog closes itself once the server has the result,
        // or is cancelled while it waits.
        windowtest::whenModal<VLWorkstationProgressDialog>([&tested, cancelled](VLWorkstationProgressDialog* progress) {
            tested = true;
            if (cancelled)
                progress->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
        editor->findChild<QPushButton*>(QStringLiteral("testsaveButton"))->click();
        if (cancelled && editor->isVisible())
            editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        result = editor->result();
    });
    windowtest::child<QPushButton>(window(), "WorkStationAddonEditButton")->click();
    return tested && result == (cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void TestSecretsInMemory::secretsLeaveNoTraceInMemory_data()
{
    QTest::addColumn<QString>("secret");
    // The stand-in's lists at this scale, loaded first: the reply buffer
    // grows to megabytes, and the small replies that carry the secrets land
    // in that large block (0: no such load).
    QTest::addColumn<int>("largeLoadScale");
    // Once the secret is saved, a new connection whose first load is the
    // large one: the reply buffer grows while that reply comes in.
    QTest::addColumn<bool>("largeFirstOnNewConnection");
    // The security area saved once more after the loads, with nothing of the
    // same size allocated after it.
    QTest::addColumn<bool>("securitySavedLast");
    // The page the window shows the secret on (0: the window is not
    // connected), its field and the "Show" beside the field.
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("show");
    // The two-factor user dialog opened on the user whose backup tokens are
    // looked for (as the users page opens it, on a copy), shown, and
    // cancelled: 0 not opened, 1 opened, 2 opened and Copy to Clipboard
    // pressed, 3 opened and the registration QR code of a token shown.
    QTest::addColumn<int>("tokensDialog");
    // The length of the secret the test makes (0: 520 characters, the
    // cookie key 32 as the page makes it); past 32 767 a field keeps the
    // text apart from the line edit.
    QTest::addColumn<int>("length");
    QTest::newRow("logon token") << "token" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("cookie key") << "cookie key" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("custom-integration tokens") << "integration tokens" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("two-factor users' TOTP seeds") << "TOTP seeds" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("RADIUS secret") << "RADIUS secret" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("GeoIP access token") << "GeoIP token" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("ACME external-account HMAC") << "ACME HMAC" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("local user's password") << "user password" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("SecureOn password") << "SecureOn password" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("logon token, small replies after a large one")
        << "token" << 5000 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("cookie key, small replies after a large one")
        << "cookie key" << 5000 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("custom-integration tokens, small replies after a large one")
        << "integration tokens" << 5000 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("GeoIP access token, security area saved last")
        << "GeoIP token" << 0 << false << true << 0 << "" << "" << 0 << 0;
    QTest::newRow("cookie key, a large reply first on a new connection")
        << "cookie key" << 5000 << true << false << 0 << "" << "" << 0 << 0;
    // Every page visited, the secret shown in its field (in clear where the
    // field can show it so), then Disconnect.
    using veltrano::gui::MainWindowRoute;
    QTest::newRow("cookie key in its field")
        << "cookie key" << 0 << false << false << int(MainWindowRoute::ServerAdvancedAuthentication)
        << "cookiesha256LineEdit" << "" << 0 << 0;
    QTest::newRow("RADIUS secret in its field")
        << "RADIUS secret" << 0 << false << false << int(MainWindowRoute::ServerNPS) << "npsSecretEdit"
        << "npsSecretShowCheckBox" << 0 << 0;
    QTest::newRow("GeoIP access token in its field")
        << "GeoIP token" << 0 << false << false << int(MainWindowRoute::BastorinGeoIPProtection)
        << "bastorinGeoIPAccessTokenLineEdit" << "bastorinGeoIPAccessTokenShowCheckBox" << 0 << 0;
    // Backup tokens: as the load leaves them (the dialog never opened), in
    // the user dialog, and copied from it.
    QTest::newRow("two-factor backup tokens") << "backup tokens" << 0 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("two-factor backup tokens, small replies after a large one")
        << "backup tokens" << 5000 << false << false << 0 << "" << "" << 0 << 0;
    QTest::newRow("two-factor backup tokens in the user dialog")
        << "backup tokens" << 0 << false << false << 0 << "" << "" << 1 << 0;
    QTest::newRow("two-factor backup tokens copied from the user dialog")
        << "backup tokens" << 0 << false << false << 0 << "" << "" << 2 << 0;
    QTest::newRow("two-factor backup tokens, a QR code shown") << "backup tokens" << 0 << false << false << 0 << ""
                                                                << "" << 3 << 0;
    // Kept secrets of 40 000 characters, in their fields and Disconnect.
    QTest::newRow("cookie key of 40 000 characters in its field")
        << "cookie key" << 0 << false << false << int(MainWindowRoute::ServerAdvancedAuthentication)
        << "cookiesha256LineEdit" << "" << 0 << 40000;
    QTest::newRow("RADIUS secret of 40 000 characters in its field")
        << "RADIUS secret" << 0 << false << false << int(MainWindowRoute::ServerNPS) << "npsSecretEdit"
        << "npsSecretShowCheckBox" << 0 << 40000;
    QTest::newRow("GeoIP access token of 40 000 characters in its field")
        << "GeoIP token" << 0 << false << false << int(MainWindowRoute::BastorinGeoIPProtection)
        << "bastorinGeoIPAccessTokenLineEdit" << "bastorinGeoIPAccessTokenShowCheckBox" << 0 << 40000;
    QTest::newRow("RADIUS secret of 40 000 characters in its field, hidden")
        << "RADIUS secret" << 0 << false << false << int(MainWindowRoute::ServerNPS) << "npsSecretEdit" << ""
        << 0 << 40000;
    QTest::newRow("ACME HMAC of 40 000 characters") << "ACME HMAC" << 0 << false << false << 0 << "" << "" << 0
                                                    << 40000;
    // The server sends the agents' passwords with the load and with every
    // poll of the agents' tab (shown, left and shown again: two polls).
    QTest::newRow("workstation agent's password of 40 000 characters, polled on its tab")
        << "agent password" << 0 << false << false << int(MainWindowRoute::WebAccessWorkstation) << "" << ""
        << 0 << 40000;
    // A new password given to an agent in its editor (as long as the field
    // takes), tested there (the test's result polled for), and saved, or
    // left unsaved until Disconnect; or the test cancelled while it waits
    // for the result, and the editor with it.
    QTest::newRow("workstation agent's new password, test cancelled")
        << "agent password cancelled" << 0 << false << false << int(MainWindowRoute::WebAccessWorkstation) << ""
        << "" << 0 << kLongestAgentPassword;
    QTest::newRow("workstation agent's new password, tested")
        << "agent password tested" << 0 << false << false << int(MainWindowRoute::WebAccessWorkstation) << ""
        << "" << 0 << kLongestAgentPassword;
    QTest::newRow("workstation agent's new password, tested and saved")
        << "agent password saved" << 0 << false << false << int(MainWindowRoute::WebAccessWorkstation) << ""
        << "" << 0 << kLongestAgentPassword;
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
void TestSecretsInMemory::secretsLeaveNoTraceInMemory()
{
    QFETCH(QString, secret);
    QFETCH(int, largeLoadScale);
    QFETCH(bool, largeFirstOnNewConnection);
    QFETCH(bool, securitySavedLast);
    QFETCH(int, route);
    QFETCH(QString, field);
    QFETCH(QString, show);
    QFETCH(int, tokensDialog);
    QFETCH(int, length);
    // Long ones: a short text's freed block is soon reused by any small
    // allocation, which would hide a copy left behind.
    const auto fresh = [length] { return ctx()->randomString(length > 0 ? length : 520); };
    QList<QList<std::string>> secrets;
    // The agent's password is stored by the stand-in from the start, read
    // from a file written here with no copy left behind (a command line
    // would leave this process copies of its own).
    QTemporaryFile agentPassword;
    if (secret == QLatin1String("agent password")) {
        QVERIFY(agentPassword.open());
        QString password = fresh();
        secrets.append(flippedForms(password));
        std::string bytes = veltrano::data::secretToWire(password);
        const bool written = ::write(agentPassword.handle(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
        veltrano::data::wipeSecret(bytes);
        veltrano::data::wipeSecret(password);
        QVERIFY(written);
    }
    const StandinProcess standin(largeLoadScale, agentPassword.fileName());
    const int port = standin.port();
    QVERIFY(port > 0);

    if (route != 0) {
        // The window's own connect (its certificate trusted when asked):
        // every page it builds later fills itself.
        windowtest::ModalWatcher watcher;
        QVERIFY(window()->connectToServer(session_.host(), port, QStringLiteral("QUORVANE\\admin"),
                                          QStringLiteral("Corr3ct-Horse")));
    } else {
        QVERIFY(logOnTo(port));
    }
    if (largeLoadScale > 0 && !largeFirstOnNewConnection) {
        QVERIFY(ctx()->loadUserDatabase());
        QVERIFY(ctx()->loadWebAccessConfig());
    }
    if (secret == QLatin1String("cookie key")) {
        // A new key, made as the server page's "generate" makes it, saved:
        // the stand-in's sample key is in this process anyway (the other
        // tests' stand-in runs in it).
        QVERIFY(ctx()->loadServerConfig());
        ctx()->serverConfig()->setCookiesha256key(ctx()->randomString(length > 0 ? length : 32));
        QVERIFY(ctx()->saveServerConfig());
    }
    // Secrets the stand-in of the other tests (in this process) holds as
    // well are replaced by new ones, made as the pages make them and saved;
    // the needles are taken at once, the test keeping only their complement.
    // A field holds a text past 32 767 characters apart from its line
    // edit, which shows its start.
    const bool keptApart = length > 32767;
    if (secret == QLatin1String("RADIUS secret")) {
        QVERIFY(ctx()->loadAuthenticatorConfig());
        ctx()->rdauServerConfig()->setNpsSecret(fresh());
        secrets.append(flippedForms(ctx()->rdauServerConfig()->npsSecret()));
        QVERIFY(ctx()->saveAuthenticatorConfig());
    } else if (secret == QLatin1String("GeoIP token") || secret == QLatin1String("ACME HMAC")) {
        QVERIFY(ctx()->loadSecurityConfig(false));
        const auto config = ctx()->rdsecServerConfig();
        if (secret == QLatin1String("GeoIP token")) {
            config->setGeoipToken(fresh());
            secrets.append(flippedForms(config->geoipToken()));
        } else {
            QVERIFY(!config->acmeProviders().isEmpty());
            const auto provider = config->acmeProviders().first();
            provider->setExternalAccountBindingHMAC(fresh());
            provider->setLastUpdated(0);
            secrets.append(flippedForms(provider->externalAccountBindingHMAC()));
        }
        QVERIFY(ctx()->saveSecurityConfig());
    } else if (secret == QLatin1String("user password")) {
        // The server never sends a password back: the console's copies are
        // the ones from the editor and the save.
        QVERIFY(ctx()->loadUserDatabase());
        QVERIFY(!ctx()->qvumUsers().isEmpty());
        const auto user = ctx()->qvumUsers().first();
        user->setPassword(fresh());
        user->setLastUpdated(0);
        secrets.append(flippedForms(user->password()));
        if (kHeapScan)
            QVERIFY(memoryCopies(secrets.first()) > 0);
        QString reason;
        QVERIFY2(ctx()->saveUserDatabase(reason), qPrintable(reason));
    } else if (secret == QLatin1String("backup tokens")) {
        // New sets, made by the server at the save, as "Request new token
        // set" asks: the sample's tokens are in this process anyway.
        QVERIFY(ctx()->loadAuthenticatorConfig());
        for (const auto& user : ctx()->rdauUsers()) {
            user->activeTokens()->setLastUpdated(-1);
            user->setLastUpdated(0);
        }
        QVERIFY(ctx()->saveAuthenticatorConfig());
    } else if (secret == QLatin1String("SecureOn password")) {
        QVERIFY(ctx()->loadServerConfig());
        QVERIFY(!ctx()->wolEntries().isEmpty());
        const auto entry = ctx()->wolEntries().first();
        entry->setSecureOnPW(fresh());
        entry->setLastUpdated(0);
        secrets.append(flippedForms(entry->SecureOnPW()));
        QVERIFY(ctx()->saveServerConfig());
    }
    if (largeFirstOnNewConnection) {
        ctx()->disconnectServer();
        QVERIFY(logOnTo(port));
    }
    for (int load = 0; load < 2; ++load) {
        QVERIFY(ctx()->loadServerConfig());
        QVERIFY(ctx()->loadWebClientConfig());
        QVERIFY(ctx()->loadUserDatabase());
        QVERIFY(ctx()->loadAuthenticatorConfig());
        QVERIFY(ctx()->loadSecurityConfig(false));
        // The security page's status poll gets the whole record too.
        QVERIFY(ctx()->loadSecurityConfig(true));
        QCoreApplication::processEvents();
    }
    if (securitySavedLast) {
        const auto config = ctx()->rdsecServerConfig();
        config->setGeoipAutoUpdate(!config->geoipAutoUpdate());
        QVERIFY(ctx()->saveSecurityConfig());
    }
    // The authorization tokens of the registration codes shown (gone with
    // their dialog, so looked for only once the session has ended).
    QList<QList<std::string>> codeTokens;
    QLineEdit* shownIn = nullptr;
    if (route != 0) {
        // The window's reload fills the pages with what the server stores.
        QVERIFY(windowtest::reload(window()));
        QVERIFY(ctx()->isLoggedIn());
        visitEveryPage();
        QVERIFY(window()->switchToPage(static_cast<veltrano::gui::MainWindowRoute>(route)));
        if (secret == QLatin1String("agent password")) {
            // The agents' tab polls each time it is shown.
            QVERIFY(window()->switchToPage(veltrano::gui::ServerOverview));
            QVERIFY(window()->switchToPage(static_cast<veltrano::gui::MainWindowRoute>(route)));
        }
        if (secret.startsWith(QLatin1String("agent password "))) {
            // A new password for the first agent, given in its editor and
            // tested there (or the test cancelled with the editor); the web
            // access area saved with it, or not.
            QString password = fresh();
            secrets.append(flippedForms(password));
            const QList<std::string> passwordBytes = flippedBytes(password);
            QVERIFY(giveFirstAgentPassword(password, secret == QLatin1String("agent password cancelled")));
            if (secret == QLatin1String("agent password saved")) {
                // As the window's Save: the changed areas saved, then every
                // area loaded again. Between the two the password stands in
                // the edited agent only, as its text: none of the bytes the
                // request carried is left. (After the reload, whose answers
                // bring the password back in blocks of the same size, a copy
                // the save left would be covered by chance.)
                QString reason;
                QVERIFY2(ctx()->saveAll(reason), qPrintable(reason));
                if (kHeapScan)
                    QCOMPARE(memoryCopies(passwordBytes), 0);
                QVERIFY(windowtest::reload(window()));
                QVERIFY(!ctx()->isAnyConfigModified());
            }
        }
        if (!field.isEmpty()) {
            shownIn = windowtest::child<QLineEdit>(window(), qPrintable(field));
            if (!show.isEmpty())
                windowtest::child<QCheckBox>(window(), qPrintable(show))->setChecked(true);
            QCoreApplication::processEvents();
            QVERIFY(shownIn->isVisibleTo(window()));
            QVERIFY(!shownIn->text().isEmpty());
        }
    }
    ctx()->ping();
    QVERIFY(ctx()->isLoggedIn());
    ctx()->waitForRetiredData();

    // The secrets as the stand-in stores them, as the console received them.
    if (secret == QLatin1String("token")) {
        const std::string& token = ctx()->authToken();
        QVERIFY(token.size() >= 32);
        secrets.append(flippedBytes(token));
    } else if (secret == QLatin1String("cookie key")) {
        secrets.append(flippedForms(ctx()->serverConfig()->cookiesha256key()));
        if (shownIn && !keptApart)
            QVERIFY(shownIn->text() == ctx()->serverConfig()->cookiesha256key());
    } else if (secret == QLatin1String("integration tokens")) {
        for (const auto& token : ctx()->rdwcCustomIntegrationTokens())
            secrets.append(flippedForms(token->token()));
        QCOMPARE(secrets.size(), 2);
    } else if (secret == QLatin1String("TOTP seeds")) {
        // Made at random by each stand-in: this process's other stand-in
        // holds others.
        for (const auto& user : ctx()->rdauUsers()) {
            for (const auto& registration : user->authenticators())
                secrets.append(flippedForms(registration->secretBase32()));
        }
        QVERIFY(!secrets.isEmpty());
    } else if (secret == QLatin1String("RADIUS secret")) {
        // What was saved is what came back.
        QVERIFY(flippedForms(ctx()->rdauServerConfig()->npsSecret()) == secrets.first());
        // As much as the field takes.
        if (shownIn && !keptApart)
            QVERIFY(shownIn->text() == ctx()->rdauServerConfig()->npsSecret().leftRef(shownIn->maxLength()));
    } else if (secret == QLatin1String("GeoIP token")) {
        QVERIFY(flippedForms(ctx()->rdsecServerConfig()->geoipToken()) == secrets.first());
        if (shownIn && !keptApart)
            QVERIFY(shownIn->text() == ctx()->rdsecServerConfig()->geoipToken());
    } else if (secret == QLatin1String("SecureOn password")) {
        QVERIFY(flippedForms(ctx()->wolEntries().first()->SecureOnPW()) == secrets.first());
    } else if (secret == QLatin1String("backup tokens")) {
        for (const auto& user : ctx()->rdauUsers()) {
            const auto tokens = user->activeTokens();
            for (int i = 0; i < tokens->size(); ++i)
                secrets.append(flippedForms(tokens->tokenAt(i)));
        }
        QVERIFY(secrets.size() >= 4);
        if (tokensDialog != 0) {
            // Each token's copies before the dialog opens and right after it
            // goes (counted into room taken beforehand): the dialog keeps no
            // copy of its own once closed, whatever a later allocation would
            // have taken back by the end of the session.
            std::vector<int> before(size_t(secrets.size()), 0);
            std::vector<int> after(size_t(secrets.size()), 0);
            if (kHeapScan)
                QVERIFY(memoryCopiesOfEach(secrets, before.data()));
            {
                // As the users page opens the dialog: on a copy of the
                // user, dropped when the dialog is cancelled.
                using veltrano::data::rdauthenticator::QAuthenticatorUser;
                auto user = QAuthenticatorUser::clone(ctx()->rdauUsers().first());
                QVERIFY(user->activeTokens()->size() > 0);
                veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr suspension;
                veltrano::gui::rdauthenticator::AuthenticatorUserDialog dialog(user.data(), suspension);
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                // The tokens' tab drawn.
                dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
                QCoreApplication::processEvents();
                if (tokensDialog == 2) {
                    dialog.findChild<QPushButton*>(QStringLiteral("copyToClipboardPushButton"))->click();
                    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasText());
                }
                if (tokensDialog == 3) {
                    // As the users page answers the dialog's request; the
                    // code's own authorization token is looked for too.
                    QObject::connect(&dialog, &veltrano::gui::rdauthenticator::AuthenticatorUserDialog::requestNewQRImage,
                                     &dialog, [&dialog, &user, &codeTokens](const QString& token) {
                                         const auto data = ctx()->rdauGetQRDataForUser(user->userName(), token);
                                         if (data)
                                             codeTokens.append(
                                                 flippedForms(data->shortLivingAuthenticatorAutorizationToken()));
                                         dialog.updateQRImage(data);
                                     });
                    bool shown = false;
                    windowtest::whenModal<QDialog>(
                        [](QDialog* code) {
                            QCoreApplication::processEvents();
                            code->reject();
                        },
                        &shown);
                    dialog.findChild<QPushButton*>(QStringLiteral("showQRCodePushButton"))->click();
                    QVERIFY(shown);
                    QCOMPARE(codeTokens.size(), 1);
                }
                dialog.reject();
            }
            // The clipboard's copies stand until the session ends.
            if (kHeapScan && tokensDialog == 1) {
                QVERIFY(memoryCopiesOfEach(secrets, after.data()));
                for (size_t i = 0; i < before.size(); ++i)
                    QCOMPARE(after[i], before[i]);
            }
        }
    }
    // Long enough not to be met by chance; the stand-in's backup tokens are
    // nine characters ("1234-5678"), of eight random digits.
    const size_t shortest = secret == QLatin1String("backup tokens") ? 9 : 12;
    std::vector<int> copies(size_t(secrets.size()), 0);
    for (const auto& forms : secrets)
        QVERIFY(forms.first().size() >= shortest);
    // The reloads dropped the password the server does not send back. An
    // agent's password tested but not saved is the edited agent's.
    const bool agentPasswordGone = secret == QLatin1String("agent password")
        || secret == QLatin1String("agent password saved") || secret == QLatin1String("agent password cancelled");
    if (kHeapScan && secret != QLatin1String("user password") && !agentPasswordGone) {
        QVERIFY(memoryCopiesOfEach(secrets, copies.data()));
        for (const int count : copies)
            QVERIFY(count > 0);
    }
    // The console keeps no agent's password it receives or has sent: each
    // load and each poll wipes its answer as it ends, the save and the test
    // their requests, and the reload after the save lets go of the edited
    // agent, not only the end of the session (whose own allocations would
    // cover what a poll let go).
    if (kHeapScan && agentPasswordGone) {
        QVERIFY(memoryCopiesOfEach(secrets, copies.data()));
        QCOMPARE(copies.front(), 0);
    }

    secrets += codeTokens;
    copies.resize(size_t(secrets.size()));

    ctx()->disconnectServer();
    ctx()->waitForRetiredData();
    // What the closed windows leave to deletion later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (shownIn)
        QVERIFY(shownIn->text().isEmpty());
    if (!kHeapScan)
        QSKIP(kNoHeapScan);
    QVERIFY(memoryCopiesOfEach(secrets, copies.data()));
    QCOMPARE(std::accumulate(copies.begin(), copies.end(), 0), 0);
}

// A call's reply is wiped from the transport's buffers when the call ends,
// not only when the session does: after the loads, while still connected,
// the custom-integration tokens they carried stand in memory only as the
// cache holds them (as text), not as the bytes that came over the wire.
// (The cookie key is left out: the sample's key is in this process anyway,
// in the other tests' stand-in.)
void TestSecretsInMemory::replyBuffersWipedAtTheEndOfEachCall()
{
    const StandinProcess standin;
    const int port = standin.port();
    QVERIFY(port > 0);

    QVERIFY(logOnTo(port));
    QVERIFY(ctx()->loadServerConfig());
    QVERIFY(ctx()->loadWebClientConfig());
    // A short call after them: its reply covers the start of the buffers only.
    ctx()->ping();
    QVERIFY(ctx()->isLoggedIn());
    ctx()->waitForRetiredData();

    QList<QList<std::string>> secrets;
    for (const auto& token : ctx()->rdwcCustomIntegrationTokens())
        secrets.append(flippedBytes(token->token()));
    QCOMPARE(secrets.size(), 2);
    if (!kHeapScan)
        QSKIP(kNoHeapScan);
    for (const auto& flipped : secrets) {
        QVERIFY(flipped.first().size() >= 12);
        QCOMPARE(memoryCopies(flipped), 0);
    }
}

namespace {

const char kHostileServerArgument[] = "--hostile-server";

// The body of a reply to the server load that breaks off at once (a field of
// a type the protocol does not have), followed by `rest`: the remainder of a
// reply the console reads but never decodes.
std::string brokenReply(const std::string& rest)
{
    using namespace quorvane::testsupport::hostile;
    return allDataResult().field(0x42, 1).raw(rest).data();
}

// The test program started with kHostileServerArgument: a stand-in whose
// server load answers with brokenReply() around a secret made here. It
// prints its port and the complement of the secret (from its 17th byte on,
// hex), so that the console's process never holds the secret but from the
// wire; it runs until its input closes.
int serveHostileReplies()
{
    // A client that hangs up does not end the server (as in the stand-in's
    // own program).
    std::signal(SIGPIPE, SIG_IGN);
    std::random_device random;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string secret;
    for (int i = 0; i < 64; ++i)
        secret += alphabet[random() % alphabet.size()];
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    quorvane::standin::StandinServer server(options);
    server.start();
    server.faults().rawReply("qv:getAllData", brokenReply(secret), quorvane::standin::Fault::Always);
    std::string flipped;
    for (size_t i = 16; i < secret.size(); ++i)
        flipped += char(~secret[i]);
    std::printf("port %d\nflipped %s\n", server.port(),
                QByteArray::fromStdString(flipped).toHex().constData());
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    server.stop();
    return 0;
}

} // namespace

// A reply that breaks off ends the session; the bytes of it that were read
// (the header, the undecoded rest of the body) are wiped as the transport
// goes, like those of any other reply. The hostile server runs as a process
// of its own: its copies of the reply are not this process's.
void TestSecretsInMemory::replyBuffersWipedWhenAHostileReplyEndsTheSession()
{
    QProcess server;
    const auto stop = qScopeGuard([&server] {
        server.closeWriteChannel();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished();
    });
    server.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHostileServerArgument)});
    QVERIFY(server.waitForStarted());
    QByteArray output;
    const QRegularExpression announced(QStringLiteral("port (\\d+)\nflipped ([0-9a-f]+)\n"));
    QRegularExpressionMatch match;
    for (int tries = 0; !match.hasMatch() && tries < 100; ++tries) {
        server.waitForReadyRead(200);
        output += server.readAllStandardOutput();
        match = announced.match(QString::fromLatin1(output));
    }
    QVERIFY2(match.hasMatch(), output.constData());
    const int port = match.captured(1).toInt();
    const QByteArray flipped = QByteArray::fromHex(match.captured(2).toLatin1());
    QCOMPARE(flipped.size(), 48);

    QVERIFY(logOnTo(port));
    QVERIFY(!ctx()->loadServerConfig());
    QVERIFY(!ctx()->isLoggedIn());
    QVERIFY(!ctx()->httpTransport());
    ctx()->waitForRetiredData();
    if (!kHeapScan)
        QSKIP(kNoHeapScan);
    // Its start, middle and end.
    QCOMPARE(memoryCopies({flipped.left(16).toStdString(), flipped.mid(16, 16).toStdString(),
                           flipped.right(16).toStdString()}),
             0);
}

// A token copied to the clipboard leaves it when the session ends, before
// its time is up, and nothing of it stays in memory: not the clipboard's
// copy, not what the timer compares it by.
void TestSecretsInMemory::clipboardSecretLeavesWithTheSession()
{
    const StandinProcess standin;
    const int port = standin.port();
    QVERIFY(port > 0);

    QVERIFY(logOnTo(port));
    QVERIFY(ctx()->loadWebClientConfig());
    QVERIFY(!ctx()->rdwcCustomIntegrationTokens().isEmpty());
    QClipboard* clipboard = QGuiApplication::clipboard();
    QList<std::string> secret;
    {
        // The cache's record, let go of before the session ends.
        const auto token = ctx()->rdwcCustomIntegrationTokens().first();
        secret = flippedForms(token->token());
        // As the custom-integration tab copies it; what asks the clipboard
        // for its text gets it, as characters and as bytes (through the
        // clipboard's data, which hands out its own texts: the clipboard's
        // text() decodes a copy of its own).
        veltrano::gui::copySecretToClipboard(token->token());
        const QMimeData* data = clipboard->mimeData();
        QVERIFY(data->hasText());
        QVERIFY(data->text() == token->token());
        const QByteArray bytes = data->data(QStringLiteral("text/plain"));
        QVERIFY(bytes.size() == token->token().size()
                && std::equal(bytes.cbegin(), bytes.cend(), token->token().cbegin(),
                              [](char byte, QChar c) { return QChar(QLatin1Char(byte)) == c; }));
    }

    ctx()->disconnectServer();
    ctx()->waitForRetiredData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!clipboard->mimeData() || !clipboard->mimeData()->hasText());
    // Something copied later is not the session's to take.
    clipboard->setText(QStringLiteral("a note"));
    veltrano::gui::clearSecretFromClipboard();
    QCOMPARE(clipboard->text(), QStringLiteral("a note"));
    clipboard->clear();
    if (!kHeapScan)
        QSKIP(kNoHeapScan);
    QCOMPARE(memoryCopies(secret), 0);
}

// The SecureOn passwords of an imported file stand in memory only where the
// imported entries hold them: the file's bytes, each line's text, its fields
// and the keys the duplicates are found by leave nothing behind, and the
// session's end wipes the entries. The test writes the file straight from a
// buffer on its stack and keeps only the passwords' complements.
void TestSecretsInMemory::importedSecureOnPasswordsLeaveNoTrace()
{
    const StandinProcess standin;
    const int port = standin.port();
    QVERIFY(port > 0);
    QVERIFY(logOnTo(port));
    QVERIFY(ctx()->loadServerConfig());

    constexpr int kRows = 8;
    constexpr int kPasswordLength = 17; // six hexadecimal pairs
    // Blanks after each password (the import trims them): the copies of a
    // line are blocks large enough not to be taken again at once.
    constexpr int kBlanks = 600;
    char file[kRows * (64 + kBlanks)];
    const auto forgetFile = qScopeGuard([&file] { OPENSSL_cleanse(file, sizeof file); });
    QList<QList<std::string>> secrets;
    std::random_device random;
    int used = 0;
    for (int row = 0; row < kRows; ++row) {
        used += std::snprintf(file + used, sizeof file - size_t(used), "02:00:5E:10:00:%02X, imported-%d.example, ",
                              row, row);
        char* const password = file + used;
        // A letter first, so that the password in capitals differs from it
        // as written.
        for (int pair = 0; pair < 6; ++pair)
            used += std::snprintf(file + used, sizeof file - size_t(used), pair ? ":%02x" : "%02x",
                                  pair ? unsigned(random() & 0xff) : unsigned(0xa0 + random() % 0x60));
        // Quoted the last time, as a spreadsheet may write it.
        if (row == kRows - 1) {
            std::memmove(password + 1, password, kPasswordLength);
            password[0] = '"';
            password[kPasswordLength + 1] = '"';
            used += 2;
        }
        const char* const text = row == kRows - 1 ? password + 1 : password;
        // As written, and in capitals (as the duplicate test compares them).
        QList<std::string> forms =
            flippedPieces(kPasswordLength, [text](int i) { return ushort(uchar(text[i])); }, false);
        forms += flippedPieces(kPasswordLength, [text](int i) { return ushort(uchar(std::toupper(text[i]))); }, false);
        secrets.append(forms);
        std::memset(file + used, ' ', kBlanks);
        used += kBlanks;
        file[used++] = row % 2 ? '\n' : '\r';
        if (row % 2 == 0)
            file[used++] = '\n';
    }
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("entries.csv")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, file, size_t(used)), ssize_t(used));
    ::close(fd);

    // The passwords in capitals, as the duplicate test compares them.
    QList<QList<std::string>> capitals;
    for (const auto& forms : secrets)
        capitals.append(forms.mid(2));
    const int before = ctx()->wolEntries().size();
    {
        veltrano::gui::WOLImportEntriesDialog dialog;
        QVERIFY(dialog.loadFile(QString::fromLocal8Bit(path)));
        QCOMPARE(dialog.entries().size(), kRows);
        // As the page merges them: the duplicate test, then each added.
        const auto added = veltrano::gui::wolEntriesToImport(ctx()->wolEntries(), dialog.entries());
        // Scanned at once, before anything takes back the blocks the
        // duplicate test gave back: none holds a password in capitals (the
        // entries hold them as written). The counts are told afterwards.
        int inCapitals[kRows] = {};
        if (kHeapScan)
            QVERIFY(memoryCopiesOfEach(capitals, inCapitals));
        for (int row = 0; row < kRows; ++row)
            QVERIFY2(inCapitals[row] == 0,
                     qPrintable(QStringLiteral("the password of row %1 in capitals, after the duplicate test")
                                    .arg(row + 1)));
        QCOMPARE(added.size(), kRows);
        for (const auto& entry : added)
            ctx()->addWolEntry(entry);
        // A second import of the same file finds every row there.
        QVERIFY(veltrano::gui::wolEntriesToImport(ctx()->wolEntries(), dialog.entries()).isEmpty());
    }
    QCOMPARE(ctx()->wolEntries().size(), before + kRows);
    if (kHeapScan) {
        // The needles find what the cache holds (as written).
        QList<QList<std::string>> asWritten;
        for (const auto& forms : secrets)
            asWritten.append(forms.mid(0, 2));
        int found[kRows] = {};
        QVERIFY(memoryCopiesOfEach(asWritten, found));
        for (const int count : found)
            QVERIFY(count > 0);
    }

    ctx()->disconnectServer();
    ctx()->waitForRetiredData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!kHeapScan)
        QSKIP(kNoHeapScan);
    int left[kRows] = {};
    QVERIFY(memoryCopiesOfEach(secrets, left));
    for (int row = 0; row < kRows; ++row)
        QVERIFY2(left[row] == 0, qPrintable(QStringLiteral("the password of row %1").arg(row + 1)));
}

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], kHostileServerArgument) == 0)
        return serveHostileReplies();
    // Memory given back stays with the process: the heap is never trimmed at
    // its end, so that a copy left in a block given back is found whether or
    // not the blocks after it happened to be given back too (which would
    // hand the heap's end to the system, and the copy with it, in some runs
    // and not in others).
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSecretsInMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secretsinmemory.moc"
