// The window's Connect, through the connect dialog, against the stand-in and
// a real desktop key store (see KeyStoreTestSupport.h): the logon entries the
// store holds change only after a logon that succeeded.

#include "ConnectTestSupport.h"
#include "KeyStoreTestSupport.h"
#include "WindowTestSupport.h"
#include "connectdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using veltrano::gui::ConnectDialog;
using windowtest::ModalWatcher;

namespace {

const char kLogonRefused[] =
    "The username and password may be wrong, or the user is not member of the local Administrators group!";

ConnectDialog* newDialog()
{
    return new ConnectDialog(QStringLiteral("quorvaneadmin"), QStringLiteral("Quorvane"), QString());
}

// What a new connect dialog shows, read from the key store: host, port, user,
// password and the two check boxes.
QStringList stored()
{
    std::unique_ptr<ConnectDialog> dialog(newDialog());
    auto text = [&dialog](const char* name) { return windowtest::child<QLineEdit>(dialog.get(), name)->text(); };
    auto ticked = [&dialog](const char* name) {
        return QString::number(windowtest::child<QCheckBox>(dialog.get(), name)->isChecked());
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
        QVERIFY2(error.isEmpty(), qPrintable(error));
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Key-Store-Logon-3"};
        QVERIFY(m_session.start(options));
    }

    void cleanup() { m_session.disconnect(); }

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
        {
            // Nothing stored, so no stored password comes back.
            std::unique_ptr<ConnectDialog> empty(newDialog());
            windowtest::child<QCheckBox>(empty.get(), "m_saveHost")->setChecked(false);
            windowtest::child<QCheckBox>(empty.get(), "m_saveCred")->setChecked(false);
            QVERIFY(empty->saveLogonInformation(QString(), QString(), QString(), 0));
        }
        const QString account = declineCertificate ? QStringLiteral("TYPED\\someone") : m_session.account();

        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        windowtest::whenModal<ConnectDialog>(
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
        windowtest::whenModal<ConnectDialog>(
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
        {
            std::unique_ptr<ConnectDialog> seed(newDialog());
            windowtest::child<QCheckBox>(seed.get(), "m_saveCred")->setChecked(true);
            QVERIFY(seed->saveLogonInformation(m_session.account(), m_session.password(), m_session.host(),
                                               m_session.port()));
        }
        const QStringList working = stored();
        QCOMPARE(working, (QStringList{m_session.host(), QString::number(m_session.port()), m_session.account(),
                                       m_session.password(), "0", "1"}));

        std::unique_ptr<ModalWatcher> watcher;
        bool seen = false;
        windowtest::whenModal<ConnectDialog>(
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

private:
    QAction* connectAction() { return windowtest::connectAction(m_session); }

    KeyStoreSession m_keyStore;
    windowtest::WindowSession m_session;
};

QTEST_MAIN(ConnectKeyStoreTest)
#include "tst_connectkeystore.moc"
