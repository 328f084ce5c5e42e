// Refresh-tick benchmark: the monitoring table's refill with sort and
// re-selection, through the console's statistics model, against a plain table
// model over the same wire records (see TickBench.h).
//
//   bench_tick [rows] [runs] [gateway|webclient] [paint] [churn] [sort=COLUMN[d]]
//   (defaults: 5000, 30, gateway, sort=0: by ID, ascending; "d" descending)
//
// Each tick follows the monitoring tab's refresh: take in the answer (four
// answers in turn, the same connections with their counters moved on; with
// "churn" each tick's own, a tenth of its connections ended and as many
// new, Churn.h), refill the model, let the rows be sorted by the column and
// order the administrator chose (both sides sort by the same values: ids,
// texts, times as seconds), find the remembered connection again and
// select it, and read it for the details; "paint" also repaints the view's
// visible rows within the tick. The console takes the answer in as its
// monitoring tab does: the connections it shows are refilled in place
// (only the counters that changed are assigned, texts converted for new
// connections only) and its model keeps the rows where they are while
// their order holds. The console's model keeps the selection on its
// connection by itself, and the console finds it where the model moved it
// as the tab does; the plain side looks the connection up by its key and
// selects it. The console's side sorts as the monitoring pages do (the
// model orders its rows by typed keys, the view shows them as they are) and
// fits the id column to the ids in view as they do on every tick. The plain side
// is the plain table of every tick benchmark (PlainConnectionTable.h):
// pointers to the wire records, each record's sort fields read once and
// sorted once by the same column and order, a model reset. As the context
// and the pages, the console's side hands the wire records and the rows its
// model replaced to the worker pool (the context's RetiredData) to be let
// go; the plain side lets go of its previous wire records the same way. On
// both sides that is handed over once the clock has stopped and waited for
// before the next clock starts (TickSide::after): neither side frees its
// old rows inside a clock, whatever the scheduler does.

#include "TickBench.h"

#include "PlainConnectionTable.h"
#include "QSortedConnectionModels.h"
#include "gateway/QClientStatisticRefill.h"
#include "webclient/QProxyStatisticRefill.h"
#include "RetiredData.h"
#include "columnfit.h"
#include "titlesonlyheader.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

using namespace quorvane::bench;

namespace {

// The console's view and the steps of a tick that do not depend on the
// model: the monitoring pages' table (the self-sorting model shown as it is)
// and id column.
class MonitoringTable {
public:
    MonitoringTable(QAbstractItemModel* model, bool paint, int sortColumn, Qt::SortOrder order)
        : paint_(paint)
    {
        view_.setSelectionBehavior(QAbstractItemView::SelectRows);
        view_.setSelectionMode(QAbstractItemView::SingleSelection);
        view_.setSortingEnabled(true);
        veltrano::gui::useTitlesOnlyHeader(&view_);
        view_.setModel(model);
        view_.sortByColumn(sortColumn, order);
        view_.resize(900, 600);
        view_.show();
    }

    // `refill` replaces the model's rows and answers the row of the
    // remembered connection (-1 when it is gone); `read` reads the
    // connection of a row as the details pane does.
    template <typename Refill, typename Read>
    void tick(Refill refill, Read read)
    {
        const int vertical = view_.verticalScrollBar()->value();
        const int horizontal = view_.horizontalScrollBar()->value();
        const int row = refill();
        if (row >= 0)
            view_.selectRow(row);
        else
            view_.selectionModel()->clear();
        const QModelIndex selected = view_.currentIndex();
        if (selected.isValid())
            read(selected.row());
        view_.verticalScrollBar()->setValue(vertical);
        view_.horizontalScrollBar()->setValue(horizontal);
        view_.horizontalHeader()->setStretchLastSection(true);
        idColumnFit_.refilled(&view_);
        if (paint_)
            view_.viewport()->repaint();
    }

