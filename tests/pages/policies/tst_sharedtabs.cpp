// The tabs the RD Gateway and RD Web Client pages share are one class each:
// on both pages the tab is that class at its place, and it holds only
// objects of that page's form, under the page's names (no name of the
// shared form left over, no part the page does not have).

#include "FormObjectsTestSupport.h"
#include "WindowTestSupport.h"
#include "gatewaypage_objects.h"
#include "gatewaytabnames.h"
#include "webclientpage_objects.h"
#include "webclienttabnames.h"

#include <QSet>
#include <QTabWidget>
#include <QTest>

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

QTEST_MAIN(SharedTabsTest)
#include "tst_sharedtabs.moc"
