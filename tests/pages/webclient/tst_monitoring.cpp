// The web-client page's frame and its "Monitoring" tab against the stand-in:
// which tab runs which refresh timer, the overview's counters and titles,
// the session list keeping the picked session across refreshes that reorder
// it, and disconnects and messages reaching the session that was picked.

#include "WebClientTestSupport.h"

#include "MainWindowRoute.h"
#include "adminmessage.h"
#include "webclient/QWebClientStatistics.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QAction>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace webclienttest;
namespace wc = veltrano::thrift::rdwebclient;

namespace {

// The indexes of the page's tabs on its tab bar.
constexpr int kOverviewTab = 0;
constexpr int kMonitoringTab = 3;
constexpr int kSettingsTab = 4;

wc::ProxyStatistic session(int32_t id, const std::string& user, const std::string& target,
                           const std::string& targetCountry = std::string())
{
    wc::ProxyStatistic s;
    s.__set_connectionID(id);
    s.__set_userName(user);
    s.__set_connectedOn(QDateTime::currentSecsSinceEpoch() - 600);
    s.__set_targetComputer(target);
    s.__set_targetComputerPort(3389);
    s.__set_clientComputer("::ffff:192.0.2." + std::to_string(id % 250));
    s.__set_byteSent(5 * 1024 * 1024);
    s.__set_bytesReceived(2 * 1024 * 1024);
    s.__set_countryCodeTarget(targetCountry);
    return s;
}

// The sessions of a poll in a busy server's list: `count` sessions, those
// of ids 1.. first, then a part of them ended (scattered over the list) and
// as many new ones of rising ids after each poll. The users' names sort in
// another order than the ids.
class ChurningSessions {
public:
    explicit ChurningSessions(int count)
    {
        for (int32_t id = 1; id <= count; ++id)
            m_ids.push_back(id);
        m_next = count + 1;
    }

    // The next poll's list: every fifth session ends (never `keep`), as many
    // begin.
    void churn(int32_t keep)
    {
        std::vector<int32_t> kept;
        kept.reserve(m_ids.size());
        for (std::size_t i = 0; i < m_ids.size(); ++i) {
            if ((i + m_round) % 5 == 0 && m_ids[i] != keep)
                continue;
            kept.push_back(m_ids[i]);
        }
        const std::size_t ended = m_ids.size() - kept.size();
        for (std::size_t i = 0; i < ended; ++i)
            kept.push_back(m_next++);
        m_ids = std::move(kept);
        ++m_round;
    }

    std::vector<wc::ProxyStatistic> list() const
    {
        std::vector<wc::ProxyStatistic> sessions;
        sessions.reserve(m_ids.size());
        for (const int32_t id : m_ids) {
            sessions.push_back(session(id, "QUORVANE\\user" + std::to_string(uint32_t(id) * 2654435761u % 1000003u),
                                       "ts-" + std::to_string(id % 40)));
            // A session's start stays what it was.
            sessions.back().__set_connectedOn(m_started + id);
        }
        return sessions;
    }

private:
    std::vector<int32_t> m_ids;
    int32_t m_next = 1;
    std::size_t m_round = 0;
    const int64_t m_started = QDateTime::currentSecsSinceEpoch() - 86400;
};

} // namespace

class MonitoringTest : public QObject
{
    Q_OBJECT

private:
    Session m_session;

    QTabWidget* tabs() { return m_session.widget<QTabWidget>("webclientTabWidget"); }
    QTableView* list() { return m_session.widget<QTableView>("webclientMonitoringList"); }
    QStackedWidget* details() { return m_session.widget<QStackedWidget>("webclientMonitoringInfoFrameStackedWidget"); }
    QString text(const char* label) { return m_session.widget<QLabel>(label)->text(); }
    // An action of the list's context menu, by its name.
    QAction* action(const char* name)
    {
        auto* found = m_session.window()->findChild<QAction*>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }

