// The ACME request log and its table.

#include "security/QACMELog.h"
#include "security_types.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDateTime>
#include <QTest>

#include <ctime>

using namespace veltrano::data::security;
namespace wire = veltrano::thrift::security;

namespace {

// Builds an entry as it arrives from the server. The type is a signed byte there, so kinds above
// 127 have to be given as negative numbers.
wire::ACMELogEntry line(int8_t type, int64_t timestamp = 0, int32_t id = 1)
{
    wire::ACMELogEntry r;
    r.type = type;
    r.timestamp = timestamp;
    r.message = "Order created";
    // The three escaped bytes are an en dash in UTF-8, which shows whether the conversion decodes
    // the text as UTF-8.
    r.details = "Details \xe2\x80\x93 more";
    r.logID = id;
    return r;
}

} // namespace

// Follows log entries from the Thrift record through QACMELogEntry into the cells of
// QACMELogModel. No server or context is involved, but the time cells depend on the zone set in
// initTestCase().
class TestAcmeLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void entryFromTheWire();
    void kindsAndColours_data();
    void kindsAndColours();
    void cellsAndHeaders();
};

void TestAcmeLog::initTestCase()
{
    // A fixed zone one hour ahead of UTC, without daylight saving.
    qputenv("TZ", "XXX-1");
    tzset();
}

void TestAcmeLog::entryFromTheWire()
{
    const QACMELogEntryPtr e = QACMELogEntry::fromThrift(line(-1, 1700000000, 42));
    // The signed -1 is read as an unsigned byte: 256 - 1 = 255.
    QCOMPARE(e->type(), quint8(255));
    QCOMPARE(e->timestamp(), qint64(1700000000));
    QCOMPARE(e->message(), QStringLiteral("Order created"));
    QCOMPARE(e->details(), QString::fromUtf8("Details – more"));
    QCOMPARE(e->logID(), 42);
    const auto list = QACMELogEntry::fromThriftList({line(0, 1, 1), line(1, 2, 2)});
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1]->logID(), 2);
}

void TestAcmeLog::kindsAndColours_data()
{
    QTest::addColumn<int>("wireType");
    QTest::addColumn<QString>("text");
    // An invalid QVariant stands for no colour of its own, which a QColor column could not
    // express.
    QTest::addColumn<QVariant>("background");
    QTest::newRow("info") << 0 << "Info" << QVariant();
    QTest::newRow("success") << 1 << "Success" << QVariant(QColor(Qt::green));
    QTest::newRow("warning") << 2 << "Warning" << QVariant(QColor(255, 165, 0));
    // -1 becomes 255, the error kind, whereas -2 in the last row becomes 254 and is unknown.
    QTest::newRow("error") << -1 << "Error" << QVariant(QColor(Qt::red));
    // Unknown kinds share the red of errors, so the text is what tells them apart.
    QTest::newRow("3") << 3 << "Unknown" << QVariant(QColor(Qt::red));
    QTest::newRow("7") << 7 << "Unknown" << QVariant(QColor(Qt::red));
    QTest::newRow("254") << -2 << "Unknown" << QVariant(QColor(Qt::red));
}

void TestAcmeLog::kindsAndColours()
{
    QFETCH(int, wireType);
    QFETCH(QString, text);
    QFETCH(QVariant, background);
    QACMELogModel model(QACMELogEntry::fromThriftList({line(static_cast<int8_t>(wireType))}), nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), text);
    // A coloured ground comes with black text (also beside a dark window);
    // plain rows keep the view's colours.
    const QVariant foreground = background.isValid() ? QVariant(QColor(Qt::black)) : QVariant();
    // The colour depends on the entry and not on the column, so the whole row must agree.
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(model.data(model.index(0, column), Qt::BackgroundRole), background);
        QCOMPARE(model.data(model.index(0, column), Qt::ForegroundRole), foreground);
    }
}

void TestAcmeLog::cellsAndHeaders()
{
    const auto list = QACMELogEntry::fromThriftList({line(1, 0, 7), line(2, 1700000000, 8)});
    QACMELogModel model(list, nullptr);
    // Checks the model's structure and signals as long as it lives, including the setList() at the
    // end, and reports problems as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Local time, one hour ahead of UTC (see initTestCase).
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.01.1970 01:00:00"));
    // 1700000000 is 22:13:20 UTC on that day; the fixed zone adds one hour.
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("14.11.2023 23:13:20"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Order created"));
    const QVariant id = model.data(model.index(1, 3));
    // The type is compared as well, because toUInt() would also accept the text "8".
    QCOMPARE(id.userType(), int(QMetaType::UInt));
    QCOMPARE(id.toUInt(), 8u);
    QCOMPARE(model.data(model.index(1, 0), QACMELogModel::EntryRole).value<QACMELogEntryPtr>(), list[1]);
    // Column 4 and row 2 are each one past the end; they and an unknown role must give an invalid
    // value.
    QVERIFY(!model.data(model.index(0, 4)).isValid());
    QVERIFY(!model.data(model.index(2, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::UserRole + 1).isValid());

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QVERIFY(model.headerData(3, Qt::Horizontal).toString().isEmpty());
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());

    // Emptying the list removes the rows but must keep the four columns.
    model.setList({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 4);
}

QTEST_MAIN(TestAcmeLog)
#include "tst_acmelog.moc"
