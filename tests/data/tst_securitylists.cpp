// Allow and deny entries, blocked clients and their tables.

#include "security/QSecurityListModels.h"
#include "security_types.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QImage>
#include <QTest>

using namespace veltrano::data::security;
namespace wire = veltrano::thrift::security;

namespace {

// The marker becomes the entry's lastUpdated. In these tests -1 stands for a deleted entry, while
// 0 and positive stamps both count as live.
QIPorRangeEntryPtr entry(const QString& ip, int mask, qint64 marker)
{
    QIPorRangeEntryPtr e(new QIPorRangeEntry(ip, mask));
    e->setLastUpdated(marker);
    return e;
}

// Builds the record through the generated setters, which also raise the matching __isset flags.
// events is taken by value and moved in, so a braced list can be passed directly.
wire::BFPEntry blocked(const std::string& ip, const std::string& country, std::vector<int64_t> events, int64_t left)
{
    wire::BFPEntry r;
    r.__set_ip(ip);
    r.__set_countryCode(country);
    r.__set_events(std::move(events));
    // Despite the field name, the value is a number of seconds still to run, not a point in time:
    // 3725 is later expected to show as 01:02:05.
    r.__set_blockedUntil(left);
    return r;
}

} // namespace

// Checks the value classes and their table models without a server. Records are built by hand,
// converted with fromThrift or fromThriftList, put into a model and read back cell by cell.
// Address entries carry a lastUpdated marker that the filter proxies use to hide deleted rows,
// while the source models keep those rows. Each test builds its own entries and models, so the
// tests share no state and can run in any order.
class TestSecurityLists : public QObject {
    Q_OBJECT

private slots:
    void addressEntryRoundTrip();
    void allowListServices_data();
    void allowListServices();
    void deletedEntriesHiddenByProxies();
    void modelsPassModelTester();
    void blockedClientFromWire();
    void blockedClientCells_data();
    void blockedClientCells();
    void blockedClientRolesAndHeaders();
};

void TestSecurityLists::addressEntryRoundTrip()
{
    wire::IpOrRangeEntry record;
    record.ipOrRange = "2001:db8::/32";
    // The mask is a bit set: bit 1 means GeoIP and bit 2 means brute force protection. The value 2
    // must therefore switch on appliesToBFP and leave appliesToGeoIP off.
    record.optionsMask = 2;
    record.lastUpdated = 1700000000;
    // The set flags play no part: every field is read.
    const QIPorRangeEntryPtr e = QIPorRangeEntry::fromThrift(record);
    QCOMPARE(e->ipOrRange(), QStringLiteral("2001:db8::/32"));
    QVERIFY(!e->appliesToGeoIP());
    QVERIFY(e->appliesToBFP());
    QCOMPARE(QIPorRangeEntry::toThrift(e), record);

    // A deleted entry still travels, with its marker.
    e->setLastUpdated(-1);
    // The conversion must neither drop nor reorder entries. The -1 marker has to go out with its
    // entry, because that is how a save tells the server about a deletion.
    const auto list = QIPorRangeEntry::toThriftList({e, entry("10.0.0.1", 1, 0)});
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[0].lastUpdated, int64_t(-1));
    QCOMPARE(list[1].ipOrRange, std::string("10.0.0.1"));

    // A newly built entry starts with marker 0. Equality compares contents, not object identity,
    // and covers the marker (0 against 5) as well as the mask (1 against 3).
    QIPorRangeEntry fresh(QStringLiteral("10.0.0.1"), 1);
    QCOMPARE(fresh.lastUpdated(), qint64(0));
    QVERIFY(fresh == *entry("10.0.0.1", 1, 0));
    QVERIFY(fresh != *entry("10.0.0.1", 1, 5));
    QVERIFY(fresh != *entry("10.0.0.1", 3, 0));
}

// Covers all four combinations of the two mask bits. With both set, GeoIP comes first and a comma
// and space join the names; with none set the cell is empty.
void TestSecurityLists::allowListServices_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << 3 << "GeoIP, Brute Force Protection";
    QTest::newRow("GeoIP") << 1 << "GeoIP";
    QTest::newRow("brute force") << 2 << "Brute Force Protection";
    QTest::newRow("none") << 0 << "";
}

void TestSecurityLists::allowListServices()
{
    QFETCH(int, mask);
    QFETCH(QString, text);
    // The marker plays no part in the two cells read here, so any value would do. Only the mask
    // changes from row to row.
    QIPorRangeEntryAllowModel model({entry("10.0.0.0/8", mask, 1)}, nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("10.0.0.0/8"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), text);
}

