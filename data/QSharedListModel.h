#pragma once

// Bases of the data model's table and list models. A model shows one QList of
// shared value objects; a concrete model only adds its cells and headers:
//
//     class QWOLProxyDataModel : public QSharedListTableModel<QWOLProxy, 2> {
//         Q_OBJECT
//     public:
//         using QSharedListTableModel::QSharedListTableModel;   // (parent), (list, parent)
//     protected:
//         QVariant itemData(const QWOLProxyPtr& item, const QModelIndex& index, int role) const override;
//         QString headerTitle(int section) const override;       // tr("Host / IP"), ...
//     };
//
// Give every concrete model Q_OBJECT so that its texts are translated in the
// context of its own class name.
//
// What the bases do once for all:
//  - setList(list): take the list over, answering the one it replaced (a
//    caller may let go of its entries on a worker thread). A model whose
//    entries have a key (itemKey) keeps what views and proxies hold on to
//    across the refill: the
//    new list comes as a layout change, every persistent index (a view's
//    selection and current row) moves to the row of the entry with its key
//    (entries that share a key take its rows in turn), or becomes invalid
//    when that entry is gone, and a sorting proxy sorts
//    the new rows by its column and order. Without a key, or from or to an
//    empty list, it is a model reset. A table refilled often (the
//    monitoring lists) derives from QKeyedListTableModel, whose typed key
//    is looked up as it is.
//  - refresh(): dataChanged over the whole table (no signal when it is empty),
//    for objects changed in place.
//  - rowCount(): the list's size; columnCount(): the fixed Columns. Both answer
//    0 under a valid parent: a table has no children.
//  - data(): an invalid QVariant for an invalid index, a row outside the list,
//    a column outside the table or a null entry; otherwise itemData().
//  - headerData(): headerTitle(section) for horizontal display-role requests
//    of an existing column; an invalid QVariant otherwise.
//  - flags(): no flags for an invalid index (the root is no item; Qt's model
//    checks insist on it), else the base flags plus Qt::ItemIsEditable (rows
//    are edited through dialogs, never through setData).

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QList>
#include <QSharedPointer>
#include <QVariant>

#include <QHash>
#include <QModelIndexList>
#include <QSet>
#include <QVector>

#include "KeyedHash.h"
#include "QValueField.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace veltrano::data {

template <typename T, typename Base>
class QSharedListModelBase : public Base {
public:
    using Item = QSharedPointer<T>;
    using List = QList<Item>;

    explicit QSharedListModelBase(QObject* parent = nullptr)
        : Base(parent)
    {
    }

    QSharedListModelBase(List list, QObject* parent)
        : Base(parent)
        , m_list(std::move(list))
    {
    }

    // Answers the list it replaced, so that a caller can let go of its
    // entries elsewhere (on a worker thread); dropped, it goes here.
    List setList(List list)
    {
        List previous;
        if (m_list.isEmpty() || list.isEmpty() || !hasItemKeys()) {
            this->beginResetModel();
            previous = std::exchange(m_list, std::move(list));
            this->endResetModel();
            return previous;
        }
        emit this->layoutAboutToBeChanged();
        const QModelIndexList kept = this->persistentIndexList();
        if (kept.isEmpty()) {
            previous = std::exchange(m_list, std::move(list));
            emit this->layoutChanged();
            return previous;
        }
        // The entries the persistent indexes stand on, then the row of each
        // one's key in the new list.
        QVector<const T*> entries(kept.size(), nullptr);
        for (int i = 0; i < kept.size(); ++i) {
            const int row = kept.at(i).row();
            if (row >= 0 && row < m_list.size() && m_list.at(row))
                entries[i] = m_list.at(row).data();
        }
        QVector<int> rows = rowsWithKeys(entries, list);
        keepRowsApart(kept, entries, list, rows);
        previous = std::exchange(m_list, std::move(list));
        QModelIndexList moved;
        moved.reserve(kept.size());
        for (int i = 0; i < kept.size(); ++i) {
            const int row = rows.at(i);
            moved << (row >= 0 ? this->createIndex(row, kept.at(i).column()) : QModelIndex());
        }
        this->changePersistentIndexList(kept, moved);
        emit this->layoutChanged();
        return previous;
    }

    const List& list() const { return m_list; }

    // The entry shown at the index's row, or a null pointer when the index is
    // invalid or outside the list.
    Item itemAt(const QModelIndex& index) const
    {
        const Item* entry = entryAt(index);
        return entry ? *entry : Item();
    }

