// Each tab of the RD Gateway page sets its widgets up when it is first made
// current, then shows what the cache holds; a tab first built after a change
// of server shows that server's data only.

#include "GatewayTestSupport.h"

#include <QLabel>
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
};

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
