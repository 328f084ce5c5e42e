// The keyboard path through the connected window: Tab runs Refresh, Save,
// Exit, then the shown page's tab bar (and an inner tab bar) and the fields
// of the open tab, and from the tab's last field on to the side bar and
// Refresh again. On the side bar the arrow keys and Enter open a page.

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
        QVERIFY(m_session.showActive());
    }

    void cleanupTestCase() { m_session.stop(); }

    void tabRunsFromTheButtonsThroughTheOpenTab_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("segment");

        QTest::newRow("server settings")
            << int(veltrano::gui::ServerSettings)
            << QStringList{"m_serverTabWidget", "serverPort", "gatewayDisabledCheckBox", "webAccessDisabledCheckBox", "rdwebclientDisabledCheckBox"};
        // A tab of a class of its own: the disabled go-to button is passed.
        QTest::newRow("server warnings")
            << int(veltrano::gui::ServerWarningsErrors) << QStringList{"m_serverTabWidget", "warningErrorTabListView"};
        QTest::newRow("gateway settings")
            << int(veltrano::gui::GatewaySettings)
            << QStringList{"tabWidget", "m_forceMessaging", "maxConnections", "m_accessLog", "m_accessLogWindowsEventLog"};
        // Shift+Tab from the side bar comes back to the tab's last button,
        // past the message field.
        QTest::newRow("gateway logon message")
            << int(veltrano::gui::GatewayLogonMessage)
            << QStringList{"tabWidget", "m_enableLogonMessage", "m_logonMessageTextEdit", "m_logonMessagePreview"};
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
        const QStringList expected = buttons + segment + QStringList{"m_sideBar", "refreshButton"};
        QStringList reached;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            // A tab widget takes the focus through its tab bar.
            reached << (qobject_cast<QTabBar*>(focus) ? focus->parentWidget()->objectName() : focus->objectName());
        }
        QCOMPARE(reached, expected);

        // Shift+Tab from Refresh goes back over the side bar to the tab's
        // last field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("m_sideBar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), segment.last());
    }

    // The message fields pass Tab on to the next field and Shift+Tab back,
    // typing no tab into the message.
    void messageFieldsPassTabOn_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("after");
        QTest::newRow("gateway logon message") << int(veltrano::gui::GatewayLogonMessage) << "m_enableLogonMessage"
                                               << "m_logonMessageTextEdit" << "m_logonMessagePreview";
        QTest::newRow("gateway system message") << int(veltrano::gui::GatewaySystemMessage)
                                                << "m_enableSystemMessaging" << "m_SystemMessage" << "m_startDate";
        QTest::newRow("web client system message")
            << int(veltrano::gui::WebClientSystemMessage) << "webclientSystemMessageCheckBox"
            << "webclientSystemMessageTextEdit" << "webclientSystemMessageStartDateEdit";
    }

    void messageFieldsPassTabOn()
    {
        QFETCH(int, route);
        QFETCH(QString, before);
        QFETCH(QString, field);
        QFETCH(QString, after);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));
        QWidget* edit = window->findChild<QWidget*>(field);
        QVERIFY(edit && edit->isEnabled());
        const QString text = edit->property("plainText").toString();
        edit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), after);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), before);
        QCOMPARE(edit->property("plainText").toString(), text);
    }

    // The server page's segment runs through all its tabs in their order:
    // the tabs that are classes of their own (certificate, WOL among the
    // advanced settings, two-factor, NPS, warnings) at their places.
    void serverSegmentCoversEveryTab()
    {
        QStringList names;
        for (QWidget* w : m_session.window()->sideBarPage(veltrano::gui::MainWindow::ServerPage)->focusChainSegment())
            names << w->objectName();
        const QStringList expected = {
            "m_serverTabWidget", "serverPort", "serverPortCheckPortPushButton", "gatewayDisabledCheckBox",
            "webAccessDisabledCheckBox", "rdwebclientDisabledCheckBox", "certDetailsPushButton",
            "overwriteHostnameLineEdit", "uploadCertificatePushButton", "createSelfSignedCertPushButton",
            "downloadCertificatePushButton", "serverAdvancedTabWidget", "adminIpRangeList", "adminIpRangeAdd",
            "adminIpRangeRemove", "adminIpRangeEdit", "cookiesha256LineEdit", "cookiesha256GeneratePushButton",
            "tls10CheckBox", "tls11CheckBox", "tls12CheckBox", "tls13CheckBox",
            "serverAdvancedWebAppLogonCustomCheckBox", "serverAdvancedWebAppLogonCustomLineEdit",
            "serverAdvancedReverseProxyList", "serverAdvancedReverseProxyAdd", "serverAdvancedReverseProxyRemove",
            "serverWOLEnableCheckBox", "serverWOLProxiesPushButton", "serverWOLEntriesTableView",
            "serverWOLEntriesFrameAddButton", "serverWOLEntriesFrameDeleteButton", "serverWOLEntriesFrameEditButton",
            "serverWOLEntriesFrameImportCSVPushButton", "serverAdvancedBackupEnabledCheckBox",
            "serverAdvancedBackupEnableAutomaticCheckBox", "serverAdvancedBackupAutomaticIntervalLineEdit",
            "serverAdvancedBackupAutomaticNumberLineEdit", "serverAdvancedBackupShowAllBackupsPushButton",
            "serverAdvancedBackupCreateManualPushButton", "serverAdvancedKDCProxyCheckBox",
            "serverAdvancedKDCProxyListView", "serverAuthenticatorEnabledGroupBox",
            "serverAuthenticatorAutoRegistrationCheckBox", "serverAuthenticatorRDGatewayEnabledCheckBox",
            "serverAuthenticatorRDWebClientConnectionEnabledCheckBox",
            "serverAuthenticatorRDLogonWebSiteEnabledCheckBox", "serverAuthenticatorForced2FACheckBox",
            "serverAuthenticatorRelaxedTimeLineEdit", "serverAuthenticatorTimoutLineEdit",
            "serverAuthenticatorTimoutQRLineEdit", "serverAuthenticatorNumberOfTokensLineEdit",
            "authenticatorCustomCheckBox", "authenticatorCustomLineEdit", "serverAuthenticatorUsersView",
            "serverAuthenticatorUsersAddButton", "serverAuthenticatorUsersDeleteButton",
            "serverAuthenticatorUsersEditButton", "npsEnabledGroupBox", "npsHostEdit", "npsPortEdit", "npsTimeoutEdit",
            "npsSecretEdit", "npsRDGatewayEnabledCheckBox", "npsRDLogonEnabledCheckBox",
            "npsRDWebClientConnectionEnabledCheckBox", "npsRelaxedTimeLineEdit", "npsUserGroupsList",
            "npsUserGroupsAdd", "npsUserGroupsRemove", "m_serverLoggingNetworkGroupBox",
            "m_serverLoggingNetworkSuccessCheckBox", "m_serverLoggingNetworkErrorsCheckBox",
            "warningErrorTabGotoSettingPushButton", "warningErrorTabListView"};
        QCOMPARE(names, expected);
    }

    // Shift+Tab from Refresh reaches the side bar, its mark on the page shown;
    // Down and Enter open the next page, Up and Space the first again.
    void sideBarOpensAPageByKeyboard()
    {
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(veltrano::gui::ServerOverview));
        auto* stack = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
        auto* bar = windowtest::child<SideBar>(window, "m_sideBar");
        auto* refresh = windowtest::child<QPushButton>(window, "refreshButton");
        refresh->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), refresh);

        QTest::keyClick(refresh, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), bar);
        QCOMPARE(bar->focusedAction(), bar->checkedAction());
        QCOMPARE(stack->currentWidget(), window->sideBarPage(veltrano::gui::AreaPages::ServerPage));

        QTest::keyClick(bar, Qt::Key_Down);
        QCOMPARE(stack->currentWidget(), window->sideBarPage(veltrano::gui::AreaPages::ServerPage));
        QTest::keyClick(bar, Qt::Key_Return);
        auto* gateway = window->sideBarPage(veltrano::gui::AreaPages::GatewayPage);
        QVERIFY(gateway);
        QCOMPARE(stack->currentWidget(), gateway);
        QVERIFY(gateway->isBuilt());
        QCOMPARE(QApplication::focusWidget(), bar);

        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Space);
        QCOMPARE(stack->currentWidget(), window->sideBarPage(veltrano::gui::AreaPages::ServerPage));
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(FocusChainTest)
#include "tst_focuschain.moc"
