// Lists whose entries share a key, as a server may send them (many blocked
// entries of one address, allow-list rows of one range): a refill keeps the
// selected rows on their places among the rows of their key, and costs no
// more than the same refill of as many different keys, side by side. So do
// keys a server built to share one qHash under every seed (texts of one
// length whose difference lies in the kernel of a CRC). A watchdog ends a
// row once the repeated or colliding keys' refill has passed its bound.

#include "QDataConversions.h"
#include "QSharedListModel.h"
#include "QSortKeyProxyModel.h"

#include "../support/CollidingKeys.h"
#include "../support/Watchdog.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

using namespace veltrano::data;

namespace {

struct Row {
    QString name;
    int serial = 0;

    bool operator==(const Row& other) const { return name == other.name && serial == other.serial; }
};
using RowPtr = QSharedPointer<Row>;

RowPtr row(const QString& name, int serial)
{
    return RowPtr(new Row{name, serial});
}

// Both models' cells: the name, then the serial.
QVariant cell(const Row& entry, int column, int role)
{
    if (role != Qt::DisplayRole)
        return QVariant();
    return column == 0 ? QVariant(entry.name) : QVariant(entry.serial);
}

QString title(int section)
{
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("Serial");
}

// Entries known by their name as a QVariant, as the security lists know
// their addresses and ranges.
class VariantKeyModel : public QSharedListTableModel<Row, 2> {
public:
    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const RowPtr& entry, const QModelIndex& index, int role) const override
    {
        return cell(*entry, index.column(), role);
    }
    QString headerTitle(int section) const override { return title(section); }
    QVariant itemKey(const Row& entry) const override { return entry.name; }
};

// The same with a typed key, as the monitoring tables know their connections.
class TypedKeyModel : public QKeyedListTableModel<Row, 2, QString> {
public:
    using QKeyedListTableModel::QKeyedListTableModel;

protected:
    QVariant itemData(const RowPtr& entry, const QModelIndex& index, int role) const override
    {
        return cell(*entry, index.column(), role);
    }
    QString headerTitle(int section) const override { return title(section); }
    const QString& entryKey(const Row& entry) const override { return entry.name; }
};

using Base = QSharedListModelBase<Row, QAbstractTableModel>;

// A model of either kind, shown through a sorting proxy or not, with a
// selection on what is shown.
struct Shown {
    Shown(bool typed, bool sorted, const Base::List& list)
    {
        if (typed)
            model = std::make_unique<TypedKeyModel>(list, nullptr);
        else
            model = std::make_unique<VariantKeyModel>(list, nullptr);
        view = model.get();
        if (sorted) {
            proxy.setSourceModel(model.get());
            proxy.sort(0);
            view = &proxy;
        }
        selection = std::make_unique<QItemSelectionModel>(view);
    }

    // Selects the rows of these serials (rows of the view), in one change.
    void select(const QList<int>& serials)
    {
        QItemSelection rows;
        for (int r = 0; r < view->rowCount(); ++r) {
            if (serials.contains(serialAt(r)))
                rows.select(view->index(r, 0), view->index(r, 1));
        }
        selection->select(rows, QItemSelectionModel::ClearAndSelect);
    }

    int serialAt(int viewRow) const { return view->index(viewRow, 1).data().toInt(); }

    QList<int> selectedSerials() const
    {
        QList<int> serials;
        for (const QModelIndex& index : selection->selectedRows(0))
            serials << serialAt(index.row());
        std::sort(serials.begin(), serials.end());
        return serials;
    }

    std::unique_ptr<Base> model;
    QSortKeyProxyModel proxy;
    QAbstractItemModel* view = nullptr;
    std::unique_ptr<QItemSelectionModel> selection;
};

constexpr int kEntries = 3000;
// Keys of one hash cost a search of the bucket for each: a fault shows at
// more rows than one repeated key needs.
constexpr int kCollidingEntries = 10000;
// How much slower than the different keys the repeated ones may be, and a
// floor for timer and machine noise.
constexpr int kRatio = 8;
constexpr std::chrono::milliseconds kFloor(300);

// The keys under test beside different ones: one key for every entry; keys
// of one qHash, each its own; the same keys two entries each.
enum class Keys { OneKey, OneHash, OneHashInPairs };

