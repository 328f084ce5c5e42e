// The Monitoring tab of the RD Gateway page against the stand-in: the
// selection follows its connection and the administrator's sort lasts across
// refreshes that reorder and remove rows, the details with the flag and the
// byte counts, and disconnects and admin messages reaching the stand-in.

#include "GatewayTestSupport.h"

#include "QDataDisplay.h"
#include "adminmessage.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QPushButton>
#include <QTest>

using veltrano::thrift::common::RDGatewayConnectionStatistic;

namespace {

// Builds one connection record that differs from the others only in the arguments; the rest is
// fixed so the tests can expect exact texts. The 1610612736 bytes sent are 1.5 times 1024 cubed
// and show as "1.50 GB"; the 1049600 received are one mebibyte plus 1024 bytes and show as "1 MB".
// Changing either number means changing the expectations of details() and
// refreshedRowsShowTheirNewValues().
RDGatewayConnectionStatistic connection(const std::string& cookie, int id, const std::string& user,
                                        const std::string& target, const std::string& country = "")
{
    RDGatewayConnectionStatistic c;
    c.__set_connectionCookie(cookie);
    c.__set_connectionID(id);
    c.__set_userName(user);
    c.__set_connectedOn(1700000000);
    c.__set_connectionDuration(60);
    c.__set_inactiveDuration(5);
    c.__set_targetComputer(target);
    c.__set_clientIP("198.51.100.7");
    c.__set_port(3389);
    c.__set_protocol(1);
    c.__set_byteSent(1610612736);
    c.__set_bytesReceived(1049600);
    c.__set_transportMode(1);
    // An empty country leaves the field unset instead of sending an empty string, so the default
    // argument stands for a connection without a country.
    if (!country.empty())
        c.__set_countryCodeTarget(country);
    return c;
}

} // namespace

class GatewayMonitoringTest : public QObject
{
    Q_OBJECT

private:
    gatewaytest::WindowFixture m_window;

    QTableView* view() { return m_window.widget<QTableView>("page5_monitoringList"); }
    // Page 0 is shown while no connection is selected, page 1 holds the details of the selected
    // one.
    QStackedWidget* detailPages() { return m_window.widget<QStackedWidget>("m_monitoringStackedWidget"); }
    QString label(const char* name) { return m_window.widget<QLabel>(name)->text(); }
    // The user shown in the current row, empty without one.
    QString currentUser()
    {
        // The current index and the selected rows are separate things in a Qt view, so tests that
        // follow a connection also check selectedRows(). Column 1 of the model holds the user
        // name.
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? view()->model()->index(current.row(), 1).data().toString() : QString();
    }
    void refresh(std::vector<RDGatewayConnectionStatistic> connections)
    {
        m_window.standin().setConnections(std::move(connections));
        m_window.page()->tabs().monitoring->updateSessions();
    }
    // Finds the row by the user name shown, in the order the table has at that moment. With
    // several connections of one user the topmost is taken.
    void selectUser(const QString& user)
    {
        for (int row = 0; row < view()->model()->rowCount(); ++row) {
            if (view()->model()->index(row, 1).data().toString() == user) {
                view()->selectRow(row);
                return;
            }
        }
        // QFAIL records the failure and returns from this helper only; the calling test goes on
        // with its next line.
        QFAIL(qPrintable(user));
    }

private slots:
    void initTestCase()
    {
        // A failed check in this function makes Qt Test skip the test functions, so they can use
        // the window without checking it themselves.
        m_window.start();
        QVERIFY(m_window.window());
    }
    void cleanupTestCase() { m_window.stop(); }
    void init()
    {
        m_window.fixture().server().reset();
        QVERIFY(m_window.connectWindow());
    }
    // Qt Test calls this after a failed test as well, so the next init() does not meet a session
    // that is still open.
    void cleanup() { m_window.disconnect(); }

