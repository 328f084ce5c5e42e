// Logon-hours rules: times to and from the wire, conversions, the table and
// its proxy.

#include "security/QLogonHoursModel.h"
#include "security_types.h"

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QTest>

#include <limits>

using namespace veltrano::data::security;
namespace wire = veltrano::thrift::security;

namespace {

// Builds a rule with just the four fields the model tests vary; days and times keep the
// constructor's defaults. The marker ends up in lastUpdated, the value the model returns under
// MarkerRole.
QLogonHoursPtr rule(const QString& name, bool isGroup, quint8 type, qint64 marker)
{
    QLogonHoursPtr r(new QLogonHours());
    r->setName(name);
    r->setIsGroup(isGroup);
    r->setLogonType(type);
    r->setLastUpdated(marker);
    return r;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table for the slot of the same name, which then runs once per row.
class TestLogonHours : public QObject {
    Q_OBJECT

private slots:
    void defaultRuleOnTheWire();
    void timesFromTheWire_data();
    void timesFromTheWire();
    void timesToTheWire_data();
    void timesToTheWire();
    void unheldTimeKeptUntilSet();
    void allFieldsRoundTrip();
    void equality();
    void restrictionCells_data();
    void restrictionCells();
    void rowIcons_data();
    void rowIcons();
    void proxyAndModelChecks();
};

// Pins what a newly constructed rule sends, so a changed default shows up here and not first on a
// server.
void TestLogonHours::defaultRuleOnTheWire()
{
    const wire::LogonHours r = QLogonHours::toThrift(QLogonHoursPtr(new QLogonHours()));
    QCOMPARE(r.logonType, int8_t(1));
    QCOMPARE(r.lastUpdated, int64_t(0));
    // All three arrays list Monday first, so that one index means the same day in each of them.
    const bool enabled[] = {r.mondayEnabled, r.tuesdayEnabled, r.wednesdayEnabled, r.thursdayEnabled,
                            r.fridayEnabled, r.saturdayEnabled, r.sundayEnabled};
    const int32_t from[] = {r.mondayFromTime, r.tuesdayFromTime, r.wednesdayFromTime, r.thursdayFromTime,
                            r.fridayFromTime, r.saturdayFromTime, r.sundayFromTime};
    const int32_t to[] = {r.mondayToTime, r.tuesdayToTime, r.wednesdayToTime, r.thursdayToTime,
                          r.fridayToTime, r.saturdayToTime, r.sundayToTime};
    for (int day = 0; day < 7; ++day) {
        // True for index 0 (Monday) to 4 (Friday), false for 5 and 6, the weekend.
        QCOMPARE(enabled[day], day < 5);
        // 25200 is 7 * 3600, so 07:00, and 64800 is 18 * 3600, so 18:00. Disabled weekend days
        // carry these times as well.
        QCOMPARE(from[day], 25200);
        QCOMPARE(to[day], 64800);
    }
}

void TestLogonHours::timesFromTheWire_data()
{
    QTest::addColumn<qint32>("seconds");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("valid");
    QTest::newRow("midnight") << 0 << QTime(0, 0) << true;
    QTest::newRow("one hour") << 3600 << QTime(1, 0) << true;
    QTest::newRow("08:30") << 30600 << QTime(8, 30) << true;
    QTest::newRow("last second") << 86399 << QTime(23, 59, 59) << true;
    // One second past 23:59:59. The product 86400000 still fits an int, so the expected value
    // comes from that millisecond count and not from a null time; the last column says that it is
    // no time of day.
    QTest::newRow("a full day") << 86400 << QTime::fromMSecsSinceStartOfDay(86400000) << false;
    QTest::newRow("negative") << -1 << QTime::fromMSecsSinceStartOfDay(-1000) << false;
    // Too large for milliseconds in an int: no wrapped-around time of day
    // (4294968 s would wrap to 00:00:00.704).
    QTest::newRow("wraps to 00:00:00.704") << 4294968 << QTime() << false;
    // The smallest count of seconds that overflows: 2147484 * 1000 is 2147484000, above the int
    // limit of 2147483647, while 2147483 * 1000 still fits.
    QTest::newRow("just too large") << 2147484 << QTime() << false;
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << QTime() << false;
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << QTime() << false;
}

// Changes one field of an otherwise default record and reads it back through the rule. Wednesday
// stands in for the other days, whose mapping allFieldsRoundTrip checks.
void TestLogonHours::timesFromTheWire()
{
    QFETCH(qint32, seconds);
    QFETCH(QTime, time);
    QFETCH(bool, valid);

    wire::LogonHours record = QLogonHours::toThrift(QLogonHoursPtr(new QLogonHours()));
    record.__set_wednesdayToTime(seconds);
    const QLogonHoursPtr r = QLogonHours::fromThrift(record);
    QCOMPARE(r->wednesdayToTime(), time);
    QCOMPARE(r->wednesdayToTime().isValid(), valid);
    // Whatever arrived goes back unchanged.
    QCOMPARE(QLogonHours::toThrift(r).wednesdayToTime, seconds);
}

// Milliseconds are cut off, not rounded: 08:30:45.500 is 28800 + 1800 + 45 = 30645, not 30646.
void TestLogonHours::timesToTheWire_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qint32>("seconds");
    QTest::newRow("08:30:45.500") << QTime(8, 30, 45, 500) << 30645;
    QTest::newRow("07:00:00.999") << QTime(7, 0, 0, 999) << 25200;
    // Rounding up would send 86400 here, which timesFromTheWire shows coming back as an invalid
    // time.
    QTest::newRow("23:59:59.999") << QTime(23, 59, 59, 999) << 86399;
    // A null time goes out as 0, the same number as midnight, so the receiver cannot tell the two
    // apart.
    QTest::newRow("null") << QTime() << 0;
}

void TestLogonHours::timesToTheWire()
{
    QFETCH(QTime, time);
    QFETCH(qint32, seconds);
    QLogonHoursPtr r(new QLogonHours());
    // The rule already holds 07:00 for Saturday, so the null row also shows that setting a null
    // time replaces a real one: 0 is sent, not 25200.
    r->setSaturdayFromTime(time);
    QCOMPARE(QLogonHours::toThrift(r).saturdayFromTime, seconds);
    QCOMPARE(QLogonHours::timeToWire(time), seconds);
}

// A number of seconds that no QTime can hold reads as a null time, yet the rule has to remember
// it; otherwise loading and saving a rule would change a time nobody edited.
void TestLogonHours::unheldTimeKeptUntilSet()
{
    wire::LogonHours record = QLogonHours::toThrift(QLogonHoursPtr(new QLogonHours()));
    // 5000000 s would be 5000000000 ms, more than an int holds.
    record.__set_mondayFromTime(5000000);
    const QLogonHoursPtr r = QLogonHours::fromThrift(record);
    // Serves as the state before any change in the comparisons below. The remembered number has to
    // travel with the copy, which the next line checks.
    const QLogonHours copy = *r;
    QCOMPARE(QLogonHours::toThrift(QLogonHoursPtr(new QLogonHours(copy))).mondayFromTime, 5000000);

    // Setting the same (null) time keeps it; a real time replaces it.
    r->setMondayFromTime(QTime());
    QCOMPARE(QLogonHours::toThrift(r).mondayFromTime, 5000000);
    QVERIFY(*r == copy);
    r->setMondayFromTime(QTime(9, 0));
    QCOMPARE(QLogonHours::toThrift(r).mondayFromTime, 32400);
    QVERIFY(*r != copy);

    // Two rules holding different values the time cannot show differ.
    record.__set_mondayFromTime(6000000);
    // Both rules show the same null time for Monday, so equality has to look at the remembered
    // numbers, 6000000 and 5000000.
    QVERIFY(*QLogonHours::fromThrift(record) != copy);
}

void TestLogonHours::allFieldsRoundTrip()
{
    wire::LogonHours r;
    r.lastUpdated = 1700000123;
    // The two escaped bytes are the UTF-8 form of ü. A hex escape takes in every hex digit that
    // follows; it ends here because r is not one. A name with a letter from a to f in that place
    // would need the literal split.
    r.name = "QUORVANE\\B\xc3\xbcro";
    r.disconnectAfterHours = true;
    r.isGroup = true;
    r.logonType = -1; // 255 as unsigned
    // Raised before each assignment, so the fields get 1211, 2322 and so on up to 15654. With no
    // two alike, a mix-up of days or of from and to changes the record that comes back.
    int32_t seconds = 100;
    bool enabled = false;
    for (auto day : {&wire::LogonHours::mondayFromTime, &wire::LogonHours::mondayToTime,
                     &wire::LogonHours::tuesdayFromTime, &wire::LogonHours::tuesdayToTime,
                     &wire::LogonHours::wednesdayFromTime, &wire::LogonHours::wednesdayToTime,
                     &wire::LogonHours::thursdayFromTime, &wire::LogonHours::thursdayToTime,
                     &wire::LogonHours::fridayFromTime, &wire::LogonHours::fridayToTime,
                     &wire::LogonHours::saturdayFromTime, &wire::LogonHours::saturdayToTime,
                     &wire::LogonHours::sundayFromTime, &wire::LogonHours::sundayToTime})
        r.*day = (seconds += 1111);
    // Alternates from true on Monday to true on Sunday, so a flag read from the neighbouring day
    // is noticed. Tuesday, Thursday and Sunday also differ from a new rule's defaults.
    for (auto day : {&wire::LogonHours::mondayEnabled, &wire::LogonHours::tuesdayEnabled,
                     &wire::LogonHours::wednesdayEnabled, &wire::LogonHours::thursdayEnabled,
                     &wire::LogonHours::fridayEnabled, &wire::LogonHours::saturdayEnabled,
                     &wire::LogonHours::sundayEnabled})
        r.*day = (enabled = !enabled);

    const QLogonHoursPtr rule = QLogonHours::fromThrift(r);
    QCOMPARE(rule->name(), QString::fromUtf8("QUORVANE\\Büro"));
    QCOMPARE(rule->logonType(), quint8(255));
    QCOMPARE(rule->mondayFromTime(), QTime(0, 20, 11)); // 1211 s
    QVERIFY(rule->mondayEnabled());
    QVERIFY(!rule->tuesdayEnabled());
    // The fourteenth and last step: 100 + 15554 = 15654 s, which is 04:20:54.
    QCOMPARE(rule->sundayToTime(), QTime::fromMSecsSinceStartOfDay((100 + 14 * 1111) * 1000));
    QCOMPARE(rule->dayToTime(QLogonHours::Sunday), rule->sundayToTime());

    // Generated equality compares every field of a record like this one.
    const wire::LogonHours back = QLogonHours::toThrift(rule);
    QCOMPARE(back, r);

    const auto list = QLogonHours::toThriftList(QLogonHours::fromThriftList({r, wire::LogonHours()}));
    // QCOMPARE wants both sides to have the same type, hence the std::size_t.
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[0], r);
    QVERIFY(QLogonHours::toThriftList({}).empty());
}