    void refresh()
    {
        const auto* model = static_cast<const QAbstractItemModel*>(this);
        const int rows = model->rowCount();
        const int columns = model->columnCount();
        if (rows > 0 && columns > 0)
            emit this->dataChanged(this->index(0, 0), this->index(rows - 1, columns - 1), {});
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_list.size();
    }

    // Reads the entry in place: a view and its sorting proxy ask for many
    // cells, and a copy of the pointer would write to every object it counts.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        const Item* entry = entryAt(index);
        if (!entry || !*entry)
            return QVariant();
        return itemData(*entry, index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Base::flags(index) | Qt::ItemIsEditable;
    }

protected:
    // The list itself, for a subclass that removes or inserts rows between
    // the begin and end signals it sends (QSelfSortingModel::refill).
    List& listInPlace() { return m_list; }

    // The value of one cell for one role; item is never null and the index
    // lies inside the table.
    virtual QVariant itemData(const Item& item, const QModelIndex& index, int role) const = 0;

    // What identifies an entry across refills of the list (a connection's
    // cookie, a blocked client's address): a number or a text. Invalid (the
    // default) when entries have no such identity; a refill is then a reset
    // and drops the selection.
    virtual QVariant itemKey(const T& item) const
    {
        Q_UNUSED(item)
        return QVariant();
    }

    // For each of `entries` (entries of the current list, or null), the first
    // row of `list` whose entry has the same key; -1 for a null entry, one
    // without a key, or a key `list` does not hold. This one compares the
    // QVariant keys of itemKey; a model with a typed key
    // (QKeyedListTableModel) looks its keys up as they are.
    virtual QVector<int> rowsWithKeys(const QVector<const T*>& entries, const List& list) const
    {
        return rowsByKey<QVariant>(
            entries, list, [this](const T& item) { return itemKey(item); },
            [](const QVariant& key) { return key.isValid(); }, KeyHash(), &sameKey);
    }

    // rowsWithKeys for keys of type Key: keyOf gives an entry's key, valid
    // tells a key from none, hash and equal hash and compare two keys. The
    // few keys views hold (the selected and current rows, the usual case)
    // are compared in one walk of the list; more are looked up by hash. The
    // walk ends once every key has its row.
    template <typename Key, typename KeyOf, typename Valid, typename Hash, typename Equal>
    static QVector<int> rowsByKey(const QVector<const T*>& entries, const List& list, KeyOf keyOf, Valid valid,
                                  Hash hash, Equal equal)
    {
        // The distinct keys, each with its row once found.
        std::unordered_map<Key, int, Hash, Equal> wanted(entries.size(), hash, equal);
        for (const T* entry : entries) {
            if (!entry)
                continue;
            Key key = keyOf(*entry);
            if (valid(key))
                wanted.emplace(std::move(key), -1);
        }
        std::size_t unfound = wanted.size();
        if (unfound > 0 && unfound <= kFewKeys) {
            std::pair<const Key*, int*> few[kFewKeys];
            std::size_t count = 0;
            for (auto& entry : wanted)
                few[count++] = {&entry.first, &entry.second};
            for (int row = 0; row < list.size() && unfound > 0; ++row) {
                if (!list.at(row))
                    continue;
                const auto& key = keyOf(*list.at(row));
                for (std::size_t i = 0; i < count; ++i) {
                    if (*few[i].second < 0 && equal(key, *few[i].first)) {
                        *few[i].second = row;
                        --unfound;
                        break;
                    }
                }
            }
        } else {
            for (int row = 0; row < list.size() && unfound > 0; ++row) {
                if (!list.at(row))
                    continue;
                const auto found = wanted.find(keyOf(*list.at(row)));
                if (found != wanted.end() && found->second < 0) {
                    found->second = row;
                    --unfound;
                }
            }
        }
        QVector<int> rows(entries.size(), -1);
        for (int i = 0; i < entries.size(); ++i) {
            if (!entries.at(i))
                continue;
            const auto& key = keyOf(*entries.at(i));
            if (!valid(key))
                continue;
            const auto found = wanted.find(key);
            if (found != wanted.end())
                rows[i] = found->second;
        }
        return rows;
    }

    // For each row of `list`, the next row whose entry has the same key; -1
    // after a key's last row and for a row without an entry or a key. One
    // pass over the list.
    virtual QVector<int> nextRowsWithKeys(const List& list) const
    {
        return nextRowsByKey<QVariant>(
            list, [this](const T& item) { return itemKey(item); }, [](const QVariant& key) { return key.isValid(); },
            KeyHash(), &sameKey);
    }

