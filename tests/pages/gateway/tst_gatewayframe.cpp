// The frame of the RD Gateway page against the stand-in: the two refresh
// timers follow the shown tab of the shown page and stop on disconnect, the
// Overview's counters and its three buttons.

#include "GatewayTestSupport.h"

#include "sidebar.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTabWidget>
#include <QTest>

using veltrano::gui::MainWindowRoute;

class GatewayFrameTest : public QObject
{
    Q_OBJECT

private:
    gatewaytest::WindowFixture m_window;

    QTabWidget* tabs() { return m_window.widget<QTabWidget>("tabWidget"); }
    bool statusRuns() { return m_window.page()->serverStatusTimer()->isActive(); }
    bool statisticsRuns() { return m_window.page()->clientStatisticsTimer()->isActive(); }

private slots:
    void initTestCase()
    {
        m_window.start();
        QVERIFY(m_window.window());
    }
    void cleanupTestCase() { m_window.stop(); }
    void init()
    {
        m_window.fixture().server().reset();
        QVERIFY(m_window.connectWindow());
    }
    void cleanup() { m_window.disconnect(); }

    void timersFollowTheTab();
    void overviewCountersAndButtons();
    void sessionEndLeavesNoServerText();
    void onlyTheTabOnScreenAsksForItsList();
    void firstPaintShowsTheCounters();
};

void GatewayFrameTest::timersFollowTheTab()
{
    // Before the page is shown nothing refreshes.
    QVERIFY(!statusRuns());
    QVERIFY(!statisticsRuns());

    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayOverview));
    QCOMPARE(m_window.widget<QStackedWidget>("m_stackedWidget")->currentWidget(),
             m_window.widget<QWidget>("m_gateway"));
    QVERIFY(statusRuns());
    QVERIFY(!statisticsRuns());
    QCOMPARE(m_window.page()->serverStatusTimer()->interval(), 2000);

    // Monitoring: the list is fetched at once and then on every tick.
    const int polls = m_window.standin().connectionPolls();
    tabs()->setCurrentWidget(m_window.widget<QWidget>("monitoring"));
    QVERIFY(statisticsRuns());
    QVERIFY(!statusRuns());
    QCOMPARE(m_window.standin().connectionPolls(), polls + 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_window.standin().connectionPolls() >= polls + 2, 20000);

    for (const char* tab : {"CapList", "RapList", "settingsTab", "consentMessageTab", "systemMessageTab"}) {
        tabs()->setCurrentWidget(m_window.widget<QWidget>(tab));
        QVERIFY2(!statusRuns() && !statisticsRuns(), tab);
    }
    tabs()->setCurrentWidget(m_window.widget<QWidget>("serverOverView"));
    QVERIFY(statusRuns());

    // Another page stops them; a route back to the monitoring starts its
    // timer.
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::ServerSettings));
    QVERIFY(!statusRuns());
    QVERIFY(!statisticsRuns());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayMonitoring));
    QVERIFY(statisticsRuns());

    // The disconnect sets the tab back to the Overview; nothing starts.
    QVERIFY(windowtest::disconnectFromMenu(m_window.window()));
    QCOMPARE(tabs()->currentIndex(), 0);
    QVERIFY(!statusRuns());
    QVERIFY(!statisticsRuns());
}

void GatewayFrameTest::overviewCountersAndButtons()
{
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayOverview));
    QCOMPARE(m_window.widget<QLabel>("page1_CFGStatus_connectionPolicies")->text(), QStringLiteral("3"));
    QCOMPARE(m_window.widget<QLabel>("page1_CFGStatus_rsourcePolicies")->text(), QStringLiteral("3"));
    QVERIFY(m_window.widget<QLabel>("page1_ConStatus_Number_of_Connections")->text().toInt() >= 3);

    m_window.widget<QPushButton>("page1_ConStatus_Monitor")->click();
    QCOMPARE(tabs()->currentWidget(), m_window.widget<QWidget>("monitoring"));
    QVERIFY(statisticsRuns());
    m_window.widget<QTabWidget>("tabWidget")->setCurrentIndex(0);
    m_window.widget<QPushButton>("page1_CFGStatus_viewConnectionPolicies")->click();
    QCOMPARE(tabs()->currentWidget(), m_window.widget<QWidget>("CapList"));
    QVERIFY(!statusRuns() && !statisticsRuns());
    tabs()->setCurrentIndex(0);
    m_window.widget<QPushButton>("page1_CFGStatus_viewResourcePolicies")->click();
    QCOMPARE(tabs()->currentWidget(), m_window.widget<QWidget>("RapList"));
}

