// The refill of the monitoring tables across the server's answers: a
// connection is the same object while its id (and rank among the records
// of that id) and start stay, the rows come laid out for the table (those
// it shows in their order, then the new ones) and the table follows them,
// and no choice of ids, cookies or country codes makes a refill cost much
// more than one of ordinary ones.

#include "RecordProperty.h"
#include "SideBySideBound.h"
#include "ThreadClock.h"

#include "QDataConversions.h"
#include "QSortedConnectionModels.h"
#include "common_types.h"
#include "gateway/QGatewayStatistics.h"
#include "webclient/QWebClientStatistics.h"
#include "gateway/QClientStatisticRefill.h"
#include "webclient/QProxyStatisticRefill.h"
#include "webclient_types.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <rapidcheck.h>

#include <algorithm>
#include <memory>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace quorvane::testsupport;
using veltrano::data::kAllColumns;
using veltrano::data::QRefilledList;
using veltrano::data::rdgateway::QClientStatistic;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::data::rdwebclient::QProxyStatistic;
using veltrano::data::rdwebclient::QProxyStatisticPtr;
using GatewayRecord = veltrano::thrift::common::RDGatewayConnectionStatistic;
using WebClientRecord = veltrano::thrift::rdwebclient::ProxyStatistic;

namespace {

// A web-client session as a server reports it: its texts are those of the
// connection (id and start), its counters those of the moment.
WebClientRecord session(std::int32_t id, std::int64_t started, std::int64_t sent = 0)
{
    WebClientRecord s;
    s.__set_connectionID(id);
    s.__set_connectedOn(started);
    s.__set_userName("CORP\\user" + std::to_string(id) + "-" + std::to_string(started));
    s.__set_targetComputer("rdsh" + std::to_string(started) + ".example.org");
    s.__set_clientComputer("::ffff:192.0.2." + std::to_string(static_cast<std::uint32_t>(id) % 250));
    s.__set_countryCodeTarget(started % 2 ? "DE" : "");
    s.__set_connectionDuration(60 + sent);
    s.__set_byteSent(sent);
    return s;
}

GatewayRecord connection(const std::string& cookie, std::int32_t id, std::int64_t started, const std::string& user)
{
    GatewayRecord c;
    c.__set_connectionCookie(cookie);
    c.__set_connectionID(id);
    c.__set_connectedOn(started);
    c.__set_userName(user);
    c.__set_targetComputer("rdsh01.example.org");
    c.__set_clientIP("198.51.100.7");
    c.__set_connectionDuration(60);
    c.__set_inactiveDuration(5);
    c.__set_byteSent(1024);
    return c;
}

using Shown = QList<QProxyStatisticPtr>;

// What a row shows of its record.
using Shows = std::tuple<qint32, qint64, QString, QString, qint64, qint64>;
Shows shows(const QProxyStatistic& s)
{
    return {s.connectionID(), s.connectedOnSeconds(), s.userName(), s.targetComputer(), s.connectionDuration(),
            s.byteSent()};
}
Shows shows(const WebClientRecord& r)
{
    return {r.connectionID, r.connectedOn, QString::fromStdString(r.userName), QString::fromStdString(r.targetComputer),
            r.connectionDuration, r.byteSent};
}

// A gateway connection as a server reports it, as session() makes one: the
// client's country given for odd starts only, so that an object made over
// for another connection shows whether it kept the ended one's.
GatewayRecord gatewayConnection(std::int32_t id, std::int64_t started, std::int64_t sent = 0)
{
    GatewayRecord c = connection("cookie" + std::to_string(id) + "-" + std::to_string(started), id, started,
                                 "CORP\\user" + std::to_string(id) + "-" + std::to_string(started));
    if (started % 2)
        c.__set_countryCodeClient("SE");
    c.__set_connectionDuration(60 + sent);
    c.__set_byteSent(sent);
    return c;
}

// What a gateway row shows of its record.
using GatewayShows = std::tuple<qint32, qint64, QString, QString, QString, qint64, qint64>;
GatewayShows shows(const QClientStatistic& s)
{
    return {s.connectionID(), s.connectedOnSeconds(), s.userName(), s.connectionCookie(), s.countryCodeClient(),
            s.connectionDuration(), s.byteSent()};
}
GatewayShows shows(const GatewayRecord& r)
{
    return {r.connectionID,
            r.connectedOn,
            QString::fromStdString(r.userName),
            QString::fromStdString(r.connectionCookie),
            r.__isset.countryCodeClient ? QString::fromStdString(r.countryCodeClient) : QString(),
            r.connectionDuration,
            r.byteSent};
}

// The connections of an answer: (id, place among that id's records) -> start.
template <typename Record>
std::map<std::pair<qint32, int>, std::int64_t> placesIn(const std::vector<Record>& answer)
{
    std::map<std::pair<qint32, int>, std::int64_t> places;
    std::map<qint32, int> seen;
    for (const Record& r : answer)
        places[{r.connectionID, seen[r.connectionID]++}] = r.connectedOn;
    return places;
}

// How many times each side of a comparison of costs runs (the least counts),
// and how much the crafted side may cost beside the ordinary one: work that
// grows with the square of the records costs a hundred times as much.
constexpr int kTurns = 7;
constexpr sidebyside::Allowance kRefillAllowance{4, std::chrono::milliseconds(5)};

// Milliseconds of the calling thread's processor time of `run`, the least
// of `times` runs.
double leastMs(int times, const std::function<void()>& run)
{
    double least = std::numeric_limits<double>::max();
    for (int i = 0; i < times; ++i) {
        const threadclock::ThreadClock clock;
        run();
        least = std::min(least, clock.elapsed().count());
    }
    return least;
}

// The warnings of Qt's model tester while it watches (a model's signals that
// do not match what it shows).
QStringList g_modelWarnings;
void keepModelWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "qt.modeltest")
        g_modelWarnings << message;
}

