// The tabs the RD Gateway and RD Web Client pages share are one class each:
// on both pages the tab is that class at its place, and it holds only
// objects of that page's form, under the page's names (no name of the
// shared form left over, no part the page does not have).

#include "FormObjectsTestSupport.h"
#include "WindowTestSupport.h"
#include "gateway/GatewayStandin.h"
#include "gatewaypage_objects.h"
#include "gatewaytabnames.h"
#include "webclientpage_objects.h"
#include "webclienttabnames.h"
#include "webclient/WebClientStandin.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <iterator>

namespace {

template <std::size_t N>
QSet<QString> namesOf(const FormObject (&objects)[N])
{
    QSet<QString> names;
    for (const FormObject& o : objects)
        names.insert(QString::fromLatin1(o.name));
    return names;
}

// The names a page gives the objects of a shared tab (its parts only).
template <std::size_t N>
QStringList pageNames(const veltrano::gui::TabObjectName (&names)[N])
{
    QStringList result;
    for (const veltrano::gui::TabObjectName& name : names) {
        if (name.page)
            result.append(QString::fromLatin1(name.page));
    }
    return result;
}

} // namespace

class SharedTabsTest : public QObject
{
    Q_OBJECT

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showPageOnce(veltrano::gui::MainWindow::GatewayPage));
        QVERIFY(m_session.showPageOnce(veltrano::gui::MainWindow::WebClientPage));
        // The tabs set their forms up when first shown.
        windowtest::buildTabsUnder(m_session.window());
    }
    void cleanupTestCase() { m_session.stop(); }

    void tabIsTheSharedClassOnBothPages_data();
    void tabIsTheSharedClassOnBothPages();
    void systemMessageStoredWithLineFeedsLeftAsStored_data();
    void systemMessageStoredWithLineFeedsLeftAsStored();
};

void SharedTabsTest::tabIsTheSharedClassOnBothPages_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("gatewayTab");
    QTest::addColumn<QString>("webClientTab");
    // Every object each page names on the tab.
    QTest::addColumn<QStringList>("gatewayNames");
    QTest::addColumn<QStringList>("webClientNames");
    using namespace veltrano::gui;
    QTest::newRow("client policies") << "veltrano::gui::ClientPoliciesTab" << 1 << "CapList"
                                     << "webclientClientPoliciesTab"
                                     << pageNames(gateway::kGatewayClientPoliciesNames)
                                     << pageNames(webclient::kWebClientClientPoliciesNames);
    QTest::newRow("server policies") << "veltrano::gui::ServerPoliciesTab" << 2 << "RapList"
                                     << "webclientServerPoliciesTab"
                                     << pageNames(gateway::kGatewayServerPoliciesNames)
                                     << pageNames(webclient::kWebClientServerPoliciesNames);
    QTest::newRow("monitoring") << "veltrano::gui::MonitoringTab" << 3 << "monitoring" << "webclientMonitoring"
                                << pageNames(gateway::kGatewayMonitoringNames)
                                << pageNames(webclient::kWebClientMonitoringNames);
    QTest::newRow("logon message") << "veltrano::gui::LogonMessageTab" << 5 << "consentMessageTab"
                                   << "webclientConsentMessageTab" << pageNames(gateway::kGatewayLogonMessageNames)
                                   << pageNames(webclient::kWebClientLogonMessageNames);
    QTest::newRow("system message") << "veltrano::gui::SystemMessageTab" << 6 << "systemMessageTab"
                                    << "webclientSystemMessageTab" << pageNames(gateway::kGatewaySystemMessageNames)
                                    << pageNames(webclient::kWebClientSystemMessageNames);
}