void TestSecurityLists::deletedEntriesHiddenByProxies()
{
    // One entry for each kind of marker: a real stamp, the deleted mark and zero. The zero entry
    // makes sure that the filter does not take "never stamped" for "deleted". Both models receive
    // the same shared entries.
    const QList<QIPorRangeEntryPtr> list{entry("10.0.0.1", 0, 1700000000), entry("10.0.0.2", 0, -1),
                                         entry("10.0.0.3", 0, 0)};
    QIPorRangeEntryDenyModel deny(list, nullptr);
    QIPorRangeEntryDenyFilterProxyModel denyProxy;
    denyProxy.setSourceModel(&deny);
    QIPorRangeEntryAllowModel allow(list, nullptr);
    QIPorRangeEntryAllowFilterProxyModel allowProxy;
    allowProxy.setSourceModel(&allow);

    // The casts give the braced list one element type, which the range loop needs to deduce it.
    for (QSortFilterProxyModel* proxy : {static_cast<QSortFilterProxyModel*>(&denyProxy),
                                         static_cast<QSortFilterProxyModel*>(&allowProxy)}) {
        // The source still has three rows, so a deleted entry stays reachable for saving. The
        // proxy closes the gap: its rows 0 and 1 stand for source rows 0 and 2.
        QCOMPARE(proxy->sourceModel()->rowCount(), 3);
        QCOMPARE(proxy->rowCount(), 2);
        QCOMPARE(proxy->index(0, 0).data().toString(), QStringLiteral("10.0.0.1"));
        QCOMPARE(proxy->index(1, 0).data().toString(), QStringLiteral("10.0.0.3"));
    }

    // The row's object and marker.
    QCOMPARE(deny.data(deny.index(1, 0), QIPorRangeEntryDenyModel::MarkerRole), QVariant(qint64(-1)));
    // Compares the pointers, so the role has to hand out the very object that was put in, not a
    // copy.
    QCOMPARE(deny.data(deny.index(2, 0), QIPorRangeEntryDenyModel::EntryRole).value<QIPorRangeEntryPtr>(), list[2]);
    // Marking in place and refreshing hides the row.
    list[0]->setLastUpdated(-1);
    deny.refresh();
    QCOMPARE(denyProxy.rowCount(), 1);
}

void TestSecurityLists::modelsPassModelTester()
{
    const QList<QIPorRangeEntryPtr> list{entry("10.0.0.1", 3, 1), entry("10.0.0.2", 1, -1)};
    QIPorRangeEntryDenyModel deny(list, nullptr);
    QIPorRangeEntryAllowModel allow(list, nullptr);
    // The second client has neither a country code nor events, so the tester also walks a row with
    // blank values.
    QBFPEntryModel blockedModel(QBFPEntry::fromThriftList({blocked("::ffff:192.0.2.1", "DE", {3, 1}, 90061),
                                                            blocked("2001:db8::5", "", {}, 12)}),
                                nullptr);
    QIPorRangeEntryDenyFilterProxyModel denyProxy;
    denyProxy.setSourceModel(&deny);
    for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&deny), static_cast<QAbstractItemModel*>(&allow),
                                      static_cast<QAbstractItemModel*>(&blockedModel),
                                      static_cast<QAbstractItemModel*>(&denyProxy)}) {
        // The tester runs its checks on construction and again on the model's change signals. It
        // lives for one pass of the loop.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // In QtTest mode the tester records a failure but cannot leave this function, so the loop
        // has to ask and stop by itself.
        if (QTest::currentTestFailed())
            return;
    }
    // This tester lives until the function ends, so it watches both setList calls below, including
    // the change to an empty list. The proxy is still attached to deny and follows the same
    // changes.
    QAbstractItemModelTester tester(&deny, QAbstractItemModelTester::FailureReportingMode::QtTest);
    deny.setList({entry("192.0.2.0/24", 0, 0)});
    deny.setList({});
    QCOMPARE(deny.rowCount(), 0);
}

void TestSecurityLists::blockedClientFromWire()
{
    // fromThrift puts the events in ascending order, whatever order the wire had: 30, 10, 20
    // becomes 10, 20, 30.
    const QBFPEntryPtr a = QBFPEntry::fromThrift(blocked("198.51.100.23", "US", {30, 10, 20}, 600));
    QCOMPARE(a->events(), (QList<qint64>{10, 20, 30}));
    QCOMPARE(a->ip(), QStringLiteral("198.51.100.23"));
    QCOMPARE(a->countryCode(), QStringLiteral("US"));
    QCOMPARE(a->blockedUntil(), qint64(600));
    // Negative stamps sort as signed numbers.
    a->setEvents({5, -3, 0});
    QCOMPARE(a->events(), (QList<qint64>{-3, 0, 5}));

    // The same events in a different wire order must give equal entries, which works because both
    // lists are sorted on the way in. A missing event or a single second's difference in
    // blockedUntil still makes entries unequal.
    const auto b = QBFPEntry::fromThrift(blocked("198.51.100.23", "US", {20, 30, 10}, 600));
    const auto c = QBFPEntry::fromThrift(blocked("198.51.100.23", "US", {10, 20, 30}, 600));
    QVERIFY(*b == *c);
    QVERIFY(*b != *QBFPEntry::fromThrift(blocked("198.51.100.23", "US", {10, 20}, 600)));
    QVERIFY(*b != *QBFPEntry::fromThrift(blocked("198.51.100.23", "US", {10, 20, 30}, 599)));
    QVERIFY(QBFPEntry::fromThriftList({}).isEmpty());
}

