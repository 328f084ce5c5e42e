#pragma once

// A list model that orders its rows itself, by typed keys.
//
// QSelfSortingModel<Model> (Model a QSharedListModelBase table) keeps its
// rows in the order the view asked for (sort(column, order)): each new list
// is sorted once, by the keys of the sort column (entrySortKey: a number or a
// text), with a stable sort, before the model shows it (Model::setList, which
// keeps the views' selection on its entries); a new sort reorders the rows
// the same way. A view shows such a model itself (its header's clicks reach
// sort()).
//
// The order is the one QSortFilterProxyModel gives over the same values:
// numbers by value, texts without regard to case (not locale aware), a row
// without a key after every row with one (before them, descending); equal
// keys in the order the rows came in, ascending and descending alike.

#include "QSortKeyProxyModel.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace veltrano::data {

// One row's key in one column.
struct QSortKey {
    enum Kind : quint8 { None, Number, Text };

    QSortKey() = default;
    explicit QSortKey(qint64 value)
        : kind(Number)
        , number(value)
    {
    }
    explicit QSortKey(QString value)
        : kind(Text)
        , text(std::move(value))
    {
    }

    Kind kind = None;
    qint64 number = 0;
    QString text;
};

// Ascending order of two keys, as described above (a number before a text,
// should a column mix them).
bool sortKeyLess(const QSortKey& a, const QSortKey& b);

// The positions of `keys` in the order of a stable sort by them.
QVector<int> sortedPositions(const QVector<QSortKey>& keys, Qt::SortOrder order);

template <typename Model>
class QSelfSortingModel : public Model {
public:
    using typename Model::Item;
    using typename Model::List;
    using Model::Model;

    // The entries a refill let go of, for the caller to drop where it likes:
    // the list it replaced, or the rows it removed (moved out of the list's
    // nodes, so that they are not copied into a list of their own).
    struct LetGo {
        List list;
        QVector<Item> rows;

        bool isEmpty() const { return list.isEmpty() && rows.isEmpty(); }
    };

    // The column the rows are ordered by; -1 while they keep the order they
    // came in.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        m_sortColumn = column >= 0 && column < this->columnCount() ? column : -1;
        m_sortOrder = order;
        m_keys.clear();
        if (m_sortColumn >= 0 && this->rowCount() > 1)
            Model::setList(sorted(this->list()));
    }

    // Model::setList of the list in the model's order.
    List setList(List list)
    {
        m_keys.clear();
        return Model::setList(sorted(std::move(list)));
    }

    // Shows the rows of a refill in place (QConnectionRefill.h): the entries
    // already shown keep their sort keys unless the sort column's value
    // changed. While every row stays, in order, it stays where it is: the
    // new rows are inserted where they sort (before or after all of them),
    // and only the cells that changed are announced, no layout change; new
    // rows among the kept ones, or rows gone, make one layout change (rows
    // gone from anywhere, one or thousands, cost a view less that way than
    // as removals, whatever the other rows do). Either way a view's
    // selection stays on its entry, and goes with it (QSharedListModelBase's
    // setList would move it to another entry of the same key). Equal keys
    // keep the order they were shown in, new rows after them. Answers the
    // entries it let go of (LetGo), with those the refill let go of
    // (refilled.ended) among its rows.
    template <typename Refilled>
    LetGo refill(Refilled refilled)
    {
        QVector<Item> ended = std::move(refilled.ended);
        LetGo letGo = refillRows(std::move(refilled));
        if (letGo.rows.isEmpty()) {
            letGo.rows = std::move(ended);
        } else {
            // Moved one by one: a copy would count each entry's owners.
            letGo.rows.reserve(letGo.rows.size() + ended.size());
            for (Item& entry : ended)
                letGo.rows.append(std::move(entry));
        }
        return letGo;
    }

protected:
    // The key of an entry (never null) in a column.
    virtual QSortKey entrySortKey(const Item& entry, int column) const = 0;

