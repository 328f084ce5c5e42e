// The tabs the RD Gateway and RD Web Client pages share are one class each:
// on both pages the tab is that class at its place, and it holds only
// objects of that page's form, under the page's names (no name of the
// shared form left over, no part the page does not have).

#include "FormObjectsTestSupport.h"
#include "WindowTestSupport.h"
#include "gatewaypage_objects.h"
#include "webclientpage_objects.h"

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
    QTest::newRow("client policies") << "veltrano::gui::ClientPoliciesTab" << 1 << "CapList"
                                     << "webclientClientPoliciesTab";
    QTest::newRow("server policies") << "veltrano::gui::ServerPoliciesTab" << 2 << "RapList"
                                     << "webclientServerPoliciesTab";
    QTest::newRow("monitoring") << "veltrano::gui::MonitoringTab" << 3 << "monitoring" << "webclientMonitoring";
    QTest::newRow("logon message") << "veltrano::gui::LogonMessageTab" << 5 << "consentMessageTab"
                                   << "webclientConsentMessageTab";
    QTest::newRow("system message") << "veltrano::gui::SystemMessageTab" << 6 << "systemMessageTab"
                                    << "webclientSystemMessageTab";
}

void SharedTabsTest::tabIsTheSharedClassOnBothPages()
{
    QFETCH(QString, className);
    QFETCH(int, index);
    QFETCH(QString, gatewayTab);
    QFETCH(QString, webClientTab);

    struct Side {
        const char* page;
        const char* tabs;
        QString tab;
        QSet<QString> names;
    };
    const Side sides[] = {
        {"m_gateway", "tabWidget", gatewayTab, namesOf(kGatewayPageObjects)},
        {"webclient", "webclientTabWidget", webClientTab, namesOf(kWebClientPageObjects)},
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
    }
}

QTEST_MAIN(SharedTabsTest)
#include "tst_sharedtabs.moc"
