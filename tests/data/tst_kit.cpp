// The shared kit of the data model: conversions, comparisons, display helpers,
// the list-model base and the marker filter proxy.

#include "MainWindowRoute.h"
#include "QDataKit.h"
#include "SecretText.h"

#include <QAbstractItemModelTester>
#include <QDebug>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

using namespace veltrano::data;

namespace {

struct Row {
    QString name;
    QVariant marker;
};
using RowPtr = QSharedPointer<Row>;

// The smallest model built on the kit: one name column, the marker under 257.
class RowModel : public QSharedListTableModel<Row, 2> {
public:
    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const RowPtr& row, const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 0)
            return row->name;
        if (role == Qt::UserRole + 1)
            return row->marker;
        return QVariant();
    }
    QString headerTitle(int section) const override { return section == 0 ? QStringLiteral("Name") : QStringLiteral("Other"); }
};

RowPtr row(const QString& name, const QVariant& marker) { return RowPtr(new Row{name, marker}); }

// The same rows known by their name across refills, as the monitoring and
// status lists know theirs.
class KeyedRowModel : public RowModel {
public:
    using RowModel::RowModel;

protected:
    QVariant itemKey(const Row& item) const override { return item.name; }
};

// The same rows known by their name as a typed key, as the monitoring tables
// know their connections.
class TypedKeyRowModel : public QKeyedListTableModel<Row, 1, QString> {
public:
    using QKeyedListTableModel::QKeyedListTableModel;

protected:
    QVariant itemData(const RowPtr& row, const QModelIndex&, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(row->name) : QVariant();
    }
    QString headerTitle(int) const override { return QStringLiteral("Name"); }
    const QString& entryKey(const Row& item) const override { return item.name; }
};

// A record converted on whatever thread its slice runs on.
struct Converted {
    int value = 0;
    std::thread::id thread;
    static QSharedPointer<Converted> fromThrift(const int& record)
    {
        auto converted = QSharedPointer<Converted>::create();
        converted->value = record;
        converted->thread = std::this_thread::get_id();
        return converted;
    }
};

// A record whose conversion fails for the records at or above `failFrom`
// (the records are their indexes), saying which record.
struct Failing {
    static inline int failFrom = 0;
    static QSharedPointer<Failing> fromThrift(const int& record)
    {
        if (record >= failFrom)
            throw std::runtime_error("record " + std::to_string(record));
        return QSharedPointer<Failing>::create();
    }
};

// A record with texts that many records of a list may repeat.
struct WireTexts {
    std::string text;
    std::vector<std::string> names;
};

struct RepeatedTexts {
    QString text;
    QStringList names;
    static QSharedPointer<RepeatedTexts> fromThrift(const WireTexts& record)
    {
        auto converted = QSharedPointer<RepeatedTexts>::create();
        converted->text = repeatedWireText(record.text);
        converted->names = toRepeatedQStringList(record.names);
        return converted;
    }
};

} // namespace

class TestKit : public QObject {
    Q_OBJECT

private slots:
    void stringLists();
    void wireTexts();
    void wireTextsKeepTheirBytes_data();
    void wireTextsKeepTheirBytes();
    void everyShortTextKeepsItsBytes();
    void wireTimeRead_data();
    void wireTimeRead();
    void wireTimeWrite_data();
    void wireTimeWrite();
    void wireTimeKept_data();
    void wireTimeKept();
    void wireTextKeepsByteOrderMark();
    void permutation_data();
    void permutation();
    void sharedLists();
    void mappedPrefix_data();
    void mappedPrefix();
    void duration_data();
    void duration();
    void flags();
    void markerValue_data();
    void markerValue();
    void proxyHidesDeletedRows();
    void modelBase();
    void refillKeepsSortAndSelection();
    void typedKeysFollowTheirRows_data();
    void typedKeysFollowTheirRows();
    void sharedKeysKeepTheirRows_data();
    void sharedKeysKeepTheirRows();
    void longListsConvertInOrder();
    void failedSliceIsThrown_data();
    void failedSliceIsThrown();
    void repeatedTexts_data();
    void repeatedTexts();
    void routeMetaType();
};

void TestKit::stringLists()
{
    const std::vector<std::string> wire{"a", "\xc3\xa4\xc3\xb6", "", "a"};
    const QStringList list = toQStringList(wire);
    QCOMPARE(list, (QStringList{"a", QString::fromUtf8("äö"), "", "a"}));
    QCOMPARE(toStdStringVector(list), wire);
    QVERIFY(toQStringList({}).isEmpty());
    QVERIFY(toStdStringVector({}).empty());
}