// A generated answer: a few ids (repeated ones too, the extremes of the
// range), starts and counters, each record made by `make` (session or
// gatewayConnection).
template <typename Record = WebClientRecord>
rc::Gen<std::vector<Record>> answers(std::int32_t ids,
                                     Record (*make)(std::int32_t, std::int64_t, std::int64_t) = &session)
{
    const auto id = rc::gen::oneOf(rc::gen::inRange<std::int32_t>(-2, ids),
                                   rc::gen::element(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
    return rc::gen::container<std::vector<Record>>(rc::gen::apply(
        [make](std::int32_t i, std::int64_t started, std::int64_t sent) { return make(i, started, sent); }, id,
        rc::gen::inRange<std::int64_t>(0, 3), rc::gen::inRange<std::int64_t>(0, 4)));
}

// The web client's model as the monitoring tab shows it (a view sorts
// through the model itself), a selection on it, and Qt's model tester,
// whose warnings are kept (g_modelWarnings) while the table lives.
struct WatchedTable {
    explicit WatchedTable(int column, Qt::SortOrder order)
        : previous(qInstallMessageHandler(keepModelWarnings))
    {
        g_modelWarnings.clear();
        if (column >= 0)
            model.sort(column, order);
    }
    ~WatchedTable() { qInstallMessageHandler(previous); }

    const QtMessageHandler previous;
    veltrano::data::rdwebclient::QSortedProxyStatisticModel model;
    QItemSelectionModel picked{&model};
    QAbstractItemModelTester modelTester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

// The bucket count std::unordered_map has after `count` distinct keys went in.
template <typename Key>
std::size_t bucketsFor(std::size_t count, const std::function<Key(std::size_t)>& key)
{
    std::unordered_map<Key, int> map;
    for (std::size_t i = 0; i < count; ++i)
        map.emplace(key(i), 0);
    return map.bucket_count();
}

} // namespace

class ConnectionRefillTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpPropertyRuns(300); }

    void refillsFollowTheAnswers_data();
    void refillsFollowTheAnswers();
    void tableFollowsTheRefills();
    void scatteredEndsFollowed_data();
    void scatteredEndsFollowed();
    void viewKeptThroughManyEnds_data();
    void viewKeptThroughManyEnds();
    void connectionToldByIdAndStart();
    void endedObjectLeftToItsHolder_data();
    void endedObjectLeftToItsHolder();
    void rowsOutliveTheirRefill();
    void idsSorted_data();
    void idsSorted();
    void textsAsTheWireSentThem_data();
    void textsAsTheWireSentThem();
    void crafted_data();
    void crafted();
    void craftedCountryCodes();
};

// Answers of a few ids (repeated ones too, the extremes of the range) and
// starts, each shown by a table that may have reordered or dropped rows: the
// rows are the answer's records, those the table showed first in its order,
// and an object is kept exactly for a record of the same id, place and start
// as one of the answer before. Both tables: the gateway's makes an ended
// connection's object over for a new one, which then shows the new record
// alone.
template <typename Statistic, typename Record>
static void followAnswers(Record (*make)(std::int32_t, std::int64_t, std::int64_t))
{
    using Ptr = QSharedPointer<Statistic>;
    QVERIFY(rc::check("refills follow the answers", [make] {
        const auto sequence = *rc::gen::container<std::vector<std::vector<Record>>>(answers<Record>(6, make));

        typename Statistic::Refill refill;
        QList<Ptr> shown;
        std::map<std::pair<qint32, int>, std::int64_t> lastPlaces;
        std::set<const Statistic*> lastObjects;
        for (const auto& answer : sequence) {
            const QRefilledList<Statistic> rows = refill.refill(answer, shown);

            // The shown ones first, by their rows in the order the table
            // showed them, then the fresh ones.
            for (int i = 0; i < rows.shownRows.size(); ++i) {
                RC_ASSERT(rows.shownRows.at(i) >= 0 && rows.shownRows.at(i) < shown.size());
                RC_ASSERT(i == 0 || rows.shownRows.at(i) > rows.shownRows.at(i - 1));
            }
            const QVector<Ptr> list = rows.entries(shown);

            // The answer's records, each once.
            RC_ASSERT(list.size() == int(answer.size()));
            RC_ASSERT(rows.changedColumns.size() == list.size());
            std::multiset<decltype(shows(answer.front()))> expected;
            for (const auto& r : answer)
                expected.insert(shows(r));
            std::multiset<decltype(shows(answer.front()))> got;
            for (const auto& s : list)
                got.insert(shows(*s));
            RC_ASSERT(got == expected);

            // Kept objects: as many as connections with the start they had.
            const auto places = placesIn(answer);
            int same = 0;
            for (const auto& [place, started] : places) {
                const auto last = lastPlaces.find(place);
                same += last != lastPlaces.end() && last->second == started;
            }
            int kept = 0;
            std::set<const Statistic*> objects;
            for (int i = 0; i < list.size(); ++i) {
                objects.insert(list.at(i).data());
                const bool old = lastObjects.count(list.at(i).data()) > 0;
                kept += old;
                if (!old)
                    RC_ASSERT(rows.changedColumns.at(i) == kAllColumns);
            }
            RC_ASSERT(objects.size() == answer.size());
            RC_ASSERT(kept == same);

            // The table shows the rows in an order of its own, or only some
            // of them, or rows no refill made.
            QList<Ptr> next(list.cbegin(), list.cend());
            switch (*rc::gen::inRange(0, 4)) {
            case 0:
                std::reverse(next.begin(), next.end());
                break;
            case 1:
                if (!next.isEmpty())
                    next.removeAt(*rc::gen::inRange(0, int(next.size())));
                break;
            case 2:
                next.append(Statistic::fromThrift(make(1, 1, 0)));
                break;
            default:
                break;
            }
            shown = next;
            lastPlaces = places;
            lastObjects = objects;
        }
    }));
}

