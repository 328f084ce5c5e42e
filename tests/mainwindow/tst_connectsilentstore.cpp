// The window's Connect against a key store that takes every call and never
// answers (see KeyStoreTestSupport.h): the connect dialog shows at once and
// the wait in it, a Cancel in it ends the connect for good, and a wait that ran out
// lets the connect go on without calling the store again.

#include "ConnectTestSupport.h"
#include "KeyStoreTestSupport.h"
#include "ModalGuard.h"
#include "WindowTestSupport.h"
#include "connectdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using veltrano::gui::ConnectDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using windowtest::ModalWatcher;

namespace {

// The connect dialog on the screen, if any.
ConnectDialog* shownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ConnectDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void setKeyStoreLimit(int seconds)
{
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    settings->setValue(QStringLiteral("connection/keyStoreTimeoutSeconds"), seconds);
}

// Claims the connect dialog as soon as it shows (the modal guard leaves it
// to the test), and notes when that was and what it showed.
class DialogSpotter : public QObject
{
public:
    DialogSpotter()
    {
        m_clock.start();
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ConnectDialog* dialog = shownDialog();
            if (!dialog)
                return;
            if (dialog != m_dialog) {
                m_dialog = dialog;
                modalguard::claim(dialog);
                shownAfter = m_clock.elapsed();
            }
            // The wait shows in the open dialog once the store is slow.
            waitShown = windowtest::child<QWidget>(dialog, "m_keyStoreWait")->isVisible();
            if (waitShown) {
                waitShownAfter = m_clock.elapsed();
                m_timer.stop();
            }
        });
        m_timer.start();
    }
    qint64 shownAfter = -1;
    qint64 waitShownAfter = -1;
    bool waitShown = false;

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    QPointer<ConnectDialog> m_dialog;
};

} // namespace

class ConnectSilentStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = m_store.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_session.start());
    }

    void cleanupTestCase()
    {
        m_session.stop();
        m_store.stop();
    }

    // Cancel 5 s after the connect began, while the dialog waits for the
    // store (its limit 8 s): nothing of the connect follows, also after the
    // limit has passed.
    void cancelAtFiveSecondsIsFinal()
    {
        const int scale = keyStoreTimeScale();
        setKeyStoreLimit(8 * scale);
        m_session.fixture().server().journal().clear();
        DialogSpotter spotter;
        bool cancelled = false;
        QTimer::singleShot(5000 * scale, [&cancelled] {
            if (ConnectDialog* dialog = shownDialog()) {
                QTest::mouseClick(windowtest::child<QPushButton>(dialog, "m_cancelButton"), Qt::LeftButton);
                cancelled = true;
            }
        });
        QElapsedTimer clock;
        clock.start();
        connectAction()->trigger();
        QVERIFY(cancelled);
        // The dialog showed at once, and the wait in it.
        QVERIFY2(spotter.shownAfter >= 0 && spotter.waitShownAfter >= spotter.shownAfter
                     && spotter.waitShownAfter < 2000 * scale,
                 qPrintable(QStringLiteral("%1 %2").arg(spotter.shownAfter).arg(spotter.waitShownAfter)));
        QVERIFY(spotter.waitShown);
        QVERIFY2(clock.elapsed() < 8000 * scale, qPrintable(QString::number(clock.elapsed())));

        // Past the limit and well after: no dialog, no prompt, no call.
        ModalWatcher watcher;
        QTest::qWait(int(std::max<qint64>(0, 12000 * scale - clock.elapsed())));
        QVERIFY(watcher.boxes.isEmpty());
        QCOMPARE(watcher.trustPrompts, 0);
        QVERIFY(!shownDialog());
        QCOMPARE(m_session.fixture().server().journal().size(), size_t(0));
        QVERIFY(!AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QCOMPARE(m_session.window()->windowTitle(), QStringLiteral("Not connected"));
    }

    // The limit ends the wait: the dialog names the cause and the connect
    // goes on without asking the store again; no message speaks of a
    // missing back end.
    void limitPassedConnectGoesOn()
    {
        setKeyStoreLimit(1);
        DialogSpotter spotter;
        std::unique_ptr<ModalWatcher> watcher;
        QString line;
        auto* poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [&] {
            ConnectDialog* dialog = shownDialog();
            if (!dialog || !windowtest::child<QWidget>(dialog, "m_keyStoreWait")->isHidden()
                || !windowtest::child<QLineEdit>(dialog, "m_host")->isEnabled())
                return;
            poll->stop();
            line = windowtest::child<QLabel>(dialog, "m_errorLabel")->text();
            windowtest::child<QLineEdit>(dialog, "m_host")->setText(m_session.host());
            windowtest::child<QLineEdit>(dialog, "m_port")->setText(QString::number(m_session.port()));
            windowtest::child<QLineEdit>(dialog, "m_userName")->setText(m_session.account());
            windowtest::child<QLineEdit>(dialog, "m_password")->setText(m_session.password());
            watcher = std::make_unique<ModalWatcher>();
            QTest::mouseClick(windowtest::child<QPushButton>(dialog, "m_connectButton"), Qt::LeftButton);
        });
        poll->start();
        connectAction()->trigger();
        delete poll;

        QVERIFY(spotter.waitShown);
        QCOMPARE(line, QStringLiteral("Logon information is neither read from nor stored in the key store for "
                                      "this connect: the key store had not finished reading an entry when the 1 s "
                                      "that one read or write of an entry may take ran out (each is a few calls to "
                                      "the store); the setting \"connection/keyStoreTimeoutSeconds\" gives more "
                                      "time."));
        QVERIFY(watcher);
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        QVERIFY2(watcher->texts().isEmpty(), qPrintable(watcher->texts().join("\n")));
        m_session.disconnect();
    }

private:
    QAction* connectAction() { return windowtest::connectAction(m_session); }

    SilentKeyStore m_store;
    windowtest::WindowSession m_session;
};

QTEST_MAIN(ConnectSilentStoreTest)
#include "tst_connectsilentstore.moc"
