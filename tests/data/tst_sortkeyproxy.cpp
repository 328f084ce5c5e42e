// The sorting proxy that reads each row's sort value once: it must order
// every kind of value exactly as QSortFilterProxyModel does, and see every
// change of its source. A connection table that orders its rows itself
// (typed keys, one sort per refill) must give that order as well.

#include "QSortKeyProxyModel.h"
#include "QSortedConnectionModels.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QAbstractTableModel>
#include <QStandardItemModel>
#include <QItemSelectionModel>
#include <QTest>

#include <algorithm>
#include <numeric>

using veltrano::data::QSortKeyProxyModel;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::data::rdgateway::QClientStatisticsModel;
using veltrano::data::rdgateway::QSortedClientStatisticsModel;

Q_DECLARE_METATYPE(QList<QVariant>)

namespace {

// One column of values (the sort role) beside the row's number, so that
// equal values show whether the sort kept their order.
void fill(QStandardItemModel& model, const QList<QVariant>& values)
{
    model.clear();
    model.setColumnCount(2);
    for (int row = 0; row < values.size(); ++row) {
        auto* value = new QStandardItem;
        value->setData(values.at(row), Qt::UserRole);
        model.appendRow({value, new QStandardItem(QString::number(row))});
    }
}

// The source rows in the proxy's order.
QList<int> order(const QAbstractProxyModel& proxy)
{
    QList<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows << proxy.mapToSource(proxy.index(row, 0)).row();
    return rows;
}

// The same two columns in a flat table model (no item has a parent), as
// the console's own tables are.
class ValuesTable : public QAbstractTableModel {
public:
    explicit ValuesTable(const QList<QVariant>& values)
        : m_values(values)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_values.size();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        if (index.column() == 0)
            return role == Qt::UserRole ? m_values.at(index.row()) : QVariant();
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }

    // As a refill: the model reset with new values.
    void setValues(const QList<QVariant>& values)
    {
        beginResetModel();
        m_values = values;
        endResetModel();
    }
    void setValue(int row, const QVariant& value)
    {
        m_values[row] = value;
        emit dataChanged(index(row, 0), index(row, 1));
    }
    void append(const QVariant& value)
    {
        beginInsertRows(QModelIndex(), m_values.size(), m_values.size());
        m_values << value;
        endInsertRows();
    }

private:
    QList<QVariant> m_values;
};

struct Pair {
    QStandardItemModel source;
    ValuesTable table;
    QSortFilterProxyModel reference;
    QSortKeyProxyModel proxy;

    explicit Pair(const QList<QVariant>& values, bool flat = false)
        : table(values)
    {
        fill(source, values);
        for (QSortFilterProxyModel* p : {&reference, static_cast<QSortFilterProxyModel*>(&proxy)}) {
            p->setSortRole(Qt::UserRole);
            p->setSourceModel(flat ? static_cast<QAbstractItemModel*>(&table) : &source);
        }
    }

    void set(Qt::CaseSensitivity cs, bool localeAware)
    {
        for (QSortFilterProxyModel* p : {&reference, static_cast<QSortFilterProxyModel*>(&proxy)}) {
            p->setSortCaseSensitivity(cs);
            p->setSortLocaleAware(localeAware);
        }
    }

    void sort(Qt::SortOrder sortOrder)
    {
        reference.sort(0, sortOrder);
        proxy.sort(0, sortOrder);
    }
};

} // namespace

class TestSortKeyProxy : public QObject {
    Q_OBJECT

private slots:
    void sameOrder_data();
    void sameOrder();
    void followsTheSource();
    void oneValueColumnFollowsTheSource();
    void connectionTableOrdersItself_data();
    void connectionTableOrdersItself();
    void textKeysSortedAsCompared();
};