// A wire text in UTF-8 converts to what QString::fromStdString gives, down
// to an empty text being empty and not null, whether converted on its own or
// as a shared code; an empty one changed later changes no other.
void TestKit::wireTexts()
{
    // ASCII throughout, and texts with a character above 0x7F at either end
    // of an eight-byte step, or after a NUL byte.
    for (const std::string& wire :
         {std::string(), std::string("a"), std::string("\xc3\xa4\xc3\xb6"), std::string(40, 'x'),
          std::string("abcdefg\xc3\xa4"), std::string(8, 'a') + "\xc3\xa4", std::string(15, 'a') + "\xc3\xa4",
          std::string("\xe6\x97\xa5") + std::string(16, 'a'), std::string("a\0b\x7f", 4),
          std::string("a\0\xc3\xa4", 4), std::string("\xef\xbf\xbe\xef\xbf\xbf\xf4\x8f\xbf\xbf\xef\xb7\x90")}) {
        const QString expected = QString::fromStdString(wire);
        for (const QString& text : {fromWireText(wire), sharedWireCode(wire)}) {
            QCOMPARE(text, expected);
            QCOMPARE(text.isNull(), expected.isNull());
            QCOMPARE(text.isEmpty(), expected.isEmpty());
        }
        QCOMPARE(toWireText(expected), wire);
    }
    QString edited = fromWireText(std::string());
    edited += QLatin1String("changed");
    QCOMPARE(fromWireText(std::string()), QString(""));
    QVERIFY(!fromWireText(std::string()).isNull());
}

void TestKit::wireTextsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("shown");
    const auto held = [](std::initializer_list<int> bytes) {
        QString text;
        for (const int byte : bytes)
            text += QChar(0xDC00 + byte);
        return text;
    };
    QTest::newRow("Latin-1") << QByteArray("Z\xfcrich") << (QStringLiteral("Z") + held({0xfc}) + QStringLiteral("rich"));
    QTest::newRow("lone continuation") << QByteArray("\x80") << held({0x80});
    QTest::newRow("cut at the end") << QByteArray("a\xe6\x97") << (QStringLiteral("a") + held({0xe6, 0x97}));
    QTest::newRow("cut before ASCII") << QByteArray("\xf0\x9f\x98x") << (held({0xf0, 0x9f, 0x98}) + QStringLiteral("x"));
    QTest::newRow("overlong") << QByteArray("\xc0\xaf\xe0\x80\xaf") << held({0xc0, 0xaf, 0xe0, 0x80, 0xaf});
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << held({0xed, 0xa0, 0x80});
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << held({0xf4, 0x90, 0x80, 0x80});
    QTest::newRow("never in UTF-8") << QByteArray("\xff\xfe") << held({0xff, 0xfe});
    // A character whose low surrogate lies where held bytes do, beside a
    // held byte: each keeps its own bytes.
    QTest::newRow("pair beside a held byte")
        << QByteArray("\xf0\x9f\x98\x80\x80") << (QString::fromUtf8("\xf0\x9f\x98\x80") + held({0x80}));
    QTest::newRow("byte-order mark, then not UTF-8")
        << QByteArray("\xef\xbb\xbf\xfc") << (QString(QChar(0xFEFF)) + held({0xfc}));
    QTest::newRow("UTF-8 replacement character itself")
        << QByteArray("\xef\xbf\xbd\xbd") << (QString(QChar(0xFFFD)) + held({0xbd}));
}

// A text that is not UTF-8 comes back byte for byte; what could be read
// stays readable beside what could not.
void TestKit::wireTextsKeepTheirBytes()
{
    QFETCH(QByteArray, wire);
    QFETCH(QString, shown);
    const std::string stored = wire.toStdString();
    for (const QString& text : {fromWireText(stored), sharedWireCode(stored), QString(repeatedWireText(stored))}) {
        QCOMPARE(text, shown);
        QCOMPARE(toWireText(text), stored);
    }
    QCOMPARE(toStdStringVector(toQStringList({stored, "a", stored})), (std::vector<std::string>{stored, "a", stored}));
    QCOMPARE(secretToWire(fromWireText(stored)), stored);
}

