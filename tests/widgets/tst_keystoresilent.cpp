// The connect dialog against a key store that takes every call and never
// answers (see KeyStoreTestSupport.h): the dialog shows the wait at once with
// a way to stop it, ends each wait at its own limit, never calls the store
// again once it let its time pass, and a Cancel is final.

#include "connectdialog.h"

#include "KeyStoreTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using veltrano::gui::ConnectDialog;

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
    }

    void cleanupTestCase() { m_store.stop(); }

    // The dialog is open and Connect asks the store to remove what must
    // not stay stored; the store takes the call and says nothing. The wait
    // shows, and Cancel pressed in it is final: the dialog is not accepted
    // behind it, and nothing more goes to the store.
    void cancelWhileConnectWaitsIsFinal()
    {
        ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString(), nullptr, Qt::WindowFlags(),
                             20000 * keyStoreTimeScale());
        QVERIFY(m_store.claim());
        dialog.show();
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
        const qint64 waited = clock.elapsed();

        QVERIFY(seen.shown && seen.waitShown && seen.fieldsOff && seen.cancelOn);
        QCOMPARE(seen.focused, QStringLiteral("m_stopWaitingButton"));
        QVERIFY(dialog.cancelled());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // The Cancel ended the wait, not the limit.
        QVERIFY2(waited < 15000 * keyStoreTimeScale(), qPrintable(QString::number(waited)));
        QVERIFY(m_store.calls() >= 1);
        // Nothing more is asked of the store: a call would wait its limit.
        clock.restart();
        QVERIFY(!dialog.saveLogonInformation(QStringLiteral("admin"), QStringLiteral("secret"),
                                             QStringLiteral("localhost"), 443));
        QVERIFY2(clock.elapsed() < 10000 * keyStoreTimeScale(), qPrintable(QString::number(clock.elapsed())));
    }

    // A store that never answers: the dialog shows itself at once with the
    // wait and Stop Waiting, and opens with its defaults once the limit
    // passed; the line says why, and the store is not called again.
    void limitEndsTheWait()
    {
        WaitSeen seen;
        duringTheWait(500, &seen);
        QElapsedTimer clock;
        clock.start();
        const int limit = 2000 * keyStoreTimeScale();
        ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString(), nullptr, Qt::WindowFlags(), limit);
        const qint64 waited = clock.elapsed();

        QVERIFY(seen.shown && seen.waitShown && seen.fieldsOff && seen.cancelOn);
        QCOMPARE(seen.focused, QStringLiteral("m_stopWaitingButton"));
        // One call, ended by its limit: the reads after it are not made
        // (each would wait the limit again).
        QVERIFY2(waited >= limit - 100 && waited < 2 * limit, qPrintable(QString::number(waited)));
        QVERIFY(!dialog.cancelled());
        QVERIFY(child<QWidget>(&dialog, "m_keyStoreWait")->isHidden());
        QCOMPARE(child<QLineEdit>(&dialog, "m_host")->text(), QStringLiteral("localhost"));
        QCOMPARE(child<QLineEdit>(&dialog, "m_port")->text(), QStringLiteral("443"));
        const QString reason = QStringLiteral("Logon information is neither read from nor stored in the key store "
                                              "for this connect: the key store did not answer within %1 s.")
                                   .arg(limit / 1000);
        QCOMPARE(child<QLabel>(&dialog, "m_errorLabel")->text(), reason);
        QVERIFY(!child<QLabel>(&dialog, "m_errorLabel")->isHidden());
        QVERIFY(!child<QCheckBox>(&dialog, "m_saveCred")->isEnabled());
        QCOMPARE(child<QCheckBox>(&dialog, "m_saveCred")->accessibleDescription(), reason);
        QVERIFY(m_store.calls() >= 1);

        // Connect goes on at once; the logon is not stored, and the store
        // is asked nothing more.
        child<QLineEdit>(&dialog, "m_userName")->setText(QStringLiteral("admin"));
        child<QLineEdit>(&dialog, "m_password")->setText(QStringLiteral("secret"));
        clock.restart();
        QTest::mouseClick(child<QPushButton>(&dialog, "m_connectButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.saveLogonInformation(QStringLiteral("admin"), QStringLiteral("secret"),
                                             QStringLiteral("localhost"), 443));
        // Already said in the dialog: the window tells it no second time.
        QVERIFY(!dialog.keyStoreReachable());
        QVERIFY2(clock.elapsed() < limit, qPrintable(QString::number(clock.elapsed())));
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
        ConnectDialog dialog(kService, QStringLiteral("Quorvane"), QString(), nullptr, Qt::WindowFlags(), 60000);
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
};

QTEST_MAIN(KeyStoreSilentTest)
#include "tst_keystoresilent.moc"