void ConnectionRefillTest::refillsFollowTheAnswers_data()
{
    QTest::addColumn<bool>("gateway");
    QTest::newRow("web client") << false;
    QTest::newRow("gateway, ended objects made over") << true;
}

void ConnectionRefillTest::refillsFollowTheAnswers()
{
    QFETCH(bool, gateway);
    if (gateway)
        followAnswers<QClientStatistic>(&gatewayConnection);
    else
        followAnswers<QProxyStatistic>(&session);
}

// The table of a monitoring tab over the refills of generated answers, in
// any sort column and order: after each refill it shows the rows kept in
// the order it showed them and the new ones in the answer's order, sorted
// stably by the column (as a plain table sorted afresh would), the selected
// row stays on its connection, and every change is announced as Qt's model
// tester expects it of the model.
void ConnectionRefillTest::tableFollowsTheRefills()
{
    QVERIFY(rc::check("the table follows the refills", [] {
        // Tables of a few dozen rows: Qt's model tester walks every row at
        // every change.
        const auto sequence =
            *rc::gen::resize(40, rc::gen::container<std::vector<std::vector<WebClientRecord>>>(answers(12)));
        const int column = *rc::gen::inRange(-1, 6);
        const auto order = *rc::gen::element(Qt::AscendingOrder, Qt::DescendingOrder);

        auto table = std::make_unique<WatchedTable>(column, order);
        auto& model = table->model;
        auto& picked = table->picked;

        QProxyStatistic::Refill refill;
        auto key = [column](const QProxyStatisticPtr& s) {
            return veltrano::data::connectionSortKey(column, s->connectionID(), s->userName(), s->clientComputer(),
                                                     s->connectedOnSeconds(), s->connectionDuration(),
                                                     s->inactivityDuration());
        };
        for (const auto& answer : sequence) {
            const int pick = model.rowCount() > 0 ? *rc::gen::inRange(-1, model.rowCount()) : -1;
            QProxyStatisticPtr pickedEntry;
            if (pick >= 0) {
                picked.setCurrentIndex(model.index(pick, 1),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                pickedEntry = model.itemAt(model.index(pick, 0));
            } else {
                picked.clear();
            }

            auto rows = refill.refill(answer, model.list());
            QVector<QProxyStatisticPtr> expected = rows.entries(model.list());
            if (column >= 0) {
                std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
                    return order == Qt::AscendingOrder ? veltrano::data::sortKeyLess(key(a), key(b))
                                                       : veltrano::data::sortKeyLess(key(b), key(a));
                });
            }
            const bool gone = pickedEntry && !expected.contains(pickedEntry);
            model.refill(std::move(rows));

            RC_ASSERT(model.rowCount() == int(expected.size()));
            for (int row = 0; row < model.rowCount(); ++row)
                RC_ASSERT(model.itemAt(model.index(row, 0)) == expected.at(row));
            // The selection stays on the picked connection; where it went,
            // on none, or on another of its id (the model keeps a view's
            // rows by id across a layout change, as the tab finds its
            // session again).
            const QModelIndexList selected = picked.selectedRows();
            if (pickedEntry && !gone) {
                RC_ASSERT(selected.size() == 1);
                RC_ASSERT(model.itemAt(selected.first()) == pickedEntry);
            } else if (!selected.isEmpty()) {
                RC_ASSERT(pickedEntry);
                RC_ASSERT(selected.size() == 1);
                RC_ASSERT(model.itemAt(selected.first())->connectionID()
                          == pickedEntry->connectionID());
            }
        }
        table.reset();
        RC_ASSERT(g_modelWarnings.isEmpty());
    }));
}

// Sessions that end all over a table (more places than the model removes
// one range at a time) and new ones, fewer, as many or more: the table
// shows the rows in their order, and the selection stays on its
// session, unsorted, by id and by a text.
void ConnectionRefillTest::scatteredEndsFollowed_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("added");

    QTest::newRow("by id, as many new as ended") << 0 << 20;
    QTest::newRow("by id, fewer new") << 0 << 5;
    QTest::newRow("by id, more new") << 0 << 35;
    QTest::newRow("by user, as many new as ended") << 1 << 20;
    QTest::newRow("by user, none new") << 1 << 0;
    QTest::newRow("unsorted, more new") << -1 << 30;
}