// Every text of one or two bytes, and of three and four bytes from the lead
// bytes whose next byte has a range of its own, comes back as it was; it
// reads as QString::fromUtf8 reads it exactly when that finds no fault.
void TestKit::everyShortTextKeepsItsBytes()
{
    // An empty answer when the text is kept and read as fromUtf8 reads it.
    const auto check = [](const std::string& wire) -> QString {
        const QString text = fromWireText(wire);
        if (toWireText(text) != wire)
            return QStringLiteral("not kept");
        // (After an ASCII letter, so that a byte-order mark is not dropped.)
        const QString qt = QString::fromUtf8(("a" + wire).data(), int(wire.size() + 1)).mid(1);
        bool held = false;
        for (int i = 0; i < text.size(); ++i) {
            const ushort unit = text.at(i).unicode();
            held = held || (unit >= 0xDC80 && unit <= 0xDCFF && (i == 0 || !text.at(i - 1).isHighSurrogate()));
        }
        if (held != qt.contains(QChar(0xFFFD)))
            return QStringLiteral("read as valid: %1").arg(!held);
        if (!held && text != qt)
            return QStringLiteral("read otherwise");
        return QString();
    };
    const auto failed = [&](const std::string& wire) {
        const QString problem = check(wire);
        if (!problem.isEmpty())
            qWarning().noquote() << QByteArray::fromStdString(wire).toHex(' ') << problem;
        return !problem.isEmpty();
    };
    std::string wire;
    for (int a = 0; a < 256; ++a) {
        wire.assign(1, char(a));
        QVERIFY(!failed(wire));
        for (int b = 0; b < 256; ++b) {
            wire.assign({char(a), char(b)});
            QVERIFY(!failed(wire));
        }
    }
    for (const int lead : {0xe0, 0xe1, 0xed, 0xee, 0xef, 0xf0, 0xf3, 0xf4, 0xf5}) {
        for (int b = 0x70; b < 0x100; ++b) {
            for (const int c : {0x41, 0x7f, 0x80, 0x9f, 0xa0, 0xbf, 0xc0, 0xff}) {
                wire.assign({char(lead), char(b), char(c)});
                QVERIFY(!failed(wire));
                for (const int d : {0x41, 0x80, 0xbf, 0xc0}) {
                    wire.assign({char(lead), char(b), char(c), char(d)});
                    QVERIFY(!failed(wire));
                }
            }
        }
    }
}

void TestKit::wireTimeRead_data()
{
    QTest::addColumn<qint64>("wire");
    QTest::addColumn<qint64>("secondsSinceEpoch");
    QTest::newRow("zero is the epoch") << qint64(0) << qint64(0);
    QTest::newRow("ordinary") << qint64(1700000000) << qint64(1700000000);
    QTest::newRow("beyond 2038 as unsigned") << qint64(3000000000) << qint64(3000000000);
    QTest::newRow("-1 is the last 32-bit second") << qint64(-1) << qint64(4294967295);
    QTest::newRow("high bits dropped") << (qint64(1) << 32 | 5) << qint64(5);
}

void TestKit::wireTimeRead()
{
    QFETCH(qint64, wire);
    QFETCH(qint64, secondsSinceEpoch);
    const QDateTime time = fromWireTime(wire);
    QVERIFY(time.isValid());
    QCOMPARE(time.timeSpec(), Qt::LocalTime);
    QCOMPARE(time.toSecsSinceEpoch(), secondsSinceEpoch);
}

void TestKit::wireTimeWrite_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<qint64>("wire");
    QTest::newRow("epoch") << QDateTime::fromSecsSinceEpoch(0) << qint64(0);
    QTest::newRow("ordinary") << QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC) << qint64(1700000000);
    QTest::newRow("null") << QDateTime() << qint64(4294967295);
    QTest::newRow("before 1970") << QDateTime::fromSecsSinceEpoch(-10, Qt::UTC) << qint64(4294967295);
    QTest::newRow("beyond 32 bits") << QDateTime::fromSecsSinceEpoch(qint64(5000000000), Qt::UTC) << qint64(4294967295);
}

void TestKit::wireTimeWrite()
{
    QFETCH(QDateTime, time);
    QFETCH(qint64, wire);
    QCOMPARE(toWireTime(time), wire);
}

void TestKit::wireTimeKept_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::newRow("ordinary") << qint64(1700000000);
    QTest::newRow("-1") << qint64(-1);
    QTest::newRow("2^32") << (qint64(1) << 32);
    QTest::newRow("2^32 + 5") << (qint64(1) << 32 | 5);
    QTest::newRow("i64 limit") << std::numeric_limits<qint64>::max();
    QTest::newRow("i64 minimum") << std::numeric_limits<qint64>::min();
}

// A time read from the wire and not changed goes back as stored, all 64
// bits; a changed one as toWireTime gives it.
void TestKit::wireTimeKept()
{
    QFETCH(qint64, stored);
    const QDateTime shown = fromWireTime(stored);
    QCOMPARE(toWireTime(shown, stored), stored);
    const QDateTime changed = shown.addSecs(60);
    QCOMPARE(toWireTime(changed, stored), toWireTime(changed));
    QCOMPARE(toWireTime(QDateTime(), std::nullopt), qint64(4294967295));
}