    // Makes the session with this id the current row of the list.
    void pick(int32_t id)
    {
        QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toInt() == id) {
                // The details follow the selection.
                list()->setCurrentIndex(model->index(row, 1));
                return;
            }
        }
        QFAIL("session not listed");
    }
    int32_t currentId()
    {
        const auto current = m_session.page->monitoringTab()->currentItem();
        return current ? current->connectionID() : -1;
    }
    int rowOf(int32_t id)
    {
        QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toInt() == id)
                return row;
        }
        return -1;
    }
    // The sessions wholly in view, each with the pixels from the view's top
    // to its row.
    std::vector<std::pair<int32_t, int>> sessionsInView()
    {
        QTableView* view = list();
        std::vector<std::pair<int32_t, int>> shown;
        const int height = view->viewport()->height();
        for (int row = view->rowAt(0); row >= 0 && row < view->model()->rowCount(); ++row) {
            const int y = view->rowViewportPosition(row);
            if (y + view->rowHeight(row) > height)
                break;
            if (y >= 0)
                shown.emplace_back(view->model()->index(row, 0).data().toInt(), y);
        }
        return shown;
    }
    // Where the session's row is in the view; INT_MIN when it is not listed.
    int placeOf(int32_t id)
    {
        const int row = rowOf(id);
        return row < 0 ? std::numeric_limits<int>::min() : list()->rowViewportPosition(row);
    }