    // First: the widths are set by the window's first fill.
    void columnsFitTheirTextsOnce();
    // Qt Test runs the slots in the order of their declaration, so new tests belong below the one
    // on column widths. A slot ending in _data fills the table of rows for the function of the
    // same name.
    void selectionFollowsTheConnection();
    void sortAndSelectionSurviveRefreshes_data();
    void sortAndSelectionSurviveRefreshes();
    void datesAndDurationsSortByTime();
    void refreshedRowsShowTheirNewValues_data();
    void refreshedRowsShowTheirNewValues();
    void cookieOfAGoneConnectionUsedAgain();
    void details_data();
    void details();
    void disconnects();
    void adminMessage_data();
    void adminMessage();
};

void GatewayMonitoringTest::columnsFitTheirTextsOnce()
{
    // The sample connections, as showing the tab filled them: ids, user
    // names, addresses and dates are shown whole, not elided at the header's
    // default width. (Another page then stops the refresh.)
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::GatewayMonitoring));
    QVERIFY(m_window.window()->switchToPage(veltrano::gui::ServerSettings));
    QVERIFY(view()->model()->rowCount() > 0);
    // The last column is left out of the width check by the loop below.
    const int last = view()->model()->columnCount() - 1;
    const QAbstractItemModel* model = view()->model();
    for (int column = 0; column < last; ++column) {
        int widest = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            widest = qMax(widest, view()->fontMetrics().horizontalAdvance(model->index(row, column).data().toString()));
        // The cap of 300 pixels keeps a very long text from demanding a column of its full width:
        // a text 120 pixels wide needs more than 120, one of 420 pixels only more than 300. The
        // comparison is strict because a cell needs some room besides its text.
        QVERIFY2(view()->columnWidth(column) > qMin(widest, 300),
                 qPrintable(model->headerData(column, Qt::Horizontal).toString()));
    }

    // The id column grows with a longer id.
    refresh({connection("{K}", 7012345, "EXAMPLE\\anna", "ws01")});
    QVERIFY(view()->columnWidth(0) > view()->fontMetrics().horizontalAdvance(QStringLiteral("7012345")));

    // A width the administrator set lasts across refreshes.
    view()->setColumnWidth(1, 77);
    // This name is far wider than 77 pixels, so fitting the column to its text again would show as
    // a different width.
    refresh({connection("{L}", 9, "EXAMPLE\\a.very.long.user.name.of.the.sales.department", "ws09")});
    QCOMPARE(view()->columnWidth(1), 77);
}

void GatewayMonitoringTest::selectionFollowsTheConnection()
{
    const auto a = connection("{A}", 1, "EXAMPLE\\anna", "rdsh01.example.org");
    const auto b = connection("{B}", 2, "EXAMPLE\\bert", "rdsh02.example.org");
    const auto c = connection("{C}", 3, "EXAMPLE\\carl", "rdsh03.example.org");
    // The records are handed over out of order on purpose: the table sorts them by id, which puts
    // A, B and C in rows 0, 1 and 2.
    refresh({c, a, b});
    QCOMPARE(view()->model()->rowCount(), 3);
    // Filling the table selects nothing by itself, so the details stay hidden until a row is
    // picked.
    QCOMPARE(detailPages()->currentIndex(), 0);

    selectUser(QStringLiteral("EXAMPLE\\bert"));
    QCOMPARE(detailPages()->currentIndex(), 1);
    QCOMPARE(label("m_targetComputer"), QStringLiteral("rdsh02.example.org"));

    // A goes, two connections with lower ids come: B moves from row 1 to
    // row 2 and stays selected.
    refresh({connection("{E}", 0, "EXAMPLE\\eva", "ws01"), c, b, connection("{F}", 1, "EXAMPLE\\fritz", "ws02")});
    QCOMPARE(view()->currentIndex().row(), 2);
    QCOMPARE(currentUser(), QStringLiteral("EXAMPLE\\bert"));
    QCOMPARE(label("m_targetComputer"), QStringLiteral("rdsh02.example.org"));
    // Exactly one row: the old row 1, now another connection's, must not stay selected beside B's
    // new one.
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);

    // B goes: nothing is selected, and the actions reach no session.
    refresh({connection("{E}", 0, "EXAMPLE\\eva", "ws01"), c, connection("{F}", 1, "EXAMPLE\\fritz", "ws02")});
    QVERIFY(!view()->currentIndex().isValid());
    QVERIFY(view()->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(detailPages()->currentIndex(), 0);
    // Triggering a disabled QAction does nothing, so the empty journal is the right result whether
    // the actions are switched off or find no connection to act on.
    m_window.action("rdgwDisconnectSessionAction")->trigger();
    m_window.action("rdgwDisconnectUserAction")->trigger();
    QVERIFY(m_window.journal().calls("gw:disconnectSession").empty());
    QVERIFY(m_window.journal().calls("gw:disconnectUser").empty());

}

