// Each tab of the RD Gateway page sets its widgets up when it is first made
// current, then shows what the cache holds; a tab first built after a change
// of server shows that server's data only.

#include "GatewayTestSupport.h"

#include "connectionoverviewtab.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QSet>
#include <QStringList>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

class GatewayTabsTest : public QObject
{
    Q_OBJECT

    gatewaytest::WindowFixture m_window;

    QTabWidget* tabs() { return m_window.page()->findChild<QTabWidget*>(QStringLiteral("tabWidget")); }
    // A widget of the page without building any tab for it.
    template <typename T>
    T* built(const char* name)
    {
        return m_window.page()->findChild<T*>(QLatin1String(name));
    }
    void makeCurrent(const char* tab)
    {
        auto* widget = built<QWidget>(tab);
        QVERIFY(widget);
        tabs()->setCurrentWidget(widget);
    }
    template <typename Change>
    void storeSettings(Change change)
    {
        auto all = m_window.standin().config();
        change(all.serverConfig);
        m_window.standin().setConfig(all);
    }

private slots:
    void initTestCase() { QVERIFY(m_window.start()); }
    void cleanupTestCase() { m_window.stop(); }

    void tabBuiltWhenFirstCurrent();
    void tabBuiltAfterServerChangeShowsTheNewServer();
    void counterFillPaintsOnlyTheCounters();
};

namespace {

// What is painted (in the window's coordinates), and the names of the
// widgets whose layout was asked for, while it watches.
class PaintedWidgets : public QObject
{
public:
    PaintedWidgets() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintedWidgets() override { QCoreApplication::instance()->removeEventFilter(this); }

    QRegion painted;
    QSet<QString> laidOut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(widget->window(), QPoint()));
        } else if (event->type() == QEvent::LayoutRequest) {
            laidOut << watched->objectName();
        }
        return false;
    }
};

// Runs events until a round paints nothing more.
// Until a round of events paints nothing and asks for no layout: a layout
// request travels up one widget a round, and what it moves is painted some
// rounds later.
void settlePaints()
{
    for (int round = 0; round < 50; ++round) {
        PaintedWidgets watch;
        QApplication::processEvents();
        if (watch.painted.isEmpty() && watch.laidOut.isEmpty() && round > 2)
            return;
    }
}

} // namespace

void GatewayTabsTest::tabBuiltWhenFirstCurrent()
{
    storeSettings([](auto& settings) { settings.__set_maxConnections(321); });
    QVERIFY(m_window.connectWindow());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayOverview));

    // The page shows its Overview; no other tab is set up.
    QVERIFY(built<QLabel>("page1_CFGStatus_connectionPolicies"));
    QVERIFY(!built<QLineEdit>("maxConnections"));
    QVERIFY(!built<QTableView>("page3_capsListe"));
    QVERIFY(!built<QTableView>("page5_monitoringList"));
    QVERIFY(!built<QTextEdit>("m_logonMessageTextEdit"));

    makeCurrent("settingsTab");
    auto* maxConnections = built<QLineEdit>("maxConnections");
    QVERIFY(maxConnections);
    QCOMPARE(maxConnections->text(), QStringLiteral("321"));
    QVERIFY(!built<QTableView>("page3_capsListe"));

    makeCurrent("CapList");
    auto* clientPolicies = built<QTableView>("page3_capsListe");
    QVERIFY(clientPolicies);
    QCOMPARE(clientPolicies->model()->rowCount(), m_window.context()->rdgwClientPolicies().size());
    QVERIFY(clientPolicies->model()->rowCount() > 0);
    m_window.disconnect();
}