private slots:
    void initTestCase() { m_session.start(); }
    void cleanupTestCase() { m_session.stop(); }

    void init()
    {
        m_session.reload();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientMonitoring));
    }

    void timersFollowTheShownTab()
    {
        WebClientPage* page = m_session.page;
        QVERIFY(page->clientStatisticsTimer()->isActive());
        QVERIFY(!page->serverStatusTimer()->isActive());
        QCOMPARE(page->clientStatisticsTimer()->interval(), 2000);

        tabs()->setCurrentIndex(kOverviewTab);
        QVERIFY(!page->clientStatisticsTimer()->isActive());
        QVERIFY(page->serverStatusTimer()->isActive());
        const int remaining = page->serverStatusTimer()->remainingTime();

        // Activating the page again refreshes the overview but keeps the one
        // running timer.
        m_session.service().setSessions({session(7, "QUORVANE\\dave", "ts09")});
        QTest::qWait(20);
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientOverview));
        QCOMPARE(text("webclientOverviewTotalNumberOfConnectionsTextLabel"), QStringLiteral("1"));
        QVERIFY(page->serverStatusTimer()->isActive());
        QVERIFY(page->serverStatusTimer()->remainingTime() < remaining);

        tabs()->setCurrentIndex(kSettingsTab);
        QVERIFY(!page->clientStatisticsTimer()->isActive());
        QVERIFY(!page->serverStatusTimer()->isActive());

        // Leaving the page stops its timers; a tab change while another page
        // is shown (as the disconnect's reset to the first tab) starts none.
        tabs()->setCurrentIndex(kMonitoringTab);
        QVERIFY(page->clientStatisticsTimer()->isActive());
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::ServerSettings));
        page->activate(false);
        QVERIFY(!page->clientStatisticsTimer()->isActive());
        tabs()->setCurrentIndex(kOverviewTab);
        QVERIFY(!page->serverStatusTimer()->isActive());
        QVERIFY(!page->clientStatisticsTimer()->isActive());
    }

    void overviewShowsCountersAndTitles()
    {
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientOverview));
        // Four sessions of three users on two terminal servers; two policies
        // of each kind. The web client uses its own client policies and the
        // gateway's server policies.
        QCOMPARE(text("webclientOverviewNumberOfUsersTextLabel"), QStringLiteral("3"));
        QCOMPARE(text("webclientOverviewTotalNumberOfConnectionsTextLabel"), QStringLiteral("4"));
        QCOMPARE(text("webclientOverviewNumberOfServersTextLabel"), QStringLiteral("2"));
        QCOMPARE(text("webclientOverviewClientPoliciesCountLabel"), QStringLiteral("2"));
        QCOMPARE(text("webclientOverviewServerPoliciesCountLabel"), QStringLiteral("2"));
        QCOMPARE(text("webclientOverviewClientPoliciesLabel"), QStringLiteral("Client Policies"));
        QCOMPARE(m_session.widget<QPushButton>("webclientOverviewClientPoliciesPushButton")->text(),
                 QStringLiteral("View Client Policies"));
        QCOMPARE(text("webclientOverviewServerPoliciesLabel"), QStringLiteral("Server Policies (RD Gateway)"));
        QCOMPARE(m_session.widget<QPushButton>("webclientOverviewServerPoliciesPushButton")->text(),
                 QStringLiteral("View RDGW Server Policies"));

        // The monitoring button shows the list on tab 3.
        m_session.widget<QPushButton>("webclientOverviewMonitoringPushButton")->click();
        QCOMPARE(tabs()->currentIndex(), kMonitoringTab);
        QCOMPARE(list()->model()->rowCount(), 4);
    }

    void refreshKeepsThePickedSession()
    {
        WebClientStandin& service = m_session.service();
        service.setSessions({session(11, "QUORVANE\\ann", "ts-a"), session(12, "QUORVANE\\ben", "ts-b"),
                             session(13, "QUORVANE\\cid", "ts-c")});
        m_session.tabs().monitoring->updateSessions();
        pick(13);
        QCOMPARE(rowOf(13), 2);
        QCOMPARE(details()->currentIndex(), 1);
        QCOMPARE(text("webclientMonitoringTargetComputerTextLabel"), QStringLiteral("ts-c"));

        // New sessions sort in before it: the selection follows session 13.
        service.setSessions({session(3, "QUORVANE\\dan", "ts-d"), session(13, "QUORVANE\\cid", "ts-c"),
                             session(5, "QUORVANE\\eve", "ts-e"), session(12, "QUORVANE\\ben", "ts-b")});
        m_session.tabs().monitoring->updateSessions();
        QCOMPARE(rowOf(13), 3);
        QCOMPARE(currentId(), 13);
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list()->selectionModel()->selectedRows().first().row(), 3);
        QCOMPARE(text("webclientMonitoringTargetComputerTextLabel"), QStringLiteral("ts-c"));

        // A sort chosen by the administrator lasts across refreshes.
        list()->sortByColumn(1, Qt::DescendingOrder);
        m_session.tabs().monitoring->updateSessions();
        QCOMPARE(list()->model()->index(0, 1).data().toString(), QStringLiteral("QUORVANE\\eve"));
        QCOMPARE(currentId(), 13);

        // Once it is gone nothing is selected and the details say so.
        service.setSessions({session(3, "QUORVANE\\dan", "ts-d"), session(12, "QUORVANE\\ben", "ts-b")});
        m_session.tabs().monitoring->updateSessions();
        QCOMPARE(currentId(), -1);
        QVERIFY(list()->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(details()->currentIndex(), 0);
    }

    // The list is refilled in place: a kept session shows its moved-on
    // counters, and an id the server gives to another session shows that
    // session's own texts.
    void refreshShowsNewValuesAndReusedIds()
    {
        WebClientStandin& service = m_session.service();
        service.setSessions({session(31, "QUORVANE\\ann", "ts-a", "DE"), session(32, "QUORVANE\\ben", "ts-b")});
        m_session.tabs().monitoring->updateSessions();
        pick(32);
        QCOMPARE(text("webclientMonitoringSentToClientTextLabel"), QStringLiteral("5 MB"));

        auto ben = session(32, "QUORVANE\\ben", "ts-b");
        ben.__set_byteSent(9 * 1024 * 1024);
        // Session 31 ended; the server names another one 31, which started
        // since.
        auto later = session(31, "QUORVANE\\zoe", "ts-z");
        later.__set_connectedOn(later.connectedOn + 590);
        service.setSessions({ben, later});
        m_session.tabs().monitoring->updateSessions();
        QCOMPARE(currentId(), 32);
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list()->selectionModel()->selectedRows().first().row(), rowOf(32));
        QCOMPARE(text("webclientMonitoringSentToClientTextLabel"), QStringLiteral("9 MB"));
        const int zoe = rowOf(31);
        QCOMPARE(list()->model()->index(zoe, 1).data().toString(), QStringLiteral("QUORVANE\\zoe"));
        // Without the flag of the session that had the id before.
        pick(31);
        QCOMPARE(text("webclientMonitoringTargetComputerTextLabel"), QStringLiteral("ts-z"));
    }

    void actionsReachThePickedSession()
    {
        WebClientStandin& service = m_session.service();
        service.setSessions({session(21, "QUORVANE\\ann", "ts-a"), session(22, "QUORVANE\\ben", "ts-b"),
                             session(23, "QUORVANE\\cid", "ts-c")});
        m_session.tabs().monitoring->updateSessions();
        pick(22);
        // A refresh in between moves session 22 to another row.
        service.setSessions({session(1, "QUORVANE\\new", "ts-n"), session(23, "QUORVANE\\cid", "ts-c"),
                             session(22, "QUORVANE\\ben", "ts-b"), session(21, "QUORVANE\\ann", "ts-a")});
        m_session.tabs().monitoring->updateSessions();
        QCOMPARE(rowOf(22), 2);

        bool seen = false;
        whenModal<veltrano::gui::rdgateway::AdminMessage>(
            [](veltrano::gui::rdgateway::AdminMessage* dialog) {
                dialog->findChild<QTextEdit*>("m_adminMessage")->setPlainText(QStringLiteral("Server restarts at <b>noon</b>."));
                dialog->accept();
            },
            &seen);
        action("rdwcSendAdminMessageAction")->trigger();
        QVERIFY(seen);
        auto messages = service.adminMessages();
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].connectionID, 22);
        QCOMPARE(messages[0].message, std::string("Server restarts at <b>noon</b>."));
        QVERIFY(messages[0].delivered);
        const auto call = m_session.fixture().server().journal().last("wca:sendAdminMessage");
        QCOMPARE(call.arguments[2].number, int64_t(22));

        // Cancelled or empty: nothing is sent.
        whenModal<veltrano::gui::rdgateway::AdminMessage>(
            [](veltrano::gui::rdgateway::AdminMessage* dialog) { dialog->reject(); });
        action("rdwcSendAdminMessageAction")->trigger();
        whenModal<veltrano::gui::rdgateway::AdminMessage>(
            [](veltrano::gui::rdgateway::AdminMessage* dialog) { dialog->accept(); });
        action("rdwcSendAdminMessageAction")->trigger();
        QCOMPARE(int(service.adminMessages().size()), 1);

        action("rdwcDisconnectUserAction")->trigger();
        QCOMPARE(service.disconnectedUsers(), std::vector<std::string>({"QUORVANE\\ben"}));
        m_session.tabs().monitoring->updateSessions();
        pick(23);
        action("rdwcDisconnectSessionAction")->trigger();
        QCOMPARE(service.disconnectedSessions(), std::vector<int32_t>({23}));
    }

    void detailsShowServerTextsAsText()
    {
        auto flagged = session(31, "QUORVANE\\ann", "<b>ts&1</b>", "AT");
        flagged.__set_byteSent(int64_t(3) * 1024 * 1024 * 1024 + 512 * 1024 * 1024);
        m_session.service().setSessions({flagged, session(32, "QUORVANE\\ben", "<i>ts2</i>")});
        m_session.tabs().monitoring->updateSessions();

        pick(31);
        QLabel* target = m_session.widget<QLabel>("webclientMonitoringTargetComputerTextLabel");
        QCOMPARE(target->textFormat(), Qt::RichText);
        QCOMPARE(target->text(), QStringLiteral("<img src=\":/flags/at.png\"  height=\"10\"> &lt;b&gt;ts&amp;1&lt;/b&gt;"));
        QCOMPARE(text("webclientMonitoringTargetPortTextLabel"), QStringLiteral("3389"));
        QCOMPARE(text("webclientMonitoringSentToClientTextLabel"), QStringLiteral("3.50 GB"));
        QCOMPARE(text("webclientMonitoringSentToServerTextLabel"), QStringLiteral("2 MB"));

        pick(32);
        QCOMPARE(target->textFormat(), Qt::PlainText);
        QCOMPARE(target->text(), QStringLiteral("<i>ts2</i>"));
        QCOMPARE(text("webclientMonitoringSentToClientTextLabel"), QStringLiteral("5 MB"));
    }

    // The country code is the server's text: a flag is shown only for a
    // plain two-letter code that has one, never a picture path built from
    // whatever came.
    void flagOnlyForAKnownCountry_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("shown");
        QTest::newRow("known") << "de" << "<img src=\":/flags/de.png\"  height=\"10\"> ts-a";
        QTest::newRow("no code") << "" << "ts-a";
        QTest::newRow("no such country") << "zz" << "ts-a";
        QTest::newRow("path") << "../x" << "ts-a";
        QTest::newRow("quote") << "a\"" << "ts-a";
        QTest::newRow("three letters") << "AUT" << "ts-a";
    }

    void flagOnlyForAKnownCountry()
    {
        QFETCH(QString, country);
        QFETCH(QString, shown);
        m_session.service().setSessions({session(51, "QUORVANE\\ann", "ts-a", country.toStdString())});
        m_session.tabs().monitoring->updateSessions();
        pick(51);
        QLabel* target = m_session.widget<QLabel>("webclientMonitoringTargetComputerTextLabel");
        QCOMPARE(target->text(), shown);
        QCOMPARE(target->textFormat(), shown.startsWith(QStringLiteral("<img ")) ? Qt::RichText : Qt::PlainText);
    }

    void idsShownWhole()
    {
        m_session.service().setSessions({session(7012345, "QUORVANE\\ann", "ts-a")});
        m_session.tabs().monitoring->updateSessions();
        QVERIFY(list()->columnWidth(0) > list()->fontMetrics().horizontalAdvance(QStringLiteral("7012345")));
    }

    void onlyTheTabOnScreenAsksForItsList()
    {
        auto& journal = m_session.fixture().server().journal();
        auto calls = [&journal](const char* method) { return int(journal.calls(method).size()); };
        // The Monitoring tab is shown (init); leaving it for a settings tab
        // asks for nothing.
        journal.clear();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientGeneralSettings));
        QCOMPARE(calls("wca:getProxyStatistics"), 0);
        QCOMPARE(calls("wca:getServerStatistic"), 0);

        // Every tab built, another tab on the screen: Refresh asks for no
        // session list.
        m_session.page->ensureTabsBuilt();
        journal.clear();
        m_session.widget<QPushButton>("refreshButton")->click();
        QVERIFY(Session::ctx()->isLoggedIn());
        QCOMPARE(calls("wca:getProxyStatistics"), 0);

        // Back from another page to the Overview: its counters only.
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::ServerSettings));
        journal.clear();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientOverview));
        QCOMPARE(calls("wca:getProxyStatistics"), 0);
        QCOMPARE(calls("wca:getServerStatistic"), 1);
    }

    // A busy server's list polled while the administrator reads it: at each
    // poll a fifth of the sessions end, all over the list, and as many begin
    // (new ids, users anywhere in the order). The row being read stays where
    // the view shows it: the picked session while it is in view, else the
    // first row shown whole (or, where it ended, the next one that stays);
    // sorted by id and by user, at 5 000 and 50 000 sessions.
    void readRowStaysInPlace_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("pickedInView");

        QTest::newRow("5 000 by id, the picked one read") << 5000 << 0 << true;
        QTest::newRow("5 000 by user, the picked one read") << 5000 << 1 << true;
        QTest::newRow("5 000 by id, scrolled away from the picked one") << 5000 << 0 << false;
        QTest::newRow("5 000 by user, scrolled away from the picked one") << 5000 << 1 << false;
        QTest::newRow("50 000 by id, the picked one read") << 50000 << 0 << true;
        QTest::newRow("50 000 by user, scrolled away from the picked one") << 50000 << 1 << false;
    }

    void readRowStaysInPlace()
    {
        QFETCH(int, count);
        QFETCH(int, column);
        QFETCH(bool, pickedInView);

        QTableView* view = list();
        QHeaderView* header = view->horizontalHeader();
        // The window shown for the view's rows, and hidden again with the
        // sort it had for the tests after this one.
        const auto shownSort = qMakePair(header->sortIndicatorSection(), header->sortIndicatorOrder());
        const auto hide = qScopeGuard([this, view, shownSort] {
            view->sortByColumn(shownSort.first, shownSort.second);
            m_session.window()->hide();
        });
        QVERIFY(m_session.showSized());
        ChurningSessions sessions(count);
        m_session.service().setSessions(sessions.list());
        m_session.tabs().monitoring->updateSessions();
        QCOMPARE(view->model()->rowCount(), count);
        // Sorted ascending by the column, as clicks on its title do.
        for (int click = 0; click < 2; ++click) {
            if (header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder)
                break;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                     header->height() / 2));
        }
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // Dragged to the middle of the list once it is laid out; the fourth
        // row in view clicked.
        QScrollBar* bar = view->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > count / 2);
        bar->setValue(bar->maximum() / 2);
        const int clicked = view->rowAt(0) + 3;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(clicked, 1)).center());
        const int32_t picked = view->model()->index(clicked, 0).data().toInt();
        QCOMPARE(currentId(), picked);
        if (!pickedInView)
            bar->setValue(bar->maximum() / 4);

        for (int poll = 0; poll < 3; ++poll) {
            const std::vector<std::pair<int32_t, int>> before = sessionsInView();
            QVERIFY(before.size() > 5);
            const int pickedAt = placeOf(picked);
            sessions.churn(picked);
            m_session.service().setSessions(sessions.list());
            m_session.tabs().monitoring->updateSessions();

            QCOMPARE(currentId(), picked);
            if (pickedInView) {
                QCOMPARE(placeOf(picked), pickedAt);
                continue;
            }
            const auto stayed = std::find_if(before.cbegin(), before.cend(),
                                             [this](const auto& shown) { return rowOf(shown.first) >= 0; });
            QVERIFY(stayed != before.cend());
            QCOMPARE(placeOf(stayed->first), stayed->second);
        }
    }

    void sessionEndLeavesNoServerText()
    {
        m_session.service().setSessions({session(41, "QUORVANE\ann", "ts-a", "AT")});
        m_session.tabs().monitoring->updateSessions();
        pick(41);
        auto* servers = m_session.widget<QTableView>("webclientServerPoliciesList");
        servers->setCurrentIndex(servers->model()->index(0, 0));
        const std::vector<const char*> labels{
            "webclientMonitoringTargetComputerTextLabel", "webclientMonitoringTargetPortTextLabel",
            "webclientMonitoringSentToClientTextLabel", "webclientServerPoliciesAllowedServerTextLabel",
            "webclientServerPoliciesAllowedPortTextLabel", "webclientSettingsClientLinkLabel"};
        for (const char* name : labels)
            QVERIFY2(!text(name).isEmpty(), name);
        QVERIFY(!m_session.widget<QLineEdit>("webclientSettingsPortalCustomWebAppLineEdit")->text().isEmpty());

        QVERIFY(windowtest::disconnectFromMenu(m_session.window()));
        for (const char* name : labels)
            QVERIFY2(text(name).isEmpty(), name);
        for (const char* name : {"webclientMonitoringList", "webclientServerPoliciesList", "webclientClientPoliciesList",
                                 "webclientCustomIntegrationList"})
            QCOMPARE(m_session.widget<QTableView>(name)->model()->rowCount(), 0);
        for (const char* name : {"webclientSettingsPortalCustomWebAppLineEdit", "webclientSettingsMaxConnectionsLineEdit"})
            QVERIFY2(m_session.widget<QLineEdit>(name)->text().isEmpty(), name);
        QVERIFY(m_session.widget<QTextEdit>("webclientSystemMessageTextEdit")->toPlainText().isEmpty());
        QCOMPARE(m_session.widget<QListView>("webclientSettingsOriginsListView")->model()->rowCount(), 0);
    }
};

QTEST_MAIN(MonitoringTest)
#include "tst_monitoring.moc"