void TestKit::wireTextKeepsByteOrderMark()
{
    const QChar mark(0xFEFF);
    QCOMPARE(fromWireText("\xEF\xBB\xBFname"), QString(mark) + QStringLiteral("name"));
    QCOMPARE(fromWireText("\xEF\xBB\xBF\xEF\xBB\xBF"), QString(2, mark));
    QCOMPARE(fromWireText("a\xEF\xBB\xBF"), QStringLiteral("a") + mark);
    QCOMPARE(fromWireText(""), QStringLiteral(""));
    // And back, byte for byte.
    const std::string stored = "\xEF\xBB\xBF\xEF\xBB\xBFx";
    QCOMPARE(fromWireText(stored).toStdString(), stored);
}

void TestKit::permutation_data()
{
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("both empty") << QStringList{} << QStringList{} << true;
    QTest::newRow("other order") << QStringList{"a", "b"} << QStringList{"b", "a"} << true;
    QTest::newRow("duplicates counted") << QStringList{"a", "a", "b"} << QStringList{"a", "b", "b"} << false;
    QTest::newRow("extra element") << QStringList{"a"} << QStringList{"a", "a"} << false;
    QTest::newRow("case matters") << QStringList{"A"} << QStringList{"a"} << false;
    QTest::newRow("duplicates in other places") << QStringList{"a", "b", "a", "c"} << QStringList{"c", "a", "a", "b"}
                                                << true;
    QTest::newRow("one duplicate traded") << QStringList{"a", "a", "b", "b"} << QStringList{"a", "b", "b", "b"}
                                          << false;
    QTest::newRow("same start, other rest") << QStringList{"a", "b", "cc", "dd"} << QStringList{"a", "b", "dd", "ee"}
                                            << false;
    QTest::newRow("same start, rest reordered") << QStringList{"a", "b", "cc", "dd", "cc"}
                                                << QStringList{"a", "b", "cc", "cc", "dd"} << true;
    QTest::newRow("in order") << QStringList{"x", "y", "z"} << QStringList{"x", "y", "z"} << true;
}

void TestKit::permutation()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(bool, equal);
    QCOMPARE(equalAsPermutation(a, b), equal);
    QCOMPARE(equalAsPermutation(b, a), equal);
    const auto same = [](const QString& x, const QString& y) { return x == y; };
    QCOMPARE(equalAsPermutation(a, b, same), equal);
    // Hashed: by the element itself, by a key many elements share, by one key.
    const auto itself = [](const QString& x) { return x; };
    const auto length = [](const QString& x) { return x.size(); };
    const auto constant = [](const QString&) { return 0; };
    QCOMPARE(equalAsPermutation(a, b, same, itself), equal);
    QCOMPARE(equalAsPermutation(b, a, same, length), equal);
    QCOMPARE(equalAsPermutation(a, b, same, constant), equal);
}

void TestKit::sharedLists()
{
    using P = QSharedPointer<QString>;
    const QList<P> ab{P(new QString("a")), P(new QString("b"))};
    const QList<P> abCopy{P(new QString("a")), P(new QString("b"))};
    const QList<P> ba{P(new QString("b")), P(new QString("a"))};
    QVERIFY(sharedListsEqual(ab, abCopy));
    QVERIFY(!sharedListsEqual(ab, ba));
    QVERIFY(sharedListsEqualAsPermutation(ab, ba));
    QVERIFY(!sharedListsEqualAsPermutation(ab, QList<P>{P(new QString("a")), P()}));
    QVERIFY(sharedListsEqual(QList<P>{P()}, QList<P>{P()}));

    const auto byFirst = [](const QString& text) { return text.left(1); };
    const QList<P> withNulls{P(), P(new QString("a1")), P(new QString("a2")), P()};
    QVERIFY(sharedListsEqualAsPermutation(ab, ba, byFirst));
    QVERIFY(sharedListsEqualAsPermutation(
        withNulls, QList<P>{P(new QString("a2")), P(), P(new QString("a1")), P()}, byFirst));
    QVERIFY(!sharedListsEqualAsPermutation(
        withNulls, QList<P>{P(new QString("a2")), P(), P(new QString("a1")), P(new QString(""))}, byFirst));
    QVERIFY(!sharedListsEqualAsPermutation(
        withNulls, QList<P>{P(new QString("a2")), P(), P(new QString("a2")), P()}, byFirst));
}

void TestKit::mappedPrefix_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mapped") << "::ffff:192.0.2.7" << "192.0.2.7";
    QTest::newRow("upper case") << "::FFFF:10.1.2.3" << "10.1.2.3";
    QTest::newRow("ipv6") << "2001:db8::1" << "2001:db8::1";
    QTest::newRow("link local") << "fe80::1" << "fe80::1";
    QTest::newRow("prefix alone") << "::ffff:" << "";
    QTest::newRow("not at start") << "x::ffff:1.2.3.4" << "x::ffff:1.2.3.4";
}

