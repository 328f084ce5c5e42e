// The window's keys: Save and Refresh on the platform's standard keys (named
// in the Server menu and in the buttons' tool tips, doing what the buttons do
// and only while the buttons could), and mnemonics on the bottom buttons
// that no other mnemonic of the window repeats.

#include "WindowTestSupport.h"

#include "connectdialog.h"
#include "main/MainStandin.h"

#include "AppContextQuorvaneAdmin.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using quorvane::standin::MainStandin;

class KeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The connect dialog reads the key store when it opens; without a
        // desktop bus it finds none at once.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(m_session.startConnectedAndActive());
    }

    void cleanupTestCase() { m_session.stop(); }

    // The Server menu holds both actions with their standard keys, and the
    // buttons' tool tips name the keys as the platform writes them.
    void keysShown_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("standardKey");
        QTest::newRow("refresh") << "refreshButton" << int(QKeySequence::Refresh);
        QTest::newRow("save") << "saveButton" << int(QKeySequence::Save);
    }

    void keysShown()
    {
        QFETCH(QString, button);
        QFETCH(int, standardKey);
        const QKeySequence key = QKeySequence::keyBindings(QKeySequence::StandardKey(standardKey)).value(0);
        QVERIFY(!key.isEmpty());
        QAction* found = nullptr;
        for (QAction* action : m_session.window()->findChildren<QAction*>()) {
            if (action->shortcut() == key)
                found = action;
        }
        QVERIFY(found);
        auto* menu = qobject_cast<QMenu*>(found->parent());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(found));
        QCOMPARE(menu->objectName(), QStringLiteral("serverMenu"));
        auto* pushButton = m_session.widget<QPushButton>(qPrintable(button));
        QVERIFY2(pushButton->toolTip().contains(key.toString(QKeySequence::NativeText)),
                 qPrintable(pushButton->toolTip()));
    }

    // Ctrl+S saves what changed, and does nothing while Save is off; F5
    // loads everything again.
    void saveAndRefreshByKey()
    {
        windowtest::ModalWatcher watcher;
        auto& main = m_session.service<MainStandin>("qv");
        auto* window = m_session.window();
        auto* save = m_session.widget<QPushButton>("saveButton");
        const int saves = main.saveAllDataCount();

        QVERIFY(!save->isEnabled());
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(main.saveAllDataCount(), saves);

        m_session.widget<QCheckBox>("gatewayDisabledCheckBox")->click();
        QVERIFY(save->isEnabled());
        watcher.answer(QMessageBox::Ok);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(main.saveAllDataCount(), saves + 1);
        QVERIFY(!save->isEnabled());

        auto& journal = m_session.server().journal();
        const size_t loads = journal.calls("qv:getAllData").size();
        QTest::keyClick(window, Qt::Key_F5);
        QVERIFY(journal.calls("qv:getAllData").size() > loads);

        // Without a session neither key calls the server.
        m_session.disconnect();
        const size_t before = journal.calls("qv:getAllData").size();
        QTest::keyClick(window, Qt::Key_F5);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(journal.calls("qv:getAllData").size(), before);
        QCOMPARE(main.saveAllDataCount(), saves + 1);
        QVERIFY(m_session.connect());
    }

    // Every mnemonic of the window (menu titles, buttons, labels that lead
    // to a field), over every page and tab, belongs to one control only; the
    // bottom buttons have one each.
    void mnemonicsDoNotClash()
    {
        auto* window = m_session.window();
        m_session.buildEveryTab();
        QMap<QKeySequence, QStringList> owners;
        auto add = [&owners](const QString& text, const QString& owner) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty())
                owners[key] << owner;
        };
        for (QAction* action : window->findChild<QMenuBar*>()->actions())
            add(action->text(), action->text());
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            add(button->text(), button->objectName());
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy())
                add(label->text(), label->objectName());
        }
        for (const char* name : {"refreshButton", "saveButton", "exitButton"})
            QVERIFY2(!QKeySequence::mnemonic(m_session.widget<QPushButton>(name)->text()).isEmpty(), name);
        QStringList clashes;
        for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
            if (it.value().size() > 1)
                clashes << it.key().toString() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

    // An entry of the Server menu that does what a button below the pages
    // does has the button's mnemonic: one letter for one thing.
    void menuEntriesShareTheButtonsMnemonics_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("button");
        QTest::newRow("refresh") << "refreshAction" << "refreshButton";
        QTest::newRow("save") << "saveAction" << "saveButton";
        QTest::newRow("exit") << "exitAction" << "exitButton";
    }

    void menuEntriesShareTheButtonsMnemonics()
    {
        QFETCH(QString, entry);
        QFETCH(QString, button);
        const QString menuText = windowtest::menuEntry(m_session.window(), qPrintable(entry))->text();
        const QString buttonText = m_session.widget<QPushButton>(qPrintable(button))->text();
        QVERIFY(!QKeySequence::mnemonic(buttonText).isEmpty());
        QVERIFY2(QKeySequence::mnemonic(menuText) == QKeySequence::mnemonic(buttonText),
                 qPrintable(menuText + QStringLiteral(" / ") + buttonText));
    }

    // The Server menu opened with Alt+S during a session starts on no entry
    // that ends it: Return at once keeps the session, and Disconnect is
    // there a key further.
    void serverMenuFromTheKeyboardKeepsTheSession()
    {
        windowtest::ModalWatcher watcher;
        auto* window = m_session.window();
        auto* context = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
        QVERIFY(context->isLoggedIn());
        QVERIFY(m_session.showActive());
        QAction* disconnect = windowtest::menuEntry(window, "disconnectAction");
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("serverMenu"));
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("refreshAction"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(context->isLoggedIn());
        QTRY_VERIFY(disconnect->isEnabled());

        QVERIFY(m_session.showActive());
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTRY_VERIFY(disconnect->isEnabled());
        QTest::keyClick(menu, Qt::Key_Up);
        QCOMPARE(menu->activeAction(), disconnect);
        menu->close();
        QVERIFY(context->isLoggedIn());
    }

    // Server › Connect chosen with the keyboard: once connected the
    // keyboard is on the side bar, its mark on the page shown, not on the
    // menu bar, which shows no mark.
    void connectFromTheMenuLeavesTheKeyboardInSight()
    {
        auto* window = m_session.window();
        m_session.disconnect();
        QVERIFY(m_session.showActive());
        std::unique_ptr<windowtest::ModalWatcher> watcher;
        bool seen = false;
        windowtest::whenModal<veltrano::gui::ConnectDialog>(
            [&](veltrano::gui::ConnectDialog* dialog) {
                // The fields take input once the dialog has read the key store.
                QVERIFY(QTest::qWaitFor(
                    [dialog] { return windowtest::child<QLineEdit>(dialog, "m_userName")->isEnabled(); }, 60000));
                // The watcher is for what comes after the click: not this
                // dialog, still open while its connect goes on (a busy
                // machine keeps it open past the watcher's first look).
                dialog->setProperty("windowtest-handled", true);
                watcher = std::make_unique<windowtest::ModalWatcher>();
                windowtest::child<QLineEdit>(dialog, "m_host")->setText(m_session.host());
                windowtest::child<QLineEdit>(dialog, "m_port")->setText(QString::number(m_session.port()));
                windowtest::child<QLineEdit>(dialog, "m_userName")->setText(m_session.account());
                windowtest::child<QLineEdit>(dialog, "m_password")->setText(m_session.password());
                windowtest::child<QCheckBox>(dialog, "m_saveCred")->setChecked(false);
                windowtest::child<QPushButton>(dialog, "m_connectButton")->click();
            },
            &seen);
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("serverMenu"));
        QTest::keyClick(menu, Qt::Key_C);
        QVERIFY(seen);
        QVERIFY(veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn());
        // The window system gives the window back its activation once the
        // dialog has gone (the offscreen one does not).
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused, qPrintable(window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none")));
        QCOMPARE(focused->objectName(), QStringLiteral("m_sideBar"));
        QVERIFY(focused->isVisible());
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