void ConnectionRefillTest::scatteredEndsFollowed()
{
    QFETCH(int, column);
    QFETCH(int, added);

    WatchedTable table(column, Qt::AscendingOrder);
    auto& model = table.model;
    auto& picked = table.picked;

    QProxyStatistic::Refill refill;
    std::vector<WebClientRecord> first;
    for (int id = 1; id <= 60; ++id)
        first.push_back(session(id, 0));
    model.refill(refill.refill(first, model.list()));
    QCOMPARE(model.rowCount(), 60);
    int row = 0;
    while (row < model.rowCount() && model.itemAt(model.index(row, 0))->connectionID() != 31)
        ++row;
    picked.setCurrentIndex(model.index(row, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QProxyStatisticPtr pickedEntry = model.itemAt(model.index(row, 0));

    // Every third session ends; the new ones' ids and users sort among the
    // kept ones' as texts.
    std::vector<WebClientRecord> second;
    for (int id = 1; id <= 60; ++id) {
        if (id % 3 != 0)
            second.push_back(session(id, 0, 1));
    }
    for (int i = 0; i < added; ++i)
        second.push_back(session(100 + i, 0));
    std::reverse(second.begin(), second.end());
    auto rows = refill.refill(second, model.list());
    QVector<QProxyStatisticPtr> expected = rows.entries(model.list());
    if (column >= 0) {
        auto key = [column](const QProxyStatisticPtr& s) {
            return veltrano::data::connectionSortKey(column, s->connectionID(), s->userName(), s->clientComputer(),
                                                     s->connectedOnSeconds(), s->connectionDuration(),
                                                     s->inactivityDuration());
        };
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const auto& a, const auto& b) { return veltrano::data::sortKeyLess(key(a), key(b)); });
    }
    model.refill(std::move(rows));

    QCOMPARE(g_modelWarnings, QStringList());
    QCOMPARE(model.rowCount(), 40 + added);
    QCOMPARE(model.rowCount(), 40 + added);
    for (int r = 0; r < model.rowCount(); ++r)
        QCOMPARE(model.itemAt(model.index(r, 0)), expected.at(r));
    const QModelIndexList selected = picked.selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(model.itemAt(selected.first()), pickedEntry);
    QCOMPARE(model.itemAt(picked.currentIndex()), pickedEntry);
}

// A table of thousands of sessions shown as the monitoring tab shows it
// (the view over the model itself), with a session clicked far down and
// the table scrolled to it: when hundreds of sessions end at once, side by
// side or all over the table, and new ones come, the clicked session stays
// selected and current, the table stays scrolled where it was, and a click
// on the user column's title afterwards sorts the rows with the session
// still selected and current.
void ConnectionRefillTest::viewKeptThroughManyEnds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("firstEnded");
    QTest::addColumn<int>("ended");
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("added");

    QTest::newRow("by id, a tenth side by side above it, as many new") << 0 << 101 << 300 << 1 << 300;
    QTest::newRow("by id, a third side by side, none new") << 0 << 1 << 1000 << 1 << 0;
    QTest::newRow("by id, every seventh, more new") << 0 << 1 << 3000 << 7 << 600;
    QTest::newRow("by user, a tenth side by side below it, fewer new") << 1 << 2500 << 300 << 1 << 40;
    QTest::newRow("by user, every third, as many new") << 1 << 1 << 3000 << 3 << 1000;
    QTest::newRow("by start, one ended, one new") << 3 << 700 << 1 << 1 << 1;
}