void TestKit::mappedPrefix()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(withoutMappedIpv4Prefix(stored), shown);
}

void TestKit::duration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00:00:00";
    QTest::newRow("59") << qint64(59) << "00:00:59";
    QTest::newRow("3725") << qint64(3725) << "01:02:05";
    QTest::newRow("day minus one") << qint64(86399) << "23:59:59";
    QTest::newRow("one day") << qint64(86400) << "1 day(s) 00:00:00";
    QTest::newRow("90061") << qint64(90061) << "1 day(s) 01:01:01";
    QTest::newRow("two days") << qint64(172800) << "2 day(s) 00:00:00";
    QTest::newRow("beyond int range") << qint64(86400) * 100000 + 1 << "100000 day(s) 00:00:01";
}

void TestKit::duration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatDuration(seconds), text);
}

void TestKit::flags()
{
    QCOMPARE(countryFlagPath("DE"), QStringLiteral(":/flags/de.png"));
    QCOMPARE(countryFlagPath("xk"), QStringLiteral(":/flags/xk.png"));
    QCOMPARE(countryFlagPath("zz"), QStringLiteral(":/flags/unknown.png"));
    QCOMPARE(countryFlagPath("../icons/desktop"), QStringLiteral(":/flags/unknown.png"));
    // A code is a flag's name in ASCII: the Kelvin sign, which lower case
    // makes a "k", does not make "\u212AE" Kenya's.
    QCOMPARE(countryFlagPath(QStringLiteral("\u212AE")), QStringLiteral(":/flags/unknown.png"));
    QCOMPARE(countryFlagPath("Ke"), QStringLiteral(":/flags/ke.png"));
    QVERIFY(countryFlagIcon(QString()).isNull());
    QVERIFY(!countryFlagIcon("de").pixmap(16, 16).isNull());

    // Every flag and icon the console names is compiled in, 100 pixels wide.
    for (const char* name : {"de", "at", "xk", "loopback", "private", "unknown", "eu",
                             "gb-eng", "gb-nir", "gb-sct", "gb-wls"}) {
        const QImage image(QStringLiteral(":/flags/%1.png").arg(QLatin1String(name)));
        QVERIFY2(!image.isNull(), name);
        QCOMPARE(image.width(), 100);
        QVERIFY(image.height() >= 39 && image.height() <= 122);
    }
    for (const char* name : {"desktop", "remoteapp", "MgmtUser", "MgmtUserDisabled", "MgmtUserGroup"})
        QVERIFY2(!QImage(QStringLiteral(":/icons/%1").arg(QLatin1String(name))).isNull(), name);
}

void TestKit::markerValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("marker");
    QTest::newRow("signed -1") << QVariant(qint64(-1)) << qint64(-1);
    QTest::newRow("unsigned 64-bit -1") << QVariant::fromValue(quint64(-1)) << qint64(-1);
    QTest::newRow("int -1") << QVariant(-1) << qint64(-1);
    QTest::newRow("zero") << QVariant::fromValue(quint64(0)) << qint64(0);
    QTest::newRow("time stamp") << QVariant::fromValue(quint64(1700000000)) << qint64(1700000000);
    QTest::newRow("invalid") << QVariant() << qint64(0);
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << qint64(0);
    QTest::newRow("numeric text") << QVariant(QStringLiteral("-1")) << qint64(-1);
}

void TestKit::markerValue()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, marker);
    QCOMPARE(QMarkerFilterProxyModel::markerValue(value), marker);
}

void TestKit::proxyHidesDeletedRows()
{
    RowModel model({row("kept", qint64(1700000000)), row("deleted", QVariant::fromValue(quint64(-1))),
                    row("new", qint64(0)), row("deleted too", qint64(-1)), row("no marker", QVariant())},
                   nullptr);
    QMarkerFilterProxyModel proxy(Qt::UserRole + 1);
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 5);
    QStringList shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown << proxy.index(r, 0).data().toString();
    QCOMPARE(shown, (QStringList{"kept", "new", "no marker"}));

    // A row deleted in place disappears once the model says it changed.
    model.list().at(0)->marker = qint64(-1);
    model.refresh();
    QCOMPARE(proxy.rowCount(), 2);
}

void TestKit::modelBase()
{
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.refresh(); // nothing to announce on an empty table
    QCOMPARE(changed.count(), 0);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setList({row("a", 1), RowPtr(), row("c", 1)});
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);

    model.refresh();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(2, 1));

    QCOMPARE(model.data(model.index(0, 0)), QVariant("a"));
    QVERIFY(!model.data(model.index(1, 0)).isValid()); // null entry
    QVERIFY(!model.data(model.index(3, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 2)).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    RowModel other({row("x", 1), row("y", 1), row("z", 1), row("w", 1)}, nullptr);
    QVERIFY(!model.data(other.index(3, 0)).isValid()); // index of another model

    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant("Name"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags(Qt::NoItemFlags));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);
}