private:
    template <typename Refilled>
    LetGo refillRows(Refilled refilled)
    {
        const List& shown = this->list();
        const int count = refilled.size();
        const int kept = refilled.shownRows.size();
        const bool keysKept = m_sortColumn >= 0 && m_keys.size() == shown.size();
        const quint32 sortBit = m_sortColumn >= 0 && m_sortColumn < 32 ? 1u << m_sortColumn : 0;
        const quint32* changed = refilled.changedColumns.constData();
        const int* shownRows = refilled.shownRows.constData();
        // The same rows in the same places (a tick's usual case): the keys
        // that changed are made again where they are, and while the rows
        // stay in order only their changed cells are announced.
        bool sameRows = count > 0 && count == shown.size() && kept == count && refilled.changedColumns.size() == count
            && (m_sortColumn < 0 || keysKept);
        for (int i = 0; sameRows && i < count; ++i)
            sameRows = shownRows[i] == i;
        if (sameRows) {
            bool inOrder = true;
            if (m_sortColumn >= 0) {
                QSortKey* rowKeys = m_keys.data();
                for (int i = 0; i < count; ++i) {
                    if ((changed[i] & sortBit) && shown.at(i))
                        rowKeys[i] = entrySortKey(shown.at(i), m_sortColumn);
                }
                for (int i = 0; inOrder && i < count; ++i) {
                    if (changed[i] & sortBit)
                        inOrder = (i == 0 || !sortsBefore(rowKeys[i], rowKeys[i - 1]))
                            && (i + 1 == count || !sortsBefore(rowKeys[i + 1], rowKeys[i]));
                }
            }
            if (inOrder) {
                announceChanged(changed, count, 0);
                return LetGo();
            }
        }
        // Every way on replaces m_keys: the kept keys are moved out of it.
        QVector<QSortKey> keys;
        // Where the kept rows keep the order they were shown in (a tick's
        // usual case), their keys are closed up in the list they are in:
        // no key of a kept row is made or let go of again.
        bool keysInPlace = keysKept;
        for (int i = 1; keysInPlace && i < kept; ++i)
            keysInPlace = shownRows[i] > shownRows[i - 1];
        if (keysInPlace) {
            keys = std::move(m_keys);
            QSortKey* at = keys.data();
            for (int i = 0; i < kept; ++i) {
                // Each key moves up or stays: the rows kept before it were
                // shown above it.
                if (changed[i] & sortBit) {
                    const Item& entry = shown.at(shownRows[i]);
                    at[i] = entry ? entrySortKey(entry, m_sortColumn) : QSortKey();
                } else if (shownRows[i] != i) {
                    at[i] = std::move(at[shownRows[i]]);
                }
            }
            keys.resize(count);
            at = keys.data();
            for (int i = kept; i < count; ++i) {
                const Item& entry = refilled.at(i, shown);
                at[i] = entry ? entrySortKey(entry, m_sortColumn) : QSortKey();
            }
        } else if (m_sortColumn >= 0) {
            keys.resize(count);
            QSortKey* out = keys.data();
            QSortKey* in = keysKept ? m_keys.data() : nullptr;
            for (int i = 0; i < count; ++i) {
                if (in && i < kept && !(changed[i] & sortBit))
                    out[i] = std::move(in[shownRows[i]]);
                else if (const Item& entry = refilled.at(i, shown))
                    out[i] = entrySortKey(entry, m_sortColumn);
            }
        }
        // The kept rows, in the order they were shown, still in order? Two
        // neighbours whose keys were both kept are: they were shown in order.
        bool keptInOrder = true;
        for (int i = 1; keptInOrder && i < kept; ++i) {
            keptInOrder = shownRows[i] > shownRows[i - 1]
                && (m_sortColumn < 0 || (keysKept && !((changed[i] | changed[i - 1]) & sortBit))
                    || !sortsBefore(keys.at(i), keys.at(i - 1)));
        }
        if (keptInOrder && kept > 0 && count > 0) {
            if (std::optional<QVector<Item>> gone = refillAround(refilled, keys))
                return LetGo{List(), std::move(*gone)};
        }
        // From or to no rows: a reset.
        if (shown.isEmpty() || count == 0) {
            m_keys.clear();
            if (m_sortColumn >= 0 && count > 1) {
                List ordered;
                ordered.reserve(count);
                for (const int position : sortedPositions(keys, m_sortOrder)) {
                    ordered.append(refilled.at(position, shown));
                    m_keys.append(std::move(keys[position]));
                }
                return LetGo{Model::setList(std::move(ordered)), {}};
            }
            const auto entries = refilled.entries(shown);
            return LetGo{Model::setList(List(entries.cbegin(), entries.cend())), {}};
        }
        if (keptInOrder) {
            // The kept rows keep their order: merged with the new ones in
            // the model's own list and keys.
            QVector<int> positions;
            if (m_sortColumn < 0) {
                positions.reserve(count);
                for (int i = 0; i < count; ++i)
                    positions.append(i);
            } else {
                positions = mergedPositions(keys, kept, sortedNewPositions(keys, kept, count));
            }
            return LetGo{List(), relayoutKeptInOrder(refilled, positions, keys)};
        }
        return LetGo{relayout(refilled, sortedPositions(keys, m_sortOrder), keys), {}};
    }

    List sorted(List list) const
    {
        if (m_sortColumn < 0 || list.size() < 2)
            return list;
        QVector<QSortKey> keys(list.size());
        for (int row = 0; row < list.size(); ++row) {
            if (const Item& entry = list.at(row))
                keys[row] = entrySortKey(entry, m_sortColumn);
        }
        List ordered;
        ordered.reserve(list.size());
        for (const int position : sortedPositions(keys, m_sortOrder))
            ordered.append(list.at(position));
        return ordered;
    }

    // The rows of `refilled` in the order of `positions` (indexes into it),
    // as one layout change: every persistent index (a view's selection, its
    // current row) stays on its entry, or becomes invalid when the entry
    // went, never moves to another entry (one of the same key). Answers the
    // list it replaced.
    template <typename Refilled>
    List relayout(const Refilled& refilled, const QVector<int>& positions, QVector<QSortKey>& keys)
    {
        const int kept = refilled.shownRows.size();
        List ordered;
        ordered.reserve(positions.size());
        QVector<QSortKey> orderedKeys;
        orderedKeys.reserve(keys.isEmpty() ? 0 : positions.size());
        // The row each shown row moves to; -1 for one that went.
        QVector<int> movedTo(this->list().size(), -1);
        for (int row = 0; row < positions.size(); ++row) {
            const int position = positions.at(row);
            ordered.append(refilled.at(position, this->list()));
            if (!keys.isEmpty())
                orderedKeys.append(std::move(keys[position]));
            if (position < kept)
                movedTo[refilled.shownRows.at(position)] = row;
        }
        emit this->layoutAboutToBeChanged();
        const QModelIndexList persistent = this->persistentIndexList();
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& index : persistent) {
            const int row = index.row() >= 0 && index.row() < movedTo.size() ? movedTo.at(index.row()) : -1;
            moved << (row >= 0 ? this->createIndex(row, index.column()) : QModelIndex());
        }
        List previous = std::exchange(this->listInPlace(), std::move(ordered));
        m_keys = std::move(orderedKeys);
        this->changePersistentIndexList(persistent, moved);
        emit this->layoutChanged();
        return previous;
    }

    // As relayout, where the kept rows (0..kept-1 of `refilled`) keep the
    // order they were shown in, `positions` merging them with the new ones:
    // the rows that went are taken out of the model's list, the kept ones
    // closed up and spread to their new rows from the last on, the new ones
    // put between them; the keys alike. No list or key of a kept row is made
    // again. The layout change keeps the number of rows, and says so
    // (VerticalSortHint: a proxy that shows the rows as they are keeps its
    // rows, and the columns stay as they are): rows beyond those shown are
    // inserted at the end before it, rows fewer removed from the end after
    // it. Answers the rows that went.
    template <typename Refilled>
    QVector<Item> relayoutKeptInOrder(const Refilled& refilled, const QVector<int>& positions,
                                      QVector<QSortKey>& keys)
    {
        const int count = positions.size();
        const int kept = refilled.shownRows.size();
        const int* shownRows = refilled.shownRows.constData();
        List& rows = this->listInPlace();
        const int shownCount = rows.size();
        if (count > shownCount) {
            // Some of the new entries, where they stand until the layout
            // change puts every row in its place.
            this->beginInsertRows(QModelIndex(), shownCount, count - 1);
            rows.reserve(count);
            for (int i = 0; i < count - shownCount; ++i)
                rows.append(refilled.fresh.at(i));
            this->endInsertRows();
        }
        constexpr auto hint = QAbstractItemModel::VerticalSortHint;
        emit this->layoutAboutToBeChanged({}, hint);
        const QModelIndexList persistent = this->persistentIndexList();
        // The row each shown row moves to; -1 for one that went.
        QVector<int> movedTo(shownCount, -1);
        QVector<Item> removed;
        removed.reserve(shownCount - kept);
        // Through an iterator: the list detached once, not at each access.
        // A kept row changes places by its node's pointer (swapItemsAt): its
        // node, one block of the heap per row, is not read or written, and
        // the place it leaves holds a node of no use until it is written.
        const auto at = rows.begin();
        int k = 0;
        for (int row = 0; row < shownCount; ++row) {
            if (k < kept && shownRows[k] == row) {
                if (k != row)
                    rows.swapItemsAt(k, row);
                movedTo[row] = k++;
            } else {
                removed.append(std::move(at[row]));
            }
        }
        QVector<QSortKey> freshKeys;
        if (!keys.isEmpty()) {
            freshKeys.reserve(count - kept);
            for (int i = kept; i < count; ++i)
                freshKeys.append(std::move(keys[i]));
        }
        // From the last row up: a kept row only moves down (its position is
        // never above its row), so none is overwritten before it moved.
        QVector<int> keptRow(kept);
        QSortKey* keyAt = keys.isEmpty() ? nullptr : keys.data();
        for (int row = count - 1; row >= 0; --row) {
            const int position = positions.at(row);
            if (position < kept) {
                if (position != row) {
                    // The node of no use goes to `position`, a row this
                    // walk writes later (it writes each row once).
                    rows.swapItemsAt(row, position);
                    if (keyAt)
                        keyAt[row] = std::move(keyAt[position]);
                }
                keptRow[position] = row;
            } else {
                at[row] = refilled.fresh.at(position - kept);
                if (keyAt)
                    keyAt[row] = std::move(freshKeys[position - kept]);
            }
        }
        // Rows from `count` on (fewer rows than were shown) hold nothing
        // until they are removed below.
        for (int row = count; row < shownCount; ++row)
            at[row] = Item();
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& index : persistent) {
            const int from = index.row() >= 0 && index.row() < shownCount ? movedTo.at(index.row()) : -1;
            moved << (from >= 0 ? this->createIndex(keptRow.at(from), index.column()) : QModelIndex());
        }
        this->changePersistentIndexList(persistent, moved);
        emit this->layoutChanged({}, hint);
        if (count < shownCount) {
            this->beginRemoveRows(QModelIndex(), count, shownCount - 1);
            rows.erase(rows.begin() + count, rows.end());
            this->endRemoveRows();
        }
        m_keys = std::move(keys);
        return removed;
    }

    // Whether a row with key a sorts before one with key b.
    bool sortsBefore(const QSortKey& a, const QSortKey& b) const
    {
        const bool ascending = m_sortOrder == Qt::AscendingOrder;
        const QSortKey& first = ascending ? a : b;
        const QSortKey& second = ascending ? b : a;
        // Two numbers (a column of ids or times) compared here; the searches
        // of a refill compare thousands of them.
        if (first.kind == QSortKey::Number && second.kind == QSortKey::Number)
            return first.number < second.number;
        return sortKeyLess(first, second);
    }

    // The positions kept..count-1 (the new rows) in their order: sorted by
    // `keys`, or as they came when the rows keep the order they came in.
    QVector<int> sortedNewPositions(const QVector<QSortKey>& keys, int kept, int count) const
    {
        QVector<int> positions;
        // New rows that come in order (a server's new connections, by id)
        // are taken as they come, as the stable sort would leave them.
        bool inOrder = true;
        for (int i = kept + 1; inOrder && m_sortColumn >= 0 && i < count; ++i)
            inOrder = !sortsBefore(keys.at(i), keys.at(i - 1));
        if (m_sortColumn < 0 || count <= kept || inOrder) {
            positions.reserve(qMax(0, count - kept));
            for (int i = kept; i < count; ++i)
                positions.append(i);
            return positions;
        }
        positions = sortedPositions(keys.mid(kept), m_sortOrder);
        for (int& position : positions)
            position += kept;
        return positions;
    }

    // The kept rows 0..kept-1, in order, and the new rows in `fresh` (in
    // order) merged: a new row goes after every kept row with an equal key.
    // Where each new row goes among the kept ones is searched for (the kept
    // keys are in order), not found by comparing it with each of them: a
    // tick brings a few new rows among thousands.
    QVector<int> mergedPositions(const QVector<QSortKey>& keys, int kept, const QVector<int>& fresh) const
    {
        QVector<int> positions(kept + fresh.size());
        int* out = positions.data();
        const QSortKey* keptKeys = keys.constData();
        // The usual case of a list sorted by id: every new row sorts after
        // the last kept one, and so do the new rows after the first.
        if (fresh.isEmpty() || kept == 0 || !sortsBefore(keys.at(fresh.first()), keptKeys[kept - 1])) {
            std::iota(out, out + kept, 0);
            std::copy(fresh.cbegin(), fresh.cend(), out + kept);
            return positions;
        }
        int k = 0;
        for (const int position : fresh) {
            const QSortKey& key = keys.at(position);
            const int end = k < kept && sortsBefore(key, keptKeys[kept - 1])
                ? int(std::upper_bound(keptKeys + k, keptKeys + kept, key,
                                       [this](const QSortKey& a, const QSortKey& b) { return sortsBefore(a, b); })
                      - keptKeys)
                : kept;
            while (k < end)
                *out++ = k++;
            *out++ = position;
        }
        while (k < kept)
            *out++ = k++;
        return positions;
    }

    // The refill without a layout change, where every shown row is kept
    // (0..kept-1 of `refilled`, in order): the new rows inserted where they
    // sort if that is before or after every kept row. Answers the rows
    // removed (none), or nothing (and changes nothing) where it cannot.
    // Where rows went, a layout change is made instead: a view walks every
    // row of its own for each removal it is told of (its header's sections)
    // as for a layout change, which says it all at once.
    template <typename Refilled>
    std::optional<QVector<Item>> refillAround(const Refilled& refilled, QVector<QSortKey>& keys)
    {
        const int count = refilled.size();
        const int kept = refilled.shownRows.size();
        if (kept < this->list().size())
            return std::nullopt;
        // Where the new rows go: after the kept ones, or before them.
        const QVector<int> fresh = sortedNewPositions(keys, kept, count);
        bool atStart = false;
        if (!fresh.isEmpty() && m_sortColumn >= 0 && sortsBefore(keys.at(fresh.first()), keys.at(kept - 1))) {
            if (!sortsBefore(keys.at(fresh.last()), keys.at(0)))
                return std::nullopt;
            atStart = true;
        }

        List& rows = this->listInPlace();
        // The kept rows' keys in their rows, then the new rows' (before them
        // where they go first).
        if (m_sortColumn >= 0) {
            QVector<QSortKey> freshKeys;
            freshKeys.reserve(fresh.size());
            for (const int position : fresh)
                freshKeys.append(std::move(keys[position]));
            keys.resize(kept);
            if (atStart)
                keys = freshKeys + keys;
            else
                keys += freshKeys;
        }
        if (!fresh.isEmpty()) {
            const int first = atStart ? 0 : kept;
            this->beginInsertRows(QModelIndex(), first, first + fresh.size() - 1);
            // Positions from `kept` on are the refill's fresh entries.
            if (atStart) {
                for (int i = fresh.size() - 1; i >= 0; --i)
                    rows.prepend(refilled.fresh.at(fresh.at(i) - kept));
            } else {
                rows.reserve(rows.size() + fresh.size());
                for (const int position : fresh)
                    rows.append(refilled.fresh.at(position - kept));
            }
            this->endInsertRows();
        }
        m_keys = std::move(keys);

        // The changed cells of the kept rows.
        announceChanged(refilled.changedColumns.constData(), qMin(kept, refilled.changedColumns.size()),
                        atStart ? fresh.size() : 0);
        return QVector<Item>();
    }

    // One dataChanged over the rows offset..offset+count-1 from the first to
    // the last whose shown columns changed (`changed`: their columns).
    void announceChanged(const quint32* changed, int count, int offset)
    {
        const int columns = this->columnCount();
        const quint32 shownColumns = columns >= 32 ? ~0u : (1u << columns) - 1;
        int first = -1;
        int last = -1;
        for (int i = 0; i < count; ++i) {
            if (changed[i] & shownColumns) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first >= 0)
            emit this->dataChanged(this->index(first + offset, 0), this->index(last + offset, columns - 1), {});
    }

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The sort keys of the rows, by row, while they are known (after a
    // refill in place; empty otherwise).
    QVector<QSortKey> m_keys;
};

} // namespace veltrano::data
