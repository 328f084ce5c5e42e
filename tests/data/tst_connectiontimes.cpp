// The connection tables of the RD Gateway and the RD Web Client keep the wire
// times as numbers: the start shown in a cell is the local time of the wire
// value in whatever time zone is set, and dates and durations sort by time,
// not by their text.

#include "gateway/QGatewayStatistics.h"
#include "common_types.h"
#include "webclient_types.h"
#include "webclient/QWebClientStatistics.h"

#include <QSortFilterProxyModel>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <vector>

using namespace veltrano::data;

namespace {

// One connection of a table: wire start and duration.
struct Connection {
    std::int64_t connectedOn;
    std::int64_t duration;
};

// Starts in winter and summer, one with bits above 32 that the wire drops,
// and durations whose texts sort differently from their lengths
// ("01:00:00" < "10 day(s) ..." < "2 day(s) ...").
const std::vector<Connection> connections{
    {1719835200, 2 * 86400},             // 2024-07-01 12:00 UTC
    {(std::int64_t(1) << 32) | 5, 3600}, // 1970-01-01 00:00:05 UTC
    {1704110400, 10 * 86400},            // 2024-01-01 12:00 UTC
};

template <typename Record>
std::vector<Record> records(void (Record::*setDuration)(int64_t))
{
    std::vector<Record> list;
    int id = 1;
    for (const Connection& c : connections) {
        Record r;
        r.__set_connectionID(id++);
        r.__set_connectedOn(c.connectedOn);
        (r.*setDuration)(c.duration);
        list.push_back(r);
    }
    return list;
}

// The IDs of the rows (1-based in `connections`) as the proxy shows them.
QList<uint> idsInOrder(const QSortFilterProxyModel& proxy)
{
    QList<uint> ids;
    for (int row = 0; row < proxy.rowCount(); ++row)
        ids << proxy.index(row, 0).data().toUInt();
    return ids;
}

template <typename Model, typename Statistic>
void checkTable(Model& model, const QList<QSharedPointer<Statistic>>& list)
{
    model.setList(list);
    for (int row = 0; row < int(connections.size()); ++row) {
        const std::int64_t wire = connections[size_t(row)].connectedOn;
        const QString expected =
            QDateTime::fromSecsSinceEpoch(qint64(quint32(wire))).toLocalTime().toString(Qt::TextDate);
        QCOMPARE(model.index(row, 3).data().toString(), expected);
        QCOMPARE(model.index(row, 3).data().toString(), fromWireTime(wire).toString(Qt::TextDate));
        QCOMPARE(list.at(row)->connectedOn(), fromWireTime(wire));
        QCOMPARE(list.at(row)->connectedOn().timeSpec(), Qt::LocalTime);
    }
    if (QTest::currentTestFailed())
        return;

    QSortFilterProxyModel proxy;
    proxy.setSortRole(Model::SortRole);
    proxy.setSourceModel(&model);
    proxy.sort(3, Qt::AscendingOrder);
    QCOMPARE(idsInOrder(proxy), (QList<uint>{2, 3, 1}));
    proxy.sort(3, Qt::DescendingOrder);
    QCOMPARE(idsInOrder(proxy), (QList<uint>{1, 3, 2}));
    proxy.sort(4, Qt::AscendingOrder);
    QCOMPARE(idsInOrder(proxy), (QList<uint>{2, 1, 3}));
}

} // namespace

class TestConnectionTimes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void cleanupTestCase() { setZone(m_zone); }

    void shownInLocalTime_data();
    void shownInLocalTime();

private:
    static void setZone(const QByteArray& zone)
    {
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    }

    QByteArray m_zone;
};

void TestConnectionTimes::shownInLocalTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Rules written out, so that no zone database is needed.
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("central Europe") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3");
    QTest::newRow("New Zealand") << QByteArray("NZST-12NZDT,M9.5.0,M4.1.0/3");
    QTest::newRow("US east") << QByteArray("EST5EDT,M3.2.0,M11.1.0");
}

void TestConnectionTimes::shownInLocalTime()
{
    QFETCH(QByteArray, zone);
    setZone(zone);

    // The zone is in force: local time differs from UTC unless it is UTC.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(connections[0].connectedOn).offsetFromUtc() == 0, zone == "UTC0");

    rdgateway::QClientStatisticsModel gateway;
    checkTable(gateway,
               rdgateway::QClientStatistic::fromThriftList(records<veltrano::thrift::common::RDGatewayConnectionStatistic>(
                   &veltrano::thrift::common::RDGatewayConnectionStatistic::__set_connectionDuration)));

    rdwebclient::QProxyStatisticModel webClient;
    checkTable(webClient, rdwebclient::QProxyStatistic::fromThriftList(records<veltrano::thrift::rdwebclient::ProxyStatistic>(
                              &veltrano::thrift::rdwebclient::ProxyStatistic::__set_connectionDuration)));
}

QTEST_GUILESS_MAIN(TestConnectionTimes)
#include "tst_connectiontimes.moc"
