// The keyboard path through the connected window: Tab runs Refresh, Save,
// Exit, then the shown page's tab bar (and an inner tab bar) and the fields
// of the open tab, and from the tab's last field on to the side bar and
// Refresh again. On the side bar the arrow keys and Enter open a page.

#include "WindowTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using veltrano::gui::MainWindowRoute;

class FocusChainTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_session.startConnectedAndActive()); }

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

    // Each tab of the advanced settings is one chain in reading order: Tab
    // from its tab bar runs over every field and button that takes input,
    // on to the side bar; Shift+Tab runs back the same way to the tab bar and
    // the page's tab bar. (Buttons that act on a selected row are off.)
    void advancedSettingsTabsRunInOneChain_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("allowed manager") << int(veltrano::gui::ServerAdvancedAllowedManager)
                                         << QStringList{"adminIpRangeList", "adminIpRangeAdd"};
        QTest::newRow("authentication") << int(veltrano::gui::ServerAdvancedAuthentication)
                                        << QStringList{"cookiesha256LineEdit", "cookiesha256GeneratePushButton"};
        QTest::newRow("ssl") << int(veltrano::gui::ServerAdvancedSSL) << QStringList{"tls10CheckBox", "tls11CheckBox"};
        QTest::newRow("web application") << int(veltrano::gui::ServerAdvancedWebApp)
                                         << QStringList{"serverAdvancedWebAppLogonCustomCheckBox"};
        QTest::newRow("reverse proxy")
            << int(veltrano::gui::ServerAdvancedReverseProxy)
            << QStringList{"serverAdvancedReverseProxyList", "serverAdvancedReverseProxyAdd"};
        QTest::newRow("wol") << int(veltrano::gui::ServerAdvancedWOL)
                             << QStringList{"serverWOLEnableCheckBox", "serverWOLProxiesPushButton",
                                            "serverWOLEntriesTableView", "serverWOLEntriesFrameAddButton",
                                            "serverWOLEntriesFrameImportCSVPushButton"};
        QTest::newRow("backup") << int(veltrano::gui::ServerAdvancedBackup)
                                << QStringList{"serverAdvancedBackupEnabledCheckBox",
                                               "serverAdvancedBackupEnableAutomaticCheckBox",
                                               "serverAdvancedBackupAutomaticIntervalLineEdit",
                                               "serverAdvancedBackupAutomaticNumberLineEdit",
                                               "serverAdvancedBackupShowAllBackupsPushButton",
                                               "serverAdvancedBackupCreateManualPushButton"};
        // The proxy's status shows while the proxy is on (it is off).
        QTest::newRow("kdc proxy") << int(veltrano::gui::ServerAdvancedKDC)
                                   << QStringList{"serverAdvancedKDCProxyCheckBox"};
    }

    void advancedSettingsTabsRunInOneChain()
    {
        QFETCH(int, route);
        QFETCH(QStringList, fields);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));
        auto* tabs = windowtest::child<QTabWidget>(window, "serverAdvancedTabWidget");
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), tabs->tabBar());
        const auto name = [](QWidget* focus) {
            return qobject_cast<QTabBar*>(focus) ? focus->parentWidget()->objectName() : focus->objectName();
        };

        const QStringList forward = fields + QStringList{"m_sideBar"};
        QStringList reached;
        for (int i = 0; i < forward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << name(QApplication::focusWidget());
        }
        QCOMPARE(reached, forward);

        QStringList backward;
        for (auto it = fields.crbegin(); it != fields.crend(); ++it)
            backward << *it;
        backward << "serverAdvancedTabWidget" << "m_serverTabWidget";
        reached.clear();
        for (int i = 0; i < backward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            reached << name(QApplication::focusWidget());
        }
        QCOMPARE(reached, backward);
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
        windowtest::buildTabsUnder(m_session.window());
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
            "npsSecretEdit", "npsSecretShowCheckBox", "npsRDGatewayEnabledCheckBox", "npsRDLogonEnabledCheckBox",
            "npsRDWebClientConnectionEnabledCheckBox", "npsRelaxedTimeLineEdit", "npsUserGroupsList",
            "npsUserGroupsAdd", "npsUserGroupsRemove", "m_serverLoggingNetworkGroupBox",
            "m_serverLoggingNetworkSuccessCheckBox", "m_serverLoggingNetworkErrorsCheckBox",
            "warningErrorTabGotoSettingPushButton", "warningErrorTabListView"};
        QCOMPARE(names, expected);
    }

    // Save pressed by keyboard turns itself off: the focus goes back to the
    // field edited last, not on to Exit (where the next Space would quit).
    void saveByKeyboardKeepsTheFocusOnTheField()
    {
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(veltrano::gui::ServerLogging));
        auto* box = windowtest::child<QCheckBox>(window, "m_serverLoggingNetworkSuccessCheckBox");
        auto* save = windowtest::child<QPushButton>(window, "saveButton");
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(save->isEnabled());
        save->setFocus(Qt::BacktabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), save);
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(save, Qt::Key_Space);
            QVERIFY(watcher.boxes.isEmpty());
        }
        QVERIFY(!save->isEnabled());
        QCOMPARE(QApplication::focusWidget(), box);
    }

    // A field edited, then the tab's buttons or fields tabbed through on the
    // way to Save: after a keyboard Save the focus is on the field again, so
    // the next Space sends nothing (it is not on "Create manual backup", nor
    // on a link that opens the browser) and changes nothing.
    void spaceAfterKeyboardSaveSendsNothing_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("passed");
        QTest::newRow("server backup") << int(veltrano::gui::ServerAdvancedBackup)
                                       << "serverAdvancedBackupAutomaticNumberLineEdit"
                                       << "serverAdvancedBackupCreateManualPushButton";
        QTest::newRow("web client settings") << int(veltrano::gui::WebClientGeneralSettings)
                                             << "webclientSettingsMaxConnectionsLineEdit"
                                             << "webclientSettingsPortalLinkLabel";
        // A check box passed by: a Space there would change it unseen.
        QTest::newRow("gateway settings") << int(veltrano::gui::GatewaySettings) << "maxConnections"
                                          << "m_accessLogWindowsEventLog";
    }

    void spaceAfterKeyboardSaveSendsNothing()
    {
        QFETCH(int, route);
        QFETCH(QString, field);
        QFETCH(QString, passed);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));
        auto* edit = windowtest::child<QLineEdit>(window, qPrintable(field));
        auto* button = windowtest::child<QWidget>(window, qPrintable(passed));
        auto* save = windowtest::child<QPushButton>(window, "saveButton");
        edit->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // Another last digit: a change Save can store.
        const bool endsInSeven = edit->text().endsWith(QLatin1Char('7'));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, endsInSeven ? Qt::Key_6 : Qt::Key_7);
        QVERIFY(save->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        save->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), save);
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(save, Qt::Key_Space);
            QVERIFY(watcher.boxes.isEmpty());
        }
        QVERIFY(!save->isEnabled());
        QCOMPARE(QApplication::focusWidget(), edit);

        auto& journal = m_session.server().journal();
        journal.clear();
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(watcher.boxes.isEmpty());
        }
        for (const auto& entry : journal.entries())
            QVERIFY2(entry.method == "manualBackup" ? false : entry.method.rfind("save", 0) != 0,
                     entry.serviceMethod().c_str());
        m_session.disconnect();
        QVERIFY(m_session.connect());
    }

    // Delete pressed by keyboard on several selected rows (one where the
    // list takes one) removes them all and leaves nothing selected, the
    // focus on the list: the next Space removes nothing.
    void secondSpaceOnDeleteRemovesNothing_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("deleteButton");
        using namespace veltrano::gui;
        QTest::newRow("Wake-on-LAN entries")
            << int(ServerAdvancedWOL) << "serverWOLEntriesTableView" << "serverWOLEntriesFrameDeleteButton";
        QTest::newRow("administrator ranges")
            << int(ServerAdvancedAllowedManager) << "adminIpRangeList" << "adminIpRangeRemove";
        QTest::newRow("reverse proxies") << int(ServerAdvancedReverseProxy) << "serverAdvancedReverseProxyList"
                                         << "serverAdvancedReverseProxyRemove";
        QTest::newRow("two-factor users")
            << int(Server2FAUsers) << "serverAuthenticatorUsersView" << "serverAuthenticatorUsersDeleteButton";
        QTest::newRow("web access allow list")
            << int(WebAccessAllowList) << "webAccessAllowListView" << "webAccessAllowListDeleteButton";
        QTest::newRow("remote connections")
            << int(WebAccessRemoteConnections) << "resourceView" << "ResourceDeleteButton";
        QTest::newRow("workstation agents")
            << int(WebAccessWorkstation) << "WorkStationAddonView" << "WorkStationAddonDeleteButton";
        QTest::newRow("users") << int(UserMgmtUsers) << "usersView" << "usersDeleteButton";
        QTest::newRow("groups") << int(UserMgmtGroups) << "groupsView" << "groupsDeleteButton";
        QTest::newRow("deny list") << int(BastorinDenyList) << "bastorinDenyListList" << "bastorinDenyListRemove";
        QTest::newRow("allow list") << int(BastorinAllowList) << "bastorinAllowListList" << "bastorinAllowListRemove";
        QTest::newRow("logon hours")
            << int(BastorinLogonHours) << "bastorinLogonHoursListView" << "bastorinLogonHoursRemovePushButton";
        QTest::newRow("custom integration tokens")
            << int(WebClientCustomIntegration) << "webclientCustomIntegrationList" << "webclientCustomIntegrationRemove";
    }

    void secondSpaceOnDeleteRemovesNothing()
    {
        QFETCH(int, route);
        QFETCH(QString, list);
        QFETCH(QString, deleteButton);
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(static_cast<MainWindowRoute>(route)));
        auto* view = windowtest::child<QAbstractItemView>(window, qPrintable(list));
        auto* remove = windowtest::child<QPushButton>(window, qPrintable(deleteButton));
        QAbstractItemModel* model = view->model();
        const int rows = model->rowCount();
        QVERIFY(rows >= 1);
        QItemSelectionModel* selection = view->selectionModel();

        // The first and the last row where several may be selected, else the
        // last row Delete takes (not a protected account).
        int selected = 0;
        if (view->selectionMode() == QAbstractItemView::ExtendedSelection && rows >= 2) {
            selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            selection->setCurrentIndex(model->index(rows - 1, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            selected = 2;
        } else {
            for (int row = rows - 1; row >= 0 && !remove->isEnabled(); --row)
                selection->setCurrentIndex(model->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            selected = 1;
        }
        QVERIFY(remove->isEnabled());
        remove->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), remove);
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(remove, Qt::Key_Space);
            QVERIFY2(watcher.boxes.isEmpty(), qPrintable(watcher.texts().join(QLatin1Char('\n'))));
        }
        QCOMPARE(model->rowCount(), rows - selected);
        QVERIFY(!selection->hasSelection());
        QVERIFY(!remove->isEnabled());
        QCOMPARE(QApplication::focusWidget(), view);
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(watcher.boxes.isEmpty());
        }
        // (Space on the list may select its current row; it deletes nothing.)
        QCOMPARE(model->rowCount(), rows - selected);

        // A fresh load for the next row.
        m_session.disconnect();
        QVERIFY(m_session.connect());
    }

    // A button pressed by keyboard (Generate makes a new cookie key), then
    // Save by keyboard: the focus does not go back to the button, so the
    // next Space makes no new key and leaves Save off.
    void spaceAfterKeyboardSaveDoesNotPressTheButtonAgain()
    {
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(veltrano::gui::ServerAdvancedAuthentication));
        auto* generate = windowtest::child<QPushButton>(window, "cookiesha256GeneratePushButton");
        auto* key = windowtest::child<QLineEdit>(window, "cookiesha256LineEdit");
        auto* save = windowtest::child<QPushButton>(window, "saveButton");
        const QString stored = key->text();
        generate->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), generate);
        QTest::keyClick(generate, Qt::Key_Space);
        QVERIFY(key->text() != stored);
        QVERIFY(save->isEnabled());
        save->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), save);
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(save, Qt::Key_Space);
            QVERIFY(watcher.boxes.isEmpty());
        }
        QVERIFY(!save->isEnabled());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY(focus != generate);

        const QString saved = key->text();
        {
            windowtest::ModalWatcher watcher;
            QTest::keyClick(focus, Qt::Key_Space);
            QVERIFY(watcher.boxes.isEmpty());
        }
        QCOMPARE(key->text(), saved);
        QVERIFY(!save->isEnabled());
        m_session.disconnect();
        QVERIFY(m_session.connect());
    }

    // The side bar read by a screen reader: its six areas by their full
    // names, the one shown selected ("RD Gateway, 2 of 6").
    void sideBarReadByAScreenReader()
    {
        veltrano::gui::MainWindow* window = m_session.window();
        QVERIFY(window->switchToPage(veltrano::gui::GatewaySettings));
        auto* bar = windowtest::child<SideBar>(window, "m_sideBar");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i)
            names << list->child(i)->text(QAccessible::Name);
        QCOMPARE(names, (QStringList{"Server", "RD Gateway", "RD WebAccess", "Users", "Bastorin security",
                                     "RD WebClient"}));
        QVERIFY(list->child(1)->state().selected);
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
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