// New counters, one of them of more digits than shown before, repaint their
// labels alone: nothing else of the tab is laid out or painted again.
void GatewayTabsTest::counterFillPaintsOnlyTheCounters()
{
    quorvane::standin::GatewayStandin& gateway = m_window.standin();
    const auto before = gateway.connections();
    QVERIFY(m_window.connectWindow());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayOverview));
    m_window.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.window()));
    auto* overview = m_window.page()->findChild<veltrano::gui::ConnectionOverviewTab*>();
    QVERIFY(overview);
    auto* connections = built<QLabel>("page1_ConStatus_Number_of_Connections");
    QVERIFY(connections);
    settlePaints();
    const QString shown = connections->text();

    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> many;
    for (int i = 0; i < 12345; ++i) {
        veltrano::thrift::common::RDGatewayConnectionStatistic c;
        c.__set_connectionCookie("{cookie-" + std::to_string(i) + "}");
        c.__set_connectionID(i + 1);
        c.__set_userName("EXAMPLE\\user" + std::to_string(i % 7));
        c.__set_targetComputer("host" + std::to_string(i % 3));
        many.push_back(c);
    }
    gateway.setConnections(many);
    PaintedWidgets watch;
    overview->updateCounters();
    settlePaints();
    gateway.setConnections(before);
    QCOMPARE(connections->text(), QStringLiteral("12345"));
    QVERIFY(connections->text() != shown);
    // The counters' labels, and nothing outside them.
    QRegion counters;
    for (const char* name : {"page1_ConStatus_Number_of_Connections", "page1_ConStatus_Number_of_Users",
                             "page1_ConStatus_Number_of_Resources", "page1_CFGStatus_connectionPolicies",
                             "page1_CFGStatus_rsourcePolicies"}) {
        auto* label = built<QLabel>(name);
        QVERIFY(label);
        counters += QRect(label->mapTo(label->window(), QPoint()), label->size());
    }
    const QRect connectionsArea(connections->mapTo(connections->window(), QPoint()), connections->size());
    QVERIFY(watch.painted.intersects(connectionsArea));
    QVERIFY2((watch.painted - counters).isEmpty(),
             qPrintable(QStringLiteral("painted outside the counters: %1 rectangle(s), the first at %2,%3 %4x%5")
                            .arg((watch.painted - counters).rectCount())
                            .arg((watch.painted - counters).boundingRect().x())
                            .arg((watch.painted - counters).boundingRect().y())
                            .arg((watch.painted - counters).boundingRect().width())
                            .arg((watch.painted - counters).boundingRect().height())));
    // Nothing of the tab is laid out again (the window's own status may be).
    QSet<QString> tabWidgets = {overview->objectName()};
    for (const QWidget* widget : overview->findChildren<QWidget*>())
        tabWidgets << widget->objectName();
    const QSet<QString> laidOut = watch.laidOut & tabWidgets;
    QVERIFY2(laidOut.isEmpty(), qPrintable(QStringList(laidOut.values()).join(QLatin1Char(' '))));
    m_window.disconnect();
    m_window.window()->hide();
}

void GatewayTabsTest::tabBuiltAfterServerChangeShowsTheNewServer()
{
    // Server A: the Logon Message tab is built while it is connected, the
    // System Message tab is not.
    storeSettings([](auto& settings) {
        settings.__set_maxConnections(111);
        settings.__set_consentMessage("message of server A");
        settings.__set_serviceMessage("notice of server A");
    });
    QVERIFY(m_window.connectWindow());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayLogonMessage));
    auto* logon = built<QTextEdit>("m_logonMessageTextEdit");
    QVERIFY(logon);
    QCOMPARE(logon->toPlainText(), QStringLiteral("message of server A"));
    QVERIFY(!built<QTextEdit>("m_SystemMessage"));

    // Server B (the same address, other stored data) after a disconnect:
    // the tab built then and the one built before show B only.
    m_window.disconnect();
    QVERIFY(logon->toPlainText().isEmpty());
    storeSettings([](auto& settings) {
        settings.__set_maxConnections(222);
        settings.__set_consentMessage("message of server B");
        settings.__set_serviceMessage("notice of server B");
    });
    QVERIFY(m_window.connectWindow());
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewaySettings));
    auto* maxConnections = built<QLineEdit>("maxConnections");
    QVERIFY(maxConnections);
    QCOMPARE(maxConnections->text(), QStringLiteral("222"));
    QCOMPARE(logon->toPlainText(), QStringLiteral("message of server B"));
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewaySystemMessage));
    auto* notice = built<QTextEdit>("m_SystemMessage");
    QVERIFY(notice);
    QCOMPARE(notice->toPlainText(), QStringLiteral("notice of server B"));
    m_window.disconnect();
}

QTEST_MAIN(GatewayTabsTest)
#include "tst_gatewaytabs.moc"
