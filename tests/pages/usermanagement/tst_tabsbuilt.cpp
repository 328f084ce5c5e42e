// The user-management page builds each tab the first time it is shown,
// filled from the cache of the session then, and a tab built after a change
// of server shows that server's data only.

#include "UserDatabaseTestSupport.h"
#include "mainwindow.h"
#include "MainWindowRoute.h"
#include "PageTab.h"
#include "usermanagementpage.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using veltrano::gui::MainWindow;
using veltrano::gui::PageTab;
using veltrano::gui::usermanagement::UserManagementPage;

namespace {

// The names a view shows (the name is the second column, after the icon).
QStringList shownNames(const QTableView* view)
{
    if (!view || !view->model())
        return {QStringLiteral("<no view>")};
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 1).data().toString();
    rows.sort();
    return rows;
}

template <typename List>
QStringList storedNames(const List& list)
{
    QStringList names;
    for (const auto& entry : list)
        names << QString::fromStdString(entry.name);
    names.sort();
    return names;
}

} // namespace

class UserTabsTest : public QObject
{
    Q_OBJECT

    usertest::Session m_session;
    MainWindow* m_window = nullptr;

    QTabWidget* tabs() { return m_window->findChild<QTabWidget*>(QStringLiteral("userManagementTab")); }
    PageTab* tab(int index) { return qobject_cast<PageTab*>(tabs()->widget(index)); }
    // A plain lookup: a tab not built yet has no widgets to find.
    template <typename T>
    T* built(const char* name)
    {
        return m_window->findChild<T*>(QLatin1String(name));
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
        m_window->switchToPage(veltrano::gui::UserMgmtUsers);
        QVERIFY(tab(0)->isBuilt());
        const auto stored = m_session.standin().userDatabase();
        QCOMPARE(shownNames(built<QTableView>("usersView")), storedNames(stored.users));
        QVERIFY(!tab(1)->isBuilt());
        QVERIFY(!tab(2)->isBuilt());
        QVERIFY(!built<QTableView>("groupsView"));

        tabs()->setCurrentIndex(1);
        QVERIFY(tab(1)->isBuilt());
        QCOMPARE(shownNames(built<QTableView>("groupsView")), storedNames(stored.groups));
        QVERIFY(!built<QLabel>("domainInfoDNSNameText"));
    }

    void tabBuiltAfterServerChangeShowsOnlyTheNewServer()
    {
        // Server A: the sample database, the users tab built.
        m_window->switchToPage(veltrano::gui::UserMgmtUsers);
        QVERIFY(tab(0)->isBuilt());
        QVERIFY(!tab(2)->isBuilt());

        // Server B: another domain with one user of its own.
        m_session.WindowSession::disconnect();
        auto database = m_session.standin().userDatabase();
        database.domain.netBiosName = "OTHER";
        database.domain.dnsName = "other.example";
        for (auto& user : database.users) {
            if (user.uid > 999)
                user.name = "b-" + user.name;
        }
        QVERIFY(storedNames(database.users).join(QLatin1Char(' ')).contains(QStringLiteral("b-")));
        m_session.standin().setUserDatabase(database);
        QVERIFY(m_session.WindowSession::connect());

        m_window->switchToPage(veltrano::gui::UserMgmtDomain);
        QVERIFY(tab(2)->isBuilt());
        QCOMPARE(built<QLabel>("domainInfoNetBiosNameText")->text(), QStringLiteral("OTHER"));
        QCOMPARE(built<QLabel>("domainInfoDNSNameText")->text(), QStringLiteral("other.example"));
        QCOMPARE(shownNames(built<QTableView>("usersView")), storedNames(database.users));
        m_session.server().reset();
    }
};

QTEST_MAIN(UserTabsTest)
#include "tst_tabsbuilt.moc"
