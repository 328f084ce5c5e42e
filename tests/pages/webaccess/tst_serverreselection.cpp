// The remote desktop servers' list keeps its selection on the servers it
// held across a refill: after an Add whose server sorts above the selected
// one, and after a reload from the server that brings a server above it,
// takes the selected one away, or repeats it. Of servers the server stores
// alike, the second selected stays the second; a server gone leaves nothing
// selected, never the server that moved onto its row.

#include "WindowTestSupport.h"
#include "WebAccessTestSupport.h"

#include "webaccess/WebAccessStandin.h"

#include "AppContextQuorvaneAdmin.h"

#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

using quorvane::standin::WebAccessStandin;
using veltrano::thrift::rdwebaccess::TerminalServer;
using namespace webaccesstest;

namespace {

TerminalServer server(const std::string& id, const std::string& title)
{
    TerminalServer stored;
    stored.__set_id(id);
    stored.__set_title(title);
    stored.__set_hostname(title.empty() ? "rdsh.example.org" : "rdsh-" + id + ".example.org");
    stored.__set_alternateHostname("");
    stored.__set_lastUpdated(1700000000);
    return stored;
}

// Servers as "id title" pairs: "ts-1 RDSH 01".
std::vector<TerminalServer> servers(const QStringList& entries)
{
    std::vector<TerminalServer> list;
    for (const QString& entry : entries) {
        const int blank = entry.indexOf(QLatin1Char(' '));
        list.push_back(server(entry.left(blank).toStdString(), entry.mid(blank + 1).toStdString()));
    }
    return list;
}

} // namespace

class ServerReselectionTest : public QObject
{
    Q_OBJECT

    WebAccessStandin& waa() { return m_session.service<WebAccessStandin>("waa"); }

    QTableView* view() const
    {
        return m_session.window()->findChild<QTableView*>(QStringLiteral("terminalServerView"));
    }

    // The server list the stand-in stores, the window connected to it and
    // showing its remote desktop servers.
    bool showStored(const QStringList& entries)
    {
        m_session.disconnect();
        auto data = waa().data();
        data.__set_terminalServers(servers(entries));
        // No resource points to a server that may go.
        for (auto& resource : data.resources)
            resource.__set_serverID("");
        waa().setData(data);
        return m_session.connect() && m_session.window()->switchToPage(veltrano::gui::WebAccessRemoteDesktopServers)
            && view() && view()->isVisible();
    }

    // The rows of the stored list (the source rows) the view shows selected.
    QList<int> selectedSourceRows() const
    {
        QList<int> rows;
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(view()->model());
        for (const QModelIndex& index : view()->selectionModel()->selectedRows(0))
            rows << proxy->mapToSource(index).row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Clicks the view's row of stored row `source`.
    void clickSourceRow(int source)
    {
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(view()->model());
        const QModelIndex index = proxy->mapFromSource(proxy->sourceModel()->index(source, 0));
        QVERIFY(index.isValid());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, view()->visualRect(index).center());
    }

    QString selectedTitle() const
    {
        const QModelIndexList rows = view()->selectionModel()->selectedRows(0);
        return rows.size() == 1 ? rows.first().data().toString() : QString();
    }

    windowtest::WindowSession m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
    }

    void cleanup() { m_session.disconnect(); }
    void cleanupTestCase() { m_session.stop(); }

    // A server added in the console sorts above the selected one.
    void addAboveKeepsTheSelectedServer()
    {
        QVERIFY(showStored({"ts-1 RDSH 01", "ts-2 RDSH 02", "ts-3 RDSH 03"}));
        clickSourceRow(1);
        QCOMPARE(selectedTitle(), QStringLiteral("RDSH 02"));
        onNextDialog([](QDialog* d) {
            fill(d, "nameEdit", "AAA neu");
            fill(d, "hostEdit", "aaa.example.org");
            click(d, "saveButton");
        });
        m_session.window()->findChild<QPushButton*>(QStringLiteral("TerminalServerAddButton"))->click();
        QCOMPARE(view()->model()->rowCount(), 4);
        QCOMPARE(selectedTitle(), QStringLiteral("RDSH 02"));
        QCOMPARE(selectedSourceRows(), QList<int>{1});
    }

    // Refresh reloads the list the server now stores; the rows selected are
    // those of the entries selected before.
    void reloadSelectsWhatTheRowsHeld_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("a server stored above")
            << QStringList{"ts-1 RDSH 01", "ts-2 RDSH 02"} << 1
            << QStringList{"ts-0 AAA neu", "ts-1 RDSH 01", "ts-2 RDSH 02"} << QList<int>{2};
        QTest::newRow("the selected server gone")
            << QStringList{"ts-1 RDSH 01", "ts-2 RDSH 02", "ts-3 RDSH 03"} << 1
            << QStringList{"ts-1 RDSH 01", "ts-3 RDSH 03"} << QList<int>{};
        QTest::newRow("the second of equal servers, one stored above")
            << QStringList{"ts-9 Gleich", "ts-9 Gleich", "ts-9 Gleich", "ts-5 Zett"} << 1
            << QStringList{"ts-0 AAA neu", "ts-9 Gleich", "ts-9 Gleich", "ts-9 Gleich", "ts-5 Zett"}
            << QList<int>{2};
        QTest::newRow("the third of equal servers, one of them gone")
            << QStringList{"ts-9 Gleich", "ts-9 Gleich", "ts-9 Gleich"} << 2
            << QStringList{"ts-9 Gleich", "ts-9 Gleich"} << QList<int>{};
    }
    void reloadSelectsWhatTheRowsHeld()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, clicked);
        QFETCH(QStringList, reloaded);
        QFETCH(QList<int>, selected);
        QVERIFY(showStored(stored));
        clickSourceRow(clicked);
        QCOMPARE(selectedSourceRows(), QList<int>{clicked});

        auto data = waa().data();
        data.__set_terminalServers(servers(reloaded));
        waa().setData(data);
        m_session.window()->findChild<QPushButton*>(QStringLiteral("refreshButton"))->click();
        QCOMPARE(view()->model()->rowCount(), reloaded.size());
        QCOMPARE(selectedSourceRows(), selected);
        // The row actions follow the selection.
        auto* edit = m_session.window()->findChild<QPushButton*>(QStringLiteral("TerminalServerEditButton"));
        QCOMPARE(edit->isEnabled(), !selected.isEmpty());
    }
};

QTEST_MAIN(ServerReselectionTest)
#include "tst_serverreselection.moc"
