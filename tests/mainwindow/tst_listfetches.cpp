// What the server reports now for a tab (monitoring figures and lists, the
// blocked clients) is asked for when that tab is shown, and only then, as
// the stand-in's journal shows: a route away from a tab does not fetch the
// list of the tab being left, and Refresh loads every area plus the lists of
// the tab on screen, not of tabs built but hidden.

#include "WindowTestSupport.h"

#include <QTest>

using veltrano::gui::MainWindow;
using veltrano::gui::MainWindowRoute;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;


namespace {

// The calls that fetch what a tab shows of the server's present state.
const char* const kLiveLists[] = {"gw:getServerStatistic", "gw:getConnectionStatistics", "sec:getBlockedBFPEntries",
                                  "wca:getServerStatistic", "wca:getProxyStatistics"};

} // namespace

class ListFetchesTest : public QObject
{
    Q_OBJECT

private:
    int calls(const char* call) { return int(m_session.server().journal().calls(call).size()); }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
    }
    void init()
    {
        m_session.server().reset();
        QVERIFY(m_session.connect());
    }
    void cleanup() { m_session.disconnect(); }
    void cleanupTestCase() { m_session.stop(); }

    // From a tab with a list of the server's present state to another tab,
    // on the same page or back from another page: the list of the tab left
    // is not fetched; the list of the tab opened is, once.
    void routeDoesNotFetchTheTabLeft_data()
    {
        QTest::addColumn<MainWindowRoute>("from");
        QTest::addColumn<bool>("viaOtherPage");
        QTest::addColumn<MainWindowRoute>("to");
        QTest::addColumn<QString>("shownList");

        using namespace veltrano::gui;
        QTest::newRow("blocked clients to logon hours") << BastorinBlockedClients << false << BastorinLogonHours << "";
        QTest::newRow("blocked clients, server page, deny list")
            << BastorinBlockedClients << true << BastorinDenyList << "";
        QTest::newRow("gateway monitoring to settings") << GatewayMonitoring << false << GatewaySettings << "";
        QTest::newRow("gateway overview to client policies")
            << GatewayOverview << false << GatewayClientPolicies << "";
        QTest::newRow("gateway monitoring, server page, overview")
            << GatewayMonitoring << true << GatewayOverview << "gw:getServerStatistic";
        QTest::newRow("gateway settings, server page, monitoring")
            << GatewaySettings << true << GatewayMonitoring << "gw:getConnectionStatistics";
        QTest::newRow("web-client monitoring to general settings")
            << WebClientMonitoring << false << WebClientGeneralSettings << "";
        QTest::newRow("web-client monitoring, server page, overview")
            << WebClientMonitoring << true << WebClientOverview << "wca:getServerStatistic";
    }

    void routeDoesNotFetchTheTabLeft()
    {
        QFETCH(MainWindowRoute, from);
        QFETCH(bool, viaOtherPage);
        QFETCH(MainWindowRoute, to);
        QFETCH(QString, shownList);

        QVERIFY(m_window->switchToPage(from));
        if (viaOtherPage)
            QVERIFY(m_window->switchToPage(veltrano::gui::ServerSettings));
        m_session.server().journal().clear();
        QVERIFY(m_window->switchToPage(to));
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        for (const char* call : kLiveLists) {
            const int expected = shownList == QLatin1String(call) ? 1 : 0;
            QVERIFY2(calls(call) == expected, call);
        }
    }

    // Refresh with the tabs of every list built (each was shown once) and
    // one tab on screen: every area is loaded, and of the lists only the
    // one on screen is fetched.
    void refreshFetchesTheListOnScreenOnly_data()
    {
        QTest::addColumn<MainWindowRoute>("shown");
        QTest::addColumn<QString>("shownList");

        using namespace veltrano::gui;
        QTest::newRow("server overview") << ServerOverview << "";
        QTest::newRow("blocked clients") << BastorinBlockedClients << "sec:getBlockedBFPEntries";
        QTest::newRow("security deny list") << BastorinDenyList << "";
    }

    void refreshFetchesTheListOnScreenOnly()
    {
        QFETCH(MainWindowRoute, shown);
        QFETCH(QString, shownList);

        using namespace veltrano::gui;
        for (MainWindowRoute route : {GatewayOverview, GatewayMonitoring, BastorinBlockedClients, WebClientOverview,
                                      WebClientMonitoring})
            QVERIFY(m_window->switchToPage(route));
        QVERIFY(m_window->switchToPage(shown));

        m_session.server().journal().clear();
        windowtest::ModalWatcher watcher;
        QVERIFY(windowtest::pressRefresh(m_window));
        QVERIFY(watcher.boxes.isEmpty());
        QVERIFY(AppContextQuorvaneAdmin::instance()->isLoggedIn());
        for (const char* load : {"qv:getAllData", "gw:getConfig", "waa:getAllData", "sec:getAllData", "wca:getAllData"})
            QVERIFY2(calls(load) == 1, load);
        for (const char* call : kLiveLists) {
            const int expected = shownList == QLatin1String(call) ? 1 : 0;
            QVERIFY2(calls(call) == expected, call);
        }
    }
};

QTEST_MAIN(ListFetchesTest)
#include "tst_listfetches.moc"