    template <typename Key, typename KeyOf, typename Valid, typename Hash, typename Equal>
    static QVector<int> nextRowsByKey(const List& list, KeyOf keyOf, Valid valid, Hash hash, Equal equal)
    {
        QVector<int> next(list.size(), -1);
        // Each key with the last row it was seen on.
        std::unordered_map<Key, int, Hash, Equal> last(std::size_t(list.size()), hash, equal);
        for (int row = 0; row < list.size(); ++row) {
            if (!list.at(row))
                continue;
            Key key = keyOf(*list.at(row));
            if (!valid(key))
                continue;
            const auto seen = last.try_emplace(std::move(key), row);
            if (!seen.second) {
                next[seen.first->second] = row;
                seen.first->second = row;
            }
        }
        return next;
    }

    static constexpr std::size_t kFewKeys = 4;

private:
    // A list may hold one key twice (two rules of one name, many blocked
    // entries of one address). Each entry with that key finds the key's
    // first row, so the indexes kept on two rows would be moved onto one; the
    // model then keeps one record for both and loses the other, which a later
    // change leaves pointing at rows that are gone. Entries that share a key
    // keep their place among its rows: the third row of a key stays on the
    // key's third row. Those whose place the new list no longer has take the
    // key's rows left over in the order they stood, and an entry left
    // without a row goes. The rows of each key are chained once for each
    // list, so that a server's thousands of rows of one key cost a pass over
    // the lists, not a search for each entry.
    void keepRowsApart(const QModelIndexList& kept, const QVector<const T*>& entries, const List& list,
                       QVector<int>& rows) const
    {
        // Nothing to do while every entry is the first of its key in the
        // current list: no two of them share a key, and each first row
        // found in the new list is its own.
        const QVector<int> firstNow = rowsWithKeys(entries, m_list);
        bool repeated = false;
        for (int i = 0; i < rows.size() && !repeated; ++i)
            repeated = rows.at(i) >= 0 && firstNow.at(i) >= 0 && firstNow.at(i) != kept.at(i).row();
        if (!repeated)
            return;

        // Each current row's place among the rows of its key.
        const QVector<int> nextNow = nextRowsWithKeys(m_list);
        QVector<int> placeNow(m_list.size(), 0);
        for (int row = 0; row < nextNow.size(); ++row) {
            if (nextNow.at(row) >= 0)
                placeNow[nextNow.at(row)] = placeNow.at(row) + 1;
        }
        // The new list's rows grouped by key, in order: a key (known by its
        // first row) has count[first] rows from rowsOf[start[first]] on.
        const QVector<int> next = nextRowsWithKeys(list);
        QVector<int> firstOf(list.size());
        std::iota(firstOf.begin(), firstOf.end(), 0);
        QVector<int> count(list.size(), 0);
        for (int row = 0; row < next.size(); ++row) {
            ++count[firstOf.at(row)];
            if (next.at(row) >= 0)
                firstOf[next.at(row)] = firstOf.at(row);
        }
        QVector<int> start(list.size(), 0);
        for (int row = 0, at = 0; row < list.size(); ++row) {
            start[row] = at;
            at += count.at(row);
        }
        QVector<int> rowsOf(list.size());
        {
            QVector<int> filled = start;
            for (int row = 0; row < list.size(); ++row)
                rowsOf[filled[firstOf.at(row)]++] = row;
        }

        QVector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&kept](int a, int b) { return kept.at(a).row() < kept.at(b).row(); });
        QHash<const T*, int> rowOf;
        QVector<bool> taken(list.size(), false);
        QVector<int> leftOver;
        // First every entry whose place the key still has.
        for (const int i : qAsConst(order)) {
            if (rows.at(i) < 0 || rowOf.contains(entries.at(i)))
                continue;
            const int first = rows.at(i);
            const int place = placeNow.at(kept.at(i).row());
            if (place < count.at(first)) {
                const int row = rowsOf.at(start.at(first) + place);
                taken[row] = true;
                rowOf.insert(entries.at(i), row);
            } else {
                leftOver.append(i);
            }
        }
        // Then the others take the rows of their key nobody took, in order.
        QHash<int, int> nextFree;
        for (const int i : qAsConst(leftOver)) {
            if (rowOf.contains(entries.at(i)))
                continue;
            const int first = rows.at(i);
            auto free = nextFree.find(first);
            if (free == nextFree.end())
                free = nextFree.insert(first, 0);
            int& at = free.value();
            while (at < count.at(first) && taken.at(rowsOf.at(start.at(first) + at)))
                ++at;
            int row = -1;
            if (at < count.at(first)) {
                row = rowsOf.at(start.at(first) + at);
                taken[row] = true;
            }
            rowOf.insert(entries.at(i), row);
        }
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i) >= 0)
                rows[i] = rowOf.value(entries.at(i), -1);
        }
    }

    // Keyed (KeyedHash.h): a server picks the keys, and a seeded qHash
    // gives texts of one length and one CRC one hash under every seed.
    struct KeyHash {
        std::size_t operator()(const QVariant& key) const
        {
            switch (key.userType()) {
            case QMetaType::QString:
                return std::size_t(keyedHash(*static_cast<const QString*>(key.constData())));
            case QMetaType::QByteArray:
                return std::size_t(keyedHash(*static_cast<const QByteArray*>(key.constData())));
            default:
                return std::size_t(keyedHash(key.toLongLong()));
            }
        }
    };

    // As the key map compares keys: texts as texts, else as QVariant.
    static bool sameKey(const QVariant& a, const QVariant& b)
    {
        if (a.userType() == b.userType()) {
            switch (a.userType()) {
            case QMetaType::QString:
                return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
            case QMetaType::Int:
                return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
            case QMetaType::UInt:
                return *static_cast<const uint*>(a.constData()) == *static_cast<const uint*>(b.constData());
            case QMetaType::LongLong:
                return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
            default:
                break;
            }
        }
        return a == b;
    }

    bool hasItemKeys() const
    {
        for (const Item& item : m_list) {
            if (item && itemKey(*item).isValid())
                return true;
        }
        return false;
    }

    // The list's element at the index's row, or null when the index is
    // invalid or outside the table.
    const Item* entryAt(const QModelIndex& index) const
    {
        if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0
            || index.row() >= m_list.size())
            return nullptr;
        const auto* model = static_cast<const QAbstractItemModel*>(this);
        if (index.column() >= model->columnCount())
            return nullptr;
        return &m_list.at(index.row());
    }

    List m_list;
};

