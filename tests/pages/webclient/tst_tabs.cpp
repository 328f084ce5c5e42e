// Each tab of the RD Web Client page, and each tab of its Settings, sets its
// widgets up when it is first made current, then shows what the cache holds;
// a tab first built after a change of server shows that server's data only.

#include "WebClientTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using webclienttest::Session;

class WebClientTabsTest : public QObject
{
    Q_OBJECT

    Session m_session;

    // A widget of the page without building any tab for it.
    template <typename T>
    T* built(const char* name)
    {
        return m_session.page->findChild<T*>(QLatin1String(name));
    }
    template <typename Change>
    void store(Change change)
    {
        auto data = m_session.service().data();
        change(data.serverConfig);
        m_session.service().setData(data);
    }

private slots:
    void initTestCase() { m_session.start(false); }
    void cleanupTestCase() { m_session.stop(); }

    void tabBuiltWhenFirstCurrent();
    void tabBuiltAfterServerChangeShowsTheNewServer();
};

void WebClientTabsTest::tabBuiltWhenFirstCurrent()
{
    store([](auto& settings) {
        settings.__set_maxConnections(321);
        settings.__set_webAppIdleTimeout(45);
    });
    QVERIFY(m_session.connect());
    QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientOverview));

    // The page shows its Overview; no other tab is set up.
    QVERIFY(built<QWidget>("webclientOverviewMonitoringPushButton"));
    for (const char* name : {"webclientSettingsTabWidget", "webclientSettingsMaxConnectionsLineEdit",
                             "webclientClientPoliciesList", "webclientCustomIntegrationList",
                             "webclientConsentMessageTextEdit"})
        QVERIFY2(!built<QWidget>(name), name);

    // The Settings tab brings its first tab (General), not the others.
    auto* tabs = built<QTabWidget>("webclientTabWidget");
    tabs->setCurrentWidget(built<QWidget>("webclientSettingsTab"));
    auto* maxConnections = built<QLineEdit>("webclientSettingsMaxConnectionsLineEdit");
    QVERIFY(maxConnections);
    QCOMPARE(maxConnections->text(), QStringLiteral("321"));
    QVERIFY(!built<QLineEdit>("webclientSettingsWebAppsIdleTimeoutLineEdit"));

    auto* settingsTabs = built<QTabWidget>("webclientSettingsTabWidget");
    settingsTabs->setCurrentWidget(built<QWidget>("webclientSettingsWebAppsWidget"));
    auto* idleTimeout = built<QLineEdit>("webclientSettingsWebAppsIdleTimeoutLineEdit");
    QVERIFY(idleTimeout);
    QCOMPARE(idleTimeout->text(), QStringLiteral("45"));
    QVERIFY(!built<QWidget>("webclientCustomIntegrationList"));
    m_session.disconnect();
}

void WebClientTabsTest::tabBuiltAfterServerChangeShowsTheNewServer()
{
    // Server A: the Logon Message tab is built while it is connected, the
    // System Message tab is not.
    store([](auto& settings) {
        settings.__set_consentMessage("message of server A");
        settings.__set_serviceMessage("notice of server A");
    });
    QVERIFY(m_session.connect());
    QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientLogonMessage));
    auto* logon = built<QPlainTextEdit>("webclientConsentMessageTextEdit");
    QVERIFY(logon);
    QCOMPARE(logon->toPlainText(), QStringLiteral("message of server A"));
    QVERIFY(!built<QTextEdit>("webclientSystemMessageTextEdit"));

    // Server B (the same address, other stored data) after a disconnect:
    // the tab built then and the one built before show B only.
    m_session.disconnect();
    QVERIFY(logon->toPlainText().isEmpty());
    store([](auto& settings) {
        settings.__set_consentMessage("message of server B");
        settings.__set_serviceMessage("notice of server B");
    });
    QVERIFY(m_session.connect());
    QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientSystemMessage));
    auto* notice = built<QTextEdit>("webclientSystemMessageTextEdit");
    QVERIFY(notice);
    QCOMPARE(notice->toPlainText(), QStringLiteral("notice of server B"));
    QCOMPARE(logon->toPlainText(), QStringLiteral("message of server B"));
    m_session.disconnect();
}

QTEST_MAIN(WebClientTabsTest)
#include "tst_tabs.moc"