// Each row names the column, the order and the users expected after anna has gone and eva has
// come. Bert, the selected one, ends in row 2, 1 and 2 respectively, so the selection is checked
// at different places.
void GatewayMonitoringTest::sortAndSelectionSurviveRefreshes_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("users");

    // By the client address: carl's mapped IPv4 address sorts as shown.
    QTest::newRow("client address") << 2 << int(Qt::AscendingOrder)
                                    << QStringList{"EXAMPLE\\carl", "EXAMPLE\\eva", "EXAMPLE\\bert"};
    QTest::newRow("duration, longest first") << 4 << int(Qt::DescendingOrder)
                                             << QStringList{"EXAMPLE\\eva", "EXAMPLE\\bert", "EXAMPLE\\carl"};
    QTest::newRow("user, descending") << 1 << int(Qt::DescendingOrder)
                                      << QStringList{"EXAMPLE\\eva", "EXAMPLE\\carl", "EXAMPLE\\bert"};
}

void GatewayMonitoringTest::sortAndSelectionSurviveRefreshes()
{
    QFETCH(int, column);
    // The sort order travels as an int and is cast back to Qt::SortOrder where the view is sorted.
    QFETCH(int, order);
    QFETCH(QStringList, users);

    // Takes the record by value, so the address and the duration are set on a copy.
    auto at = [](RDGatewayConnectionStatistic c, const std::string& ip, std::int64_t duration) {
        c.__set_clientIP(ip);
        c.__set_connectionDuration(duration);
        return c;
    };
    const auto a = at(connection("{A}", 1, "EXAMPLE\\anna", "ws01"), "203.0.113.9", 50);
    const auto b = at(connection("{B}", 2, "EXAMPLE\\bert", "ws02"), "198.51.100.20", 600);
    const auto c = at(connection("{C}", 3, "EXAMPLE\\carl", "ws03"), "::ffff:10.0.0.5", 7);
    const auto e = at(connection("{E}", 4, "EXAMPLE\\eva", "ws04"), "192.0.2.1", 86400);
    refresh({a, b, c});
    // Sorting comes before the selection and before the next refresh, as an administrator would
    // have left the table when a tick arrives.
    view()->sortByColumn(column, Qt::SortOrder(order));
    selectUser(QStringLiteral("EXAMPLE\\bert"));

    // Ticks that add, drop and reorder connections keep the sort, the
    // header's indicator and the selected connection.
    refresh({e, c, b});
    // A second fetch of the same connections: an update that neither adds nor removes rows has to
    // keep the sort and the selection too.
    m_window.page()->tabs().monitoring->updateSessions();
    auto shown = [this] {
        QStringList names;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            names << view()->model()->index(row, 1).data().toString();
        return names;
    };
    QCOMPARE(shown(), users);
    QCOMPARE(view()->horizontalHeader()->sortIndicatorSection(), column);
    QCOMPARE(int(view()->horizontalHeader()->sortIndicatorOrder()), order);
    QCOMPARE(currentUser(), QStringLiteral("EXAMPLE\\bert"));
    // The expected row comes from the expected order, so a selection that stayed at its old row
    // number is caught.
    QCOMPARE(view()->currentIndex().row(), users.indexOf(QStringLiteral("EXAMPLE\\bert")));
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(label("m_targetComputer"), QStringLiteral("ws02"));
}

