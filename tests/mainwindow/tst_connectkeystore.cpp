// The window's Connect, through the connect dialog, against the stand-in and
// a real desktop key store (see KeyStoreTestSupport.h), reached through a
// go-between that can make it slow: the logon entries the store holds change
// only after a logon that succeeded, the session does not wait for them, and
// what the store did with them is told as it was.

#include "ConnectTestSupport.h"
#include "KeyStoreTestSupport.h"
#include "ModalGuard.h"
#include "WindowTestSupport.h"
#include "connectdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using veltrano::gui::ConnectDialog;
using veltrano::kmqquorvane::KeyStore;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using windowtest::ModalWatcher;

namespace {

const char kLogonRefused[] =
    "The username and password may be wrong, or the user is not member of the local Administrators group!";

const QString kService = QStringLiteral("quorvaneadmin");

// A connect dialog with a key store of its own, as the window makes them.
struct OwnDialog {
    KeyStore store{kService, 30000};
    ConnectDialog dialog{&store, QStringLiteral("Quorvane"), QString()};
};

// The dialog has read the key store: its fields take input.
bool hasRead(ConnectDialog* dialog)
{
    return QTest::qWaitFor([dialog] { return windowtest::child<QLineEdit>(dialog, "m_userName")->isEnabled(); },
                           60000);
}

// Does `step` with the window's connect dialog once it has read the store.
void whenRead(std::function<void(ConnectDialog*)> step, bool* seen)
{
    windowtest::whenModal<ConnectDialog>(
        [step](ConnectDialog* dialog) {
            QVERIFY(hasRead(dialog));
            step(dialog);
        },
        seen);
}

// The save the window makes after a logon, made directly; true when the
// store took it.
bool saved(KeyStore::Keep keep, const QString& user, const QString& password, const QString& host, int port)
{
    KeyStore store(kService, 30000);
    QSignalSpy ended(&store, &KeyStore::saveEnded);
    store.save(keep, user, password, host, port);
    return ended.wait(30000) && ended.first().first().toBool();
}

void setKeyStoreLimit(int seconds)
{
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->setValue(QStringLiteral("connection/keyStoreTimeoutSeconds"), seconds);
}

// What a new connect dialog shows, read from the key store: host, port, user,
// password and the two check boxes.
QStringList stored()
{
    OwnDialog own;
    ConnectDialog* dialog = &own.dialog;
    // Not one for a running ModalWatcher to cancel.
    dialog->setProperty("windowtest-handled", true);
    dialog->show();
    modalguard::claim(dialog);
    if (!hasRead(dialog))
        return {QStringLiteral("the key store was not read")};
    auto text = [dialog](const char* name) { return windowtest::child<QLineEdit>(dialog, name)->text(); };
    auto ticked = [dialog](const char* name) {
        return QString::number(windowtest::child<QCheckBox>(dialog, name)->isChecked());
    };
    return {text("m_host"), text("m_port"), text("m_userName"), text("m_password"), ticked("m_saveHost"),
            ticked("m_saveCred")};
}

} // namespace

class ConnectKeyStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = m_keyStore.start();
        setKeyStoreLimit(20 * keyStoreTimeScale());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Key-Store-Logon-3"};
        QVERIFY(m_session.start(options));
    }

    void cleanup()
    {
        m_session.disconnect();
        m_keyStore.setDelay(0);
        m_keyStore.setRefusing(false);
        setKeyStoreLimit(20 * keyStoreTimeScale());
    }

    void cleanupTestCase()
    {
        m_session.stop();
        m_keyStore.stop();
    }

    void failedConnectKeepsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("declineCertificate");
        QTest::newRow("certificate declined") << true;
        QTest::newRow("logon refused") << false;
    }

    // A connect that failed leaves host, port, account and the store choice
    // for the next try, never the password; the next dialog waits for the
    // password, with the account as typed (not selected for overtyping).
    void failedConnectKeepsWhatWasTyped()
    {
        QFETCH(bool, declineCertificate);
        // Nothing stored, so no stored password comes back.
        storeNothing();
        const QString account = declineCertificate ? QStringLiteral("TYPED\\someone") : m_session.account();

        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                watcher = std::make_unique<ModalWatcher>();
                watcher->trust = !declineCertificate;
                windowtest::child<QLineEdit>(dialog, "m_host")->setText(m_session.host());
                windowtest::child<QLineEdit>(dialog, "m_port")->setText(QString::number(m_session.port()));
                windowtest::child<QLineEdit>(dialog, "m_userName")->setText(account);
                windowtest::child<QLineEdit>(dialog, "m_password")->setText(QStringLiteral("typed password"));
                windowtest::child<QCheckBox>(dialog, "m_saveCred")->setChecked(true);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen);
        QVERIFY(watcher);
        if (declineCertificate)
            QCOMPARE(watcher->trustPrompts, 1);
        QCOMPARE(watcher->texts().contains(QLatin1String(kLogonRefused)), !declineCertificate);
        QVERIFY(!veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn());
        watcher.reset();

        QStringList shown;
        QString focused;
        bool accountSelected = true;
        bool credentialsTicked = false;
        bool hostTicked = true;
        seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                for (const char* name : {"m_host", "m_port", "m_userName", "m_password"})
                    shown << windowtest::child<QLineEdit>(dialog, name)->text();
                focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
                accountSelected = windowtest::child<QLineEdit>(dialog, "m_userName")->hasSelectedText();
                credentialsTicked = windowtest::child<QCheckBox>(dialog, "m_saveCred")->isChecked();
                hostTicked = windowtest::child<QCheckBox>(dialog, "m_saveHost")->isChecked();
                // Typing goes into the password; then the connect works.
                watcher = std::make_unique<ModalWatcher>();
                windowtest::child<QLineEdit>(dialog, "m_userName")->setText(m_session.account());
                QTest::keyClicks(dialog->focusWidget(), m_session.password());
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen);
        QVERIFY(veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QCOMPARE(shown, (QStringList{m_session.host(), QString::number(m_session.port()), account, QString()}));
        QCOMPARE(focused, QStringLiteral("m_password"));
        QVERIFY(!accountSelected);
        QVERIFY(credentialsTicked);
        QVERIFY(!hostTicked);
    }

    void storedOnlyAfterLogon_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<bool>("storeNothing");
        QTest::newRow("logon refused") << true << false;
        QTest::newRow("logon accepted") << false << false;
        // Keeping the password out of the store is a choice of its own: it
        // holds at once.
        QTest::newRow("store nothing, logon refused") << true << true;
        QTest::newRow("store nothing, logon accepted") << false << true;
    }

    // The store holds a working logon; Connect with "save host and port"
    // ticked (or both boxes unticked) and the password as the row says.
    void storedOnlyAfterLogon()
    {
        QFETCH(bool, wrongPassword);
        QFETCH(bool, storeNothing);
        QVERIFY(saved(KeyStore::Keep::Credentials, m_session.account(), m_session.password(), m_session.host(),
                      m_session.port()));
        const QStringList working = stored();
        QCOMPARE(working, (QStringList{m_session.host(), QString::number(m_session.port()), m_session.account(),
                                       m_session.password(), "0", "1"}));

        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                windowtest::child<QLineEdit>(dialog, "m_password")
                    ->setText(wrongPassword ? QStringLiteral("not the password") : m_session.password());
                if (storeNothing)
                    windowtest::child<QCheckBox>(dialog, "m_saveCred")->setChecked(false);
                else
                    windowtest::child<QCheckBox>(dialog, "m_saveHost")->setChecked(true);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
                // Answers what comes after the dialog: the trust prompt, the
                // reason of a refused logon. (While Connect still asks the
                // key store, it would take the dialog for one to cancel.)
                QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 30000));
                watcher = std::make_unique<ModalWatcher>();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen);
        QVERIFY(watcher);
        QCOMPARE(veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn(), !wrongPassword);
        QCOMPARE(watcher->texts().contains(QLatin1String(kLogonRefused)), wrongPassword);

        const QStringList hostOnly{m_session.host(), QString::number(m_session.port()), QString(), QString(), "1", "0"};
        const QStringList nothing{"localhost", "443", QString(), QString(), "0", "0"};
        // Keeping the password out of the store holds at once, also when the
        // logon is then refused: the next dialog does not fill it in.
        QCOMPARE(stored(), storeNothing ? nothing : hostOnly);
    }

    // The store holds the logon of another server and refuses the writes
    // after a logon that worked (as a locked one does): the session goes on,
    // and the administrator is told which logon was not stored and what the
    // store holds now, which the next dialog bears out.
    void refusalAfterLogonIsTold()
    {
        QVERIFY(saved(KeyStore::Keep::Credentials, QStringLiteral("OLD\\user"), QStringLiteral("old password"),
                      QStringLiteral("old.example.org"), 4443));
        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                fill(dialog);
                m_keyStore.setRefusing(true);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
                QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 30000));
                watcher = std::make_unique<ModalWatcher>();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen && watcher);
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        // The store's work ends (its message answered) soon after the logon.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session.window()->findChild<KeyStore*>(), 30000);
        m_keyStore.setRefusing(false);
        QCOMPARE(watcher->texts().size(), 1);
        const QString told = watcher->texts().first();
        const QString server = QStringLiteral("%1, port %2").arg(m_session.host()).arg(m_session.port());
        QVERIFY2(told.startsWith(QStringLiteral("The key store did not store the logon information of %1 for %2 (")
                                     .arg(m_session.account(), server))
                     && told.endsWith(QLatin1String("). The key store still holds the logon of OLD\\user for "
                                                    "old.example.org, port 4443, which the next connect dialog "
                                                    "fills in.")),
                 qPrintable(told));
        QCOMPARE(stored(), (QStringList{"old.example.org", "4443", "OLD\\user", "old password", "0", "1"}));
    }

    // Connect with "credentials" unticked takes the stored logon out first;
    // the store is slow, and Cancel is pressed while it is asked: the connect
    // ends there, with nothing sent to the server, and nothing comes back
    // when the store answers.
    void cancelWhileTheLogonIsTakenOut()
    {
        const int scale = keyStoreTimeScale();
        QVERIFY(saved(KeyStore::Keep::Credentials, m_session.account(), m_session.password(), m_session.host(),
                      m_session.port()));
        m_session.server().journal().clear();
        std::unique_ptr<ModalWatcher> watcher;
        bool waitShown = false;
        bool closedBeforeTheStore = false;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                windowtest::child<QCheckBox>(dialog, "m_saveCred")->setChecked(false);
                m_keyStore.setDelay(1500 * scale);
                QTest::mouseClick(windowtest::child<QPushButton>(dialog, "m_connectButton"), Qt::LeftButton);
                waitShown = QTest::qWaitFor(
                    [dialog] { return windowtest::child<QWidget>(dialog, "m_keyStoreWait")->isVisible(); },
                    5000 * scale);
                QTest::mouseClick(windowtest::child<QPushButton>(dialog, "m_cancelButton"), Qt::LeftButton);
                closedBeforeTheStore = !dialog->isVisible() && m_keyStore.answered() < m_keyStore.calls();
                watcher = std::make_unique<ModalWatcher>();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen && waitShown);
        QVERIFY(closedBeforeTheStore);
        QTRY_VERIFY_WITH_TIMEOUT(m_keyStore.answered() == m_keyStore.calls(), 30000 * scale);
        QTest::qWait(100);
        QVERIFY(!AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QCOMPARE(m_session.server().journal().size(), size_t(0));
        QVERIFY(watcher);
        QVERIFY2(watcher->texts().isEmpty(), qPrintable(watcher->texts().join("\n")));
        QVERIFY(m_session.window()->findChildren<KeyStore*>().isEmpty());
    }

    void slowStoreAfterLogon_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("limitSeconds");
        QTest::newRow("slow store within its limit") << 300 << 20;
        QTest::newRow("store slower than its limit") << 2500 << 1;
    }

    // After the dialog the store answers each call only after a delay. The
    // server took the logon: the session begins at once, no connect dialog
    // (nor its Cancel) comes back while the store is written, and what the
    // window then says is what the store did.
    void slowStoreAfterLogon()
    {
        QFETCH(int, delayMs);
        QFETCH(int, limitSeconds);
        const int scale = keyStoreTimeScale();
        const bool withinLimit = delayMs < limitSeconds * 1000;
        setKeyStoreLimit(limitSeconds * scale);
        storeNothing();

        std::unique_ptr<ModalWatcher> watcher;
        QPointer<ConnectDialog> accepted;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                fill(dialog);
                m_keyStore.setDelay(delayMs * scale);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
                QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 30000));
                accepted = dialog;
                watcher = std::make_unique<ModalWatcher>();
            },
            &seen);
        bool shownAgain = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<ConnectDialog*>(widget) && widget->isVisible() && accepted)
                    shownAgain = true;
            }
        });
        look.start(10);
        connectAction()->trigger();
        const int callsWhenSessionBegan = m_keyStore.calls();
        QVERIFY(seen && watcher);
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QVERIFY2(m_session.window()->windowTitle().startsWith(QLatin1String("Quorvane Manager - Connected")),
                 qPrintable(m_session.window()->windowTitle()));

        // The store is written beside the session, and tells its end.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session.window()->findChild<KeyStore*>(), 120000 * scale);
        QVERIFY2(m_keyStore.calls() > callsWhenSessionBegan,
                 qPrintable(QStringLiteral("%1 calls, all before the session began").arg(m_keyStore.calls())));
        // A call left behind by the limit ends too; the store is then read
        // as it is.
        QTRY_VERIFY_WITH_TIMEOUT(m_keyStore.answered() == m_keyStore.calls(), 60000 * scale);
        QTest::qWait(100);
        look.stop();
        QVERIFY(!shownAgain);
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        m_keyStore.setDelay(0);
        const QStringList now = stored();
        if (withinLimit) {
            QVERIFY2(watcher->texts().isEmpty(), qPrintable(watcher->texts().join("\n")));
            QCOMPARE(now, (QStringList{m_session.host(), QString::number(m_session.port()), m_session.account(),
                                       m_session.password(), "0", "1"}));
            return;
        }
        // The write outlasted the limit: the store is not called again, and
        // the message says so with the setting, and that the write under
        // way may land. The store holds one logon whole, whichever it is.
        QCOMPARE(watcher->texts(),
                 (QStringList{QStringLiteral(
                      "The key store did not store the logon information of %1 for %2, port %3 (the key store had "
                      "not finished writing an entry when the %4 s that one read or write of an entry may take ran "
                      "out (each is a few calls to the store); the setting \"connection/keyStoreTimeoutSeconds\" "
                      "gives more time). It was still being written when the wait for the key store ended, so the "
                      "key store holds either it or the logon information stored before it, each whole.")
                                  .arg(m_session.account(), m_session.host())
                                  .arg(m_session.port())
                                  .arg(limitSeconds * scale)}));
        const QStringList before{"localhost", "443", QString(), QString(), "0", "0"};
        const QStringList after{m_session.host(), QString::number(m_session.port()), m_session.account(),
                                m_session.password(), "0", "1"};
        QVERIFY2(now == before || now == after, qPrintable(now.join(" | ")));
    }

    // A connect made again while the last logon is still being written:
    // the dialog waits for those writes, with the wait and Stop Waiting in
    // view, and Stop Waiting goes on at once without the store; the writes
    // of the last logon end as they would.
    void connectAgainWhileTheStoreIsWritten()
    {
        const int scale = keyStoreTimeScale();
        storeNothing();
        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                fill(dialog);
                m_keyStore.setDelay(1500 * scale);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
                QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 30000));
                watcher = std::make_unique<ModalWatcher>();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen && watcher);
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QVERIFY(m_session.window()->findChild<KeyStore*>());
        watcher.reset();
        m_session.disconnect();

        bool waitShown = false;
        bool goesOn = false;
        QString line;
        seen = false;
        windowtest::whenModal<ConnectDialog>(
            [&](ConnectDialog* dialog) {
                waitShown = QTest::qWaitFor(
                    [dialog] { return windowtest::child<QWidget>(dialog, "m_keyStoreWait")->isVisible(); },
                    5000 * scale);
                QTest::mouseClick(windowtest::child<QPushButton>(dialog, "m_stopWaitingButton"), Qt::LeftButton);
                goesOn = QTest::qWaitFor(
                    [dialog] { return windowtest::child<QLineEdit>(dialog, "m_userName")->isEnabled(); }, 1000 * scale);
                line = windowtest::child<QLabel>(dialog, "m_errorLabel")->text();
                QTest::mouseClick(windowtest::child<QPushButton>(dialog, "m_cancelButton"), Qt::LeftButton);
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen && waitShown && goesOn);
        QCOMPARE(line, QStringLiteral("Logon information is neither read from nor stored in the key store for this "
                                      "connect: the wait for the key store was stopped."));

        QTRY_VERIFY_WITH_TIMEOUT(!m_session.window()->findChild<KeyStore*>(), 60000 * scale);
        QTRY_VERIFY_WITH_TIMEOUT(m_keyStore.answered() == m_keyStore.calls(), 60000 * scale);
        m_keyStore.setDelay(0);
        QCOMPARE(stored(), (QStringList{m_session.host(), QString::number(m_session.port()), m_session.account(),
                                        m_session.password(), "0", "1"}));
    }

    void exitWhileTheLogonIsStored_data()
    {
        QTest::addColumn<bool>("quitNow");
        QTest::newRow("the window waits for the store") << false;
        QTest::newRow("Quit Now") << true;
    }

    // Exit is chosen while a slow store still writes the logon: the window
    // stays open with the wait and Quit Now in view, and closes by itself
    // once the store is done; Quit Now closes it at once. The next dialog
    // reads one logon whole: the new one after the wait, after Quit Now the
    // new one or the one before.
    void exitWhileTheLogonIsStored()
    {
        QFETCH(bool, quitNow);
        const int scale = keyStoreTimeScale();
        QVERIFY(saved(KeyStore::Keep::Credentials, QStringLiteral("OLD\\user"), QStringLiteral("old password"),
                      QStringLiteral("old.example.org"), 4443));
        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        whenRead(
            [&](ConnectDialog* dialog) {
                fill(dialog);
                // After Quit Now the window closes long before such a store
                // would answer.
                m_keyStore.setDelay((quitNow ? 15000 : 1500) * scale);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
                QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 30000));
                watcher = std::make_unique<ModalWatcher>();
            },
            &seen);
        connectAction()->trigger();
        QVERIFY(seen && watcher);
        watcher.reset();
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QVERIFY(m_session.showSized());
        QVERIFY(m_session.window()->findChild<KeyStore*>());

        QVERIFY(windowtest::chooseMenuBarEntry(m_session.window(), "exitAction"));
        auto* wait = m_session.window()->findChild<QMessageBox*>(QStringLiteral("keyStoreQuitWait"));
        QVERIFY(wait);
        QVERIFY(QTest::qWaitForWindowExposed(wait));
        modalguard::claim(wait);
        QVERIFY(m_session.window()->isVisible());
        QVERIFY2(wait->text().startsWith(QLatin1String("The logon information is still being stored in the key "
                                                       "store. The window closes as soon as that is done, at most ")),
                 qPrintable(wait->text()));
        if (quitNow) {
            QTest::mouseClick(windowtest::child<QPushButton>(wait, "quitNowButton"), Qt::LeftButton);
            QTRY_VERIFY(!m_session.window()->isVisible());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!m_session.window()->isVisible(), 60000 * scale);
            QVERIFY(!m_session.window()->findChild<KeyStore*>());
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_keyStore.answered() == m_keyStore.calls(), 60000 * scale);
        m_keyStore.setDelay(0);
        const QStringList now = stored();
        const QStringList before{"old.example.org", "4443", "OLD\\user", "old password", "0", "1"};
        const QStringList after{m_session.host(), QString::number(m_session.port()), m_session.account(),
                                m_session.password(), "0", "1"};
        if (quitNow)
            QVERIFY2(now == before || now == after, qPrintable(now.join(" | ")));
        else
            QCOMPARE(now, after);
    }

private:
    QAction* connectAction() { return windowtest::connectAction(m_session); }

    // Nothing stored: the save entry says so.
    void storeNothing() { QVERIFY(saved(KeyStore::Keep::Nothing, QString(), QString(), QString(), 0)); }

    // The stand-in's logon, to be stored with its credentials.
    void fill(ConnectDialog* dialog)
    {
        windowtest::child<QLineEdit>(dialog, "m_host")->setText(m_session.host());
        windowtest::child<QLineEdit>(dialog, "m_port")->setText(QString::number(m_session.port()));
        windowtest::child<QLineEdit>(dialog, "m_userName")->setText(m_session.account());
        windowtest::child<QLineEdit>(dialog, "m_password")->setText(m_session.password());
        windowtest::child<QCheckBox>(dialog, "m_saveCred")->setChecked(true);
    }

    SlowKeyStore m_keyStore;
    windowtest::WindowSession m_session;
};

QTEST_MAIN(ConnectKeyStoreTest)
#include "tst_connectkeystore.moc"