void GatewayFrameTest::sessionEndLeavesNoServerText()
{
    // Every tab filled from the server (each list fetched when its tab is
    // shown), a connection and a server policy picked.
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayOverview));
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayMonitoring));
    auto* connections = m_window.widget<QTableView>("page5_monitoringList");
    connections->selectRow(0);
    auto* serverPolicies = m_window.widget<QTableView>("page4_rapsListe");
    serverPolicies->selectRow(0);
    m_window.widget<QTableView>("page3_capsListe")->selectRow(0);
    const std::vector<const char*> labels{"m_targetComputer", "m_targetPort", "m_kBSent", "m_kBRec",
                                          "m_connectionType", "page1_CFGStatus_connectionPolicies",
                                          "page4_descriptionText", "page4_resourcesPortText", "page4_allowedPortText"};
    for (const char* name : labels)
        QVERIFY2(!m_window.widget<QLabel>(name)->text().isEmpty(), name);
    QVERIFY(!m_window.widget<QLineEdit>("maxConnections")->text().isEmpty());
    const std::vector<const char*> periodFields{"m_startDate", "m_startTime", "m_endDate", "m_endTime"};
    for (const char* name : periodFields)
        QVERIFY2(!m_window.widget<QDateTimeEdit>(name)->text().trimmed().isEmpty(), name);

    QVERIFY(windowtest::disconnectFromMenu(m_window.window()));
    for (const char* name : labels)
        QVERIFY2(m_window.widget<QLabel>(name)->text().isEmpty(), name);
    for (auto* view : {connections, serverPolicies, m_window.widget<QTableView>("page3_capsListe")})
        QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(m_window.widget<QTextBrowser>("page3_capSummary")->toPlainText().isEmpty());
    QVERIFY(m_window.widget<QLineEdit>("maxConnections")->text().isEmpty());
    QVERIFY(!m_window.widget<QCheckBox>("m_accessLog")->text().contains(QLatin1String("Log File")));
    QVERIFY(m_window.widget<QTextEdit>("m_logonMessageTextEdit")->toPlainText().isEmpty());
    QVERIFY(m_window.widget<QTextEdit>("m_SystemMessage")->toPlainText().isEmpty());
    for (const char* name : periodFields)
        QVERIFY2(m_window.widget<QDateTimeEdit>(name)->text().trimmed().isEmpty(), name);

    // The next session shows its own period again.
    QVERIFY(m_window.connectWindow());
    const QDateTime start = m_window.context()->rdgwServerConfig()->serviceMessageStart().toLocalTime();
    auto* startDate = m_window.widget<QDateTimeEdit>("m_startDate");
    QCOMPARE(startDate->date(), start.date());
    QCOMPARE(startDate->text(), startDate->locale().toString(start.date(), startDate->displayFormat()));
    auto* startTime = m_window.widget<QDateTimeEdit>("m_startTime");
    QCOMPARE(startTime->time().toString(QStringLiteral("hh:mm")), start.time().toString(QStringLiteral("hh:mm")));
    QVERIFY(!startTime->text().trimmed().isEmpty());
}

void GatewayFrameTest::onlyTheTabOnScreenAsksForItsList()
{
    auto& journal = m_window.journal();
    auto calls = [&journal](const char* method) { return int(journal.calls(method).size()); };
    auto* window = m_window.window();

    // Leaving the Monitoring tab for another tab asks for nothing.
    QVERIFY(window->switchToPage(veltrano::gui::GatewayMonitoring));
    QCOMPARE(calls("gw:getConnectionStatistics"), 1);
    journal.clear();
    QVERIFY(window->switchToPage(veltrano::gui::GatewaySettings));
    QCOMPARE(calls("gw:getConnectionStatistics"), 0);
    QCOMPARE(calls("gw:getServerStatistic"), 0);

    // Coming from another page to a tab asks for that tab's list only, not
    // for the one shown when the page was left.
    QVERIFY(window->switchToPage(veltrano::gui::GatewayOverview));
    QVERIFY(window->switchToPage(veltrano::gui::ServerSettings));
    journal.clear();
    QVERIFY(window->switchToPage(veltrano::gui::GatewayClientPolicies));
    QCOMPARE(calls("gw:getServerStatistic"), 0);
    QVERIFY(window->switchToPage(veltrano::gui::ServerSettings));
    QVERIFY(window->switchToPage(veltrano::gui::GatewayMonitoring));
    QCOMPARE(calls("gw:getServerStatistic"), 0);
    QCOMPARE(calls("gw:getConnectionStatistics"), 1);

    // Every tab built, another tab on the screen: Refresh asks for no
    // session list; on the Monitoring tab it asks for that list.
    m_window.page()->ensureTabsBuilt();
    tabs()->setCurrentWidget(m_window.widget<QWidget>("settingsTab"));
    journal.clear();
    m_window.widget<QPushButton>("refreshButton")->click();
    QVERIFY(m_window.context()->isLoggedIn());
    QCOMPARE(calls("gw:getConnectionStatistics"), 0);
    tabs()->setCurrentWidget(m_window.widget<QWidget>("monitoring"));
    journal.clear();
    m_window.widget<QPushButton>("refreshButton")->click();
    QVERIFY(calls("gw:getConnectionStatistics") >= 1);
}

QTEST_MAIN(GatewayFrameTest)
#include "tst_gatewayframe.moc"

// A click on the side bar's entry shows the Overview with its counters in
// the page's first paint: the tab asks the server before the page is
// painted. Asked after it, the answer painted the counters again at once,
// and a second paint right after a first waits for the display.
void GatewayFrameTest::firstPaintShowsTheCounters()
{
    QVERIFY(m_window.showSized());
    // The counters' first paint after the click, and what it showed.
    struct FirstPaint : QObject {
        bool painted = false;
        QString shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!painted && event->type() == QEvent::Paint
                && watched->objectName() == QLatin1String("page1_ConStatus_Number_of_Connections")) {
                painted = true;
                shown = static_cast<QLabel*>(watched)->text();
            }
            return false;
        }
    };
    auto* bar = m_window.widget<SideBar>("m_sideBar");
    const QList<QAction*> entries = bar->findChildren<QAction*>();
    auto click = [bar](QAction* entry) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionRect(entry).center());
    };
    // From another page, after the session that ended before this one has
    // left the counters empty; the page shows its Overview.
    click(entries.at(0));
    QTRY_VERIFY(!entries.at(veltrano::gui::MainWindow::GatewayPage)->isChecked());
    tabs()->setCurrentIndex(0);
    FirstPaint watch;
    qApp->installEventFilter(&watch);
    click(entries.at(veltrano::gui::MainWindow::GatewayPage));
    QTRY_VERIFY(watch.painted);
    qApp->removeEventFilter(&watch);
    QVERIFY2(watch.shown.toInt() >= 3, qPrintable(watch.shown));
}
