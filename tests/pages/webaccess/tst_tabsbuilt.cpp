// The web-access page builds each tab the first time it is shown, filled
// from the cache of the session then, and a tab built after a change of
// server shows that server's data only.

#include "WindowTestSupport.h"
#include "mainwindow.h"
#include "MainWindowRoute.h"
#include "PageTab.h"
#include "webaccesspage.h"
#include "webaccess/WebAccessStandin.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using veltrano::gui::MainWindow;
using veltrano::gui::PageTab;
using veltrano::gui::webaccess::WebAccessPage;
using quorvane::standin::WebAccessStandin;

namespace {

QStringList column(const QAbstractItemModel* model, int col)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, col).data().toString();
    rows.sort();
    return rows;
}

template <typename List>
QStringList titles(const List& list)
{
    QStringList result;
    for (const auto& entry : list)
        result << QString::fromStdString(entry.title);
    result.sort();
    return result;
}

} // namespace

class WebAccessTabsTest : public QObject
{
    Q_OBJECT

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

    WebAccessStandin& waa() { return m_session.server().service<WebAccessStandin>("waa"); }
    QTabWidget* tabs() { return m_window->findChild<QTabWidget*>(QStringLiteral("webAccessTabWidget")); }
    // A plain lookup: a tab not built yet has no widgets to find.
    template <typename T>
    T* built(const char* name)
    {
        return m_window->findChild<T*>(QLatin1String(name));
    }
    PageTab* tab(int index) { return qobject_cast<PageTab*>(tabs()->widget(index)); }
    // The tab's first column as shown, or nothing when its view is absent.
    QStringList shownTitles(const char* view, int col)
    {
        auto* table = built<QTableView>(view);
        return table && table->model() ? column(table->model(), col) : QStringList{QStringLiteral("<no view>")};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        // Connected before it is shown, the window asks for no connection.
        QVERIFY(m_session.connect());
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void tabIsBuiltWhenFirstMadeCurrent()
    {
        QVERIFY(m_window->findChild<WebAccessPage*>());
        QVERIFY(!m_window->findChild<WebAccessPage*>()->isBuilt());
        m_window->switchToPage(veltrano::gui::WebAccessOverview);
        QVERIFY(m_window->findChild<WebAccessPage*>()->isBuilt());

        // The overview is shown and filled; no other tab has widgets yet.
        QVERIFY(tab(WebAccessPage::OverviewTab)->isBuilt());
        QCOMPARE(built<QLabel>("webAccessOverviewDesktopServersLabel")->text(),
                 QString::number(waa().data().terminalServers.size()));
        for (int index = WebAccessPage::AllowListTab; index <= WebAccessPage::WorkstationAddonTab; ++index)
            QVERIFY2(!tab(index)->isBuilt(), qPrintable(tab(index)->objectName()));
        QVERIFY(!built<QTableView>("terminalServerView"));
        QVERIFY(!built<QTableView>("resourceView"));

        // Made current, the tab is built with the stand-in's servers; the
        // others stay as they were.
        tabs()->setCurrentIndex(WebAccessPage::RemoteDesktopServersTab);
        QVERIFY(tab(WebAccessPage::RemoteDesktopServersTab)->isBuilt());
        QCOMPARE(shownTitles("terminalServerView", 0), titles(waa().data().terminalServers));
        QVERIFY(!built<QTableView>("resourceView"));
        QVERIFY(!tab(WebAccessPage::GatewayServersTab)->isBuilt());
    }

    void tabBuiltAfterServerChangeShowsOnlyTheNewServer()
    {
        // Server A: the stand-in's sample data, the resources tab built.
        m_window->switchToPage(veltrano::gui::WebAccessRemoteConnections);
        const QStringList resourcesA = titles(waa().data().resources);
        const QStringList gatewaysA = titles(waa().data().gatewayServers);
        QVERIFY(!resourcesA.isEmpty() && !gatewaysA.isEmpty());
        QCOMPARE(shownTitles("resourceView", 1), resourcesA);
        QVERIFY(!tab(WebAccessPage::GatewayServersTab)->isBuilt());

        // Server B: other resources and gateway servers.
        m_session.disconnect();
        auto data = waa().data();
        for (auto& resource : data.resources)
            resource.title = "B " + resource.title;
        data.gatewayServers.resize(1);
        data.gatewayServers.front().title = "B gateway";
        waa().setData(data);
        QVERIFY(m_session.connect());

        m_window->switchToPage(veltrano::gui::WebAccessGatewayServers);
        QVERIFY(tab(WebAccessPage::GatewayServersTab)->isBuilt());
        QCOMPARE(shownTitles("gatewayServerView", 0), QStringList{QStringLiteral("B gateway")});
        QCOMPARE(shownTitles("resourceView", 1), titles(data.resources));
        QCOMPARE(built<QLabel>("webAccessOverviewRDGatewayServersLabel")->text(), QStringLiteral("1"));
        waa().reset();
    }
};

QTEST_MAIN(WebAccessTabsTest)
#include "tst_tabsbuilt.moc"
