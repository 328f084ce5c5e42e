// The connect dialog against a key store that takes every call and never
// answers (see KeyStoreTestSupport.h): the open dialog shows the wait at once
// with a way to stop it, ends each wait at its own limit, never calls the
// store again once it let its time pass, and a Cancel is final.

#include "connectdialog.h"

#include "KeyStoreTestSupport.h"
#include "ModalGuard.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using veltrano::gui::ConnectDialog;
using veltrano::kmqquorvane::KeyStore;

namespace {

const QString kService = QStringLiteral("quorvaneadmin");

template <class T>
T* child(QWidget* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The connect dialog shown while it is still being made, if any.
ConnectDialog* shownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ConnectDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// What the shown dialog looked like during its wait.
struct WaitSeen {
    bool shown = false;
    bool waitShown = false;
    bool fieldsOff = false;
    bool cancelOn = false;
    QString focused;
};

// Looks at the dialog `after` ms into its making, then does `step` with it.
void duringTheWait(int after, WaitSeen* seen, std::function<void(ConnectDialog*)> step = {})
{
    QTimer::singleShot(after, [seen, step] {
        ConnectDialog* dialog = shownDialog();
        seen->shown = dialog != nullptr;
        if (!dialog)
            return;
        seen->waitShown = child<QWidget>(dialog, "m_keyStoreWait")->isVisible();
        seen->fieldsOff = !child<QLineEdit>(dialog, "m_userName")->isEnabled()
                          && !child<QPushButton>(dialog, "m_connectButton")->isEnabled();
        seen->cancelOn = child<QPushButton>(dialog, "m_cancelButton")->isEnabled();
        seen->focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        if (step)
            step(dialog);
    });
}

// Opens the dialog as Connect does; the key store is read now.
void open(ConnectDialog& dialog)
{
    dialog.show();
    modalguard::claim(&dialog);
}

// The dialog is done with the store: its fields take input, or it closed.
bool doneWaiting(ConnectDialog& dialog)
{
    return !dialog.isVisible() || child<QLineEdit>(&dialog, "m_userName")->isEnabled();
}

// What a screen reader was told as an alert: the texts of the widgets.
QStringList* g_alerts = nullptr;

void noteAlert(QAccessibleEvent* event)
{
    if (g_alerts && event->type() == QAccessible::Alert && event->accessibleInterface())
        g_alerts->append(event->accessibleInterface()->text(QAccessible::Name));
}

} // namespace

class KeyStoreSilentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The bus has no key store on it yet: reads fail at once.
        const QString error = m_store.start(false);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QAccessible::installUpdateHandler(noteAlert);
        QAccessible::setActive(true);
        g_alerts = &m_alerts;
    }

    void cleanupTestCase()
    {
        g_alerts = nullptr;
        m_store.stop();
    }

    // The dialog is open and Connect asks the store to remove what must
    // not stay stored; the store takes the call and says nothing. The wait
    // shows, and Cancel pressed in it is final: the dialog is not accepted
    // behind it, and nothing more goes to the store.
    void cancelWhileConnectWaitsIsFinal()
    {
        KeyStore keyStore(kService, 20000 * keyStoreTimeScale());
        ConnectDialog dialog(&keyStore, QStringLiteral("Quorvane"), QString());
        open(dialog);
        QTRY_VERIFY(doneWaiting(dialog));
        QVERIFY(m_store.claim());
        child<QLineEdit>(&dialog, "m_userName")->setText(QStringLiteral("admin"));
        child<QLineEdit>(&dialog, "m_password")->setText(QStringLiteral("secret"));
        child<QCheckBox>(&dialog, "m_saveHost")->setChecked(false);
        child<QCheckBox>(&dialog, "m_saveCred")->setChecked(false);

        WaitSeen seen;
        QElapsedTimer clock;
        duringTheWait(1000, &seen, [](ConnectDialog* shown) {
            QTest::mouseClick(child<QPushButton>(shown, "m_cancelButton"), Qt::LeftButton);
        });
        clock.start();
        QTest::mouseClick(child<QPushButton>(&dialog, "m_connectButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000 * keyStoreTimeScale());
        const qint64 waited = clock.elapsed();

        QVERIFY(seen.shown && seen.waitShown && seen.fieldsOff && seen.cancelOn);
        QCOMPARE(seen.focused, QStringLiteral("m_stopWaitingButton"));
        QVERIFY(dialog.cancelled());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The Cancel ended the wait, not the limit.
        QVERIFY2(waited < 15000 * keyStoreTimeScale(), qPrintable(QString::number(waited)));
        QVERIFY(m_store.calls() >= 1);
        // Nothing more is asked of the store: a call would wait its limit.
        const int calls = m_store.calls();
        clock.restart();
        dialog.letGoOfKeyStore();
        QSignalSpy ended(&keyStore, &KeyStore::saveEnded);
        keyStore.save(dialog.keep(), QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("localhost"),
                      443);
        QVERIFY(ended.wait(20000 * keyStoreTimeScale()));
        QVERIFY(!ended.first().first().toBool());
        QVERIFY2(clock.elapsed() < 10000 * keyStoreTimeScale(), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_store.calls(), calls);
        // The dialog stayed closed.
        QVERIFY(!dialog.isVisible());
    }

    // A store that never answers: the open dialog shows the wait and Stop
    // Waiting at once, and takes input with its defaults once the limit of
    // the first read passed; the line says why, naming the setting, and is
    // read out; the store is not called again.
    void limitEndsTheWait()
    {
        m_alerts.clear();
        const int limit = 2000 * keyStoreTimeScale();
        KeyStore keyStore(kService, limit);
        ConnectDialog dialog(&keyStore, QStringLiteral("Quorvane"), QString());
        WaitSeen seen;
        duringTheWait(500, &seen);
        // The same limit, timed plainly beside the dialog's wait: a second
        // read waited for would end a whole limit after it.
        QElapsedTimer clock;
        qint64 plain = -1;
        QTimer::singleShot(limit, [&plain, &clock] { plain = clock.elapsed(); });
        clock.start();
        open(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(doneWaiting(dialog), 10 * limit);
        const qint64 waited = clock.elapsed();
        QTRY_VERIFY(plain >= 0);

        QVERIFY(seen.shown && seen.waitShown && seen.fieldsOff && seen.cancelOn);
        QCOMPARE(seen.focused, QStringLiteral("m_stopWaitingButton"));
        // One read, ended by its limit: the reads after it are not made
        // (each would wait the limit again).
        QVERIFY2(waited >= limit - 100 && waited < plain + limit / 2,
                 qPrintable(QStringLiteral("waited %1 ms, the plain limit %2 ms").arg(waited).arg(plain)));
        QVERIFY(!dialog.cancelled());
        QVERIFY(child<QWidget>(&dialog, "m_keyStoreWait")->isHidden());
        QCOMPARE(child<QLineEdit>(&dialog, "m_host")->text(), QStringLiteral("localhost"));
        QCOMPARE(child<QLineEdit>(&dialog, "m_port")->text(), QStringLiteral("443"));
        const QString reason =
            QStringLiteral("Logon information is neither read from nor stored in the key store for this connect: the "
                           "key store had not finished reading an entry when the %1 s that one read or write of an "
                           "entry may take ran out (each is a few calls to the store); the setting "
                           "\"connection/keyStoreTimeoutSeconds\" gives more time.")
                .arg(limit / 1000);
        QCOMPARE(child<QLabel>(&dialog, "m_errorLabel")->text(), reason);
        QVERIFY(!child<QLabel>(&dialog, "m_errorLabel")->isHidden());
        QVERIFY(!child<QCheckBox>(&dialog, "m_saveCred")->isEnabled());
        QCOMPARE(child<QCheckBox>(&dialog, "m_saveCred")->accessibleDescription(), reason);
        // A screen reader finds the line with its text, and is told it as
        // an alert once, as it appears (the events are seen only where the
        // platform runs accessibility: not offscreen).
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(child<QLabel>(&dialog, "m_errorLabel"));
        QCOMPARE(line->text(QAccessible::Name), reason);
        QVERIFY(!line->state().invisible);
        if (QAccessible::isActive())
            QCOMPARE(m_alerts.count(reason), 1);
        QVERIFY(m_store.calls() >= 1);

        // Connect goes on at once; the logon is not stored, and the store
        // is asked nothing more.
        const int calls = m_store.calls();
        child<QLineEdit>(&dialog, "m_userName")->setText(QStringLiteral("admin"));
        child<QLineEdit>(&dialog, "m_password")->setText(QStringLiteral("secret"));
        QTest::mouseClick(child<QPushButton>(&dialog, "m_connectButton"), Qt::LeftButton);
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.letGoOfKeyStore();
        QSignalSpy ended(&keyStore, &KeyStore::saveEnded);
        keyStore.save(dialog.keep(), QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("localhost"),
                      443);
        QVERIFY(ended.wait(10 * limit));
        QVERIFY(!ended.first().first().toBool());
        // Already said in the dialog: the window tells it no second time.
        QVERIFY(!dialog.keyStoreReachable());
        QCOMPARE(m_store.calls(), calls);
    }

    void stopOrCancelTheWait_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("Stop Waiting") << "m_stopWaitingButton" << false;
        // Return where the wait put the focus stops the wait.
        QTest::newRow("Return") << "" << false;
        QTest::newRow("Cancel") << "m_cancelButton" << true;
    }

    // Stop Waiting goes on without the store; Cancel ends the connect. Both
    // end the wait at once, long before its limit.
    void stopOrCancelTheWait()
    {
        QFETCH(QString, button);
        QFETCH(bool, cancelled);
        WaitSeen seen;
        duringTheWait(500, &seen, [button](ConnectDialog* shown) {
            if (button.isEmpty())
                QTest::keyClick(shown->focusWidget(), Qt::Key_Return);
            else
                QTest::mouseClick(child<QPushButton>(shown, qPrintable(button)), Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        KeyStore keyStore(kService, 60000);
        ConnectDialog dialog(&keyStore, QStringLiteral("Quorvane"), QString());
        open(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(doneWaiting(dialog), 60000);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(seen.shown && seen.waitShown);
        QCOMPARE(dialog.cancelled(), cancelled);
        if (cancelled) {
            QVERIFY(!dialog.isVisible());
            return;
        }
        QCOMPARE(child<QLabel>(&dialog, "m_errorLabel")->text(),
                 QStringLiteral("Logon information is neither read from nor stored in the key store for this "
                                "connect: the wait for the key store was stopped."));
        // Typing goes on where it would have: the account first.
        QCOMPARE(dialog.focusWidget(), child<QWidget>(&dialog, "m_userName"));
    }

private:
    SilentKeyStore m_store;
    QStringList m_alerts;
};

QTEST_MAIN(KeyStoreSilentTest)
#include "tst_keystoresilent.moc"
