// The keyboard path through the connected window: Tab runs Refresh, Save,
// Exit, then the shown page's tab bar (and an inner tab bar) and the fields
// of the open tab, and from the tab's last field on to Refresh again.

#include "WindowTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTest>

using veltrano::gui::MainWindowRoute;

class FocusChainTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.connect());
        veltrano::gui::MainWindow* window = m_session.window();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanupTestCase() { m_session.stop(); }

    void tabRunsFromTheButtonsThroughTheOpenTab_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("segment");

        QTest::newRow("server settings")
            << int(veltrano::gui::ServerSettings)
            << QStringList{"m_serverTabWidget", "serverPort", "gatewayDisabledCheckBox", "webAccessDisabledCheckBox", "rdwebclientDisabledCheckBox"};
        QTest::newRow("gateway settings")
            << int(veltrano::gui::GatewaySettings)
            << QStringList{"tabWidget", "m_forceMessaging", "maxConnections", "m_accessLog", "m_accessLogWindowsEventLog"};
        QTest::newRow("security brute force")
            << int(veltrano::gui::BastorinBruteForceProtection)
            << QStringList{"bastorinTabWidget", "bastorinBFPEnableGroupBox", "bastorinBFPRetriesLineEdit",
                           "bastorinBFPTimeDaysLineEdit", "bastorinBFPTimeHoursLineEdit",
                           "bastorinBFPTimeMinutesLineEdit"};
        QTest::newRow("web client logging settings")
            << int(veltrano::gui::WebClientLoggingSettings)
            << QStringList{"webclientTabWidget", "webclientSettingsTabWidget", "webclientSettingsAccessLogCheckBox",
                           "webclientSettingsAccessLogEventLogCheckBox"};
    }

    void tabRunsFromTheButtonsThroughTheOpenTab()
    {
        QFETCH(int, route);
        QFETCH(QStringList, segment);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));

        auto* refresh = window->findChild<QPushButton*>(QStringLiteral("refreshButton"));
        QVERIFY(refresh);
        refresh->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), refresh);

        // Save takes the focus only while there is something to save.
        auto* save = window->findChild<QPushButton*>(QStringLiteral("saveButton"));
        const QStringList buttons = save->isEnabled() ? QStringList{"saveButton", "exitButton"} : QStringList{"exitButton"};
        const QStringList expected = buttons + segment + QStringList{"refreshButton"};
        QStringList reached;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            // A tab widget takes the focus through its tab bar.
            reached << (qobject_cast<QTabBar*>(focus) ? focus->parentWidget()->objectName() : focus->objectName());
        }
        QCOMPARE(reached, expected);

        // Shift+Tab from Refresh goes back to the tab's last field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), segment.last());
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(FocusChainTest)
#include "tst_focuschain.moc"