void GatewayMonitoringTest::datesAndDurationsSortByTime()
{
    // Texts that sort differently from the times they show:
    // "01:00:00" < "10 day(s) ..." < "2 day(s) ...", and a January start
    // after a July one by weekday and month name.
    auto withTimes = [](RDGatewayConnectionStatistic c, std::int64_t start, std::int64_t duration) {
        c.__set_connectedOn(start);
        c.__set_connectionDuration(duration);
        return c;
    };
    // The starts are 1 July 2024 for anna, five seconds after the epoch for bert and 1 January
    // 2024 for carl, which gives bert, carl, anna by time. The durations of two days, one hour and
    // ten days give bert, anna, carl, while their texts would put carl before anna.
    refresh({withTimes(connection("{A}", 1, "EXAMPLE\\anna", "ws01"), 1719835200, 2 * 86400),
             withTimes(connection("{B}", 2, "EXAMPLE\\bert", "ws02"), 5, 3600),
             withTimes(connection("{C}", 3, "EXAMPLE\\carl", "ws03"), 1704110400, 10 * 86400)});
    auto users = [this] {
        QStringList names;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            names << view()->model()->index(row, 1).data().toString();
        return names;
    };
    view()->sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE(users(), (QStringList{"EXAMPLE\\bert", "EXAMPLE\\carl", "EXAMPLE\\anna"}));
    view()->sortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(users(), (QStringList{"EXAMPLE\\bert", "EXAMPLE\\anna", "EXAMPLE\\carl"}));
    // The stand-in moves the durations on while it runs.
    QVERIFY(view()->model()->index(2, 4).data().toString().startsWith(QStringLiteral("10 day(s) ")));
}

void GatewayMonitoringTest::refreshedRowsShowTheirNewValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<std::int64_t>("duration");
    QTest::addColumn<QStringList>("users");

    // Sorted by id, the row stays in place; sorted by duration, the row
    // whose duration grew past the others' moves down.
    QTest::newRow("by id") << 0 << std::int64_t(7200)
                           << QStringList{"EXAMPLE\\anna", "EXAMPLE\\bert", "EXAMPLE\\carl"};
    // Bert starts at 100 seconds between anna's 10 and carl's 1000. With 120 he keeps row 1, with
    // 7200 he passes carl and ends in row 2.
    QTest::newRow("by duration, stays") << 4 << std::int64_t(120)
                                        << QStringList{"EXAMPLE\\anna", "EXAMPLE\\bert", "EXAMPLE\\carl"};
    QTest::newRow("by duration, moves") << 4 << std::int64_t(7200)
                                        << QStringList{"EXAMPLE\\anna", "EXAMPLE\\carl", "EXAMPLE\\bert"};
}

void GatewayMonitoringTest::refreshedRowsShowTheirNewValues()
{
    QFETCH(int, column);
    QFETCH(std::int64_t, duration);
    QFETCH(QStringList, users);

    auto lasting = [](RDGatewayConnectionStatistic c, std::int64_t seconds) {
        c.__set_connectionDuration(seconds);
        return c;
    };
    const auto a = lasting(connection("{A}", 1, "EXAMPLE\\anna", "ws01"), 10);
    const auto b = lasting(connection("{B}", 2, "EXAMPLE\\bert", "ws02"), 100);
    const auto c = lasting(connection("{C}", 3, "EXAMPLE\\carl", "ws03"), 1000);
    refresh({c, a, b});
    view()->sortByColumn(column, Qt::AscendingOrder);
    selectUser(QStringLiteral("EXAMPLE\\bert"));
    // The value before the change, so that the 3.00 GB checked later can only come from the second
    // answer.
    QCOMPARE(label("m_kBRec"), QStringLiteral("1.50 GB"));

    // The next answer, in another order: bert's counters moved on.
    auto moved = lasting(b, duration);
    // 3221225472 is three times 1024 cubed, shown as "3.00 GB"; 2099200 is two mebibytes plus 2048
    // bytes, shown as "2 MB".
    moved.__set_byteSent(3221225472);
    moved.__set_bytesReceived(2099200);
    m_window.standin().setConnections({moved, c, a});
    m_window.page()->tabs().monitoring->updateSessions();

    QStringList shown;
    for (int row = 0; row < view()->model()->rowCount(); ++row)
        shown << view()->model()->index(row, 1).data().toString();
    QCOMPARE(shown, users);
    const int row = users.indexOf(QStringLiteral("EXAMPLE\\bert"));
    QCOMPARE(currentUser(), QStringLiteral("EXAMPLE\\bert"));
    QCOMPARE(view()->currentIndex().row(), row);
    QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);
    // The row and the details show the new values.
    const qint64 shownDuration = view()->model()->index(row, 4).data(veltrano::data::ConnectionSortRole).toLongLong();
    QVERIFY2(shownDuration >= duration && shownDuration < duration + 60, qPrintable(QString::number(shownDuration)));
    QCOMPARE(label("m_kBRec"), QStringLiteral("3.00 GB"));
    QCOMPARE(label("m_kBSent"), QStringLiteral("2 MB"));
}