void ConnectionRefillTest::viewKeptThroughManyEnds()
{
    QFETCH(int, column);
    QFETCH(int, firstEnded);
    QFETCH(int, ended);
    QFETCH(int, every);
    QFETCH(int, added);

    constexpr int kSessions = 3000;
    constexpr int kPicked = 2000;
    veltrano::data::rdwebclient::QSortedProxyStatisticModel model;
    QProxyStatistic::Refill refill;
    std::vector<WebClientRecord> first;
    for (int id = 1; id <= kSessions; ++id)
        first.push_back(session(id, id % 5, id));
    std::shuffle(first.begin(), first.end(), std::mt19937(5));
    model.refill(refill.refill(first, model.list()));

    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSortingEnabled(true);
    view.setModel(&model);
    view.sortByColumn(column, Qt::AscendingOrder);
    view.resize(640, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    auto rowOf = [&model](std::int32_t id) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.list().at(row)->connectionID() == id)
                return row;
        }
        return -1;
    };
    const QModelIndex target = model.index(rowOf(kPicked), 1);
    view.scrollTo(target, QAbstractItemView::PositionAtCenter);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(target).center());
    const QProxyStatisticPtr picked = model.list().at(target.row());
    QCOMPARE(picked->connectionID(), kPicked);
    const int scrolled = view.verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    auto pickedIsSelectedAndCurrent = [&]() -> bool {
        const QModelIndexList selected = view.selectionModel()->selectedRows();
        const QModelIndex current = view.currentIndex();
        return selected.size() == 1 && model.itemAt(selected.first()) == picked && current.isValid()
            && model.itemAt(current) == picked && current.row() == rowOf(kPicked);
    };
    QVERIFY(pickedIsSelectedAndCurrent());

    // The sessions that end (never the picked one) and the new ones, in an
    // answer in another order with the counters moved on.
    std::vector<WebClientRecord> next;
    for (int id = 1; id <= kSessions; ++id) {
        const bool ends = id != kPicked && id >= firstEnded && id < firstEnded + ended && (id - firstEnded) % every == 0;
        if (!ends)
            next.push_back(session(id, id % 5, id + 1));
    }
    // New users sort before every user shown.
    for (int i = 1; i <= added; ++i) {
        next.push_back(session(kSessions + i, i % 5, 0));
        next.back().__set_userName("CORP\\new" + std::to_string(i));
    }
    std::shuffle(next.begin(), next.end(), std::mt19937(9));
    const int rows = int(next.size());
    model.refill(refill.refill(next, model.list()));
    QCOMPARE(model.rowCount(), rows);
    QVERIFY(pickedIsSelectedAndCurrent());
    QCOMPARE(view.verticalScrollBar()->value(), scrolled);

    // Then a click on the user column's title (twice where the rows are
    // already sorted by it: descending).
    QHeaderView* header = view.horizontalHeader();
    const QPoint title(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QVERIFY(pickedIsSelectedAndCurrent());
    const Qt::SortOrder order = header->sortIndicatorOrder();
    for (int row = 1; row < model.rowCount(); ++row) {
        const QString above = model.list().at(row - 1)->userName();
        const QString below = model.list().at(row)->userName();
        QVERIFY2(order == Qt::AscendingOrder ? above.compare(below, Qt::CaseInsensitive) <= 0
                                             : above.compare(below, Qt::CaseInsensitive) >= 0,
                 qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

// The gateway's connections by id and start: counters of a kept connection
// move on in its object (the columns they show in marked), and an id given
// to a later connection shows that connection's cookie and texts.
void ConnectionRefillTest::connectionToldByIdAndStart()
{
    QClientStatistic::Refill refill;
    const auto first =
        refill.refill({connection("{A}", 7, 1000, "EXAMPLE\\anna"), connection("{B}", 8, 1000, "EXAMPLE\\bert")}, {});
    QCOMPARE(first.size(), 2);
    const QList<QClientStatisticPtr> shown{first.fresh.at(1), first.fresh.at(0)};

    auto anna = connection("{A}", 7, 1000, "EXAMPLE\\anna");
    anna.__set_connectionDuration(62);
    anna.__set_byteSent(4096);
    const auto second = refill.refill({anna, connection("{C}", 8, 1500, "EXAMPLE\\carl")}, shown);
    QCOMPARE(second.size(), 2);
    // Anna's object kept, shown first (row 1); bert's gone, carl's new.
    QCOMPARE(second.shownRows, QVector<int>{1});
    QCOMPARE(second.at(0, shown), shown.at(1));
    QCOMPARE(second.at(0, shown)->connectionDuration(), qint64(62));
    QCOMPARE(second.at(0, shown)->byteSent(), qint64(4096));
    QCOMPARE(second.changedColumns.at(0), quint32((1u << 4) | veltrano::data::ChangedColumns::kDetails));
    QCOMPARE(second.fresh.size(), 1);
    QVERIFY(second.fresh.at(0) != shown.at(0));
    QCOMPARE(second.fresh.at(0)->connectionCookie(), QStringLiteral("{C}"));
    QCOMPARE(second.fresh.at(0)->userName(), QStringLiteral("EXAMPLE\\carl"));
    QCOMPARE(second.changedColumns.at(1), kAllColumns);
}

// The object of a connection that ended is made over for a new connection
// only where nothing else holds it: a copy of its row keeps reading the
// ended connection (also its texts read before it ended), a weak pointer
// to it reads nothing once nothing holds it (never the new connection), an
// object let go of on another thread comes back all the same, and an
// object made over shows the new connection alone, none of the old one's
// texts or counters.
void ConnectionRefillTest::endedObjectLeftToItsHolder_data()
{
    QTest::addColumn<QString>("holder");
    QTest::newRow("nothing holds it") << "none";
    QTest::newRow("a copy of its row") << "copy";
    QTest::newRow("a weak pointer") << "weak";
    QTest::newRow("let go of on another thread") << "thread";
}

void ConnectionRefillTest::endedObjectLeftToItsHolder()
{
    QFETCH(QString, holder);
    QClientStatistic::Refill refill;
    auto bert = connection("{B}", 8, 1000, "EXAMPLE\\bert");
    bert.__set_countryCodeClient("SE");
    bert.__set_countryCodeTarget("DE");
    bert.__set_transportMode(2);
    bert.__set_bytesReceived(777);
    QList<QClientStatisticPtr> shown;
    {
        const auto first = refill.refill({connection("{A}", 7, 1000, "EXAMPLE\\anna"), bert}, {});
        const auto entries = first.entries(shown);
        shown = QList<QClientStatisticPtr>(entries.cbegin(), entries.cend());
    }
    QCOMPARE(shown.size(), 2);
    const QClientStatistic* bertObject = shown.at(1).data();
    // Read before it ends: its name converted, its code shared.
    QCOMPARE(shown.at(1)->userName(), QStringLiteral("EXAMPLE\\bert"));
    QCOMPARE(shown.at(1)->countryCodeClient(), QStringLiteral("SE"));
    QClientStatisticPtr copy;
    QWeakPointer<QClientStatistic> weak;
    if (holder == "copy")
        copy = shown.at(1);
    else if (holder == "weak")
        weak = shown.at(1);

    // Bert ends; the table lets go of his row, as the rows the refill
    // handed on are let go of.
    {
        auto second = refill.refill({connection("{A}", 7, 1000, "EXAMPLE\\anna")}, shown);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.shownRows, QVector<int>{0});
        const QList<QClientStatisticPtr> kept{shown.at(0)};
        if (holder == "thread") {
            std::thread([rows = std::move(shown), ended = std::move(second.ended)]() mutable {
                rows.clear();
                ended.clear();
            }).join();
        }
        shown = kept;
    }

    // Carl is new, with no country codes and counters of his own.
    auto carl = connection("{C}", 9, 2000, "EXAMPLE\\carl");
    carl.__set_connectionDuration(30);
    const auto third = refill.refill({connection("{A}", 7, 1000, "EXAMPLE\\anna"), carl}, shown);
    QCOMPARE(third.fresh.size(), 1);
    const QClientStatisticPtr carlObject = third.fresh.at(0);
    QCOMPARE(carlObject->connectionCookie(), QStringLiteral("{C}"));
    QCOMPARE(carlObject->connectionID(), 9);
    QCOMPARE(carlObject->connectedOnSeconds(), qint64(2000));
    QCOMPARE(carlObject->userName(), QStringLiteral("EXAMPLE\\carl"));
    QVERIFY(carlObject->countryCodeClient().isNull());
    QVERIFY(carlObject->countryCodeTarget().isNull());
    QCOMPARE(carlObject->connectionDuration(), qint64(30));
    QCOMPARE(carlObject->bytesReceived(), qint64(0));
    QCOMPARE(carlObject->transportMode(), qint8(QClientStatistic::ChunkedTransfer));
    QCOMPARE(third.changedColumns.at(1), kAllColumns);

    if (holder != "copy") {
        // Made over: no new object for carl.
        QCOMPARE(carlObject.data(), bertObject);
        QVERIFY(weak.toStrongRef().isNull());
        return;
    }
    QVERIFY(carlObject.data() != bertObject);
    const QClientStatisticPtr held = copy;
    QCOMPARE(held.data(), bertObject);
    QCOMPARE(held->connectionCookie(), QStringLiteral("{B}"));
    QCOMPARE(held->connectionID(), 8);
    QCOMPARE(held->userName(), QStringLiteral("EXAMPLE\\bert"));
    QCOMPARE(held->countryCodeClient(), QStringLiteral("SE"));
    QCOMPARE(held->countryCodeTarget(), QStringLiteral("DE"));
    QCOMPARE(held->bytesReceived(), qint64(777));
    QCOMPARE(held->transportMode(), qint8(2));
}

// The table's rows, an ended one among them, outlive the refill that made
// them (the session ended while a worker still held them): read and let go
// of after it, each is deleted, none handed back to a refill that is gone
// (the sanitizer build sees a fault there).
void ConnectionRefillTest::rowsOutliveTheirRefill()
{
    QVector<QClientStatisticPtr> rows;
    {
        QClientStatistic::Refill refill;
        const auto first = refill.refill({gatewayConnection(1, 11), gatewayConnection(2, 12)}, {});
        rows = first.entries({});
        const auto second = refill.refill({gatewayConnection(2, 12)}, {rows.at(1)});
        QCOMPARE(second.size(), 1);
    }
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->userName(), QStringLiteral("CORP\\user1-11"));
    QCOMPARE(rows.at(1)->userName(), QStringLiteral("CORP\\user2-12"));
    rows.clear();
}

// The ids of answers large enough for the radix sort, against a sort of the
// same values by comparison (the ids as they came left alone): every digit
// of the id in play, ids the same in some digits only (an odd and an even
// number of passes), repeated ids (their records in the answer's order), ids
// all alike, and the signed extremes.
void ConnectionRefillTest::idsSorted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");

    QTest::newRow("any ids") << "any" << 5000;
    QTest::newRow("ids apart in the top digit only") << "top" << 3000;
    QTest::newRow("ids apart in the middle digit only") << "middle" << 3000;
    QTest::newRow("ids apart in the two lower digits") << "low" << 3000;
    QTest::newRow("few ids, many records each") << "repeated" << 4000;
    QTest::newRow("one id") << "one" << 500;
    QTest::newRow("descending, with the extremes") << "descending" << 2000;
    QTest::newRow("just enough to count digits") << "any" << 64;
}

