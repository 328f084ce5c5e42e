// The main window against the stand-in: connecting with the certificate
// trust prompt and each failure message, the port check and restart
// question of a save, refresh and close with unsaved changes, a failed save,
// the loss of the session with the poll that lost it, and server text that
// looks like markup in message boxes and tool tips.

#include "PaintPassesTestSupport.h"
#include "PickerClicks.h"
#include "WindowTestSupport.h"

#include "RejectedInput.h"
#include "connectdialog.h"
#include "StandinSilentListener.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "qrcodewidget.h"
#include "refusalline.h"
#include "security/SecurityStandin.h"
#include "securitypage.h"
#include "usergroupselectiondialog.h"
#include "vlworkstationprogressdialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <utility>
#include <thread>

using quorvane::standin::MainStandin;
using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using windowtest::ModalWatcher;

namespace {

const char kCannotConnect[] = "Cannot connect to the given server!";
const char kNotOurServer[] = "This seems not to be a Quorvane server answering!";
const char kVersionMismatch[] =
    "Version mismatch between the server and the admin gui, please use a proper admin gui to manage the server!";
const char kLogonRefused[] =
    "The username and password may be wrong, or the user is not member of the local Administrators group!";
// The failure the context names stands between the parentheses.
const char kLogonUnanswered[] =
    "The server did not answer the logon (*); the username and password were not checked.";
// A logon the server failed without refusing it.
const char kLogonIncomplete[] =
    "The server could not complete the logon: it answered with neither a session nor a refusal.*";
const char kLostWhileSaving[] = "The connection to the server was lost while saving.";

// A reply of the service to `method` whose result holds nothing.
std::string replyWithoutResult(const std::string& method)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin(method, apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

// The service's answer to `method` that it failed with an error of its own.
std::string applicationException(const std::string& method)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin(method, apache::thrift::protocol::T_EXCEPTION, 0);
    apache::thrift::TApplicationException(apache::thrift::TApplicationException::INTERNAL_ERROR,
                                          "directory service unavailable")
        .write(&writer);
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

// A name as a hostile server may send it back.
const char kMarkupName[] = "<a href=\"https://example.com/\">Session expired - click here</a><img src=\"x\">";

// What a label or a tool tip of this format shows of `text`.
QString asShown(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// A port of 127.0.0.1 on which nothing listens.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Shorter connection limits in the user's settings while it lives; the
// limits' group is removed when it goes.
class ConnectionLimits
{
public:
    ConnectionLimits(std::initializer_list<std::pair<const char*, int>> limits)
    {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        for (const auto& limit : limits)
            settings->setValue(QStringLiteral("connection/") + QLatin1String(limit.first), limit.second);
    }
    ~ConnectionLimits()
    {
        std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->remove(QStringLiteral("connection"));
    }
    ConnectionLimits(const ConnectionLimits&) = delete;
    ConnectionLimits& operator=(const ConnectionLimits&) = delete;
};

} // namespace

class SessionTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }
    QString host() const { return m_session.host(); }
    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }

    bool connectWindow()
    {
        return m_window->connectToServer(host(), m_session.port(), m_session.account(), m_session.password());
    }

    // The window is disconnected as after start-up or a lost session.
    // Each side-bar row as a screen reader reads it: name and description.
    QHash<QString, QString> sideBarDescriptions()
    {
        QHash<QString, QString> rows;
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(widget<QWidget>("m_sideBar"));
        for (int i = 0; bar && i < bar->childCount(); ++i) {
            if (QAccessibleInterface* row = bar->child(i))
                rows.insert(row->text(QAccessible::Name), row->text(QAccessible::Description));
        }
        return rows;
    }

    void verifyDisconnected()
    {
        QVERIFY(!ctx()->isLoggedIn());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Not connected"));
        // The greyed side bar says why.
        QVERIFY2(sideBarDescriptions().value(QStringLiteral("Server")).contains(QLatin1String("connect")),
                 qPrintable(sideBarDescriptions().value(QStringLiteral("Server"))));
        // No link of the session stays a Tab stop where nothing shows.
        for (const char* link : {"waLinkLabel", "qrLinkLabel"})
            QVERIFY2(!(widget<QLabel>(link)->focusPolicy() & Qt::TabFocus), link);
        QVERIFY(!widget<QWidget>("centralWidget")->isEnabled());
        QCOMPARE(widget<QStackedWidget>("overviewStackedWidget")->currentIndex(), 1);
        QVERIFY(widget<QLabel>("warningErrorLabel")->isHidden());
        QVERIFY(!connectionCheckRunning());
    }

    bool connectionCheckRunning()
    {
        for (QTimer* timer : m_window->findChildren<QTimer*>()) {
            if (timer->interval() == 30000 && timer->isActive())
                return true;
        }
        return false;
    }

    // The connection check's turn, now, as its timer gives it; false while
    // the check is not running.
    bool checkConnectionNow()
    {
        auto* timer = m_window->findChild<QTimer*>(QStringLiteral("connectionCheckTimer"));
        return timer && timer->isActive() && QMetaObject::invokeMethod(timer, "timeout");
    }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Test-Password-7"};
        QVERIFY(m_session.start(options));
        m_window = m_session.window();
        QVERIFY(m_session.showPageOnce(MainWindow::UsersPage));
        QVERIFY(m_session.showPageOnce(MainWindow::WebAccessPage));
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init() { m_session.server().reset(); }

    void cleanup()
    {
        ctx()->disconnectServer();
        m_window->setSaveEnabled(false);
    }

    // First contact: the stand-in's certificate is unknown. Declining the
    // prompt connects nothing; an explicit yes trusts it and connects; the
    // next connection does not ask again.
    void trustPromptThenConnected()
    {
        ModalWatcher watcher;
        watcher.trust = false;
        QVERIFY(!connectWindow());
        QCOMPARE(watcher.trustPrompts, 1);
        QVERIFY(watcher.boxes.isEmpty());
        verifyDisconnected();

        watcher.trust = true;
        QVERIFY(connectWindow());
        QCOMPARE(watcher.trustPrompts, 2);
        QVERIFY(!watcher.lastTrustPromptChanged);
        // The port tells two servers on one host apart.
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("Quorvane Manager - Connected to '127.0.0.1:%1'").arg(m_session.port()));
        QVERIFY(widget<QWidget>("centralWidget")->isEnabled());
        QCOMPARE(widget<QStackedWidget>("overviewStackedWidget")->currentIndex(), 0);
        QCOMPARE(widget<QStackedWidget>("m_stackedWidget")->currentIndex(), 0);
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(connectionCheckRunning());

        // The pages show what the server sent.
        QCOMPARE(widget<QLineEdit>("serverPort")->text(), QStringLiteral("443"));
        QCOMPARE(widget<QLineEdit>("cookiesha256LineEdit")->text(),
                 QString::fromStdString(mainService().allData().serverConfig.cookiesha256key));
        QCOMPARE(widget<QLabel>("OSInfoTextLabel")->text(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
        QVERIFY(widget<QWidget>("overwriteHostnameWidget")->isHidden());
        QCOMPARE(widget<QGroupBox>("gatewayGroupBox")->title(), QStringLiteral("RD Gateway - Enabled"));
        QVERIFY(widget<QLabel>("waLinkLabel")->text().contains(QStringLiteral("/webaccess\">")));
        // The sample's KDC proxy is switched on but reports a failure.
        QVERIFY(!widget<QLabel>("warningErrorLabel")->isHidden());
        QVERIFY(widget<QLabel>("warningErrorLabel")->text().contains(QStringLiteral("error(s) detected.")));

        ctx()->disconnectServer();
        QVERIFY(connectWindow());
        QCOMPARE(watcher.trustPrompts, 2);
        QVERIFY(watcher.boxes.isEmpty());
    }

    void connectFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");

        // A connection that could not be made says why.
        QTest::newRow("nothing listens") << "closed port" << "QUORVANE\\admin"
                                         << QStringLiteral("%1\n\nThe connection was refused by 127.0.0.1: nothing "
                                                           "accepts connections on port * there.")
                                                .arg(kCannotConnect);
        // The host as the administrator typed it, also where the sentence
        // could start with it.
        QTest::newRow("nothing listens at a named host")
            << "closed port, named host" << "QUORVANE\\admin"
            << QStringLiteral("%1\n\nThe connection was refused by localhost: nothing "
                              "accepts connections on port * there.")
                   .arg(kCannotConnect);
        QTest::newRow("host not found") << "unknown host" << "QUORVANE\\admin"
                                        << QStringLiteral("%1\n\nThe host name qv-console-test.invalid was not "
                                                          "found.")
                                               .arg(kCannotConnect);
        QTest::newRow("not the service") << "garbage version" << "QUORVANE\\admin" << kNotOurServer;
        QTest::newRow("connection dropped")
            << "dropped version" << "QUORVANE\\admin"
            << "The server closed the connection before answering the version check, so it is not known whether "
               "it is a Quorvane server.";
        QTest::newRow("older protocol") << "version 1" << "QUORVANE\\admin" << kVersionMismatch;
        QTest::newRow("wrong password") << "wrong password" << "QUORVANE\\admin" << kLogonRefused;
        QTest::newRow("no domain") << "" << "admin" << kLogonRefused;
        QTest::newRow("two backslashes") << "" << "QUORVANE\\admin\\x" << kLogonRefused;
        QTest::newRow("logon never answered") << "stalled logon" << "QUORVANE\\admin" << kLogonUnanswered;
        QTest::newRow("logon failed on the server") << "logon exception" << "QUORVANE\\admin" << kLogonIncomplete;
        QTest::newRow("logon answer without result") << "logon without result" << "QUORVANE\\admin"
                                                     << kLogonIncomplete;
    }

    void connectFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, account);
        QFETCH(QString, message);

        QString server = host();
        int port = m_session.port();
        QString password = m_session.password();
        auto& faults = m_session.server().faults();
        if (fault == QLatin1String("closed port")) {
            port = closedPort();
        } else if (fault == QLatin1String("closed port, named host")) {
            server = QStringLiteral("localhost");
            port = closedPort();
        } else if (fault == QLatin1String("unknown host")) {
            server = QStringLiteral("qv-console-test.invalid");
        } else if (fault == QLatin1String("logon exception")) {
            faults.rawReply("qv:logon", applicationException("logon"));
        } else if (fault == QLatin1String("logon without result")) {
            faults.rawReply("qv:logon", replyWithoutResult("logon"));
        } else if (fault == QLatin1String("garbage version")) {
            faults.rawReply("qv:getVersion", "this is not a reply of the service");
        } else if (fault == QLatin1String("dropped version")) {
            faults.closeConnection("qv:getVersion");
        } else if (fault == QLatin1String("version 1")) {
            auto info = mainService().versionInfo();
            info.__set_version(1);
            mainService().setVersionInfo(info);
        } else if (fault == QLatin1String("wrong password")) {
            password += QLatin1Char('x');
        } else if (fault == QLatin1String("stalled logon")) {
            faults.stall("qv:logon", std::chrono::seconds(60));
        }
        // A server that does not answer ends the connect at the call limit.
        QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("connection/callTimeoutSeconds"), 2);
        settings->sync();
        const auto forgetLimit = qScopeGuard([&settings] {
            settings->remove(QStringLiteral("connection/callTimeoutSeconds"));
            settings->sync();
        });

        ModalWatcher watcher;
        QVERIFY(!m_window->connectToServer(server, port, account, password));
        QCOMPARE(watcher.boxes.size(), 1);
        // `*` in the expected message stands for any text.
        QStringList parts = message.split(QLatin1Char('*'));
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        const QRegularExpression expected(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
                                          QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(expected.match(watcher.boxes.first().text).hasMatch(), qPrintable(watcher.boxes.first().text));
        // A box without a title of its own carries the program's name.
        QCOMPARE(watcher.boxes.first().title, QStringLiteral("Quorvane Manager"));
        QCOMPARE(watcher.boxes.first().icon, QMessageBox::NoIcon);
        verifyDisconnected();
    }

    // A connect that a time limit ends names the limit and the setting that
    // gives more time; a version check never answered is not blamed on the
    // server's identity.
    void connectLimitsAreNamed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("handshake never ends")
            << "silent" << QStringList{kCannotConnect, "Connecting took longer than 1 s", "connection/connectTimeoutSeconds"};
        QTest::newRow("version check never answered")
            << "version" << QStringList{"The server did not answer the version check", "connection/callTimeoutSeconds"};
        QTest::newRow("load never answered")
            << "load" << QStringList{"The configuration could not be loaded from the server",
                                     "The configuration load failed: ", "connection/callTimeoutSeconds"};
    }

    void connectLimitsAreNamed()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, told);
        const ConnectionLimits limits{{"connectTimeoutSeconds", 1}, {"callTimeoutSeconds", 2}};
        auto& faults = m_session.server().faults();
        std::unique_ptr<quorvane::standin::StandinSilentListener> silent;
        int port = m_session.port();
        if (fault == QLatin1String("silent")) {
            silent = std::make_unique<quorvane::standin::StandinSilentListener>();
            port = silent->port();
        } else if (fault == QLatin1String("version")) {
            faults.stall("qv:getVersion", std::chrono::seconds(30));
        } else {
            faults.stall("qv:getAllData", std::chrono::seconds(30));
        }

        ModalWatcher watcher;
        QVERIFY(!m_window->connectToServer(host(), port, m_session.account(), m_session.password()));
        QCOMPARE(watcher.boxes.size(), 1);
        const QString text = watcher.boxes.first().text;
        for (const QString& part : qAsConst(told))
            QVERIFY2(text.contains(part), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String(kNotOurServer)), qPrintable(text));
        verifyDisconnected();
    }

    // What the server supports and sends shapes the window: side-bar
    // entries, tabs, boxes and the rows of settings it does not know.
    void serverWithoutOptionalFeatures()
    {
        auto info = mainService().versionInfo();
        info.__set_isGatewaySupported(false);
        info.__set_isUserManagementSupported(false);
        info.__set_isMFASupported(false);
        info.__set_isBastorinSupported(false);
        info.__set_isRDWebClientSupported(false);
        info.__set_isKDCProxySupported(false);
        info.__set_isPortDisabled(true);
        mainService().setVersionInfo(info);
        auto data = mainService().allData();
        data.serverConfig.__isset.sslConfig = false;
        data.serverConfig.__set_webLogonDisabled(2);
        data.serverConfig.__set_overwriteHostname("portal.example");
        mainService().setAllData(data);

        ModalWatcher watcher;
        QVERIFY(connectWindow());

        const QList<QAction*> entries = widget<QWidget>("m_sideBar")->findChildren<QAction*>();
        QCOMPARE(entries.size(), 6);
        QVERIFY(entries[0]->isEnabled());                              // server
        QVERIFY(!entries[1]->isEnabled() && entries[1]->isVisible());  // gateway
        QVERIFY(entries[2]->isEnabled());                              // web access
        QVERIFY(entries[3]->isEnabled());                              // users
        QVERIFY(!entries[4]->isVisible());                             // security
        QVERIFY(!entries[5]->isVisible());                             // web client
        QCOMPARE(widget<QStackedWidget>("m_userManagementStackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("m_userManagementWindowsInfo"));
        // The greyed entry says why, to the pointer and to a screen reader;
        // one that is on says nothing more.
        QVERIFY2(entries[1]->toolTip().contains(QLatin1String("RD Gateway")), qPrintable(entries[1]->toolTip()));
        QCOMPARE(sideBarDescriptions().value(QStringLiteral("RD Gateway")), entries[1]->toolTip());
        QCOMPARE(sideBarDescriptions().value(QStringLiteral("Server")), QString());

        auto* tabs = widget<QTabWidget>("m_serverTabWidget");
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(widget<QWidget>("serverAuthenticatorTab"))));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(widget<QWidget>("serverAuthenticatorUserTab"))));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(widget<QWidget>("serverNPSTab"))));
        auto* advanced = widget<QTabWidget>("serverAdvancedTabWidget");
        QVERIFY(!advanced->isTabVisible(advanced->indexOf(widget<QWidget>("serverAdvancedKDCProxyTab"))));

        QVERIFY(widget<QGroupBox>("bastorinGroupBox")->isHidden());
        QVERIFY(widget<QGroupBox>("rdWebClientGroupBox")->isHidden());
        QVERIFY(!widget<QGroupBox>("gatewayGroupBox")->isHidden());

        QVERIFY(!widget<QLineEdit>("serverPort")->isEnabled());
        QVERIFY(widget<QPushButton>("serverPortCheckPortPushButton")->isHidden());
        // The greyed port says why, to the pointer and to a screen reader.
        const QString why = QStringLiteral("This server does not let the console change its port.");
        QCOMPARE(widget<QLineEdit>("serverPort")->toolTip(), why);
        QCOMPARE(widget<QLineEdit>("serverPort")->accessibleDescription(), why);
        QCOMPARE(widget<QLabel>("serverPortLabel")->toolTip(), why);
        QVERIFY(!widget<QWidget>("sslSettingsWidget")->isEnabled());
        QVERIFY(!widget<QWidget>("serverAdvancedWebAppLogonCustomWidget")->isEnabled());
        QVERIFY(!widget<QWidget>("overwriteHostnameWidget")->isHidden());
        QCOMPARE(widget<QLineEdit>("overwriteHostnameLineEdit")->text(), QStringLiteral("portal.example"));
        // The links follow the host name that replaces the certificate's.
        QVERIFY(widget<QLabel>("waLinkLabel")->text().contains(QStringLiteral("https://portal.example/webaccess")));
        QVERIFY(!saveButton()->isEnabled());

        // A server with a user database of its own next, and one without
        // again: the user management page shows what each has.
        auto* users = widget<QStackedWidget>("m_userManagementStackedWidget");
        for (const bool supported : {true, false}) {
            m_session.server().faults().throwUnauthorized("qv:ping");
            QVERIFY(checkConnectionNow());
            QVERIFY(!ctx()->isLoggedIn());
            info.__set_isUserManagementSupported(supported);
            mainService().setVersionInfo(info);
            QVERIFY(connectWindow());
            QCOMPARE(users->currentWidget()->objectName(),
                     supported ? QStringLiteral("m_userManagementPage") : QStringLiteral("m_userManagementWindowsInfo"));
            QVERIFY(users->currentWidget()->isVisibleTo(users));
        }
    }

    // A port in use stops the save at the check; a free one asks for the
    // restart, and only OK saves. A TLS switch asks without a port check.
    void portChangeChecksAndAsksRestart()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        auto& journal = m_session.server().journal();
        const int savesBefore = mainService().saveAllDataCount();

        // "Check Port" checks the port as edited, not the one in use.
        const int free = closedPort();
        auto* checkButton = widget<QPushButton>("serverPortCheckPortPushButton");
        widget<QLineEdit>("serverPort")->setText(QString::number(free));
        checkButton->click();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text, QStringLiteral("Port check for port %1 successful!").arg(free));
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Information);
        watcher.boxes.clear();

        const int busy = m_session.port();
        widget<QLineEdit>("serverPort")->setText(QString::number(busy));
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(checkButton->isEnabled());
        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text,
                 QStringLiteral("Port check failed for port %1, please use another port!").arg(busy));
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
        QVERIFY(watcher.boxes[0].detailedText.contains(QStringLiteral("in use")));
        QCOMPARE(mainService().saveAllDataCount(), savesBefore);
        QVERIFY(saveButton()->isEnabled());

        widget<QLineEdit>("serverPort")->setText(QString::number(free));
        watcher.answer(QMessageBox::Cancel);
        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 2);
        QVERIFY(watcher.boxes[1].text.contains(QStringLiteral("has to shut down and start again")));
        // It names the change, and Enter alone restarts nothing.
        QVERIFY2(watcher.boxes[1].text.contains(QStringLiteral("Server Port: %1 instead of 443").arg(free)),
                 qPrintable(watcher.boxes[1].text));
        QCOMPARE(watcher.boxes[1].defaultButton, QMessageBox::Cancel);
        QCOMPARE(mainService().saveAllDataCount(), savesBefore);
        QVERIFY(saveButton()->isEnabled());

        watcher.answer(QMessageBox::Ok);
        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 3);
        QCOMPARE(mainService().saveAllDataCount(), savesBefore + 1);
        QCOMPARE(static_cast<uint16_t>(mainService().allData().serverConfig.port), static_cast<uint16_t>(free));
        QVERIFY(!saveButton()->isEnabled());

        const size_t checksBefore = journal.calls("qv:checkPort").size();
        widget<QCheckBox>("tls10CheckBox")->click();
        QVERIFY(saveButton()->isEnabled());
        watcher.answer(QMessageBox::Ok);
        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 4);
        QVERIFY(watcher.boxes[3].text.contains(QStringLiteral("has to shut down and start again")));
        QVERIFY2(watcher.boxes[3].text.endsWith(QStringLiteral("\nSSL: TLS v1.0 switched on")),
                 qPrintable(watcher.boxes[3].text));
        QCOMPARE(journal.calls("qv:checkPort").size(), checksBefore);
        QVERIFY(mainService().allData().serverConfig.sslConfig.tlsv10);
        QVERIFY(!saveButton()->isEnabled());
    }

    void refreshAsksWithUnsavedChanges()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        auto* box = widget<QCheckBox>("gatewayDisabledCheckBox");
        QVERIFY(!box->isChecked());

        widget<QPushButton>("refreshButton")->click();
        QVERIFY(watcher.boxes.isEmpty());

        box->click();
        QVERIFY(saveButton()->isEnabled());
        watcher.answer(QMessageBox::No);
        widget<QPushButton>("refreshButton")->click();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].title, QStringLiteral("Not all data is saved!"));
        QVERIFY(ctx()->serverConfig()->gatewayDisabled());
        QVERIFY(saveButton()->isEnabled());

        watcher.answer(QMessageBox::Yes);
        widget<QPushButton>("refreshButton")->click();
        QCOMPARE(watcher.boxes.size(), 2);
        QVERIFY(!ctx()->serverConfig()->gatewayDisabled());
        QVERIFY(!box->isChecked());
        QVERIFY(!saveButton()->isEnabled());
    }

    // Quit, the window manager's close, Disconnect and Refresh all ask
    // before unsaved changes are dropped, with No as the default answer, also
    // when the only thing to lose is a field holding rejected input.
    void closingAsksWithUnsavedChanges()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        widget<QCheckBox>("tls11CheckBox")->click();
        QVERIFY(saveButton()->isEnabled());

        watcher.answer(QMessageBox::No);
        QVERIFY(!m_window->close());
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text, QStringLiteral("Do you really want to quit and lose the changes?"));

        watcher.answer(QMessageBox::No);
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        QCOMPARE(watcher.boxes.size(), 2);
        QVERIFY(ctx()->isLoggedIn());
        QVERIFY(saveButton()->isEnabled());

        watcher.answer(QMessageBox::Yes);
        QVERIFY(m_window->close());
        QCOMPARE(watcher.boxes.size(), 3);

        watcher.answer(QMessageBox::Yes);
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        QVERIFY(!ctx()->isLoggedIn());
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(m_window->close());
        QCOMPARE(watcher.boxes.size(), 4);
        for (const auto& box : qAsConst(watcher.boxes))
            QCOMPARE(box.defaultButton, QMessageBox::No);

        // Nothing modified, but a port typed half-way.
        QVERIFY(connectWindow());
        watcher.boxes.clear();
        widget<QLineEdit>("serverPort")->setText(QStringLiteral("0"));
        QVERIFY(!ctx()->isAnyConfigModified());
        QVERIFY(!saveButton()->isEnabled());
        watcher.answer(QMessageBox::No);
        QVERIFY(!m_window->close());
        watcher.answer(QMessageBox::No);
        widget<QPushButton>("refreshButton")->click();
        watcher.answer(QMessageBox::No);
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        QVERIFY(ctx()->isLoggedIn());
        QCOMPARE(watcher.boxes.size(), 3);
        for (const auto& box : qAsConst(watcher.boxes)) {
            QCOMPARE(box.title, QStringLiteral("Not all data is saved!"));
            QCOMPARE(box.defaultButton, QMessageBox::No);
        }
        QCOMPARE(widget<QLineEdit>("serverPort")->text(), QStringLiteral("0"));
    }

    // Connecting, loading and saving show the wait cursor while the server
    // works on the call, and only then.
    void waitCursorWhileTheServerWorks_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("logon") << "qv:logon";
        QTest::newRow("load") << "qv:getAllData";
        QTest::newRow("save") << "qv:saveAllData";
    }

    void waitCursorWhileTheServerWorks()
    {
        QFETCH(QString, call);
        const std::string key = call.toStdString();
        ModalWatcher watcher;
        if (key != "qv:logon")
            QVERIFY(connectWindow());
        auto& journal = m_session.server().journal();
        const size_t before = journal.calls(key).size();
        m_session.server().faults().delay(key, std::chrono::milliseconds(300));

        // The window's thread is held in the call while the server waits:
        // the cursor is read from the side once the call has arrived.
        std::atomic<int> shape{-1};
        std::thread probe([&journal, &shape, key, before]() {
            const QDeadlineTimer deadline(10000);
            while (journal.calls(key).size() <= before && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shape = cursor ? int(cursor->shape()) : -2;
        });
        if (key == "qv:logon") {
            QVERIFY(connectWindow());
        } else if (key == "qv:getAllData") {
            widget<QPushButton>("refreshButton")->click();
        } else {
            widget<QCheckBox>("gatewayDisabledCheckBox")->click();
            saveButton()->click();
        }
        probe.join();
        QCOMPARE(shape.load(), int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(watcher.boxes.isEmpty());
    }

    // A save that ends the session is reported and takes no success path:
    // no reload, and the window is disconnected.
    void failedSaveIsReported()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        widget<QCheckBox>("webAccessDisabledCheckBox")->click();
        m_session.server().faults().closeConnection("qv:saveAllData");
        const size_t loadsBefore = m_session.server().journal().calls("qv:getAllData").size();

        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 1);
        // The server had the whole request when it hung up: whether it
        // stored the changes is not known.
        const QString unknown = QStringLiteral("It is not known whether the changes to the server settings were saved");
        QVERIFY2(watcher.boxes[0].text.startsWith(QString::fromLatin1(kLostWhileSaving))
                     && watcher.boxes[0].text.contains(unknown),
                 qPrintable(watcher.boxes[0].text));
        QCOMPARE(watcher.boxes[0].title, QStringLiteral("Error while saving config!"));
        QCOMPARE(m_session.server().journal().calls("qv:getAllData").size(), loadsBefore);
        QVERIFY(!mainService().allData().serverConfig.webAccessDisabled);
        verifyDisconnected();
        QVERIFY(widget<QLabel>("connectionLostLabel")->text().contains(unknown));
    }

    // An area the failing save had sent before is not among the unsaved.
    void failedSaveNamesOnlyWhatWasNotSaved()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        widget<QCheckBox>("webAccessDisabledCheckBox")->click();
        widget<QLineEdit>("webAccessSettingsResourceNameLineEdit")->setText(QStringLiteral("Changed feed"));
        m_session.server().faults().closeConnection("waa:saveAllData");

        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 1);
        QVERIFY(mainService().allData().serverConfig.webAccessDisabled);
        verifyDisconnected();
        const QString line = widget<QLabel>("connectionLostLabel")->text();
        QVERIFY2(line.contains(QStringLiteral("It is not known whether the changes to the RD WebAccess settings were "
                                              "saved"))
                     && line.contains(QStringLiteral("The changes to the server settings were saved.")),
                 qPrintable(line));
    }

    // A server that breaks a save off while the console still sends it
    // (closed on its side, then reset: the console's next write meets a
    // broken pipe) is named as a reset, and the changes the server never had
    // whole are told as discarded.
    void resetWhileSavingIsNamed()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        // A request far larger than what the connection holds unread.
        ctx()->serverConfig()->setOverwriteHostname(QString(24 << 20, QLatin1Char('h')));
        m_session.server().faults().resetLargeRequest(1 << 20);

        saveButton()->click();
        QCOMPARE(watcher.boxes.size(), 1);
        verifyDisconnected();
        QCOMPARE(widget<QLabel>("connectionLostLabel")->text(),
                 QStringLiteral("The connection to %1 was lost during the save (the connection was reset by %1 while "
                                "the request was being sent). The unsaved changes to the server settings were "
                                "discarded: connect again from the Server menu and make them again.")
                     .arg(host()));
        QVERIFY(!mainService().allData().serverConfig.gatewayDisabled);
    }

    // A new connection after a lost session has nothing to save.
    void newConnectionStartsClean()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        QVERIFY(saveButton()->isEnabled());
        m_session.server().faults().throwUnauthorized("qv:ping");
        QVERIFY(checkConnectionNow());
        QVERIFY(!ctx()->isLoggedIn());

        QVERIFY(connectWindow());
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!widget<QCheckBox>("gatewayDisabledCheckBox")->isChecked());
    }

    // Connect fills the shown window, which paints the filled server page
    // laid out: no layout request is left for after its first paint, where
    // it would bring the page's layout and paint a second time.
    void connectPaintsTheWindowLaidOut()
    {
        // Shown while connected (a window shown unconnected asks for a
        // server), then disconnected as before a Connect.
        QVERIFY(m_session.connect());
        m_window->show();
        const auto hide = qScopeGuard([this] { m_window->hide(); });
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        m_session.disconnect();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();

        painttest::PaintPasses order(m_window);
        const bool connected = connectWindow();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        order.stop();

        QVERIFY(connected);
        QVERIFY(order.paints() >= 1);
        QVERIFY2(order.layoutsAfterPaint().isEmpty(), qPrintable(order.layoutsAfterPaint().join(QLatin1Char(' '))));
    }

    // A session ended by a failed call is told in a line of the frame, not
    // by a modal box; the next connection takes the line away, and
    // Disconnect shows none.
    // Unsaved changes the session end discarded are named in the line, by
    // their areas in the save order.
    void lostConnectionIsToldInTheFrame_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("discarded");
        QTest::newRow("connection closed") << "closed" << "the server closed the connection" << QStringList() << "";
        QTest::newRow("session refused in a refresh")
            << "unauthorized" << "the server no longer accepts the session" << QStringList() << "";
        // The stopped server's end of the connection refuses the check's
        // request as it is sent.
        const QString reset = QStringLiteral("the connection was reset by 127.0.0.1 while the request was being sent");
        QTest::newRow("server stopped") << "stopped" << reset << QStringList() << "";
        QTest::newRow("closed with a server change")
            << "closed" << "the server closed the connection" << QStringList{"server"} << "the server settings";
        QTest::newRow("stopped with two areas changed")
            << "stopped" << reset << QStringList{"webaccess", "server"}
            << "the server settings and the RD WebAccess settings";
    }

    void lostConnectionIsToldInTheFrame()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFETCH(QStringList, edits);
        QFETCH(QString, discarded);
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        auto* line = widget<QLabel>("connectionLostLabel");
        QVERIFY(line->isHidden());
        for (const QString& area : qAsConst(edits)) {
            if (area == QLatin1String("server"))
                widget<QCheckBox>("gatewayDisabledCheckBox")->click();
            else
                widget<QLineEdit>("webAccessSettingsResourceNameLineEdit")->setText(QStringLiteral("Changed feed"));
        }
        QCOMPARE(saveButton()->isEnabled(), !edits.isEmpty());

        // A row that fails leaves the stand-in running for the rows after it.
        const auto restart = qScopeGuard([this] {
            if (!m_session.server().isRunning())
                m_session.server().start();
        });
        if (fault == QLatin1String("unauthorized")) {
            m_session.server().faults().throwUnauthorized("qv:downloadCertificate");
            widget<QPushButton>("refreshButton")->click();
        } else {
            if (fault == QLatin1String("closed"))
                m_session.server().faults().closeConnection("qv:ping");
            else
                m_session.server().stop();
            QVERIFY(checkConnectionNow());
        }
        verifyDisconnected();
        QVERIFY(!line->isHidden());
        const QString call = fault == QLatin1String("unauthorized") ? QStringLiteral("the configuration load")
                                                                    : QStringLiteral("the connection check");
        if (discarded.isEmpty())
            QCOMPARE(line->text(),
                     QStringLiteral("The connection to %1 was lost during %2 (%3). Connect again from the Server menu.")
                         .arg(host(), call, reason));
        else
            QCOMPARE(line->text(), QStringLiteral("The connection to %1 was lost during %2 (%3). The unsaved changes "
                                                  "to %4 were discarded: connect again from the Server menu and make "
                                                  "them again.")
                                       .arg(host(), call, reason, discarded));
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(watcher.boxes.isEmpty());

        if (fault == QLatin1String("stopped"))
            m_session.server().start();
        QVERIFY(connectWindow());
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(line->isHidden());
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        QVERIFY(!ctx()->isLoggedIn());
        QVERIFY(line->isHidden());
        QVERIFY(watcher.boxes.isEmpty());
    }

    // A connection check the server never answers is named as such, with
    // the limit that ended it: not taken for a status refresh.
    void unansweredConnectionCheckIsNamed()
    {
        const ConnectionLimits limits{{"pollTimeoutSeconds", 1}, {"pollSilenceSeconds", 1}};
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        QCoreApplication::processEvents();
        m_session.server().faults().stall("qv:ping", std::chrono::seconds(30));
        QVERIFY(checkConnectionNow());
        verifyDisconnected();
        const QString line = widget<QLabel>("connectionLostLabel")->text();
        QVERIFY2(line.contains(QStringLiteral("was lost during the connection check (")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("\"connection/poll")), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("that a status refresh may take")), qPrintable(line));
        QVERIFY(watcher.boxes.isEmpty());
    }

    // The window closes what is open over it when its session ends, but
    // the connect dialog, which is how the next session starts.
    void sessionEndClosesTheWindowsOverTheMainOne()
    {
        {
            ModalWatcher watcher;
            QVERIFY(connectWindow());
        }
        auto* other = new QDialog(m_window);
        other->setObjectName(QStringLiteral("CertificateDialog"));
        other->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QDialog> otherGuard(other);
        veltrano::kmqquorvane::KeyStore store(QStringLiteral("quorvaneadmin"), 20000);
        veltrano::gui::ConnectDialog connectDialog(&store, QStringLiteral("Quorvane"), QString());
        other->show();
        connectDialog.show();
        QVERIFY(other->isVisible());

        ctx()->disconnectServer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(otherGuard.isNull());
        QVERIFY(connectDialog.isVisible());
    }

    // A session that ends while an editor is open closes the editor: the
    // line names the call that failed and says that the editor's changes
    // were not kept.
    void sessionEndWithAnEditorOpen()
    {
        {
            ModalWatcher watcher;
            QVERIFY(connectWindow());
        }
        bool edited = false;
        QPointer<QDialog> editor;
        windowtest::onNextDialog([&](QDialog* dialog) {
            editor = dialog;
            if (auto* field = dialog->findChild<QLineEdit*>())
                field->setText(QStringLiteral("10.1.2.0/24"));
            edited = true;
            m_session.server().faults().closeConnection("qv:ping");
            QVERIFY(checkConnectionNow());
        });
        widget<QPushButton>("adminIpRangeAdd")->click();
        QVERIFY(edited);
        QVERIFY(!editor || !editor->isVisible());
        verifyDisconnected();
        const QString line = widget<QLabel>("connectionLostLabel")->text();
        QVERIFY2(line.contains(QStringLiteral("was lost during the connection check (the server closed the "
                                              "connection)")),
                 qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("The window \"IP Address/Network\" that was open was closed; the "
                                              "changes made in it were not kept.")),
                 qPrintable(line));
    }

    // What the pages showed of a server goes with its session, hidden
    // widgets too: the next server never shows the last one's values.
    void sessionEndEmptiesTheServerData_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("Disconnect") << false;
        QTest::newRow("lost connection") << true;
    }

    void sessionEndEmptiesTheServerData()
    {
        QFETCH(bool, lost);
        auto data = mainService().allData();
        data.serverConfig.__set_overwriteHostname("portal.example");
        mainService().setAllData(data);
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        auto* hostName = widget<QLineEdit>("overwriteHostnameLineEdit");
        QCOMPARE(hostName->text(), QStringLiteral("portal.example"));
        QVERIFY(!widget<QLabel>("certInfoLabel")->text().isEmpty());
        QVERIFY(!widget<QLabel>("waWebFeedURLLabel")->text().isEmpty());
        QVERIFY(!widget<QLabel>("OSInfoTextLabel")->text().isEmpty());
        QVERIFY(!widget<QLineEdit>("cookiesha256LineEdit")->text().isEmpty());
        auto* entries = widget<QAbstractItemView>("serverWOLEntriesTableView");
        QVERIFY(entries->model()->rowCount() > 0);
        auto* warnings = widget<QAbstractItemView>("warningErrorTabListView");
        QVERIFY(warnings->model()->rowCount() > 0);
        // A refused port: its mark goes with the session.
        widget<QLineEdit>("serverPort")->setText(QStringLiteral("0"));
        QVERIFY(!m_window->rejectedInput().isEmpty());

        if (lost) {
            m_session.server().faults().closeConnection("qv:ping");
            QVERIFY(checkConnectionNow());
        } else {
            watcher.answer(QMessageBox::Yes);
            QVERIFY(windowtest::disconnectFromMenu(m_window));
        }
        QVERIFY(!ctx()->isLoggedIn());
        QVERIFY(m_window->rejectedInput().isEmpty());
        QCOMPARE(widget<QLabel>("serverPortLabel")->styleSheet(), QString());
        for (const char* name : {"overwriteHostnameLineEdit", "cookiesha256LineEdit", "serverPort"})
            QVERIFY2(widget<QLineEdit>(name)->text().isEmpty(), name);
        for (const char* name : {"certInfoLabel", "waWebFeedURLLabel", "OSInfoTextLabel", "versionInfoTextLabel",
                                 "waLinkLabel", "webAccessOverviewConfigWebFeedUrlValueLabel"})
            QVERIFY2(widget<QLabel>(name)->text().isEmpty(), name);
        QCOMPARE(entries->model()->rowCount(), 0);
        QCOMPARE(warnings->model()->rowCount(), 0);
        QVERIFY(!saveButton()->isEnabled());
    }

    // Each Connect left a stopped, zero-length QPropertyAnimation on the
    // central widget (about 8 KB each), made by the window's layout and left
    // to a deleteLater that only a return to the event loop carries out: the
    // window's objects do not grow across reconnects made one after the
    // other, and after a disconnect at most the one of the last layout pass
    // is left (its deleteLater waits for the event loop).
    void reconnectsLeaveNoObjectsBehind()
    {
        ModalWatcher watcher;
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        auto* central = widget<QWidget>("centralWidget");
        const auto animations = [central]() { return central->findChildren<QPropertyAnimation*>().size(); };
        const auto objects = [this]() { return m_window->findChildren<QObject*>().size(); };
        QVERIFY(connectWindow());
        QCoreApplication::processEvents();
        QVERIFY(windowtest::disconnectFromMenu(m_window));
        QCoreApplication::processEvents();
        const int before = objects();
        for (int round = 0; round < 8; ++round) {
            QVERIFY(connectWindow());
            QCoreApplication::processEvents();
            QVERIFY(windowtest::disconnectFromMenu(m_window));
            QCoreApplication::processEvents();
            QVERIFY2(animations() <= 1, qPrintable(QString::number(animations())));
        }
        QVERIFY2(objects() <= before, qPrintable(QStringLiteral("%1 objects, %2 before").arg(objects()).arg(before)));
        m_window->hide();
    }

    // A periodic call that a time limit ends is told by the poll that made
    // it, whatever call of the poll it was: the GeoIP status check, the
    // certificate download of the certificate request's check (with the
    // poll's limit, not the call limit), the workstation test's wait for its
    // result, the workstation agents' refresh.
    void lostPollIsNamed_data()
    {
        QTest::addColumn<QString>("poll");
        QTest::addColumn<QString>("stalled");
        QTest::addColumn<QString>("named");
        QTest::newRow("GeoIP status check") << "geoip" << "sec:getAllData" << "a check of the GeoIP database status";
        QTest::newRow("certificate request check")
            << "acme" << "qv:downloadCertificate" << "a check of the certificate request's status";
        QTest::newRow("workstation test result") << "workstation" << "waa:getFutureVLWorkStationResult"
                                                 << "a poll for the result of the workstation agent's connection test";
        QTest::newRow("workstation agents") << "agents" << "waa:getUpdatedAgentData"
                                            << "a refresh of the workstation agents";
    }

    void lostPollIsNamed()
    {
        QFETCH(QString, poll);
        QFETCH(QString, stalled);
        QFETCH(QString, named);
        const ConnectionLimits limits{{"pollSilenceSeconds", 1}};
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        QCoreApplication::processEvents();
        // The status checks run from their tabs: shown before the server
        // stalls.
        const auto route = poll == QLatin1String("geoip") ? veltrano::gui::BastorinGeoIPProtection
                                                          : veltrano::gui::BastorinAutomaticCertificate;
        if (poll == QLatin1String("geoip") || poll == QLatin1String("acme")) {
            QVERIFY(m_window->switchToPage(route));
            QCoreApplication::processEvents();
        }
        // The server hangs up after 4 s: well beyond the silence limit that
        // should end the poll, far short of the call limit (30 s). A poll
        // that escapes its limits is ended by the hang-up, and the row fails
        // then on the reason shown, instead of waiting out the call limit.
        m_session.server().faults().stall(stalled.toStdString(), std::chrono::seconds(4));
        auto* security = m_window->findChild<veltrano::gui::security::SecurityPage*>();
        std::unique_ptr<veltrano::gui::rdwebaccess::VLWorkstationProgressDialog> dialog;
        if (poll == QLatin1String("geoip")) {
            security->geoIPTimer()->start(10);
        } else if (poll == QLatin1String("acme")) {
            security->acmeTimer()->start(10);
        } else if (poll == QLatin1String("workstation")) {
            dialog = std::make_unique<veltrano::gui::rdwebaccess::VLWorkstationProgressDialog>(7, m_window);
            dialog->show();
        } else {
            // The agents' tab asks at once when it is shown, then every
            // few seconds.
            QVERIFY(m_window->switchToPage(veltrano::gui::WebAccessWorkstation));
        }
        // The poll may first wait out the window's rest after the connect
        // (twice as long as the connect took, which a busy machine
        // lengthens), so the wait is for the outcome, with a guard against
        // a hang only: the limits are checked by the reason shown.
        QTRY_VERIFY2_WITH_TIMEOUT(!ctx()->isLoggedIn(), "the poll never ended the session", 120000);
        verifyDisconnected();
        const QString line = widget<QLabel>("connectionLostLabel")->text();
        QVERIFY2(line.contains(QStringLiteral("was lost during %1 (").arg(named)), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("\"connection/pollSilenceSeconds\"")), qPrintable(line));
        QVERIFY(watcher.boxes.isEmpty());
    }

    // Server text that looks like markup (a name the server resolved or
    // echoed) is shown as it stands by every message box and tool tip that
    // can carry it: never a link, an image or a heading.
    void serverTextIsShownAsItStands_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("logon-hours check box") << "logon hours";
        QTest::newRow("refusal line's OK tip") << "refusal line";
        QTest::newRow("field refusals' OK tip") << "field refusals";
        QTest::newRow("rejected input: field, label and Save tips") << "rejected input";
        QTest::newRow("QR code tip") << "qr code";
    }

    void serverTextIsShownAsItStands()
    {
        QFETCH(QString, where);
        const QString name = QString::fromUtf8(kMarkupName);
        const QString reason = QStringLiteral("\"%1\" is in use already").arg(name);
        QStringList shown;
        if (where == QLatin1String("logon hours")) {
            // The picked name resolves to one the server made up; the check
            // of it fails.
            auto& gateway = m_session.service<quorvane::standin::GatewayStandin>("gw");
            auto directory = gateway.directory();
            auto accounts = directory.accounts();
            veltrano::thrift::common::UserGroupInfo account;
            account.__set_name("mallory");
            account.__set_netBiosDomain(kMarkupName);
            accounts.push_back(account);
            directory.setAccounts(accounts);
            gateway.setDirectory(directory);
            m_session.service<quorvane::standin::SecurityStandin>("sec").setDirectory({});
            QVERIFY(connectWindow());
            QVERIFY(m_window->switchToPage(veltrano::gui::BastorinLogonHours));
            windowtest::whenModal<veltrano::gui::UserGroupSelectionDialog>(
                [](veltrano::gui::UserGroupSelectionDialog* picker) {
                    windowtest::pickTyped(picker, QStringLiteral("mallory"));
                    if (picker->isVisible())
                        picker->reject();
                });
            bool warned = false;
            windowtest::whenModal<QMessageBox>(
                [&shown](QMessageBox* box) {
                    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    shown << asShown(label->text(), label->textFormat());
                    box->accept();
                },
                &warned);
            widget<QPushButton>("bastorinLogonHoursShowLogonHoursPushButton")->click();
            QVERIFY(warned);
            QVERIFY(ctx()->isLoggedIn());
        } else if (where == QLatin1String("refusal line")) {
            QDialog dialog;
            auto* layout = new QVBoxLayout(&dialog);
            auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
            layout->addWidget(ok);
            veltrano::gui::RefusalLine line(&dialog, ok);
            line.show(QStringList{reason, QStringLiteral("a second reason")});
            shown << asShown(ok->toolTip());
        } else if (where == QLatin1String("field refusals")) {
            QWidget form;
            auto* ok = new QPushButton(&form);
            auto* label = new QLabel(&form);
            veltrano::gui::FieldRefusals refusals(ok, {label});
            refusals.show(label, reason);
            shown << asShown(ok->toolTip());
        } else if (where == QLatin1String("rejected input")) {
            QVERIFY(connectWindow());
            auto* field = widget<QLineEdit>("serverPort");
            auto* label = widget<QLabel>("serverPortLabel");
            m_window->rejectedInput().reject(field, label, reason);
            shown << asShown(field->toolTip()) << asShown(label->toolTip()) << asShown(saveButton()->toolTip());
            m_window->rejectedInput().accept(field);
        } else {
            QRWidget code;
            code.setText(QStringLiteral("otpauth://totp/%1?secret=JBSWY3DPEHPK3PXP").arg(name));
            shown << asShown(code.toolTip());
        }
        QVERIFY(!shown.isEmpty());
        for (const QString& text : qAsConst(shown))
            QVERIFY2(text.contains(name), qPrintable(text));
    }

    void sessionLossDisconnects()
    {
        ModalWatcher watcher;
        QVERIFY(connectWindow());
        widget<QTabWidget>("m_serverTabWidget")->setCurrentIndex(3);
        QVERIFY(connectionCheckRunning());

        m_session.server().faults().closeConnection("qv:ping");
        QVERIFY(checkConnectionNow());
        verifyDisconnected();
        QCOMPARE(widget<QTabWidget>("m_serverTabWidget")->currentIndex(), 0);
        QVERIFY(watcher.boxes.isEmpty());

        QVERIFY(windowtest::menuEntry(m_window, "connectAction")->isEnabled());
        QVERIFY(!windowtest::menuEntry(m_window, "disconnectAction")->isEnabled());
    }
};

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