void SharedTabsTest::tabIsTheSharedClassOnBothPages()
{
    QFETCH(QString, className);
    QFETCH(int, index);
    QFETCH(QString, gatewayTab);
    QFETCH(QString, webClientTab);
    QFETCH(QStringList, gatewayNames);
    QFETCH(QStringList, webClientNames);

    struct Side {
        const char* page;
        const char* tabs;
        QString tab;
        QSet<QString> names;
        QStringList tabNames;
    };
    const Side sides[] = {
        {"m_gateway", "tabWidget", gatewayTab, namesOf(kGatewayPageObjects), gatewayNames},
        {"webclient", "webclientTabWidget", webClientTab, namesOf(kWebClientPageObjects), webClientNames},
    };
    for (const Side& side : sides) {
        QWidget* page = windowtest::child<QWidget>(m_session.window(), side.page);
        auto* tabs = windowtest::child<QTabWidget>(page, side.tabs);
        const QList<QWidget*> found = page->findChildren<QWidget*>(side.tab);
        QCOMPARE(found.size(), 1);
        QWidget* tab = found.first();
        QCOMPARE(QString::fromLatin1(tab->metaObject()->className()), className);
        QCOMPARE(tabs->indexOf(tab), index);
        for (QObject* o : tab->findChildren<QObject*>()) {
            const QString name = o->objectName();
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                QVERIFY2(side.names.contains(name), qPrintable(side.tab + QStringLiteral(" holds ") + name));
        }
        // The class serves this page: every part the page names is on its
        // tab, under that name.
        for (const QString& name : side.tabNames) {
            QVERIFY2(name == tab->objectName() || tab->findChild<QObject*>(name),
                     qPrintable(side.tab + QStringLiteral(" lacks ") + name));
        }
    }
}

void SharedTabsTest::systemMessageStoredWithLineFeedsLeftAsStored_data()
{
    QTest::addColumn<bool>("gateway");
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("edit");
    // A check box elsewhere on the page: a change Save sends with the rest.
    QTest::addColumn<int>("otherRoute");
    QTest::addColumn<QString>("other");
    using namespace veltrano::gui;
    QTest::newRow("RD Gateway") << true << int(GatewaySystemMessage) << "m_SystemMessage"
                                << int(GatewaySettings) << "m_forceMessaging";
    QTest::newRow("RD Web Client") << false << int(WebClientSystemMessage) << "webclientSystemMessageTextEdit"
                                   << int(WebClientGeneralSettings)
                                   << "webclientSettingsPortalDisabledCheckBox";
}

// A system message the server stores with bare line feeds (as it may): the
// tab shows it, and neither showing the tab nor the event loop after it
// counts as a change. Save has nothing to send, and a change elsewhere sends
// the message as it was stored.
void SharedTabsTest::systemMessageStoredWithLineFeedsLeftAsStored()
{
    QFETCH(bool, gateway);
    QFETCH(int, route);
    QFETCH(QString, edit);
    QFETCH(int, otherRoute);
    QFETCH(QString, other);
    const std::string stored = "Wartung heute ab 22 Uhr\nDer Zugang ist dann gesperrt.\n\nDanke";
    m_session.server().reset();
    auto& gatewayService = m_session.service<quorvane::standin::GatewayStandin>("gw");
    auto& webClientService = m_session.service<quorvane::standin::WebClientStandin>("wca");
    if (gateway) {
        auto all = gatewayService.config();
        all.serverConfig.__set_serviceMessageEnabled(true);
        all.serverConfig.__set_serviceMessage(stored);
        gatewayService.setConfig(all);
    } else {
        auto data = webClientService.data();
        data.serverConfig.__set_serviceMessageEnabled(true);
        data.serverConfig.__set_useGatewayServiceMessage(false);
        data.serverConfig.__set_serviceMessage(stored);
        webClientService.setData(data);
    }
    QVERIFY(m_session.connect());
    const auto disconnect = qScopeGuard([this] { m_session.disconnect(); });
    auto* save = m_session.widget<QPushButton>("saveButton");
    QVERIFY(m_session.window()->switchToPage(static_cast<veltrano::gui::MainWindowRoute>(route)));
    auto* message = m_session.widget<QTextEdit>(qPrintable(edit));
    QCOMPARE(message->toPlainText(), QString::fromStdString(stored));
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    QVERIFY(!save->isEnabled());

    QVERIFY(m_session.window()->switchToPage(static_cast<veltrano::gui::MainWindowRoute>(otherRoute)));
    auto* box = m_session.widget<QCheckBox>(qPrintable(other));
    box->setChecked(!box->isChecked());
    QVERIFY(save->isEnabled());
    {
        windowtest::ModalWatcher watcher;
        save->click();
    }
    QVERIFY(!save->isEnabled());
    const std::string sent = gateway ? gatewayService.config().serverConfig.serviceMessage
                                     : webClientService.data().serverConfig.serviceMessage;
    QCOMPARE(QString::fromStdString(sent), QString::fromStdString(stored));
}

QTEST_MAIN(SharedTabsTest)
#include "tst_sharedtabs.moc"