template <typename T, int Columns>
class QSharedListTableModel : public QSharedListModelBase<T, QAbstractTableModel> {
public:
    using QSharedListModelBase<T, QAbstractTableModel>::QSharedListModelBase;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns;
    }

    // As the base class answers, without asking the row and column counts
    // through the virtual table: a sorting proxy makes two indexes for each
    // comparison of a sort.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= this->list().size() || column >= Columns)
            return QModelIndex();
        return this->createIndex(row, column);
    }

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns)
            return QVariant();
        return headerTitle(section);
    }

protected:
    // The column title, through the concrete class's tr.
    virtual QString headerTitle(int section) const = 0;
};

// A table whose entries are known across refills by a key of type Key (a
// text, a number) that entryKey gives: a refill finds the entries views hold
// on to by that key as it is, through a keyed hash of Key, without a
// QVariant for every row.
template <typename T, int Columns, typename Key>
class QKeyedListTableModel : public QSharedListTableModel<T, Columns> {
public:
    using QSharedListTableModel<T, Columns>::QSharedListTableModel;
    using typename QSharedListTableModel<T, Columns>::List;

protected:
    virtual detail::FieldGetter<Key> entryKey(const T& item) const = 0;

    QVariant itemKey(const T& item) const override { return QVariant::fromValue(Key(entryKey(item))); }

    QVector<int> rowsWithKeys(const QVector<const T*>& entries, const List& list) const override
    {
        return this->template rowsByKey<Key>(
            entries, list, [this](const T& item) -> detail::FieldGetter<Key> { return entryKey(item); },
            [](const Key&) { return true; }, KeyedHash(), std::equal_to<Key>());
    }

    QVector<int> nextRowsWithKeys(const List& list) const override
    {
        return this->template nextRowsByKey<Key>(
            list, [this](const T& item) -> detail::FieldGetter<Key> { return entryKey(item); },
            [](const Key&) { return true; }, KeyedHash(), std::equal_to<Key>());
    }
};

// One-column list of shared objects (QAbstractListModel); no header titles.
template <typename T>
class QSharedListListModel : public QSharedListModelBase<T, QAbstractListModel> {
public:
    using QSharedListModelBase<T, QAbstractListModel>::QSharedListModelBase;
};

} // namespace veltrano::data
