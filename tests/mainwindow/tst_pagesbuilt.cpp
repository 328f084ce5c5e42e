// The side-bar pages are built when they are first shown: after Connect only
// the server page has its widgets; showing a page through its entry or a
// route builds it with what the cache holds, and Save writes a modified area
// whether or not its page was ever built.

#include "WindowTestSupport.h"

#include "gateway/GatewayStandin.h"
#include "gatewaypage.h"
#include "sidebar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using quorvane::standin::GatewayStandin;
using veltrano::gui::MainWindow;
using veltrano::gui::Page;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class PagesBuiltTest : public QObject
{
    Q_OBJECT

private:
    static AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    GatewayStandin& gatewayStandin() { return m_session.service<GatewayStandin>("gw"); }
    QWidget* find(const char* name) const { return m_window->findChild<QWidget*>(QLatin1String(name)); }
    Page* page(int index) const { return m_window->sideBarPage(index); }
    bool selectEntry(int index) { return windowtest::child<SideBar>(m_window, "m_sideBar")->selectActionAt(index); }
    QWidget* shownPage() const { return windowtest::child<QStackedWidget>(m_window, "m_stackedWidget")->currentWidget(); }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

    // One window for the program, connected afresh for each test: the tests
    // run in order and each leaves the pages it did not show unbuilt.
private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
    }
    void init() { QVERIFY(m_session.connect()); }
    void cleanup() { m_session.disconnect(); }
    void cleanupTestCase() { m_session.stop(); }

    // After Connect only the server page is built; a page of the side bar
    // not shown yet has none of its form's widgets, no timers and no part
    // in the focus chain.
    void notShownNotBuilt()
    {
        QVERIFY(ctx()->isLoggedIn());
        QVERIFY(page(MainWindow::ServerPage)->isBuilt());
        QVERIFY(find("m_serverTabWidget"));
        const struct {
            int index;
            const char* widget;
        } pages[] = {{MainWindow::GatewayPage, "maxConnections"},
                     {MainWindow::WebAccessPage, "webAccessTabWidget"},
                     {MainWindow::UsersPage, "m_header_userManagement"},
                     {MainWindow::BastorinPage, "bastorinTabWidget"},
                     {MainWindow::WebClientPage, "webclientTabWidget"}};
        for (const auto& entry : pages) {
            QVERIFY2(!page(entry.index)->isBuilt(), entry.widget);
            QVERIFY2(!find(entry.widget), entry.widget);
            QVERIFY(page(entry.index)->findChildren<QTimer*>().isEmpty());
            QVERIFY(page(entry.index)->focusChainSegment().isEmpty());
        }
    }

    // Save writes a modified area from the cache although its page was never
    // built, and the page stays unbuilt.
    void modifiedAreaSavedNeverShown()
    {
        ctx()->rdgwServerConfig()->setMaxConnections(300);
        m_window->updateSaveEnabled();
        QVERIFY(!page(MainWindow::GatewayPage)->isBuilt());
        QVERIFY(ctx()->isGatewayConfigModified());
        save();
        QCOMPARE(int(gatewayStandin().config().serverConfig.maxConnections), 300);
        QVERIFY(!page(MainWindow::GatewayPage)->isBuilt());
    }

    // A page first shown after the session ended shows nothing of it, though
    // the context still holds the ended session's data; the next session's
    // load fills it as a built page.
    void builtAfterTheSessionShowsNothingOfIt()
    {
        QVERIFY(!page(MainWindow::UsersPage)->isBuilt());
        QVERIFY(!ctx()->qvumUsers().isEmpty());
        m_session.disconnect();
        QVERIFY(m_session.showPageOnce(MainWindow::UsersPage));
        windowtest::buildTabsUnder(page(MainWindow::UsersPage));
        auto* users = qobject_cast<QAbstractItemView*>(find("usersView"));
        QVERIFY(users && users->model());
        QCOMPARE(users->model()->rowCount(), 0);

        QVERIFY(m_session.connect());
        QCOMPARE(users->model()->rowCount(), ctx()->qvumUsers().size());
        QVERIFY(users->model()->rowCount() > 0);
    }

    // A route to another page's tab builds that page first, filled from the
    // cache as the last load left it: the web client's overview button to
    // the gateway's client policies, and the window's route to a security
    // tab.
    void routeBuildsTheTarget()
    {
        auto stored = gatewayStandin().config();
        stored.serverConfig.__set_maxConnections(321);
        gatewayStandin().setConfig(stored);
        QVERIFY(windowtest::reload(m_window));
        QVERIFY(!page(MainWindow::GatewayPage)->isBuilt());
        QCOMPARE(int(quint16(ctx()->rdgwServerConfig()->maxConnections())), 321);

        QVERIFY(selectEntry(MainWindow::WebClientPage));
        QVERIFY(page(MainWindow::WebClientPage)->isBuilt());
        QVERIFY(find("webclientTabWidget"));
        ctx()->rdwcServerConfig()->setUseGatewayClientPolicies(true);
        auto* button = qobject_cast<QPushButton*>(find("webclientOverviewClientPoliciesPushButton"));
        QVERIFY(button);
        button->click();
        QVERIFY(page(MainWindow::GatewayPage)->isBuilt());
        QCOMPARE(shownPage(), page(MainWindow::GatewayPage));
        auto* tabs = page(MainWindow::GatewayPage)->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        QCOMPARE(tabs->currentWidget(), find("CapList"));
        auto* clientPolicies = qobject_cast<QAbstractItemView*>(find("page3_capsListe"));
        QVERIFY(clientPolicies && clientPolicies->model());
        QVERIFY(!ctx()->rdgwClientPolicies().isEmpty());
        QCOMPARE(clientPolicies->model()->rowCount(), ctx()->rdgwClientPolicies().size());
        windowtest::buildTabsUnder(page(MainWindow::GatewayPage));
        QCOMPARE(qobject_cast<QLineEdit*>(find("maxConnections"))->text(), QStringLiteral("321"));

        QVERIFY(!page(MainWindow::BastorinPage)->isBuilt());
        QVERIFY(m_window->switchToPage(veltrano::gui::BastorinLogonHours));
        QVERIFY(page(MainWindow::BastorinPage)->isBuilt());
        QCOMPARE(shownPage(), page(MainWindow::BastorinPage));
        QCOMPARE(qobject_cast<QTabWidget*>(find("bastorinTabWidget"))->currentWidget(),
                 find("bastorinLogonHoursTab"));
        windowtest::buildTabsUnder(m_window);
        QCOMPARE(qobject_cast<QLineEdit*>(find("bastorinBFPRetriesLineEdit"))->text(),
                 QString::number(quint32(ctx()->rdsecServerConfig()->bfpMaxFailedLogins())));
    }

    // The side-bar entry builds its page when it is first shown; the page
    // shows the cache of this session (the pages were not built during the
    // sessions before, which the disconnects ended).
    void entryBuildsItsPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("widget");
        QTest::newRow("web access") << int(MainWindow::WebAccessPage) << "webAccessTabWidget";
    }
    void entryBuildsItsPage()
    {
        QFETCH(int, index);
        QFETCH(QString, widget);
        QVERIFY(!page(index)->isBuilt());
        QVERIFY(selectEntry(index));
        QVERIFY(page(index)->isBuilt());
        QCOMPARE(shownPage(), page(index));
        QVERIFY(find(qPrintable(widget)));
        QVERIFY(!page(index)->focusChainSegment().isEmpty());
        // The fill is no change.
        QVERIFY(!windowtest::child<QPushButton>(m_window, "saveButton")->isEnabled());
    }

    // A page edited and then left for another: Save writes its area.
    void modifiedAreaSavedAfterLeavingThePage()
    {
        QVERIFY(page(MainWindow::GatewayPage)->isBuilt());
        QVERIFY(m_window->switchToPage(veltrano::gui::GatewayOverview));
        auto* gateway = static_cast<veltrano::gui::gateway::GatewayPage*>(page(MainWindow::GatewayPage));
        QVERIFY(gateway->serverStatusTimer()->isActive());
        qobject_cast<QLineEdit*>(find("maxConnections"))->setText(QStringLiteral("222"));
        QVERIFY(selectEntry(MainWindow::ServerPage));
        QVERIFY(!gateway->serverStatusTimer()->isActive());
        save();
        QCOMPARE(int(gatewayStandin().config().serverConfig.maxConnections), 222);
    }

    // A route to another page activates that page once: its shown tab's
    // list is fetched once (not once by the route and once more through the
    // side-bar entry it checks), as the stand-in's journal shows.
    void routeFetchesTheShownTabOnce()
    {
        auto& journal = m_session.server().journal();
        auto calls = [&journal](const char* call) { return int(journal.calls(call).size()); };

        // The monitoring tab is the gateway page's shown tab; another page
        // is shown.
        QVERIFY(m_window->switchToPage(veltrano::gui::GatewayMonitoring));
        QVERIFY(m_window->switchToPage(veltrano::gui::ServerSettings));
        QCOMPARE(shownPage(), page(MainWindow::ServerPage));

        journal.clear();
        QVERIFY(m_window->switchToPage(veltrano::gui::GatewayMonitoring));
        QCOMPARE(shownPage(), page(MainWindow::GatewayPage));
        QCOMPARE(calls("gw:getConnectionStatistics"), 1);
        QCOMPARE(calls("gw:getServerStatistic"), 0);

        // To another tab of the page from elsewhere: the route's tab's list
        // once, never the list of the tab the route leaves.
        QVERIFY(m_window->switchToPage(veltrano::gui::ServerSettings));
        journal.clear();
        QVERIFY(m_window->switchToPage(veltrano::gui::GatewayOverview));
        QCOMPARE(calls("gw:getConnectionStatistics"), 0);
        QCOMPARE(calls("gw:getServerStatistic"), 1);

        // Through the side-bar entry, as a click does: once as well.
        QVERIFY(selectEntry(MainWindow::ServerPage));
        journal.clear();
        QVERIFY(selectEntry(MainWindow::GatewayPage));
        QCOMPARE(calls("gw:getServerStatistic"), 1);
        QCOMPARE(calls("gw:getConnectionStatistics"), 0);
    }

private:
    void save()
    {
        auto* button = windowtest::child<QPushButton>(m_window, "saveButton");
        QVERIFY(button->isEnabled());
        windowtest::ModalWatcher watcher;
        button->click();
        QVERIFY(watcher.boxes.isEmpty());
        QVERIFY(ctx()->isLoggedIn());
        QVERIFY(!ctx()->isAnyConfigModified());
    }
};

QTEST_MAIN(PagesBuiltTest)
#include "tst_pagesbuilt.moc"