void ConnectionRefillTest::idsSorted()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    std::mt19937 random(count);
    auto idAt = [&](int i) -> std::uint32_t {
        if (kind == "top")
            return std::uint32_t(random() % 1024) << 22 | 0x1234;
        if (kind == "middle")
            return std::uint32_t(random() % 2048) << 11 | 0x7;
        if (kind == "low")
            return std::uint32_t(random() % (1u << 22));
        if (kind == "repeated")
            return std::uint32_t(random() % 5) * 0x10000001u;
        if (kind == "one")
            return 4711;
        if (kind == "descending")
            return i == 0 ? std::uint32_t(std::numeric_limits<std::int32_t>::min())
                : i == 1  ? std::uint32_t(std::numeric_limits<std::int32_t>::max())
                          : std::uint32_t(count - i);
        return std::uint32_t(random());
    };
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(std::uint64_t(idAt(i)) << 32 | std::uint32_t(i));
    std::vector<std::uint64_t> expected = ids;
    std::sort(expected.begin(), expected.end());
    const std::vector<std::uint64_t> asTheyCame = ids;
    std::vector<std::uint64_t> sorted;
    std::vector<std::uint64_t> scratch;
    veltrano::data::sortConnectionIds(ids, sorted, scratch);
    QVERIFY(sorted == expected);
    QVERIFY(ids == asTheyCame);
    // Sorted already: stays; room used before is used again.
    veltrano::data::sortConnectionIds(expected, sorted, scratch);
    QVERIFY(sorted == expected);
    veltrano::data::sortConnectionIds(asTheyCame, sorted, scratch);
    QVERIFY(sorted == expected);
}