// `count` entries, serials from `firstSerial`. Plainly each has a key of
// its own (two entries each for the keys in pairs); else the keys `keys`
// says, from `colliding`.
Base::List entries(Keys keys, bool plain, int count, int firstSerial, const QVector<QString>& colliding = {})
{
    Base::List list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int key = keys == Keys::OneHashInPairs ? i / 2 : i;
        QString name;
        if (plain)
            name = QStringLiteral("198.51.%1").arg(key, 5, 10, QLatin1Char('0'));
        else if (keys == Keys::OneKey)
            name = QStringLiteral("203.0.113.7");
        else
            name = colliding.at(key);
        list << row(name, firstSerial + i);
    }
    return list;
}

} // namespace

Q_DECLARE_METATYPE(Keys)

class RepeatedKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void placesAmongTheKeysRows_data();
    void placesAmongTheKeysRows();
    void refillOfRepeatedKeysIsBounded_data();
    void refillOfRepeatedKeysIsBounded();
    void listsOfOneHashCompareBounded();
};

void RepeatedKeysTest::placesAmongTheKeysRows_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("keys as variants") << false << false;
    QTest::newRow("typed keys") << true << false;
    QTest::newRow("keys as variants through a sorting proxy") << false << true;
    QTest::newRow("typed keys through a sorting proxy") << true << true;
}

// Five entries of one address among others; the second and fourth of them
// selected. The next poll brings them again: the same two places stay
// selected, not every row of the address and not its first rows. With fewer
// rows of the address, an entry whose place is gone takes one left over.
void RepeatedKeysTest::placesAmongTheKeysRows()
{
    QFETCH(bool, typed);
    QFETCH(bool, sorted);
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    Shown shown(typed, sorted, {row(a, 1), row(b, 2), row(a, 3), row(a, 4), row(a, 5), row(b, 6), row(a, 7)});
    shown.select({3, 5});
    // The current row on the first row of the other address.
    for (int r = 0; r < shown.view->rowCount(); ++r) {
        if (shown.serialAt(r) == 2)
            shown.selection->setCurrentIndex(shown.view->index(r, 0), QItemSelectionModel::NoUpdate);
    }
    auto current = [&] { return shown.serialAt(shown.selection->currentIndex().row()); };

    shown.model->setList({row(a, 11), row(b, 12), row(a, 13), row(a, 14), row(a, 15), row(b, 16), row(a, 17)});
    QCOMPARE(shown.selectedSerials(), (QList<int>{13, 15}));
    QCOMPARE(current(), 12);

    // The address's rows elsewhere and in another number: its second row is
    // still there, its fourth is gone and the entry takes the first row left.
    shown.model->setList({row(b, 22), row(a, 21), row(b, 26), row(a, 23), row(a, 24)});
    QCOMPARE(shown.selectedSerials(), (QList<int>{21, 23}));
    QCOMPARE(current(), 22);

    // One row of the address left: one of the two keeps it, the other goes.
    shown.model->setList({row(a, 31), row(b, 32)});
    QCOMPARE(shown.selectedSerials(), (QList<int>{31}));
    QCOMPARE(current(), 32);
}

void RepeatedKeysTest::refillOfRepeatedKeysIsBounded_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<int>("step"); // every step-th row selected
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("count");
    QTest::newRow("one row selected") << false << true << kEntries << Keys::OneKey << kEntries;
    QTest::newRow("1000 rows selected, keys as variants") << false << false << 3 << Keys::OneKey << kEntries;
    QTest::newRow("1000 rows selected, typed keys") << true << false << 3 << Keys::OneKey << kEntries;
    QTest::newRow("1000 rows selected through a sorting proxy") << false << true << 3 << Keys::OneKey << kEntries;
    QTest::newRow("every row selected, typed keys through a sorting proxy")
        << true << true << 1 << Keys::OneKey << kEntries;
    const int many = kCollidingEntries;
    QTest::newRow("one hash, every row selected, keys as variants") << false << false << 1 << Keys::OneHash << many;
    QTest::newRow("one hash, every row selected, typed keys through a sorting proxy")
        << true << true << 1 << Keys::OneHash << many;
    QTest::newRow("one hash in pairs, two rows selected, keys as variants through a sorting proxy")
        << false << true << many / 2 << Keys::OneHashInPairs << many;
    QTest::newRow("one hash in pairs, a third selected, typed keys")
        << true << false << 3 << Keys::OneHashInPairs << many;
}

