// Texts of the server in the labels, check boxes, combo boxes, lists and
// read-only fields of the pages and of the dialogs their buttons, rows and
// menu entries open: a stored text of 40 000 characters shows its start, no
// widget holds more of it than that start and its note, and no window grows
// past the screen. Where a dialog lets the administrator show a secret, it
// shows the start of the stored secret, never a piece of it laid into a
// mask.

#include "ShownTextBounds.h"
#include "WindowTestSupport.h"
#include "ViewClicks.h"

#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webclient/WebClientStandin.h"

#include "QDataDisplay.h"
#include "storedtext.h"

#include "longtexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

using veltrano::gui::MainWindowRoute;

namespace {

// Longer than any cell, label or field shows of a text, far shorter than
// the megabytes that make a window freeze: what is shown is looked at, not
// timed.
constexpr int kLength = 40000;

using shownbounds::overlong;

// Where a stored text is shown.
struct Place {
    const char* name;
    // Puts the text where the server keeps it.
    std::function<void(windowtest::WindowSession&, const std::string&)> store;
    MainWindowRoute route;
    // What the administrator presses to open the dialog looked at; none for
    // the page itself.
    std::function<void(windowtest::WindowSession&)> open;
    // The dialog looked at; the dialogs opened on the way there are looked
    // at too, and `through` opens the next one from each.
    const char* dialog;
    std::function<void(QDialog*)> through;
    // What the dialog is asked to show once it is looked at, and what it then
    // shows of the whole text (a failure message, empty when right).
    std::function<QString(QDialog*, const QString&)> inside;
};

void doubleClickFirstRow(windowtest::WindowSession& session, const char* view)
{
    windowtest::doubleClickRow(session.widget<QAbstractItemView>(view), 0);
}

// The table the page shows.
QAbstractItemView* shownTable(QWidget* window)
{
    for (QAbstractItemView* view : window->findChildren<QTableView*>()) {
        if (view->isVisible() && view->model())
            return view;
    }
    return nullptr;
}

const Place kPlaces[] = {
    {"backup list",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& main = session.service<quorvane::standin::MainStandin>("qv");
         auto data = main.allData();
         data.backupInfo.__set_backupDirectory(text);
         data.backupInfo.__set_backupFiles({text, "auto-20241112.qvb"});
         data.__isset.backupInfo = true;
         main.setAllData(data);
     },
     veltrano::gui::ServerAdvancedBackup,
     [](windowtest::WindowSession& session) {
         session.widget<QPushButton>("serverAdvancedBackupShowAllBackupsPushButton")->click();
     },
     "BackupListDialog", {}, {}},
    {"two-factor QR code tokens",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& twoFactor = session.service<quorvane::standin::AuthenticatorStandin>("aca");
         auto data = twoFactor.data();
         if (!data.authenticators.empty())
             data.authenticators.front().activeTokens.__set_tokens({text, "482913"});
         twoFactor.setData(data);
     },
     veltrano::gui::Server2FAUsers,
     [](windowtest::WindowSession& session) { doubleClickFirstRow(session, "serverAuthenticatorUsersView"); },
     "veltrano::gui::rdauthenticator::AuthenticatorQRCodeDialog",
     [](QDialog* dialog) {
         if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("showQRCodePushButton")))
             button->click();
     },
     {}},
    {"admin message recipient",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& gateway = session.service<quorvane::standin::GatewayStandin>("gw");
         auto connections = gateway.connections();
         if (!connections.empty())
             connections.front().__set_userName(text);
         gateway.setConnections(connections);
     },
     veltrano::gui::GatewayMonitoring,
     [](windowtest::WindowSession& session) {
         QAbstractItemView* view = shownTable(session.window());
         QVERIFY(view);
         // The sessions come with the page's first poll.
         QTRY_VERIFY(view->model()->rowCount() > 0);
         view->setCurrentIndex(view->model()->index(0, 0));
         QVERIFY(windowtest::chooseMenuEntry(view, QStringLiteral("rdgwSendAdminMessageAction")));
     },
     "veltrano::gui::rdgateway::AdminMessage", {}, {}},
    {"gateway access log file",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& gateway = session.service<quorvane::standin::GatewayStandin>("gw");
         auto config = gateway.config();
         config.serverConfig.__set_accessLogFileName(text);
         gateway.setConfig(config);
     },
     veltrano::gui::GatewaySettings, {}, nullptr, {}, {}},
    {"web client access log file",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& webClient = session.service<quorvane::standin::WebClientStandin>("wca");
         auto data = webClient.data();
         data.serverConfig.__set_accessLogFileName(text);
         webClient.setData(data);
     },
     veltrano::gui::WebClientLoggingSettings, {}, nullptr, {}, {}},
    {"GeoIP connection error",
     [](windowtest::WindowSession& session, const std::string& text) {
         session.service<quorvane::standin::SecurityStandin>("sec").setGeoIPStatus(6, text);
     },
     veltrano::gui::BastorinGeoIPProtection, {}, nullptr, {}, {}},
    {"ACME web server message",
     [](windowtest::WindowSession& session, const std::string& text) {
         veltrano::thrift::security::ServerStatus status;
         status.__set_status(3);
         status.__set_message(text);
         session.service<quorvane::standin::SecurityStandin>("sec").setHttpServerStatus(status);
     },
     veltrano::gui::BastorinAutomaticCertificate, {}, nullptr, {}, {}},
    {"IP range editor, detected range",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& main = session.service<quorvane::standin::MainStandin>("qv");
         auto data = main.allData();
         data.serverConfig.__set_adminIpRanges({text});
         main.setAllData(data);
     },
     veltrano::gui::ServerAdvancedAllowedManager,
     [](windowtest::WindowSession& session) { doubleClickFirstRow(session, "adminIpRangeList"); },
     "IpAddress", {}, {}},
    {"Wake-on-LAN SecureOn password shown",
     [](windowtest::WindowSession& session, const std::string& text) {
         auto& main = session.service<quorvane::standin::MainStandin>("qv");
         auto data = main.allData();
         for (auto& entry : data.wolEntries)
             entry.__set_SecureOnPW(text);
         main.setAllData(data);
     },
     veltrano::gui::ServerAdvancedWOL,
     [](windowtest::WindowSession& session) { doubleClickFirstRow(session, "serverWOLEntriesTableView"); },
     "veltrano::gui::WOLEntryDialog", {},
     [](QDialog* dialog, const QString& whole) {
         auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("wolSecureOnPasswordLineEdit"));
         dialog->findChild<QCheckBox*>(QStringLiteral("wolSecureOnPasswordShowCheckBox"))->click();
         if (!veltrano::gui::keepsLongStoredText(field))
             return QStringLiteral("the field shows \"%1\", no longer the stored secret").arg(field->displayText());
         // The start the field shows in clear (as much as the field's width
         // holds, then "…"), with the stored secret's length; the dialog
         // widened, as a user widens it to read more.
         dialog->resize(1000, dialog->height());
         QCoreApplication::processEvents();
         // Line breaks and tabs show as blanks.
         const QString start = whole.left(1000).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(
             QLatin1Char('\n'), QLatin1Char(' '));
         for (const QLabel* label : field->findChildren<QLabel*>()) {
             const QString head = label->text().section(QChar(0x2026), 0, 0);
             if (label->isVisible() && head.size() >= 3 && start.startsWith(head)
                 && label->text().contains(QLocale().toString(whole.size())))
                 return QString();
         }
         QStringList shown;
         for (const QLabel* label : field->findChildren<QLabel*>())
             shown << label->text().left(80);
         return QStringLiteral("the field does not show the start of the stored secret: %1")
             .arg(shown.join(QStringLiteral(" | ")));
     }},
};

} // namespace