void GatewayMonitoringTest::cookieOfAGoneConnectionUsedAgain()
{
    // Anna's record carries a country and her successor's does not, so the plain target name
    // checked at the end also proves that the old flag is gone.
    refresh({connection("{A}", 1, "EXAMPLE\\anna", "ws01", "DE"), connection("{B}", 2, "EXAMPLE\\bert", "ws02")});
    selectUser(QStringLiteral("EXAMPLE\\anna"));
    // Anna's connection ends; another one comes under her cookie.
    refresh({connection("{A}", 7, "EXAMPLE\\zoe", "rdsh09.example.org"), connection("{B}", 2, "EXAMPLE\\bert", "ws02")});
    QStringList shown;
    for (int row = 0; row < view()->model()->rowCount(); ++row)
        shown << view()->model()->index(row, 1).data().toString();
    // The cookie is the same but the id went from 1 to 7, so the row has to move below bert's id 2
    // as well as show the new user.
    QCOMPARE(shown, (QStringList{"EXAMPLE\\bert", "EXAMPLE\\zoe"}));
    QCOMPARE(view()->model()->index(1, 0).data().toString(), QStringLiteral("7"));
    // The selection stays on the cookie, whose details are the new ones.
    QCOMPARE(currentUser(), QStringLiteral("EXAMPLE\\zoe"));
    QCOMPARE(label("m_targetComputer"), QStringLiteral("rdsh09.example.org"));
}

void GatewayMonitoringTest::details_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown");

    // The country code is lowered for the file name of the flag, and the expected text is compared
    // character by character, including the two spaces before height.
    QTest::newRow("flag") << "DE" << "rdsh01.example.org"
                          << "<img src=\":/flags/de.png\"  height=\"10\"> rdsh01.example.org";
    QTest::newRow("no country") << "" << "rdsh01.example.org" << "rdsh01.example.org";
    QTest::newRow("name escaped") << "se" << "<b>ws</b>&1"
                                  << "<img src=\":/flags/se.png\"  height=\"10\"> &lt;b&gt;ws&lt;/b&gt;&amp;1";
    // A code that is not two letters yields no flag and never reaches the image path; the bare
    // target name is shown instead.
    QTest::newRow("code with a quote") << "D\"" << "ws" << "ws";
    QTest::newRow("code as a path") << "../x" << "ws" << "ws";
    QTest::newRow("three letters") << "DEU" << "ws" << "ws";
}