void TestKit::refillKeepsSortAndSelection()
{
    KeyedRowModel model({row("carl", 1), row("anna", 1), row("bert", 1), row("dora", 1)}, nullptr);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.sort(0, Qt::DescendingOrder);
    QItemSelectionModel selection(&proxy);
    auto rowOf = [&](const QString& name) {
        return proxy.match(proxy.index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly).value(0);
    };
    selection.setCurrentIndex(rowOf("bert"), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection.select(rowOf("carl"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto shown = [&] {
        QStringList names;
        for (int r = 0; r < proxy.rowCount(); ++r)
            names << proxy.index(r, 0).data().toString();
        return names;
    };
    auto selected = [&] {
        QStringList names;
        for (const QModelIndex& index : selection.selectedRows(0))
            names << index.data().toString();
        names.sort();
        return names;
    };

    // New objects with the same names, one more, one fewer, another order:
    // the sort holds, the selection and the current row stay on their names.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setList({row("emil", 1), row("bert", 1), row("anna", 1), row("carl", 1), row("fritz", 1)});
    QCOMPARE(reset.count(), 0);
    QCOMPARE(shown(), (QStringList{"fritz", "emil", "carl", "bert", "anna"}));
    QCOMPARE(selected(), (QStringList{"bert", "carl"}));
    QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("bert"));
    QCOMPARE(selection.currentIndex().column(), 0);

    // A selected row that goes leaves the others selected; the current one
    // going leaves no current row. The list replaced is answered, its
    // objects untouched.
    const KeyedRowModel::List before = model.list();
    const KeyedRowModel::List replaced = model.setList({row("anna", 1), row("carl", 1)});
    QCOMPARE(replaced, before);
    QCOMPARE(shown(), (QStringList{"carl", "anna"}));
    QCOMPARE(selected(), QStringList{"carl"});
    QVERIFY(!selection.currentIndex().isValid());

    // An empty list and the first fill after it are resets.
    model.setList({});
    model.setList({row("anna", 1)});
    QCOMPARE(reset.count(), 2);
    QCOMPARE(shown(), QStringList{"anna"});
}

void TestKit::typedKeysFollowTheirRows_data()
{
    QTest::addColumn<int>("selected");
    // A few keys are looked for in one walk, more through a hash.
    QTest::newRow("few keys") << 3;
    QTest::newRow("many keys") << 6;
}

// A refill with new objects in reverse order, the first one gone: the
// selected rows follow their names, the current row goes with its entry.
void TestKit::typedKeysFollowTheirRows()
{
    QFETCH(int, selected);
    QStringList names;
    TypedKeyRowModel::List list;
    for (int i = 0; i < 12; ++i) {
        names << QStringLiteral("row%1").arg(i, 2, 10, QLatin1Char('0'));
        list << row(names.last(), 1);
    }
    TypedKeyRowModel model(list, nullptr);
    QItemSelectionModel selection(&model);
    QStringList expected;
    // Every other row, so that each is a selection range of its own.
    for (int i = 0; i < selected; ++i) {
        selection.select(model.index(2 * i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (i > 0)
            expected << names.at(2 * i);
    }
    selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);

    TypedKeyRowModel::List next;
    for (int i = 11; i >= 1; --i)
        next << row(names.at(i), 1);
    model.setList(next);
    QStringList kept;
    for (const QModelIndex& index : selection.selectedRows(0))
        kept << index.data().toString();
    kept.sort();
    QCOMPARE(kept, expected);
    QVERIFY(!selection.currentIndex().isValid());
}

void TestKit::sharedKeysKeepTheirRows_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("keys as variants") << false << false;
    QTest::newRow("typed keys") << true << false;
    QTest::newRow("through a sorting proxy") << false << true;
    QTest::newRow("typed keys through a sorting proxy") << true << true;
}

// A list that holds one name three times: the selected rows and the current
// one keep to rows of their own across refills, in the order they stood, and
// the current row still follows its entry once the selection is dropped.
void TestKit::sharedKeysKeepTheirRows()
{
    QFETCH(bool, typed);
    QFETCH(bool, sorted);
    using Base = QSharedListModelBase<Row, QAbstractTableModel>;
    const Base::List first{row("anna", 1), row("bert", 1), row("anna", 2), row("anna", 3)};
    std::unique_ptr<Base> model;
    if (typed)
        model = std::make_unique<TypedKeyRowModel>(first, nullptr);
    else
        model = std::make_unique<KeyedRowModel>(first, nullptr);
    QSortKeyProxyModel proxy;
    QAbstractItemModel* shown = model.get();
    if (sorted) {
        proxy.setSourceModel(model.get());
        proxy.sort(0);
        shown = &proxy;
    }
    QItemSelectionModel selection(shown);
    auto indexOf = [&](const RowPtr& entry) {
        const QModelIndex source = model->index(model->list().indexOf(entry), 0);
        return sorted ? proxy.mapFromSource(source) : source;
    };
    auto entryAt = [&](const QModelIndex& index) { return model->itemAt(sorted ? proxy.mapToSource(index) : index); };
    auto selectedEntries = [&] {
        QSet<Row*> entries;
        for (const QModelIndex& index : selection.selectedRows(0))
            entries << entryAt(index).data();
        return entries;
    };
    selection.select(indexOf(first.at(0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(indexOf(first.at(2)), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const Base::List second{row("anna", 4), row("anna", 5), row("bert", 1), row("anna", 6)};
    model->setList(second);
    QCOMPARE(selectedEntries(), (QSet<Row*>{second.at(0).data(), second.at(1).data()}));
    QCOMPARE(entryAt(selection.currentIndex()), second.at(1));
    selection.clearSelection();
    const Base::List third{row("bert", 1), row("anna", 7)};
    model->setList(third);
    QCOMPARE(entryAt(selection.currentIndex()), third.at(1));
    QVERIFY(selectedEntries().isEmpty());

    // Fewer rows of the name than entries that stood on it: the later ones go.
    const Base::List fourth{row("anna", 8), row("anna", 9)};
    model->setList(fourth);
    selection.clearSelection();
    selection.select(indexOf(fourth.at(0)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(indexOf(fourth.at(1)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    model->setList({row("anna", 10)});
    QCOMPARE(selectedEntries(), (QSet<Row*>{model->list().at(0).data()}));
    QVERIFY(!selection.currentIndex().isValid());
}

void TestKit::longListsConvertInOrder()
{
    // Long enough to be spread over threads where the machine has them.
    std::vector<int> records(5000);
    std::iota(records.begin(), records.end(), 1);
    const QList<QSharedPointer<Converted>> list = convertFromThriftList<Converted>(records);
    QCOMPARE(list.size(), 5000);
    std::set<std::thread::id> threads;
    for (int i = 0; i < list.size(); ++i) {
        QVERIFY(list.at(i));
        QCOMPARE(list.at(i)->value, i + 1);
        threads.insert(list.at(i)->thread);
    }
    QVERIFY(threads.count(std::this_thread::get_id()) == 1);
    if (QThread::idealThreadCount() > 1)
        QVERIFY(threads.size() > 1);
    QVERIFY(convertFromThriftList<Converted>(std::vector<int>()).isEmpty());
}

void TestKit::failedSliceIsThrown_data()
{
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<QString>("thrown");
    // 8000 records: four slices of 2000 where the machine has the threads,
    // the first converted here, the others on the pool.
    QTest::newRow("first slice") << 10 << "record 10";
    QTest::newRow("last slice") << 7990 << "record 7990";
    QTest::newRow("from the second slice on: the second's") << 2500 << "record 2500";
}

// A conversion that throws in any slice throws on the calling thread, its own
// exception with its own words; none is swallowed.
void TestKit::failedSliceIsThrown()
{
    QFETCH(int, failFrom);
    QFETCH(QString, thrown);
    std::vector<int> records(8000);
    std::iota(records.begin(), records.end(), 0);
    Failing::failFrom = failFrom;
    QString caught;
    try {
        convertFromThriftList<Failing>(records);
    } catch (const std::runtime_error& e) {
        caught = QString::fromUtf8(e.what());
    }
    QCOMPARE(caught, thrown);
    // The pool is fit for the next list.
    Failing::failFrom = 1 << 30;
    QCOMPARE(convertFromThriftList<Failing>(records).size(), 8000);
}

void TestKit::repeatedTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("records");
    // Alike at the start, at the end or in length, empty, with a NUL byte,
    // not ASCII, long.
    const QStringList alike{"a", "", "ab", "abc", QString::fromUtf8("äö"), QString::fromUtf8("aö"),
                            QStringLiteral("a\0b"), QStringLiteral("a\0c"),
                            QStringLiteral("EXAMPLE\\Domain Users"), QStringLiteral("EXAMPLE\\Domain Admins"),
                            QStringLiteral("C:\\Program Files\\a\\run.exe"),
                            QStringLiteral("C:\\Program Files\\b\\run.exe"), QStringLiteral("EXAMPLE\\Domain Users "),
                            QString(1500, QLatin1Char('x')), QString(1499, QLatin1Char('x')) + QLatin1Char('y')};
    QTest::newRow("a few records") << QStringList(alike.mid(0, 4)) << 5;
    QTest::newRow("repeated and alike") << alike << 200;
    // More distinct texts than are kept at once, in lists long enough to be
    // spread over threads.
    QStringList many = alike;
    for (int i = 0; i < 3000; ++i)
        many << QStringLiteral("EXAMPLE\\group-%1").arg(i);
    QTest::newRow("many distinct") << many << 5000;
}

// Within a list, texts that records repeat are converted as each on its own
// would be, wherever they stand and whatever thread converts their slice.
void TestKit::repeatedTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(int, records);
    std::vector<std::string> wire;
    for (const QString& text : texts)
        wire.push_back(text.toStdString());
    const std::size_t count = wire.size();
    std::vector<WireTexts> list;
    for (int i = 0; i < records; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Lists of none to three names that records repeat, a few longer
        // than a table keeps.
        std::vector<std::string> names;
        const std::size_t length = at % 13 == 12 ? 20 : at % 4;
        for (std::size_t n = 0; n < length; ++n)
            names.push_back(wire[(at / 4 + n) % count]);
        list.push_back(WireTexts{wire[(at * 7) % count], names});
    }
    const QList<QSharedPointer<RepeatedTexts>> converted = convertFromThriftList<RepeatedTexts>(list);
    QCOMPARE(converted.size(), records);
    for (int i = 0; i < records; ++i) {
        const WireTexts& record = list[static_cast<std::size_t>(i)];
        const RepeatedTexts& got = *converted.at(i);
        QCOMPARE(got.text, QString::fromStdString(record.text));
        QVERIFY(!got.text.isNull());
        QCOMPARE(got.names, toQStringList(record.names));
    }
    // Each record's text and list are its own values.
    const QString first = converted.at(0)->text;
    converted.at(0)->text += QLatin1String("changed");
    for (int i = 1; i < records; ++i) {
        if (list[static_cast<std::size_t>(i)].text == list[0].text)
            QCOMPARE(converted.at(i)->text, first);
    }
    const int withNames = 1;
    const QStringList names = converted.at(withNames)->names;
    converted.at(withNames)->names.append(QStringLiteral("changed"));
    converted.at(withNames)->names.first() += QLatin1String("changed");
    for (int i = 0; i < records; ++i) {
        if (i != withNames && list[static_cast<std::size_t>(i)].names == list[withNames].names)
            QCOMPARE(converted.at(i)->names, names);
    }
    // Outside a list the same.
    for (const std::string& text : wire)
        QCOMPARE(repeatedWireText(text), QString::fromStdString(text));
}

namespace {

// A text records share never becomes a secret: what holds a secret refuses
// it, and takes a text of its own.
struct HoldsASecret {
    QV_SECRET_FIELD(secret, setSecret);
};

template <typename Text, typename = void>
struct SecretSetterTakes : std::false_type {};
template <typename Text>
struct SecretSetterTakes<Text, std::void_t<decltype(std::declval<HoldsASecret&>().setSecret(std::declval<Text>()))>>
    : std::true_type {};

static_assert(std::is_convertible_v<RepeatedText, QString>);
static_assert(!std::is_constructible_v<WipedString, RepeatedText>);
static_assert(!std::is_constructible_v<WipedString, const RepeatedText&>);
static_assert(!std::is_assignable_v<WipedString&, RepeatedText>);
static_assert(!std::is_assignable_v<WipedString&, const RepeatedText&>);
static_assert(!SecretSetterTakes<RepeatedText>::value);
static_assert(std::is_constructible_v<WipedString, QString>);
static_assert(std::is_assignable_v<WipedString&, QString>);
static_assert(SecretSetterTakes<QString>::value);

} // namespace

void TestKit::routeMetaType()
{
    using veltrano::gui::MainWindowRoute;
    QCOMPARE(QMetaType::typeName(qMetaTypeId<MainWindowRoute>()), "veltrano::gui::MainWindowRoute");
    // The warnings model delivers the route as an unsigned number; it converts.
    const QVariant fromModel = QVariant::fromValue(quint32(veltrano::gui::GatewayClientPolicies));
    QVERIFY(fromModel.canConvert<MainWindowRoute>());
    QCOMPARE(fromModel.value<MainWindowRoute>(), veltrano::gui::GatewayClientPolicies);
    QCOMPARE(int(veltrano::gui::ServerWarningsErrors), 100);
    QCOMPARE(int(veltrano::gui::BastorinGeoIPProtection), 4003);
    QCOMPARE(int(veltrano::gui::WebClientCustomIntegration), 5022);
}

QTEST_MAIN(TestKit)
#include "tst_kit.moc"