// The texts of a new connection are kept as the wire sent them and made when
// first read: read, each is what converting it at once gives (bytes outside
// UTF-8 kept, an empty text empty, a country code the server left out
// null), also on a copy of the object read first; a text set by hand is the
// one set.
void ConnectionRefillTest::textsAsTheWireSentThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("withCountry");

    QTest::newRow("plain") << QByteArray("EXAMPLE\\anna") << true;
    QTest::newRow("UTF-8") << QByteArray("CORP\\J\xc3\xb6rg \xe2\x82\xac") << true;
    QTest::newRow("bytes outside UTF-8") << QByteArray("user\xff\xc3(") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("huge") << QByteArray(200000, 'x') << true;
}

void ConnectionRefillTest::textsAsTheWireSentThem()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, withCountry);
    const std::string wire = text.toStdString();
    using veltrano::data::fromWireText;

    GatewayRecord c = connection(wire, 7, 1000, wire);
    c.__set_targetComputer(wire);
    c.__set_clientIP(wire);
    if (withCountry) {
        c.__set_countryCodeClient("DE");
        c.__set_countryCodeTarget(wire);
    }
    QClientStatistic::Refill gatewayRefill;
    const QClientStatisticPtr gateway = gatewayRefill.refill({c}, {}).fresh.at(0);
    const QClientStatistic copy = *gateway;
    for (const QClientStatistic* s : {&copy, static_cast<const QClientStatistic*>(gateway.data())}) {
        QCOMPARE(s->connectionCookie(), fromWireText(wire));
        QCOMPARE(s->userName(), fromWireText(wire));
        QCOMPARE(s->targetComputer(), fromWireText(wire));
        QCOMPARE(s->clientIP(), fromWireText(wire));
        QCOMPARE(s->countryCodeClient().isNull(), !withCountry);
        QCOMPARE(s->countryCodeClient(), withCountry ? QStringLiteral("DE") : QString());
        QCOMPARE(s->countryCodeTarget(), withCountry ? fromWireText(wire) : QString());
    }

    WebClientRecord r = session(9, 1000);
    r.__set_userName(wire);
    r.__set_targetComputer(wire);
    r.__set_clientComputer(wire);
    r.__set_countryCodeClient(wire);
    QProxyStatistic::Refill webClientRefill;
    const QProxyStatisticPtr webClient = webClientRefill.refill({r}, {}).fresh.at(0);
    QCOMPARE(webClient->userName(), fromWireText(wire));
    QCOMPARE(webClient->targetComputer(), fromWireText(wire));
    QCOMPARE(webClient->clientComputer(), fromWireText(wire));
    QCOMPARE(webClient->countryCodeClient(), fromWireText(wire));
    QCOMPARE(webClient->countryCodeTarget(), fromWireText(r.countryCodeTarget));
    webClient->setUserName(QStringLiteral("set"));
    QCOMPARE(webClient->userName(), QStringLiteral("set"));
    QProxyStatistic unread = *QProxyStatistic::fromThrift(r);
    unread.setTargetComputer(QStringLiteral("set"));
    QCOMPARE(unread.targetComputer(), QStringLiteral("set"));
}

// Ids and cookies a server could choose to make the lookup of every row
// slow, against ordinary ones, side by side: a refill of a new answer and one
// of the same connections with moved-on counters. Fails as soon as a crafted
// list costs several times an ordinary one (an unseeded hash table made
// these hundreds of times slower).
void ConnectionRefillTest::crafted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");

    QTest::newRow("web client, ids on one hash bucket") << "bucket ids" << 10000;
    QTest::newRow("web client, one id") << "one id" << 10000;
    QTest::newRow("web client, ids descending") << "descending ids" << 10000;
    QTest::newRow("gateway, cookies on one hash bucket") << "bucket cookies" << 3000;
    QTest::newRow("gateway, one id") << "gateway one id" << 10000;
}