void GatewayMonitoringTest::details()
{
    QFETCH(QString, country);
    QFETCH(QString, target);
    QFETCH(QString, shown);

    refresh({connection("{A}", 1, "EXAMPLE\\anna", target.toStdString(), country.toStdString())});
    view()->selectRow(0);
    QCOMPARE(label("m_targetComputer"), shown);
    // Rich text only around a flag: a bare name is never read as markup.
    QCOMPARE(m_window.widget<QLabel>("m_targetComputer")->textFormat(),
             shown.startsWith(QStringLiteral("<img ")) ? Qt::RichText : Qt::PlainText);
    QCOMPARE(label("m_targetPort"), QStringLiteral("3389"));
    // Sent to the server: what the gateway received from the client.
    QCOMPARE(label("m_kBSent"), QStringLiteral("1 MB"));
    QCOMPARE(label("m_kBRec"), QStringLiteral("1.50 GB"));
    QCOMPARE(label("m_connectionType"), QStringLiteral("Chunked"));
}

void GatewayMonitoringTest::disconnects()
{
    m_window.page()->tabs().monitoring->updateSessions();
    selectUser(QStringLiteral("QUORVANE\\Administrator"));
    m_window.action("rdgwDisconnectSessionAction")->trigger();
    QCOMPARE(m_window.standin().disconnectedSessions(),
             std::vector<std::string>{"{C3D4E5F6-0718-4293-A4B5-C6D7E8F90A33}"});

    selectUser(QStringLiteral("EXAMPLE\\zoë.ångström"));
    m_window.action("rdgwDisconnectUserAction")->trigger();
    QCOMPARE(m_window.standin().disconnectedUsers(), std::vector<std::string>{"EXAMPLE\\zoë.ångström"});

    // The next refresh shows what is left.
    m_window.page()->tabs().monitoring->updateSessions();
    // Both the Administrator and the other disconnected user must be gone, so every row still
    // shown belongs to the third user.
    for (int row = 0; row < view()->model()->rowCount(); ++row)
        QCOMPARE(view()->model()->index(row, 1).data().toString(), QStringLiteral("EXAMPLE\\jürgen.weiß"));
}

void GatewayMonitoringTest::adminMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sent");

    QTest::newRow("text") << "Bitte in 5 Minuten abmelden." << true;
    QTest::newRow("markup as typed") << "<b>x</b>\nzweite Zeile" << true;
    // Blanks count as a message: the text is not trimmed before OK is enabled, and it arrives as
    // typed.
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("empty") << "" << false;
}

void GatewayMonitoringTest::adminMessage()
{
    QFETCH(QString, text);
    QFETCH(bool, sent);

    m_window.page()->tabs().monitoring->updateSessions();
    selectUser(QStringLiteral("EXAMPLE\\zoë.ångström"));
    bool seen = false;
    bool okOn = false;
    // The handler is set up before the action is triggered, because the dialog is open and
    // answered within trigger(). It has to close the dialog on both paths, or trigger() would not
    // return. The flags okOn and seen are written from inside it and outlive that call.
    gatewaytest::whenModal<veltrano::gui::rdgateway::AdminMessage>(
        [text, &okOn](veltrano::gui::rdgateway::AdminMessage* dialog) {
            dialog->findChild<QTextEdit*>(QStringLiteral("m_adminMessage"))->setPlainText(text);
            // With nothing to send OK is off: the dialog is cancelled.
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            okOn = ok->isEnabled();
            if (okOn)
                ok->click();
            else
                dialog->reject();
        },
        &seen);
    m_window.action("rdgwSendAdminMessageAction")->trigger();
    QVERIFY(seen);
    QCOMPARE(okOn, sent);

    const auto calls = m_window.journal().calls("gw:sendAdminMessage");
    // The number of calls is compared before front() is used: a failed QCOMPARE leaves the test,
    // so front() is never called on an empty list.
    QCOMPARE(calls.size(), size_t(sent ? 1 : 0));
    if (sent) {
        // Argument 2 has to name the session of the user selected above; argument 3 is the message
        // with its markup and line break unchanged.
        QCOMPARE(calls.front().arguments[2].text, std::string("{0B8E77D2-5A61-4F0A-B3C4-7D2E9F104A22}"));
        QCOMPARE(QString::fromStdString(calls.front().arguments[3].text), text);
    }
}

QTEST_MAIN(GatewayMonitoringTest)
#include "tst_gatewaymonitoring.moc"