    void select(int row) { view_.selectRow(row); }
    const QTableView* view() const { return &view_; }
    // The row of the current row; -1 without one.
    int currentSourceRow() const { return view_.currentIndex().row(); }

private:
    bool paint_;
    QTableView view_;
    // The console fits its id column again only when a wider id comes.
    veltrano::gui::NarrowColumnFit idColumnFit_{0, 38};
};

// What the details pane reads of a connection; kept so the reads are not
// optimised away.
volatile qint64 g_sink = 0;

// A cell of a plain model: only what the asked column shows is made, the
// time in local time as the console shows it.
QVariant plainConnectionCell(int column, int role, qint32 id, const std::string& user, const std::string& address,
                             const std::string& country, std::int64_t connectedOn, std::int64_t duration,
                             std::int64_t idle)
{
    using namespace veltrano::data;
    if (role == ConnectionSortRole || role == Qt::DisplayRole) {
        // The first three columns sort by what they show; the times sort by
        // their numbers and show as text.
        const bool sort = role == ConnectionSortRole;
        switch (column) {
        case 0:
            return static_cast<uint>(id);
        case 1:
            return QString::fromStdString(user);
        case 2:
            return withoutMappedIpv4Prefix(QString::fromStdString(address));
        case 3:
            return sort ? QVariant(qint64(connectedOn)) : QVariant(fromWireTime(connectedOn).toString(Qt::TextDate));
        case 4:
            return sort ? QVariant(qint64(duration)) : QVariant(formatDuration(duration));
        case 5:
            return sort ? QVariant(qint64(idle)) : QVariant(formatDuration(idle));
        default:
            return QVariant();
        }
    }
    if (role == Qt::DecorationRole && column == 2 && !country.empty())
        return countryFlagIcon(QString::fromStdString(country));
    return QVariant();
}

template <typename Record, typename Model, typename Convert, typename PlainCell, typename ReadValue,
          typename ReadRecord, typename Sample, typename ObjectKey, typename RecordKey, typename SortFields>
int runTable(const std::string& title, int rows, int runs, bool paint, bool churn, int sortColumn,
             Qt::SortOrder order, Sample sample, Convert convert, PlainCell plainCell, ReadValue readValue,
             ReadRecord readRecord, ObjectKey objectKey, RecordKey recordKey, SortFields sortFields)
{
    const int remembered = rows / 3;
    // The answers of successive ticks: the same connections with their
    // counters moved on, four answers taken in turn; with churn, each tick's
    // own, a tenth of its connections new (the remembered one stays).
    std::vector<std::vector<Record>> answers;
    for (int t = 0; t < 4; ++t)
        answers.push_back(sample(rows, t, false, remembered));
    auto answerOf = [&](std::size_t tick) {
        return churn ? sample(rows, int(tick), true, remembered) : answers[tick % answers.size()];
    };
    const std::vector<Record>& answer = answers.front();
    std::size_t consoleTicks = 0;
    std::size_t plainTicks = 0;

    // The console's side: statistics objects in the page's self-sorting
    // model, refilled in place as the monitoring tab does.
    auto model = std::make_unique<Model>(nullptr);
    typename Model::Item::Type::Refill refill;
    MonitoringTable consoleTable(model.get(), paint, sortColumn, order);
    {
        const auto first = convert(refill, answer, model->list());
        model->setList(typename Model::List(first.fresh.cbegin(), first.fresh.cend()));
    }
    std::vector<Record> consoleRecords;
    veltrano::kmqquorvane::RetiredData retired;
    consoleTable.select(remembered);

    // The plain side: pointers to the wire records in the plain table.
    using Key = std::decay_t<decltype(answer.front().*recordKey)>;
    PlainConnectionTable<const Record*, Key> plain(
        consoleTable.view(), [plainCell](const Record* const& r, int column, int role) { return plainCell(*r, column, role); },
        recordKey,
        [sortFields](const Record* const& r) { return sortFields(*r); }, sortColumn, order);
    // The records the plain table points into, and the next answer's.
    std::vector<Record> plainShown = answer;
    std::vector<Record> plainRecords;
    veltrano::kmqquorvane::RetiredData plainRetired;
    plain.showFirst(recordPointers(plainShown), remembered);

    // What a tick lets go of is kept until its clock has stopped, then
    // dropped on the worker and waited for: on no clock, either side's.
    using Batch = veltrano::kmqquorvane::RetiredData::Batch;
    std::optional<Batch> consoleBatch;
    std::optional<Batch> plainBatch;
    auto letGo = [](std::optional<Batch>& batch, veltrano::kmqquorvane::RetiredData& data) {
        batch.reset();
        data.waitUntilIdle();
    };

    TickSide subject{[&] {
                         consoleRecords = answerOf(++consoleTicks);
                         consoleBatch.emplace(retired);
                     },
                     [&] {
                         consoleTable.tick(
                             [&] {
                                 // The context converts the answer and lets the
                                 // wire records go before the page refills;
                                 // the page finds its connection by the key,
                                 // first where the model has moved it.
                                 const int current = consoleTable.currentSourceRow();
                                 std::decay_t<decltype(objectKey(*model->list().at(0)))> key{};
                                 if (current >= 0)
                                     key = objectKey(*model->list().at(current));
                                 auto list = convert(refill, consoleRecords, model->list());
                                 retired.keep(std::move(consoleRecords));
                                 auto previous = model->refill(std::move(list));
                                 if (!previous.isEmpty())
                                     retired.keep(std::move(previous));
                                 if (current < 0)
                                     return -1;
                                 const auto& shown = model->list();
                                 const int moved = consoleTable.currentSourceRow();
                                 if (moved >= 0 && objectKey(*shown.at(moved)) == key)
                                     return moved;
                                 for (int row = 0; row < shown.size(); ++row) {
                                     if (objectKey(*shown.at(row)) == key)
                                         return row;
                                 }
                                 return -1;
                             },
                             [&](int row) { g_sink = g_sink + readValue(*model, row); });
                     },
                     [&] { letGo(consoleBatch, retired); }};
    TickSide baseline{[&] {
                          plainRecords = answerOf(++plainTicks);
                          plainBatch.emplace(plainRetired);
                      },
                      [&] {
                          plain.refill(recordPointers(plainRecords), [&](const Record* const& r) {
                              g_sink = g_sink + readRecord(*r);
                          });
                          plainRetired.keep(std::move(plainShown));
                          plainShown = std::move(plainRecords);
                          if (paint)
                              plain.view().viewport()->repaint();
                      },
                      [&] { letGo(plainBatch, plainRetired); }};
    return runTickBench(title + (paint ? " (with paint)" : "") + (churn ? " (a tenth new each tick)" : "")
                            + ", sorted by column " + std::to_string(sortColumn)
                            + (order == Qt::DescendingOrder ? " descending" : ""),
                        rows, runs, subject, baseline);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    const bool webClient = argc > 3 && std::strcmp(argv[3], "webclient") == 0;
    bool paint = false;
    bool churn = false;
    int sortColumn = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (int i = 3; i < argc; ++i) {
        paint = paint || std::strcmp(argv[i], "paint") == 0;
        churn = churn || std::strcmp(argv[i], "churn") == 0;
        if (std::strncmp(argv[i], "sort=", 5) == 0) {
            sortColumn = std::min(5, std::max(0, std::atoi(argv[i] + 5)));
            if (std::strchr(argv[i] + 5, 'd'))
                order = Qt::DescendingOrder;
        }
    }

    if (webClient) {
        using veltrano::data::rdwebclient::QProxyStatistic;
        using veltrano::data::rdwebclient::QProxyStatisticModel;
        using Record = veltrano::thrift::rdwebclient::ProxyStatistic;
        return runTable<Record, veltrano::data::rdwebclient::QSortedProxyStatisticModel>(
            "web-client connections", rows, runs, paint, churn, sortColumn, order,
            [](int n, int t, bool c, int kept) { return sampleWebClientConnections(n, t, c, kept); },
            [](QProxyStatistic::Refill& refill, const std::vector<Record>& records,
               const QList<veltrano::data::rdwebclient::QProxyStatisticPtr>& shown) {
                return refill.refill(records, shown);
            },
            [](const Record& r, int column, int role) {
                return plainConnectionCell(column, role, r.connectionID, r.userName, r.clientComputer,
                                           r.countryCodeClient, r.connectedOn, r.connectionDuration,
                                           r.inactivityDuration);
            },
            [](const QProxyStatisticModel& m, int row) {
                const auto s = m.data(m.index(row, 0), QProxyStatisticModel::StatisticRole)
                                   .value<veltrano::data::rdwebclient::QProxyStatisticPtr>();
                return s ? s->targetComputer().size() + s->targetComputerPort() + s->byteSent() : 0;
            },
            [](const Record& r) {
                return qint64(QString::fromStdString(r.targetComputer).size()) + r.targetComputerPort + r.byteSent;
            },
            [](const QProxyStatistic& s) { return s.connectionID(); }, &Record::connectionID,
            [](const Record& r) {
                return PlainSortFields{qint64(uint(r.connectionID)), r.userName.c_str(), shownAddress(r.clientComputer),
                                       r.connectedOn, r.connectionDuration, r.inactivityDuration};
            });
    }

    using veltrano::data::rdgateway::QClientStatistic;
    using veltrano::data::rdgateway::QClientStatisticsModel;
    using Record = veltrano::thrift::common::RDGatewayConnectionStatistic;
    return runTable<Record, veltrano::data::rdgateway::QSortedClientStatisticsModel>(
        "gateway connections", rows, runs, paint, churn, sortColumn, order,
        [](int n, int t, bool c, int kept) { return sampleGatewayConnections(n, t, c, kept); },
        [](QClientStatistic::Refill& refill, const std::vector<Record>& records,
           const QList<veltrano::data::rdgateway::QClientStatisticPtr>& shown) { return refill.refill(records, shown); },
        [](const Record& r, int column, int role) {
            return plainConnectionCell(column, role, r.connectionID, r.userName, r.clientIP, r.countryCodeClient,
                                       r.connectedOn, r.connectionDuration, r.inactiveDuration);
        },
        [](const QClientStatisticsModel& m, int row) {
            const auto s = m.data(m.index(row, 0), QClientStatisticsModel::StatisticRole)
                               .value<veltrano::data::rdgateway::QClientStatisticPtr>();
            return s ? s->targetComputer().size() + s->port() + s->bytesReceived() + s->transportMode() : 0;
        },
        [](const Record& r) {
            return qint64(QString::fromStdString(r.targetComputer).size()) + r.port + r.bytesReceived
                + r.transportMode;
        },
        [](const QClientStatistic& s) { return s.connectionCookie(); },
        &Record::connectionCookie,
        [](const Record& r) {
            return PlainSortFields{qint64(uint(r.connectionID)), r.userName.c_str(), shownAddress(r.clientIP),
                                   r.connectedOn, r.connectionDuration, r.inactiveDuration};
        });
}