// The same refill, once with different keys and once with the keys under
// test; the selected rows stay as many and on their places.
void RepeatedKeysTest::refillOfRepeatedKeysIsBounded()
{
    QFETCH(bool, typed);
    QFETCH(bool, sorted);
    QFETCH(int, step);
    QFETCH(Keys, keys);
    QFETCH(int, count);
    QVector<QString> colliding;
    if (keys != Keys::OneKey) {
        colliding = collidingkeys::addressesOfOneHash(count);
        QCOMPARE(QSet<QString>(colliding.cbegin(), colliding.cend()).size(), count);
        if (!collidingkeys::collideUnderQHash(colliding, {1u, 0x9e3779b9u, uint(qGlobalQHashSeed())}))
            QSKIP("qHash of a text is not affine in its bits here: no keys of one hash to build");
    }
    QList<int> selected;
    for (int i = 1; i < count; i += step)
        selected << i;

    std::chrono::milliseconds times[2];
    for (const bool plain : {true, false}) {
        Shown shown(typed, sorted, entries(keys, plain, count, 0, colliding));
        shown.select(selected);
        QCOMPARE(shown.selectedSerials().size(), selected.size());
        const Base::List next = entries(keys, plain, count, count, colliding);
        QElapsedTimer clock;
        if (!plain) {
            const auto bound = std::max(kRatio * times[0], kFloor);
            const watchdog::Watchdog dog(bound, "a refill of rows of one key or one hash");
            clock.start();
            shown.model->setList(next);
            times[1] = std::chrono::milliseconds(clock.elapsed());
        } else {
            clock.start();
            shown.model->setList(next);
            times[0] = std::chrono::milliseconds(clock.elapsed());
        }
        QList<int> expected;
        for (const int serial : qAsConst(selected))
            expected << serial + count;
        QCOMPARE(shown.selectedSerials(), expected);
    }
    std::printf("refill of %d rows, %d selected: different keys %lld ms, %s %lld ms\n", count,
                int(selected.size()), static_cast<long long>(times[0].count()),
                keys == Keys::OneKey ? "one key" : "one hash", static_cast<long long>(times[1].count()));
}

// A list is compared with its baseline by key in any order (the security
// lists at every refresh): 10 000 addresses of one qHash, the second list
// in the reverse order, cost no more than as many ordinary addresses.
void RepeatedKeysTest::listsOfOneHashCompareBounded()
{
    const QVector<QString> colliding = collidingkeys::addressesOfOneHash(kCollidingEntries);
    if (!collidingkeys::collideUnderQHash(colliding, {1u, uint(qGlobalQHashSeed())}))
        QSKIP("qHash of a text is not affine in its bits here: no keys of one hash to build");
    const auto byName = [](const Row& entry) { return entry.name; };
    std::chrono::milliseconds plainTime(0);
    for (const bool plain : {true, false}) {
        Base::List list;
        for (int i = 0; i < kCollidingEntries; ++i)
            list << row(plain ? QStringLiteral("198.51.%1").arg(i, 5, 10, QLatin1Char('0')) : colliding.at(i), i);
        Base::List reversed;
        for (int i = kCollidingEntries - 1; i >= 0; --i)
            reversed << row(list.at(i)->name, list.at(i)->serial);
        Base::List changed = reversed;
        changed[0] = row(changed.at(0)->name, -1);
        QElapsedTimer clock;
        clock.start();
        std::optional<watchdog::Watchdog> dog;
        if (!plain)
            dog.emplace(std::max(kRatio * plainTime, kFloor), "comparing lists of one hash");
        QVERIFY(sharedListsEqualAsPermutation(list, reversed, byName));
        QVERIFY(!sharedListsEqualAsPermutation(list, changed, byName));
        const auto took = std::chrono::milliseconds(clock.elapsed());
        if (plain)
            plainTime = took;
        std::printf("comparing %d %s addresses in any order: %lld ms\n", kCollidingEntries,
                    plain ? "ordinary" : "one-hash", static_cast<long long>(took.count()));
    }
}

QTEST_MAIN(RepeatedKeysTest)
#include "tst_repeatedkeys.moc"
