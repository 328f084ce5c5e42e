// The certificate tab against the stand-in, with real certificates made by
// the test: the web-feed address, the buttons that certificate management
// switches off, PEM and PFX uploads with their success and failure messages,
// self-signed creation with its two questions, the download as PEM and DER,
// the detail dialog, and the trust in a certificate the console installed
// itself (a certificate changed behind its back is still refused).

#include "WindowTestSupport.h"
#include "certpage_modal.h"
#include "CertificateTestSupport.h"
#include "HostileRepliesTestSupport.h"
#include "ShownTextBounds.h"
#include "SideBySideBound.h"
#include "Watchdog.h"

#include "certdownloadformatdialog.h"
#include "certificatedetaildialog.h"
#include "certificatetab.h"
#include "certificaterendering.h"
#include "certificatewizard.h"
#include "inputchecks.h"
#include "qselfsignedcert.h"

#include "StandinCertificates.h"
#include "main/MainCertificates.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSslCertificate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using quorvane::standin::MainStandin;
using quorvane::standin::SecurityStandin;
using veltrano::gui::InputCheck;
using veltrano::gui::MainWindow;
using veltrano::gui::certificates::CertificateTab;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Both texts are compared as beginnings in upload(): the failure text ends where the server's own
// words start, so the rest of the message is left open.
const char kUploaded[] = "Certificate uploaded and installed.";
const char kUploadFailed[] = "Upload of new certificate failed! Error was: ";

// Only the first certificate of the PEM text counts. Text that holds none gives an empty string,
// not an error, so a comparison is only worth something when one side is known to be a real
// fingerprint.
QString fingerprintOf(const QByteArray& pem)
{
    const auto certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    return certificates.isEmpty() ? QString() : certificateFingerprint(certificates.first());
}

QString fingerprintOf(const std::string& pem)
{
    return fingerprintOf(QByteArray::fromStdString(pem));
}

// What the wizard is to be given: the PEM files, or a PFX file and password.
struct UploadChoice {
    // A non-empty pfx decides the branch in wizardStep() and the three PEM paths are then ignored.
    // The paths are full ones, since the wizard gets them as if picked in a file dialog.
    QString certificate;
    QString key;
    QString chain;
    QString pfx;
    QString password;
    QString removeBeforeFinish; // a file that vanishes after it was chosen
};

// Walks the upload wizard like the administrator: format, files, password,
// the agreement, Finish.
certtest::ModalScript::Step wizardStep(const UploadChoice& choice)
{
    // The choice is captured by copy because the step runs later, inside the click that opens the
    // wizard, when the caller's variable may be gone, as in refusalOfALongAnswer().
    return [choice](QWidget* widget) {
        auto* wizard = qobject_cast<CertificateWizard*>(widget);
        // If something other than the wizard opens, it is closed so that its modal loop ends and
        // the test can go on to its checks instead of waiting for input.
        if (!wizard) {
            widget->close();
            return;
        }
        // The list is shared because the chooser stored in the wizard has to take entries from the
        // same queue that is filled further down. An exhausted queue gives an empty string, as a
        // cancelled file dialog does.
        auto files = std::make_shared<QStringList>();
        wizard->setFileChooser([files](QWidget*, const QString&, const QString&) {
            return files->isEmpty() ? QString() : files->takeFirst();
        });
        // The page is looked up at each call, so one lambda serves the certificate, key, chain and
        // PFX pages. The cast is unchecked: call it only while a file page is current.
        auto select = [wizard]() {
            static_cast<CertificateWizardFilePage*>(wizard->currentPage())->selectButton()->click();
        };
        // The order in the queue must match the order of the pages, as each select() takes the
        // next entry. With PFX there is one file page and then the password; with PEM there are up
        // to three file pages.
        if (!choice.pfx.isEmpty()) {
            *files << choice.pfx;
            // The format is set before the first next(), while the wizard is still on its first
            // page. The PEM branch leaves the field alone and so relies on PEM being the format
            // the wizard starts with.
            wizard->setField(QStringLiteral("isPFX"), true);
            wizard->next();
            select();
            wizard->next();
            wizard->setField(QStringLiteral("certificatePasswordPFX"), choice.password);
            wizard->next();
        } else {
            *files << choice.certificate << choice.key << choice.chain;
            wizard->next();
            select();
            wizard->next();
            select();
            wizard->next();
            // Without a chain its page is passed by next() alone. The empty entry queued for it
            // then stays in the list and is not taken.
            if (!choice.chain.isEmpty())
                select();
            wizard->next();
        }
        // The agreement comes before the click on Finish, because click() does nothing on a
        // disabled button. The file is removed between the two, after the wizard accepted its path
        // and before Finish, so the failure has to show when the contents are needed.
        wizard->setField(QStringLiteral("agree"), true);
        if (!choice.removeBeforeFinish.isEmpty())
            QFile::remove(choice.removeBeforeFinish);
        wizard->button(QWizard::FinishButton)->click();
    };
}

// A widget of a dialog by its object name.
template <typename T>
T* part(QWidget* dialog, const char* name)
{
    // A missing widget ends the whole run with its name in the output. QVERIFY is no choice here,
    // as it returns without a value, and callers use the pointer without testing it.
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The dialog must name its box "buttonBox" and that box must hold the button asked for; button()
// returns null for one it lacks.
void pressButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    part<QDialogButtonBox>(dialog, "buttonBox")->button(which)->click();
}

} // namespace

class CertPageTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // The short name is also the prefix of this service's methods in the journal, as in
    // "qv:uploadCertificatePEM".
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }
    QString host() const { return m_session.host(); }
    // An empty name would give the directory itself, which is why upload() tests its optional
    // columns before calling this.
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }

    // Upload and creation are offered only while no automatic certificate
    // manages the server's: the stand-in's is switched off and the window
    // connected again.
    void letTheConsoleChangeTheCertificate()
    {
        // The configuration is read, changed in one field and written back, so its other settings
        // stay. The window is then connected anew, because it is the new connection that brings
        // the changed switch to the buttons.
        auto& security = m_session.service<SecurityStandin>("sec");
        auto config = security.config();
        config.acmeEnabled = false;
        security.setConfig(config);
        ctx()->disconnectServer();
        connectTrusting();
        // A failed check in a helper returns from the helper only: the test is marked as failed,
        // but its caller still runs on.
        QVERIFY(widget<QPushButton>("uploadCertificatePushButton")->isEnabled());
    }

    // This returns the outcome instead of checking it, as one test expects a refusal. Where a
    // question about trust can come up, a ModalWatcher has to exist before the call.
    bool connectWindow()
    {
        return m_window->connectToServer(host(), m_session.port(), m_session.account(), m_session.password());
    }

    // Connects; the first contact with a stand-in trusts its certificate.
    void connectTrusting()
    {
        // The watcher has to be there before connecting, since a trust question blocks the call
        // until it is answered. It ends with this function, so a ModalScript created afterwards
        // has the dialogs to itself.
        windowtest::ModalWatcher watcher;
        watcher.trust = true;
        QVERIFY(connectWindow());
    }

    // The stand-in as after a restart with another certificate, on the
    // same port.
    void restartStandin(const quorvane::standin::ServerCertificate& certificate)
    {
        // A copy is changed and m_options keeps the original settings. The port must be the old
        // one, because trust is looked up by host and port: on another port the console would meet
        // an unknown server, not a known one with a new certificate.
        quorvane::standin::StandinOptions options = m_options;
        options.port = m_session.port();
        options.certificatePem = certificate.certificatePem;
        options.privateKeyPem = certificate.privateKeyPem;
        m_session.restartStandin(options);
    }

    // The count runs from the last clearing of the journal, which init() does after connecting. A
    // test that connects again adds the calls of that connection.
    size_t callsOf(const char* serviceMethod)
    {
        return m_session.server().journal().calls(serviceMethod).size();
    }

    // An installed certificate is expected to replace this entry at once; after a refusal it has
    // to be the same as before.
    QString trustedFingerprint() { return ctx()->trustedCertificateFingerprint(host(), m_session.port()); }

    // Members are destroyed in reverse order, so the directory with the certificate files outlives
    // the session declared after it.
    QTemporaryDir m_dir;
    quorvane::standin::StandinOptions m_options;
    windowtest::WindowSession m_session;
    // Taken from the session once it has started, and not deleted here.
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());

        QString error;
        const QString dir = m_dir.path();
        // The helpers write their files into the temporary directory under the given base name:
        // "upload" is used later as upload.pem and upload.key. This call comes first because
        // modern.pfx below needs ca.pem to exist.
        QVERIFY2(certtest::signedByCa(dir, QStringLiteral("upload"), QStringLiteral("upload.example"), &error),
                 qPrintable(error));
        // A second pair, of which upload_data() uses only the key: together with upload.pem it
        // makes a certificate and key that do not belong together.
        QVERIFY2(certtest::selfSigned(dir, QStringLiteral("stranger"), QStringLiteral("/CN=stranger.example"),
                                      QString(), &error),
                 qPrintable(error));
        QVERIFY2(certtest::selfSigned(dir, QStringLiteral("pfxsrv"), QStringLiteral("/CN=pfx.example"), QString(),
                                      &error),
                 qPrintable(error));
        // Both PFX files hold the pfxsrv pair under the same password. Only modern.pfx also gets
        // ca.pem, so upload() expects a chain after that one and not after legacy.pfx.
        QVERIFY2(certtest::pfx(dir, QStringLiteral("pfxsrv"), QStringLiteral("modern.pfx"), QStringLiteral("secret"),
                               false, QStringLiteral("ca.pem"), &error),
                 qPrintable(error));
        QVERIFY2(certtest::pfx(dir, QStringLiteral("pfxsrv"), QStringLiteral("legacy.pfx"), QStringLiteral("secret"),
                               true, QString(), &error),
                 qPrintable(error));
        // Each entry is a file name, a subject and the alternative names. The entries take away
        // one source of a host name after another: the common name, then the DNS names, then the
        // IPv4 addresses, and in the last one everything, so that each fallback of the web-feed
        // host is reached by itself.
        const char* const alternatives[][3] = {
            {"cn-and-alternatives", "/CN=cn.example/O=Org", "DNS:first.example,DNS:second.example,IP:10.0.0.1"},
            {"alternatives-only", "/O=Org", "DNS:first.example,DNS:second.example,IP:10.0.0.1"},
            {"ip-only", "/O=Org", "IP:10.0.0.1,IP:10.0.0.2"},
            {"ipv6-only", "/O=Org", "IP:2001:db8::1"},
            {"no-names", "/O=Org", ""},
        };
        for (const auto& made : alternatives) {
            QVERIFY2(certtest::selfSigned(dir, QString::fromLatin1(made[0]), QString::fromLatin1(made[1]),
                                          QString::fromLatin1(made[2]), &error),
                     qPrintable(error));
        }

        m_options.admin = {"admin", "QUORVANE", "Test-Password-7"};
        // The start comes before window(), whose pointer all later steps use.
        QVERIFY(m_session.start(m_options));
        m_window = m_session.window();
        QVERIFY(m_session.showPageOnce(MainWindow::WebAccessPage));
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init()
    {
        m_session.server().reset();
        connectTrusting();
        m_session.server().journal().clear();
    }

    // Qt Test runs this after each row even when a check has failed, so the shared application
    // context does not stay connected for the next init().
    void cleanup() { ctx()->disconnectServer(); }

    void webFeedAddress_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("overwriteIsSet");
        QTest::addColumn<QString>("overwrite");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("address");

        const QString path = QStringLiteral("/RDWeb/Feed/WebFeed.aspx");
        QTest::newRow("overwrite host name first") << "cn-and-alternatives" << true << "feed.example" << 443
                                                   << "https://feed.example" + path;
        // The flag alone is not enough: with an empty overwrite name the host comes from the
        // certificate, here cn.example.
        QTest::newRow("overwrite flagged but empty falls to the common name")
            << "cn-and-alternatives" << true << QString() << 443 << "https://cn.example" + path;
        QTest::newRow("overwrite not flagged is ignored")
            << "cn-and-alternatives" << false << "feed.example" << 443 << "https://cn.example" + path;
        QTest::newRow("other port") << "cn-and-alternatives" << false << QString() << 8443
                                    << "https://cn.example:8443" + path;
        QTest::newRow("no common name: first DNS name")
            << "alternatives-only" << false << QString() << 443 << "https://first.example" + path;
        QTest::newRow("no DNS name: first IP address")
            << "ip-only" << false << QString() << 443 << "https://10.0.0.1" + path;
        // The brackets keep the colons of the address apart from the one before the port:
        // 2001:db8::1 with port 8443 becomes [2001:db8::1]:8443.
        QTest::newRow("IPv6 address in brackets")
            << "ipv6-only" << false << QString() << 8443 << "https://[2001:db8::1]:8443" + path;
        // No address but the host check's reason (an empty address below).
        QTest::newRow("no name at all") << "no-names" << false << QString() << 8443 << QString();
        QTest::newRow("no name at all, port 443") << "no-names" << false << QString() << 443 << QString();
        // Put into a URL unchecked, everything before the @ would be read as a user name and
        // evil.example as the host, while the question mark would turn the port and path that
        // follow into a query.
        QTest::newRow("user and path in the overwrite host")
            << "cn-and-alternatives" << true << "admin-portal.corp.example@evil.example/phish?" << 50000
            << QString();
        // The port may come from the port column only. A host that brings its own is refused, not
        // merged with 443 or cut down to feed.example.
        QTest::newRow("port in the overwrite host")
            << "cn-and-alternatives" << true << "feed.example:444" << 443 << QString();
        // U+202E is invisible and changes the direction in which the text after it is displayed.
        // fromUtf8 is needed so that it arrives as this one character.
        QTest::newRow("right-to-left override in the overwrite host")
            << "cn-and-alternatives" << true << QString::fromUtf8("feed\u202Eelpmaxe.example") << 443 << QString();
        // The same certificate gives an address with 443 and 8443, so here the port is the only
        // reason for the refusal.
        QTest::newRow("port 0") << "cn-and-alternatives" << false << QString() << 0 << QString();
    }

    void webFeedAddress()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, overwriteIsSet);
        QFETCH(QString, overwrite);
        QFETCH(int, port);
        QFETCH(QString, address);

        const auto certificates =
            QSslCertificate::fromData(certtest::readAll(path(certificate + QStringLiteral(".pem"))), QSsl::Pem);
        // The size is checked before first(), which must not be called on an empty list.
        QCOMPARE(certificates.size(), 1);
        // The address is made in two steps: webFeedHost() picks the name from the overwrite
        // setting and the certificate, then webFeedUrl() adds the port and gives an empty string
        // for what the host check refuses.
        const QString host = veltrano::gui::certificates::webFeedHost(overwriteIsSet, overwrite, certificates.first());
        QCOMPARE(veltrano::gui::certificates::webFeedUrl(host, port), address);
        // Refused: the host check's reason stands in its place.
        const auto feed = veltrano::gui::certificates::webFeedAddress(host, port);
        // The expected reason is asked from the host check itself, so the test ties the refusal to
        // that check without fixing its wording. Accepted rows expect an empty refusal.
        QCOMPARE(feed.refusal, address.isEmpty() ? InputCheck::serviceHostProblem(host, port) : QString());
        // For an address as for a refusal there has to be something to show in the labels.
        QVERIFY(!feed.text().isEmpty());
    }

    // The tab after a load: the summary of the certificate the server
    // presents and the web-feed address from the loaded configuration, in
    // both labels.
    void tabShowsCertificateAndAddress()
    {
        auto data = mainService().allData();
        // The generated setter stores the value and also marks the optional field as set; a plain
        // assignment would leave the flag as it was and the overwrite name could be ignored.
        data.serverConfig.__set_overwriteHostname("feed.example");
        data.serverConfig.port = 8443;
        mainService().setAllData(data);
        QVERIFY(windowtest::pressRefresh(m_window));

        const auto presented = QSslCertificate::fromData(
            QByteArray::fromStdString(m_session.server().certificatePem()), QSsl::Pem);
        QCOMPARE(widget<QLabel>("certInfoLabel")->text(), certificateSummaryTable(presented.first()));
        const QString address = QStringLiteral("https://feed.example:8443/RDWeb/Feed/WebFeed.aspx");
        QCOMPARE(widget<QLabel>("waWebFeedURLLabel")->text(), QStringLiteral("WebFeed URL: ") + address);
        QCOMPARE(widget<QLabel>("webAccessOverviewConfigWebFeedUrlValueLabel")->text(), address);

        // A host from the server that the host check refuses: both labels
        // give the reason, never an address to hand to users.
        const std::string hostile = "admin-portal.corp.example@evil.example/phish?";
        data.serverConfig.__set_overwriteHostname(hostile);
        // 50000 does not fit into a signed 16-bit number and travels as 50000 - 65536 = -15536.
        // The console has to turn it back, which the reason below and the address at the end of
        // the test both depend on.
        data.serverConfig.port = static_cast<int16_t>(50000); // the wire's signed 16 bits
        mainService().setAllData(data);
        QVERIFY(windowtest::pressRefresh(m_window));
        const QString reason = InputCheck::serviceHostProblem(QString::fromStdString(hostile), 50000);
        // Without this check an empty reason would make the next two comparisons pass for labels
        // that show no explanation.
        QVERIFY(!reason.isEmpty());
        QCOMPARE(widget<QLabel>("waWebFeedURLLabel")->text(), QStringLiteral("WebFeed URL: ") + reason);
        QCOMPARE(widget<QLabel>("webAccessOverviewConfigWebFeedUrlValueLabel")->text(), reason);
        QVERIFY(!widget<QPushButton>("webAccessOverviewConfigWebFeedUrlPushButton")->isEnabled());

        // A good host again: the address, and it can be copied.
        data.serverConfig.__set_overwriteHostname("feed.example");
        // Only the host was replaced; the port is still 50000 from the step before, hence the port
        // in the expected address.
        mainService().setAllData(data);
        QVERIFY(windowtest::pressRefresh(m_window));
        QCOMPARE(widget<QLabel>("webAccessOverviewConfigWebFeedUrlValueLabel")->text(),
                 QStringLiteral("https://feed.example:50000/RDWeb/Feed/WebFeed.aspx"));
        QVERIFY(widget<QPushButton>("webAccessOverviewConfigWebFeedUrlPushButton")->isEnabled());
    }

    void changeButtons_data()
    {
        QTest::addColumn<bool>("certDisabled");
        QTest::addColumn<bool>("acme");
        QTest::addColumn<bool>("canChange");
        // Either switch alone is enough to take the two buttons away; the first row shows that
        // they are enabled when both are off.
        QTest::newRow("managed here") << false << false << true;
        QTest::newRow("certificate management off") << true << false << false;
        QTest::newRow("automatic certificates") << false << true << false;
    }

    // Upload and creation follow the server's switches; details and
    // download stay.
    void changeButtons()
    {
        QFETCH(bool, certDisabled);
        QFETCH(bool, acme);
        QFETCH(bool, canChange);

        auto version = mainService().versionInfo();
        version.__set_isCertDisabled(certDisabled);
        version.__set_isBastorinSupported(true);
        mainService().setVersionInfo(version);
        auto& security = m_session.service<SecurityStandin>("sec");
        auto securityConfig = security.config();
        securityConfig.acmeEnabled = acme;
        security.setConfig(securityConfig);
        // The window is connected already by init(), so it has to disconnect and connect again to
        // see the new version data and configuration. No watcher is needed, as init() has had this
        // certificate trusted.
        ctx()->disconnectServer();
        QVERIFY(connectWindow());

        QCOMPARE(widget<QPushButton>("uploadCertificatePushButton")->isEnabled(), canChange);
        QCOMPARE(widget<QPushButton>("createSelfSignedCertPushButton")->isEnabled(), canChange);
        QVERIFY(widget<QPushButton>("certDetailsPushButton")->isEnabled());
        QVERIFY(widget<QPushButton>("downloadCertificatePushButton")->isEnabled());
    }

    void upload_data()
    {
        // The file columns hold bare names, which upload() turns into full paths. A row fills
        // either the PEM columns or pfx and password, in line with the two branches of
        // wizardStep().
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("pfx");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("vanishes");
        QTest::addColumn<QString>("installedFrom"); // empty: nothing installed
        QTest::addColumn<QString>("message");       // for a failure: its beginning

        QTest::newRow("PEM with chain") << "upload.pem" << "upload.key" << "ca.pem" << QString() << QString()
                                        << QString() << "upload.pem" << kUploaded;
        QTest::newRow("PEM without chain") << "upload.pem" << "upload.key" << QString() << QString() << QString()
                                           << QString() << "upload.pem" << kUploaded;
        QTest::newRow("PFX") << QString() << QString() << QString() << "modern.pfx"
                             << "secret" << QString() << "pfxsrv.pem" << kUploaded;
        QTest::newRow("PFX with older ciphers") << QString() << QString() << QString() << "legacy.pfx"
                                                << "secret" << QString() << "pfxsrv.pem" << kUploaded;
        // Both files are readable, so the pair goes to the server and it is the server that
        // refuses it: one call in the journal and nothing installed.
        QTest::newRow("key of another certificate") << "upload.pem" << "stranger.key" << QString() << QString()
                                                    << QString() << QString() << QString() << kUploadFailed;
        // The placeholder in the message is filled with the full path in upload(). It also marks
        // the row as a failure on the console's side, for which no call may reach the server.
        QTest::newRow("key file gone since it was chosen")
            << "upload.pem" << "gone.key" << QString() << QString() << QString() << "gone.key" << QString()
            << "Could not open file %1!";
    }

    // Success says so, installs the certificate and makes it the trusted
    // one; a refusal quotes the server and changes nothing; a file that
    // cannot be read is named and nothing is sent.
    void upload()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, key);
        QFETCH(QString, chain);
        QFETCH(QString, pfx);
        QFETCH(QString, password);
        QFETCH(QString, vanishes);
        QFETCH(QString, installedFrom);
        QFETCH(QString, message);

        // gone.key is a copy of the right key, so its absence is all that can go wrong.
        // QFile::copy does not overwrite, which works because the wizard step removes the copy
        // before Finish.
        if (!vanishes.isEmpty())
            QVERIFY(QFile::copy(path(QStringLiteral("upload.key")), path(vanishes)));
        UploadChoice choice;
        choice.certificate = certificate.isEmpty() ? QString() : path(certificate);
        choice.key = key.isEmpty() ? QString() : path(key);
        choice.chain = chain.isEmpty() ? QString() : path(chain);
        choice.pfx = pfx.isEmpty() ? QString() : path(pfx);
        choice.password = password;
        choice.removeBeforeFinish = vanishes.isEmpty() ? QString() : path(vanishes);

        letTheConsoleChangeTheCertificate();
        // The state to compare with is read after the reconnect, which may itself touch the
        // trusted fingerprint, and before the click.
        const std::string before = mainService().certificate().certificatePem;
        const QString trustedBefore = trustedFingerprint();
        // The script has to be in place before the click, since the click returns only once the
        // wizard and the message after it are closed. The checks below can therefore look at the
        // result directly.
        certtest::ModalScript script;
        script.then(wizardStep(choice));
        widget<QPushButton>("uploadCertificatePushButton")->click();

        QVERIFY(script.scriptUsedUp());
        QCOMPARE(script.messages.size(), 1);
        // A local failure is compared in full, path included. The other messages are compared by
        // their beginning, because the server's text may follow.
        if (message.contains(QLatin1String("%1")))
            QCOMPARE(script.messages.first(), message.arg(path(vanishes)));
        else
            QVERIFY2(script.messages.first().startsWith(message), qPrintable(script.messages.first()));

        const size_t uploads = callsOf("qv:uploadCertificatePEM") + callsOf("qv:uploadCertificatePFX");
        if (installedFrom.isEmpty()) {
            QCOMPARE(uploads, size_t(message.contains(QLatin1String("%1")) ? 0 : 1));
            QCOMPARE(mainService().certificate().certificatePem, before);
            QCOMPARE(trustedFingerprint(), trustedBefore);
            return;
        }
        QCOMPARE(uploads, size_t(1));
        const QString installed = fingerprintOf(certtest::readAll(path(installedFrom)));
        QCOMPARE(fingerprintOf(mainService().certificate().certificatePem), installed);
        // A chain is expected in two cases: when the row names one, and for modern.pfx, which
        // carries ca.pem inside. For the other rows nothing is claimed about it.
        if (!chain.isEmpty() || pfx == QLatin1String("modern.pfx"))
            QCOMPARE(fingerprintOf(mainService().certificate().chainPem),
                     fingerprintOf(certtest::readAll(path(QStringLiteral("ca.pem")))));
        // The tab follows, and the installed certificate is trusted now.
        QVERIFY(ctx()->isLoggedIn());
        // The pointer is dereferenced, so the login is checked just before. The console's view,
        // the tab's label and the stored trust are compared with one and the same fingerprint.
        QCOMPARE(certificateFingerprint(*ctx()->serverCertificate()), installed);
        // Shown as upper-case pairs on two lines.
        const QString shown = displayFingerprint(installed);
        // Both halves are cut from one string at the same place, so the label has to carry the
        // complete fingerprint with the line break exactly there.
        QVERIFY(widget<QLabel>("certInfoLabel")->text().contains(shown.left(48) + QStringLiteral("<br>") + shown.mid(48)));
        QCOMPARE(trustedFingerprint(), installed);
    }

    // Cancel in the wizard sends nothing.
    void uploadCancelled()
    {
        letTheConsoleChangeTheCertificate();
        // No step is queued, so nothing is filled in or confirmed. The count of one shows that the
        // wizard did open, without which the empty journal would prove nothing.
        certtest::ModalScript script;
        widget<QPushButton>("uploadCertificatePushButton")->click();
        QCOMPARE(script.modalCount, 1);
        QVERIFY(script.messages.isEmpty());
        QCOMPARE(callsOf("qv:uploadCertificatePEM") + callsOf("qv:uploadCertificatePFX"), size_t(0));
    }

    void selfSigned_data()
    {
        QTest::addColumn<bool>("confirmDialog");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<bool>("confirmRestart");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changed");

        // The request goes out only in the row where both questions are confirmed. Where
        // confirmDialog is false the second question does not come up, and confirmRestart has no
        // effect.
        QTest::newRow("cancel in the dialog") << false << "cancelled.example" << false << false << QString() << false;
        QTest::newRow("cancel at the restart question")
            << true << "cancelled.example" << false << false << QString() << false;
        // The dialog itself holds OK for a name that is no host, saying why.
        QTest::newRow("empty host name refused in the dialog")
            << false << QString() << false << false << QString() << false;
        QTest::newRow("malformed host name refused in the dialog")
            << false << "bad host!" << false << false << QString() << false;
        QTest::newRow("created") << true << "created.example" << true << true << QString() << true;
    }

    // The dialog proposes the host name of the current certificate; only
    // OK and then OK at the restart question sends the request; a refusal
    // shows the server's answer; in every case the certificate is fetched
    // again and the tab refreshed.
    void selfSigned()
    {
        QFETCH(bool, confirmDialog);
        QFETCH(QString, hostName);
        QFETCH(bool, confirmRestart);
        QFETCH(bool, sent);
        QFETCH(QString, message);
        QFETCH(bool, changed);

        const std::string before = mainService().certificate().certificatePem;
        const QString proposedByServer =
            QString::fromStdString(quorvane::standin::describeCertificate(before).certHostName);
        QString proposed;
        bool okEnabled = false;
        QString refusal;
        letTheConsoleChangeTheCertificate();
        certtest::ModalScript script;
        // The step writes into local variables by reference. They are declared before the script,
        // so they are still there whenever it runs.
        script.then([&](QWidget* widget) {
            auto* dialog = qobject_cast<veltrano::gui::QSelfSignedCert*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            // The proposed name has to be read before setText() replaces it. The OK button and the
            // refusal are read after that, since they depend on the new text.
            proposed = part<QLineEdit>(dialog, "m_hostName")->text();
            part<QLineEdit>(dialog, "m_hostName")->setText(hostName);
            okEnabled = part<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled();
            refusal = part<QLabel>(dialog, "refusalLabel")->text();
            pressButton(dialog, confirmDialog ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        // The step for the restart question is queued only when that question is to come. Queued
        // in the other rows it would be left over, and scriptUsedUp() would fail.
        if (confirmDialog)
            script.then(certtest::ModalScript::press(confirmRestart ? QMessageBox::Ok : QMessageBox::Cancel));
        widget<QPushButton>("createSelfSignedCertPushButton")->click();

        QVERIFY(script.scriptUsedUp());
        QCOMPARE(proposed, proposedByServer);
        // A shortcut that suits the names in this table, not the dialog's own rule:
        // cancelled.example has a dot and no space and is accepted, while the empty name and "bad
        // host!" have no dot and are held back.
        const bool hostTaken = hostName.contains(QLatin1Char('.')) && !hostName.contains(QLatin1Char(' '));
        QCOMPARE(okEnabled, hostTaken);
        QCOMPARE(refusal.isEmpty(), hostTaken);
        const auto calls = m_session.server().journal().calls("qv:createSelfSignedCertificate");
        QCOMPARE(calls.size(), size_t(sent ? 1 : 0));
        // The host name is the third argument of the call; the journal keeps the arguments in
        // order, counted from 0.
        if (sent)
            QCOMPARE(QString::fromStdString(calls.front().arguments[2].text), hostName);
        const QStringList expectedMessages =
            message.isEmpty() ? QStringList() : QStringList{message};
        // The restart question is recorded among the messages too, as the first one, and is
        // skipped when it was asked. In the row "created" the list holds just this question, so
        // mid(1) is empty as expected.
        QCOMPARE(script.messages.mid(confirmDialog ? 1 : 0), expectedMessages);
        QVERIFY(callsOf("qv:downloadCertificate") >= 1);

        const std::string after = mainService().certificate().certificatePem;
        QCOMPARE(after != before, changed);
        QCOMPARE(certificateFingerprint(*ctx()->serverCertificate()), fingerprintOf(after));
        if (changed) {
            QVERIFY(widget<QLabel>("certInfoLabel")->text().contains(hostName));
            QCOMPARE(trustedFingerprint(), fingerprintOf(after));
        }
    }

    void refusalOfALongAnswer_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("self-signed certificate") << false;
        QTest::newRow("PFX upload") << true;
    }

    // The server's refusal is quoted by its start: an answer of four million
    // characters shows a box no larger than the screen that holds no more
    // than that start and says how long the answer is, within a bound side
    // by side with a short answer as long on the wire (the box took 46 to
    // 225 s).
    void refusalOfALongAnswer()
    {
        QFETCH(bool, upload);
        letTheConsoleChangeTheCertificate();
        const char* method = upload ? "uploadCertificatePFX" : "createSelfSignedCertificate";
        // expandedTo takes the larger value of each dimension, so a small test screen of 800 by
        // 600 still leaves room for 1024 by 768.
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(QSize(1024, 768));
        constexpr std::size_t kLong = 4 * 1024 * 1024;
        // One run for a given answer: it prepares the reply, plays the dialogs, stores what the
        // box showed through the pointers and returns the time taken. Both runs go through the
        // same code, so their times can be compared.
        const auto refused = [&](const std::string& answer, QStringList* found, QString* shown,
                                 bool* answered) {
            // The rest of the bytes in a field the console reads past.
            using namespace quorvane::testsupport::hostile;
            // The reply is built by hand: field 0 is the result of a Thrift call, and field 99 is
            // filler. Both replies carry 4194304 characters in all: "The host refused." has 17 and
            // gets 4194287 of filler, the long answer gets none. Reading the reply thus costs
            // about the same, and the difference in time comes from handling the text.
            m_session.server().faults().rawReply(std::string("qv:") + method,
                                                 message(method)
                                                     .field(tString, 0)
                                                     .str(answer)
                                                     .field(tString, 99)
                                                     .str(std::string(kLong - answer.size(), 'p'))
                                                     .stop()
                                                     .data());
            certtest::ModalScript script;
            if (upload) {
                UploadChoice choice;
                choice.pfx = path(QStringLiteral("modern.pfx"));
                choice.password = QStringLiteral("secret");
                script.then(wizardStep(choice));
            } else {
                script.then([](QWidget* widget) {
                    part<QLineEdit>(widget, "m_hostName")->setText(QStringLiteral("refused.example"));
                    pressButton(widget, QDialogButtonBox::Ok);
                });
                script.then(certtest::ModalScript::press(QMessageBox::Ok));
            }
            // The box is measured and its text copied while it is still open; the press that
            // closes it has to come last.
            script.then([&](QWidget* widget) {
                *found = shownbounds::overlong(widget, room);
                if (auto* box = qobject_cast<QMessageBox*>(widget))
                    *shown = box->text();
                certtest::ModalScript::press(QMessageBox::Ok)(widget);
            });
            // Only the click is timed. Building the large reply and the script stays outside,
            // while the dialogs are included because the click returns after they have closed.
            const auto took = sidebyside::threadTimed([&] {
                widget<QPushButton>(upload ? "uploadCertificatePushButton" : "createSelfSignedCertPushButton")->click();
            });
            *answered = script.scriptUsedUp();
            return took;
        };
        QStringList found;
        QString shown;
        bool answered = false;
        // The short answer goes first, since its time sets the limit for the long one.
        const auto shortTime = refused("The host refused.", &found, &shown, &answered);
        QVERIFY(answered);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        QVERIFY2(shown.endsWith(QStringLiteral("The host refused.")), qPrintable(shown));
        // The same allowance serves the watchdog and the final comparison, so both judge by one
        // limit.
        const sidebyside::Allowance allowance{4, std::chrono::milliseconds(1000)};
        std::chrono::milliseconds longTime;
        {
            // The comparison at the end is reached only if the call returns. The watchdog covers
            // the time until then and is limited to this block, so the checks after it are not
            // counted.
            const watchdog::Watchdog bound(watchdog::ThreadTime{sidebyside::bound(shortTime, allowance)},
                                           std::chrono::minutes(5), "the box of a long refusal");
            longTime = refused(std::string(kLong, 'r'), &found, &shown, &answered);
        }
        QVERIFY(answered);
        std::printf("%s refused: a short answer %lld ms, one of 4 M characters %lld ms\n", method,
                    static_cast<long long>(shortTime.count()), static_cast<long long>(longTime.count()));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        // The length has to appear as the default locale writes it, which in English is 4,194,304.
        // If the check fails, only the last 200 characters are printed.
        QVERIFY2(shown.contains(QLocale().toString(4 * 1024 * 1024)), qPrintable(shown.right(200)));
        QVERIFY(longTime <= sidebyside::bound(shortTime, allowance));
        // A refused change must not cost the administrator the connection.
        QVERIFY(ctx()->isLoggedIn());
    }

    void download_data()
    {
        QTest::addColumn<bool>("der");
        QTest::newRow("PEM") << false;
        QTest::newRow("DER") << true;
    }

    // The file holds exactly what the server hands out.
    void download()
    {
        QFETCH(bool, der);
        // The two formats have files of their own, and an older file is removed first, so what is
        // read at the end was written by this run.
        const QString target = path(der ? QStringLiteral("downloaded.der.crt") : QStringLiteral("downloaded.crt"));
        QFile::remove(target);

        certtest::ModalScript script;
        script.then([target, der](QWidget* widget) {
            auto* dialog = qobject_cast<veltrano::gui::CertDownloadFormatDialog*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            // The chooser takes the place of the file dialog and returns the path at once. It has
            // to be set before the download button is clicked, which is when the path is needed.
            dialog->setFileChooser([target](QWidget*, const QString&, const QString&, const QString&) {
                return target;
            });
            part<QRadioButton>(dialog, der ? "derRadioButton" : "pemRadioButton")->setChecked(true);
            part<QPushButton>(dialog, "downloadPushButton")->click();
        });
        widget<QPushButton>("downloadCertificatePushButton")->click();

        QVERIFY(script.scriptUsedUp());
        QVERIFY(script.messages.isEmpty());
        const std::string pem = mainService().certificate().certificatePem;
        const QByteArray expected = QByteArray::fromStdString(der ? quorvane::standin::certificateDer(pem) : pem);
        // An empty expectation could agree with an empty download, so it is ruled out before the
        // comparison.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(certtest::readAll(target), expected);
    }

    // The details button shows the server's certificate in full.
    void details()
    {
        QString summary;
        QString subject;
        bool fixedSize = false;
        certtest::ModalScript script;
        // Everything needed is copied out while the dialog is open, because it is closed at the
        // end of the step. close() stands outside the condition so that an unexpected dialog ends
        // as well; the values then stay empty and the comparisons fail.
        script.then([&](QWidget* widget) {
            if (auto* dialog = qobject_cast<CertificateDetailDialog*>(widget)) {
                summary = part<QLabel>(dialog, "name_value")->text();
                subject = part<QLabel>(dialog, "details_value")->text();
                // Equal minimum and maximum sizes mean that the dialog cannot be resized.
                fixedSize = dialog->minimumSize() == dialog->maximumSize();
            }
            widget->close();
        });
        widget<QPushButton>("certDetailsPushButton")->click();

        QVERIFY(script.scriptUsedUp());
        const QSslCertificate& presented = *ctx()->serverCertificate();
        QCOMPARE(summary, certificateSummaryTable(presented));
        QCOMPARE(subject, certificateNameTable(presented, false));
        QVERIFY(fixedSize);
    }

    // Without a certificate the dialog still opens, with its icons and
    // empty texts.
    void detailsOfNoCertificate()
    {
        // The dialog is built directly and not opened. The braces are needed: with round brackets
        // the line would declare a function instead of an object.
        CertificateDetailDialog dialog{QSslCertificate()};
        for (const char* value : {"name_value", "details_value", "issuer_value", "more_value"})
            QVERIFY(part<QLabel>(&dialog, value)->text().isEmpty());
        for (const char* name : {"name_icon", "details_icon", "issuer_icon"}) {
            const QPixmap icon = part<QLabel>(&dialog, name)->pixmap(Qt::ReturnByValue);
            QVERIFY(!icon.isNull());
            // The size of a pixmap is in device pixels. Divided by the ratio it is the size on
            // screen: 64 by 64 pixels at a ratio of 2 are the expected 32 by 32.
            QCOMPARE(icon.size() / icon.devicePixelRatio(), QSize(32, 32));
        }
        QCOMPARE(part<QTabWidget>(&dialog, "tabWidget")->count(), 3);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    // A certificate the console created is the trusted one after the
    // server's restart: no question on the next connection. A certificate
    // changed any other way is still reported as changed and refused.
    void installedCertificateTrustedAfterRestart()
    {
        letTheConsoleChangeTheCertificate();
        // Held by pointer so that it can be ended before the ModalWatcher further down takes over
        // the dialogs.
        auto script = std::make_unique<certtest::ModalScript>();
        script->then([](QWidget* widget) {
            auto* dialog = qobject_cast<veltrano::gui::QSelfSignedCert*>(widget);
            if (!dialog) {
                widget->close();
                return;
            }
            // The replacement certificate below gets the same name, so the two differ in their key
            // and fingerprint and not in whom they name.
            part<QLineEdit>(dialog, "m_hostName")->setText(QStringLiteral("127.0.0.1"));
            pressButton(dialog, QDialogButtonBox::Ok);
        });
        script->then(certtest::ModalScript::press(QMessageBox::Ok));
        widget<QPushButton>("createSelfSignedCertPushButton")->click();
        QVERIFY(script->scriptUsedUp());
        script.reset();
        const auto created = mainService().certificate();
        QVERIFY(fingerprintOf(created.certificatePem) != QString::fromStdString(m_session.server().certificateFingerprint()));
        ctx()->disconnectServer();

        restartStandin(created);
        {
            windowtest::ModalWatcher watcher;
            // A question would be answered with no, so the connection can only succeed if the
            // certificate was trusted before. The count also makes sure that none was asked.
            watcher.trust = false;
            QVERIFY(connectWindow());
            QCOMPARE(watcher.trustPrompts, 0);
        }
        ctx()->disconnectServer();

        quorvane::standin::CertificateRequest other;
        other.commonName = "127.0.0.1";
        // A new certificate the console had no part in, on the same host and port: the case that
        // must be told apart from the one before.
        const auto replaced = quorvane::standin::createCertificate(other);
        restartStandin({replaced.certificatePem, replaced.privateKeyPem, std::string()});
        windowtest::ModalWatcher watcher;
        watcher.trust = false;
        QVERIFY(!connectWindow());
        QCOMPARE(watcher.trustPrompts, 1);
        // The one question has to be the one about a changed certificate, not the one for a first
        // contact, and declining it must leave the console logged out.
        QVERIFY(watcher.lastTrustPromptChanged);
        QVERIFY(!ctx()->isLoggedIn());
        // The refused certificate must not have replaced the stored one: the trust still belongs
        // to the certificate the console created.
        QCOMPARE(trustedFingerprint(), fingerprintOf(created.certificatePem));
    }
};

// Supplies main() with the application object that the widgets need and runs the private slots.
// The moc file is included after it because the class with Q_OBJECT is declared in this source
// file, not in a header.
QTEST_MAIN(CertPageTest)
#include "tst_certpage.moc"