void TestSortKeyProxy::sameOrder_data()
{
    QTest::addColumn<QList<QVariant>>("values");
    const QVariant none;
    QTest::newRow("texts, case and ties") << QList<QVariant>{QStringLiteral("beta"), QStringLiteral("Alpha"),
                                                             QStringLiteral("alpha"), QStringLiteral("Beta"),
                                                             QStringLiteral(""), QStringLiteral("Ärger"),
                                                             QStringLiteral("zeta"), QStringLiteral("ALPHA")};
    QTest::newRow("texts and invalid") << QList<QVariant>{QStringLiteral("b"), none, QStringLiteral("a"), none,
                                                          QStringLiteral("c")};
    QTest::newRow("int") << QList<QVariant>{3, -1, 3, 0, -7, 12};
    QTest::newRow("uint") << QList<QVariant>{QVariant(4u), QVariant(0u), QVariant(4294967295u), QVariant(4u)};
    QTest::newRow("qint64") << QList<QVariant>{QVariant(qint64(5000000000)), QVariant(qint64(-1)),
                                               QVariant(qint64(0)), none, QVariant(qint64(-5000000000))};
    QTest::newRow("quint64 marker") << QList<QVariant>{QVariant::fromValue(quint64(-1)), QVariant::fromValue(quint64(2)),
                                                       QVariant::fromValue(quint64(1))};
    QTest::newRow("double") << QList<QVariant>{2.5, -0.5, 2.5, 1e9, 0.0};
    QTest::newRow("mixed types") << QList<QVariant>{QVariant(7), QStringLiteral("6"), QVariant(qint64(8)),
                                                    QVariant(5u), none, QStringLiteral("x")};
    QTest::newRow("dates") << QList<QVariant>{QDate(2026, 1, 2), QDate(2025, 12, 31), none, QDate(2026, 1, 1)};
    // A column of one value (an icon column's empty text) keeps the rows'
    // order; one value that differs, read last, or equal only when converted,
    // must still be sorted into place.
    QList<QVariant> same;
    for (int row = 0; row < 40; ++row)
        same << QString();
    QTest::newRow("one value") << same;
    QTest::newRow("one value, one other last") << (same + QList<QVariant>{QStringLiteral("a")});
    QTest::newRow("one value, one other first") << (QList<QVariant>{QStringLiteral("a")} + same);
    QList<QVariant> ones;
    for (int row = 0; row < 40; ++row)
        ones << QVariant(1);
    QTest::newRow("equal numbers and a text of the same number")
        << (ones + QList<QVariant>{QStringLiteral("1"), QVariant(0)});
    QTest::newRow("invalid throughout") << QList<QVariant>{none, none, none, none};
}

// Each kind of value, both orders, with and without case, and locale-aware;
// over an item model and over a flat table.
void TestSortKeyProxy::sameOrder()
{
    QFETCH(QList<QVariant>, values);
    for (const bool flat : {false, true}) {
        Pair pair(values, flat);
        QAbstractItemModelTester tester(&pair.proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const bool localeAware : {false, true}) {
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                pair.set(cs, localeAware);
                for (const Qt::SortOrder sortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    pair.sort(sortOrder);
                    QCOMPARE(order(pair.proxy), order(pair.reference));
                }
            }
        }
    }
}

// Values read once must not outlive a change of the source: data changed in
// place, rows added and removed, a layout change, another sort role or
// column.
void TestSortKeyProxy::followsTheSource()
{
    Pair pair({QStringLiteral("m"), QStringLiteral("c"), QStringLiteral("x"), QStringLiteral("a")});
    pair.set(Qt::CaseInsensitive, false);
    pair.sort(Qt::AscendingOrder);
    QCOMPARE(order(pair.proxy), (QList<int>{3, 1, 0, 2}));

    pair.source.item(2)->setData(QStringLiteral("B"), Qt::UserRole);
    QCOMPARE(order(pair.proxy), order(pair.reference));
    QCOMPARE(order(pair.proxy), (QList<int>{3, 2, 1, 0}));

    auto* added = new QStandardItem;
    added->setData(QStringLiteral("d"), Qt::UserRole);
    pair.source.insertRow(0, {added, new QStandardItem(QStringLiteral("new"))});
    QCOMPARE(order(pair.proxy), order(pair.reference));
    pair.source.removeRow(2);
    QCOMPARE(order(pair.proxy), order(pair.reference));

    // The source sorts itself (a layout change) by the other column.
    pair.source.sort(1, Qt::DescendingOrder);
    QCOMPARE(order(pair.proxy), order(pair.reference));

    // The second column by its text, then the first again by display (no
    // text there): what the proxy kept for one column or role is not used
    // for another.
    pair.reference.setSortRole(Qt::DisplayRole);
    pair.proxy.setSortRole(Qt::DisplayRole);
    pair.reference.sort(1, Qt::DescendingOrder);
    pair.proxy.sort(1, Qt::DescendingOrder);
    QCOMPARE(order(pair.proxy), order(pair.reference));
    pair.reference.setSortRole(Qt::UserRole);
    pair.proxy.setSortRole(Qt::UserRole);
    pair.sort(Qt::AscendingOrder);
    QCOMPARE(order(pair.proxy), order(pair.reference));

    // A new source.
    QStandardItemModel other;
    fill(other, {3, 1, 2});
    pair.reference.setSourceModel(&other);
    pair.proxy.setSourceModel(&other);
    QCOMPARE(order(pair.proxy), (QList<int>{1, 2, 0}));
    QCOMPARE(order(pair.proxy), order(pair.reference));
}