// Changes one field at a time. Without the reset to a in between, a difference left from an
// earlier step would let the later checks pass.
void TestLogonHours::equality()
{
    QLogonHours a;
    QLogonHours b;
    QVERIFY(a == b);
    // One millisecond past the hour is sent as the same 64800 as the default, yet the rules count
    // as different: equality is finer than the wire.
    b.setSundayToTime(QTime(18, 0, 0, 1));
    QVERIFY(a != b);
    b = a;
    b.setDisconnectAfterHours(true);
    QVERIFY(a != b);
    b = a;
    b.setThursdayEnabled(false);
    QVERIFY(a != b);
    b = a;
    b.setLastUpdated(-1);
    QVERIFY(a != b);
}

void TestLogonHours::restrictionCells_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("allowed") << 1 << "allowed";
    QTest::newRow("denied") << 2 << "denied";
    QTest::newRow("custom") << 3 << "custom";
    // A type this console does not know, by the number the server stores.
    QTest::newRow("0") << 0 << "unknown (0)";
    QTest::newRow("7") << 7 << "unknown (7)";
    // The rule holds the type unsigned, but the cell shows the signed byte that travels on the
    // wire, so 255 reads as -1.
    QTest::newRow("255") << 255 << "unknown (-1)";
}

void TestLogonHours::restrictionCells()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QLogonHoursModel model({rule("alice", false, static_cast<quint8>(type), 1)}, nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("alice"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), text);
}