void ConnectionRefillTest::crafted()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    const auto n = std::size_t(count);

    if (kind == "bucket cookies" || kind == "gateway one id") {
        // Cookies whose standard hash falls into one bucket of a table of
        // that many: found by trying, as a server could offline. Or every
        // connection with one id, told apart by its rank among them.
        const bool oneId = kind == "gateway one id";
        const std::size_t buckets =
            bucketsFor<std::string>(n, [](std::size_t i) { return "{" + std::to_string(i) + "}"; });
        std::vector<std::string> cookies;
        for (std::uint64_t i = 0; !oneId && cookies.size() < n; ++i) {
            std::string cookie = "{" + std::to_string(i) + "-8a4c}";
            if (std::hash<std::string>()(cookie) % buckets == 0)
                cookies.push_back(std::move(cookie));
        }
        auto answer = [&](bool crafted, std::int64_t tick) {
            std::vector<GatewayRecord> list;
            for (std::size_t i = 0; i < n; ++i) {
                const std::string ordinaryCookie = "{" + std::to_string(i) + "-8a4c}";
                auto c = connection(crafted && !oneId ? cookies[i] : ordinaryCookie,
                                    crafted && oneId ? 4711 : std::int32_t(i + 1), 1000,
                                    "EXAMPLE\\user" + std::to_string(i % 300));
                c.__set_connectionDuration(60 + tick);
                list.push_back(std::move(c));
            }
            return list;
        };
        auto refills = [&](bool crafted) {
            return [first = answer(crafted, 0), next = answer(crafted, 2)] {
                QClientStatistic::Refill refill;
                const auto shown = refill.refill(first, {});
                refill.refill(next, QList<QClientStatisticPtr>(shown.fresh.cbegin(), shown.fresh.cend()));
            };
        };
        const auto [ordinary, crafted] = sidebyside::leastOfTurns(kTurns, refills(false), refills(true));
        const auto limit = sidebyside::bound(ordinary, kRefillAllowance);
        QVERIFY2(crafted < limit,
                 qPrintable(sidebyside::sides("crafted keys beside ordinary ones", ordinary, crafted, limit)));
        return;
    }

    // Ids that are multiples of the bucket count a standard table of that
    // many ids has (an id's standard hash is the id itself), all one id, or
    // in descending order.
    const std::size_t buckets = bucketsFor<std::int32_t>(n, [](std::size_t i) { return std::int32_t(i); });
    auto craftedId = [&](std::size_t i) -> std::int32_t {
        if (kind == "bucket ids")
            return std::int32_t((i + 1) * buckets);
        if (kind == "one id")
            return 4711;
        return std::int32_t(n - i);
    };
    auto answer = [&](bool crafted, std::int64_t tick) {
        std::vector<WebClientRecord> list;
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(session(crafted ? craftedId(i) : std::int32_t(i * 7919 % (2 * n) + 1), 1000, tick));
        return list;
    };
    auto refills = [&](bool crafted) {
        return [first = answer(crafted, 0), next = answer(crafted, 2)] {
            QProxyStatistic::Refill refill;
            const auto shown = refill.refill(first, {});
            refill.refill(next, Shown(shown.fresh.cbegin(), shown.fresh.cend()));
        };
    };
    const auto [ordinary, crafted] = sidebyside::leastOfTurns(kTurns, refills(false), refills(true));
    const auto limit = sidebyside::bound(ordinary, kRefillAllowance);
    QVERIFY2(crafted < limit,
             qPrintable(sidebyside::sides("crafted ids beside ordinary ones", ordinary, crafted, limit)));
}

// The country codes of the records are kept once per distinct code, in a
// table a server fills with the codes it sends: codes on one bucket of a
// standard hash table (searched as a server could) against ordinary ones,
// side by side, each on a thread of its own (the table is the thread's).
void ConnectionRefillTest::craftedCountryCodes()
{
    constexpr std::size_t kCodes = 512;
    auto ordinaryCode = [](std::size_t i) { return "C" + std::to_string(i); };
    const std::size_t buckets = bucketsFor<std::string>(kCodes, ordinaryCode);
    std::vector<std::string> crafted;
    for (std::uint64_t i = 0; crafted.size() < kCodes; ++i) {
        std::string code = "K" + std::to_string(i);
        if (std::hash<std::string>()(code) % buckets == 0)
            crafted.push_back(std::move(code));
    }
    std::vector<std::string> ordinary;
    for (std::size_t i = 0; i < kCodes; ++i)
        ordinary.push_back(ordinaryCode(i));

    auto cost = [](const std::vector<std::string>& codes) {
        double ms = 0;
        std::thread([&] {
            for (const std::string& code : codes)
                veltrano::data::sharedWireCode(code);
            ms = leastMs(kTurns, [&] {
                for (int round = 0; round < 40; ++round) {
                    for (const std::string& code : codes)
                        veltrano::data::sharedWireCode(code);
                }
            });
        }).join();
        return ms;
    };
    const double ordinaryMs = cost(ordinary);
    const double craftedMs = cost(crafted);
    QVERIFY2(craftedMs < 4 * ordinaryMs + 2,
             qPrintable(QStringLiteral("crafted %1 ms, ordinary %2 ms").arg(craftedMs).arg(ordinaryMs)));
}

QTEST_MAIN(ConnectionRefillTest)
#include "tst_connectionrefill.moc"