// A sort by a column of one value keeps the source's order without sorting;
// a refill, a changed value, an added row or another sort role that brings
// a second value sorts by the column after all, and a refill of one value
// again keeps the new source's order.
void TestSortKeyProxy::oneValueColumnFollowsTheSource()
{
    const QString same = QStringLiteral("m");
    Pair pair({same, same, same, same}, true);
    pair.set(Qt::CaseInsensitive, false);
    QAbstractItemModelTester tester(&pair.proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    pair.sort(Qt::AscendingOrder);
    QCOMPARE(order(pair.proxy), (QList<int>{0, 1, 2, 3}));

    pair.table.setValues({same, QStringLiteral("b"), same, QStringLiteral("a")});
    QCOMPARE(order(pair.proxy), (QList<int>{3, 1, 0, 2}));
    QCOMPARE(order(pair.proxy), order(pair.reference));

    pair.table.setValues({same, same, same});
    QCOMPARE(order(pair.proxy), (QList<int>{0, 1, 2}));
    pair.sort(Qt::AscendingOrder);
    QCOMPARE(order(pair.proxy), (QList<int>{0, 1, 2}));
    pair.table.setValue(1, QStringLiteral("a"));
    QCOMPARE(order(pair.proxy), order(pair.reference));
    QCOMPARE(order(pair.proxy).first(), 1);

    pair.table.setValues({same, same, same});
    pair.sort(Qt::AscendingOrder);
    pair.table.append(QStringLiteral("a"));
    QCOMPARE(order(pair.proxy), order(pair.reference));
    QCOMPARE(order(pair.proxy).first(), 3);

    // The display role of the first column is empty throughout; the sort
    // role then brings the values in.
    pair.table.setValues({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
    pair.reference.setSortRole(Qt::DisplayRole);
    pair.proxy.setSortRole(Qt::DisplayRole);
    pair.sort(Qt::AscendingOrder);
    QCOMPARE(order(pair.proxy), (QList<int>{0, 1, 2}));
    pair.reference.setSortRole(Qt::UserRole);
    pair.proxy.setSortRole(Qt::UserRole);
    QCOMPARE(order(pair.proxy), (QList<int>{1, 2, 0}));
    QCOMPARE(order(pair.proxy), order(pair.reference));
}

namespace {

QClientStatisticPtr connection(const QString& cookie, qint32 id, const QString& user, const QString& address,
                               qint64 duration)
{
    auto c = QClientStatisticPtr::create();
    c->setConnectionCookie(cookie);
    c->setConnectionID(id);
    c->setUserName(user);
    c->setClientIP(address);
    c->setConnectedOnSeconds(1700000000 - duration);
    c->setConnectionDuration(duration);
    c->setInactiveDuration(duration % 7);
    return c;
}

// The cookies of the rows in the order a model shows them.
QStringList cookies(const QAbstractItemModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto entry = model.index(row, 0).data(QClientStatisticsModel::StatisticRole).value<QClientStatisticPtr>();
        shown << (entry ? entry->connectionCookie() : QStringLiteral("(none)"));
    }
    return shown;
}

} // namespace

void TestSortKeyProxy::connectionTableOrdersItself_data()
{
    QTest::addColumn<int>("column");
    for (int column = 0; column < 6; ++column)
        QTest::addRow("column %d", column) << column;
}

// The monitoring tables: the model sorts each new list itself, in the
// order a plain sorting proxy gives over the same sort values, equal keys
// (names that differ in case only, equal durations, an address shown
// without its IPv4-mapped prefix) in the order the server sent them (also
// two connections of the same id), ascending and descending alike. Sorting
// by another column keeps the selected connection selected.
void TestSortKeyProxy::connectionTableOrdersItself()
{
    QFETCH(int, column);
    const QList<QClientStatisticPtr> first{
        connection("{A}", 4, "EXAMPLE\\bert", "198.51.100.2", 60),
        connection("{B}", -1, "EXAMPLE\\anna", "::ffff:198.51.100.2", 600),
        connection("{C}", 2, "example\\BERT", "198.51.100.10", 60),
        QClientStatisticPtr(),
        connection("{D}", 9, "EXAMPLE\\Bert", "2001:db8::1", 5),
    };
    const QList<QClientStatisticPtr> second{
        first.at(4), connection("{E}", 3, "EXAMPLE\\carl", "198.51.100.2", 60), first.at(2), first.at(0),
        first.at(1), connection("{F}", 3, "example\\anna", "::FFFF:198.51.100.2", 5)};

    for (const Qt::SortOrder sortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QSortedClientStatisticsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QClientStatisticsModel plain;
        QSortFilterProxyModel reference;
        reference.setSortCaseSensitivity(Qt::CaseInsensitive);
        reference.setSortRole(QClientStatisticsModel::SortRole);
        reference.setSourceModel(&plain);
        model.sort(column, sortOrder);
        reference.sort(column, sortOrder);
        QCOMPARE(model.sortColumn(), column);

        for (const QList<QClientStatisticPtr>& list : {first, second}) {
            model.setList(list);
            plain.setList(list);
            QCOMPARE(cookies(model), cookies(reference));
        }

        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(cookies(model).indexOf(QStringLiteral("{E}")), 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        model.sort((column + 1) % 6, sortOrder);
        reference.sort((column + 1) % 6, sortOrder);
        QCOMPARE(cookies(model), cookies(reference));
        QCOMPARE(selection.currentIndex().row(), cookies(model).indexOf(QStringLiteral("{E}")));
    }
}

// The keys of a text column in the order QString::compare gives them
// without regard to case, ties in the order they came, both ways: texts
// that fold alike (final sigma, sharp s, title case, a capital and a small
// letter outside the basic plane), one text beginning another, lone halves
// of a surrogate pair, and rows without a key.
void TestSortKeyProxy::textKeysSortedAsCompared()
{
    const ushort loneHigh[] = {0xD801, 'a'};
    const ushort loneLow[] = {0xDC00, 'a'};
    const QStringList texts{QStringLiteral("stra\u00DFe"), QStringLiteral("STRASSE"), QStringLiteral("\u03A3\u03AF\u03C3"),
                            QStringLiteral("\u03C3\u03AF\u03C2"), QStringLiteral("\u03C3\u03AF\u03C3"),
                            QStringLiteral("\u0130stanbul"), QStringLiteral("istanbul"), QStringLiteral("\u01C5"),
                            QStringLiteral("\u01C6"), QStringLiteral("\u01C4"),
                            QString::fromUcs4(U"\U00010400abc"), QString::fromUcs4(U"\U00010428abc"),
                            QString::fromUcs4(U"\U00010400"), QStringLiteral("\uFFFD"), QString::fromUtf16(loneHigh, 2),
                            QString::fromUtf16(loneLow, 2), QStringLiteral("a"), QStringLiteral("A"), QString(),
                            QStringLiteral("ab"), QStringLiteral("aB"), QStringLiteral("EXAMPLE\\user10"),
                            QStringLiteral("example\\USER1"), QStringLiteral("EXAMPLE\\user1")};
    QVector<veltrano::data::QSortKey> keys;
    for (const QString& text : texts) {
        keys << veltrano::data::QSortKey(text);
        if (keys.size() % 5 == 0)
            keys << veltrano::data::QSortKey();
    }
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QVector<int> expected(keys.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? veltrano::data::sortKeyLess(keys.at(a), keys.at(b))
                                               : veltrano::data::sortKeyLess(keys.at(b), keys.at(a));
        });
        QCOMPARE(veltrano::data::sortedPositions(keys, order), expected);
    }
}

QTEST_MAIN(TestSortKeyProxy)
#include "tst_sortkeyproxy.moc"