// The qint64 casts are needed because Qt Test requires the type streamed into a row to match its
// column, and a plain int would not.
void TestSecurityLists::blockedClientCells_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("shownIp");
    QTest::addColumn<QString>("shownLeft");
    // The mapped prefix is recognised in either case and cut off. Below one day the time has no
    // day part.
    QTest::newRow("mapped IPv4, upper case") << "::FFFF:10.1.2.3" << qint64(59) << "10.1.2.3" << "00:00:59";
    // Here ffff sits inside a real IPv6 address, so nothing may be cut. The time is 1 * 3600 + 2 *
    // 60 + 5 = 3725 seconds.
    QTest::newRow("IPv6 kept") << "2001:db8::ffff:1" << qint64(3725) << "2001:db8::ffff:1" << "01:02:05";
    QTest::newRow("plain IPv4") << "203.0.113.9" << qint64(0) << "203.0.113.9" << "00:00:00";
    QTest::newRow("one day") << "::ffff:1.2.3.4" << qint64(86400) << "1.2.3.4" << "1 day(s)  00:00:00";
    // 90061 - 86400 leaves 3661 seconds, which is 01:01:01. Two spaces separate the day part from
    // the clock.
    QTest::newRow("day and time") << "1.2.3.4" << qint64(90061) << "1.2.3.4" << "1 day(s)  01:01:01";
    QTest::newRow("many days") << "1.2.3.4" << qint64(12 * 86400 + 59) << "1.2.3.4" << "12 day(s)  00:00:59";
    // Negative time left is shown as zero, not as a negative clock.
    QTest::newRow("already run out") << "1.2.3.4" << qint64(-30) << "1.2.3.4" << "00:00:00";
}

void TestSecurityLists::blockedClientCells()
{
    QFETCH(QString, ip);
    QFETCH(qint64, left);
    QFETCH(QString, shownIp);
    QFETCH(QString, shownLeft);
    QBFPEntryModel model(QBFPEntry::fromThriftList({blocked(ip.toStdString(), "NL", {}, left)}), nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("NL"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), shownIp);
    QCOMPARE(model.data(model.index(0, 2)).toString(), shownLeft);
}

void TestSecurityLists::blockedClientRolesAndHeaders()
{
    const auto list = QBFPEntry::fromThriftList({blocked("::ffff:192.0.2.7", "DE", {1}, 10)});
    QBFPEntryModel model(list, nullptr);

    const QIcon flag = model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>();
    // Rules out a null icon first, since two empty images would also compare equal in the next
    // check.
    QVERIFY(!flag.isNull());
    // QIcon has no equality operator, so the rendered images are compared. The upper case code DE
    // has to find the lower case resource name.
    QCOMPARE(flag.pixmap(16, 16).toImage(), QIcon(QStringLiteral(":/flags/de.png")).pixmap(16, 16).toImage());
    QVERIFY(!model.data(model.index(0, 1), Qt::DecorationRole).isValid());

    QCOMPARE(model.data(model.index(0, 2), QBFPEntryModel::EntryRole).value<QBFPEntryPtr>(), list[0]);
    QVERIFY(!model.data(model.index(0, 0), Qt::UserRole + 1).isValid()); // no change marker
    // The model holds one client, so row 1 lies past the end and must yield an invalid variant.
    QVERIFY(!model.data(model.index(1, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());

    // Codes as some servers send them, lower case: shown upper case like the
    // rest of the list, kept as sent.
    const auto lower = QBFPEntry::fromThriftList({blocked("198.51.100.4", "cn", {1}, 10)});
    QBFPEntryModel lowerModel(lower, nullptr);
    // Only the displayed text is raised to upper case. The entry keeps "cn", so the stored value
    // is not altered by showing it.
    QCOMPARE(lowerModel.data(lowerModel.index(0, 0)).toString(), QStringLiteral("CN"));
    QCOMPARE(lower[0]->countryCode(), QStringLiteral("cn"));

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Country"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("IP"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Unblock in"));
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());

    // The headers do not depend on the rows: models built without a list already return them.
    QIPorRangeEntryAllowModel allow;
    QCOMPARE(allow.headerData(0, Qt::Horizontal).toString(), QStringLiteral("IP or Range"));
    QCOMPARE(allow.headerData(1, Qt::Horizontal).toString(), QStringLiteral("List"));
    QIPorRangeEntryDenyModel deny;
    QCOMPARE(deny.headerData(0, Qt::Horizontal).toString(), QStringLiteral("IP or Range"));
    // The deny table has a single column, since the services chosen by the mask appear only in the
    // allow table.
    QVERIFY(!deny.headerData(1, Qt::Horizontal).isValid());
    QCOMPARE(deny.columnCount(), 1);
}

// The generated main creates the application object that the icon and pixmap checks need before
// any test runs.
QTEST_MAIN(TestSecurityLists)
#include "tst_securitylists.moc"