Q_DECLARE_METATYPE(const Place*)

class ServerTextsTest : public QObject
{
    Q_OBJECT

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
    }

    void cleanup() { m_session.disconnect(); }
    void cleanupTestCase() { m_session.stop(); }

    void shownBounded_data()
    {
        QTest::addColumn<const Place*>("place");
        for (const Place& place : kPlaces)
            QTest::newRow(place.name) << &place;
    }

    void shownBounded()
    {
        QFETCH(const Place*, place);
        m_session.server().reset();
        const std::string text = longtexts::text(kLength);
        place->store(m_session, text);
        QVERIFY(m_session.connect());
        QVERIFY(m_session.window()->switchToPage(place->route));
        QCoreApplication::processEvents();
        const QString whole = QString::fromStdString(text);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();

        if (!place->open) {
            QWidget* window = m_session.window();
            // The window as the test showed it, or the screen if larger.
            const QStringList found = overlong(window, screen.expandedTo(QSize(1024, 768)));
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
            return;
        }

        QStringList found;
        QString inside;
        bool lookedAt = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("servertexts-seen").toBool())
                return;
            modal->setProperty("servertexts-seen", true);
            const QPointer<QWidget> open(modal);
            // Outside this timer's slot: a dialog opened from this one is
            // looked at by the same timer.
            QTimer::singleShot(0, modal, [&, open] {
                auto* dialog = qobject_cast<QDialog*>(open.data());
                if (!dialog)
                    return;
                QCoreApplication::processEvents();
                for (const QString& problem : overlong(dialog, screen)) {
                    found << QStringLiteral("%1: %2").arg(QLatin1String(dialog->metaObject()->className()),
                                                          problem);
                }
                const bool target = !qobject_cast<QMessageBox*>(dialog)
                    && QLatin1String(dialog->metaObject()->className()) == QLatin1String(place->dialog);
                if (target) {
                    lookedAt = true;
                    if (place->inside)
                        inside = place->inside(dialog, whole);
                } else if (place->through && !qobject_cast<QMessageBox*>(dialog)) {
                    place->through(dialog);
                }
                if (open)
                    dialog->reject();
            });
        });
        watch.start();
        place->open(m_session);
        QTRY_VERIFY_WITH_TIMEOUT(lookedAt, 10000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        QVERIFY2(inside.isEmpty(), qPrintable(inside));
    }
};

QTEST_MAIN(ServerTextsTest)
#include "tst_servertexts.moc"