// The edge is 24 pixels times the screen's ratio, for example 24 * 1.5 = 36.
void TestLogonHours::rowIcons_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("edge");
    QTest::newRow("1.0") << 1.0 << 24;
    QTest::newRow("1.5") << 1.5 << 36;
    QTest::newRow("2.0") << 2.0 << 48;
}

void TestLogonHours::rowIcons()
{
    QFETCH(double, ratio);
    QFETCH(int, edge);
    QLogonHoursModel model({rule("alice", false, 1, 1), rule("Sales", true, 1, 1)}, nullptr, ratio);
    for (int row = 0; row < 2; ++row) {
        const QPixmap icon = model.data(model.index(row, 0), Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.width() <= edge && icon.height() <= edge);
        // The picture keeps its proportions, so only its longer side has to reach the edge.
        QCOMPARE(qMax(icon.width(), icon.height()), edge);
        QVERIFY(!model.data(model.index(row, 1), Qt::DecorationRole).isValid());
    }
    const QImage user = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    const QImage group = model.data(model.index(1, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    // Repeats the expected steps on the group picture. The edge counts device pixels, so the ratio
    // must not be multiplied in a second time.
    QPixmap groupSource(QStringLiteral(":/icons/MgmtUserGroup"));
    groupSource.setDevicePixelRatio(ratio);
    const QImage expectedGroup = groupSource.scaled(edge, edge, Qt::KeepAspectRatio, Qt::FastTransformation).toImage();
    QCOMPARE(group.devicePixelRatio(), ratio);
    // QImage equality also compares the pixel format, so both sides are brought to the same one
    // first.
    QCOMPARE(group.convertToFormat(QImage::Format_ARGB32), expectedGroup.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(user != group);
}

void TestLogonHours::proxyAndModelChecks()
{
    const QList<QLogonHoursPtr> rules{rule("bob", false, 2, 1700000000), rule("Sales", true, 3, -1),
                                      rule("carol", false, 1, 0)};
    QLogonHoursModel model(rules, nullptr);
    QLogonHoursFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // The testers stay connected until the end of the test and check the models again on each
    // change they signal, so the setList call below is covered too. Being declared last, they are
    // destroyed before the models.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(proxy.rowCount(), 2);
    // Row 1 of the proxy is row 2 of the model: Sales, between the two, is left out.
    QCOMPARE(proxy.index(1, 0).data().toString(), QStringLiteral("carol"));
    QCOMPARE(model.data(model.index(1, 1), QLogonHoursModel::MarkerRole), QVariant(qint64(-1)));
    // Compares pointers, so the role has to hand out the same rule object, not an equal copy.
    QCOMPARE(model.data(model.index(2, 0), QLogonHoursModel::RuleRole).value<QLogonHoursPtr>(), rules[2]);
    QVERIFY(!model.data(model.index(3, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("User or Group"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Restriction"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());

    // The proxy has to follow the replaced list; if the model did not announce the change, it
    // would still count two rows.
    model.setList({rule("dave", false, 1, 5)});
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QLogonHoursPtr>()), "veltrano::data::security::QLogonHoursPtr");
}

// Creates the application object, which has to exist before rowIcons makes a QPixmap; the variant
// without a GUI would not do.
QTEST_MAIN(TestLogonHours)
#include "tst_logonhours.moc"
