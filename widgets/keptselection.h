#pragma once

// Keeping the selection of a table across a refill of its model: one rule
// for every list (KeptSelection).

#include "KeyedHash.h"
#include "rowactions.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QVector>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltrano::gui {

// Selects exactly the rows at these positions of the view's model, in one
// change of the selection (positions past the rows it has are left out).
// `current` becomes the current row when it is among them, else the first
// of them. With no row left, the selection is cleared and the current row
// stays where it is.
void selectRows(QAbstractItemView* view, const QList<int>& rows, int current = -1);

// What the rows selected before a refill are found by after it.
enum class Reselect {
    // The entries they showed (KeptSelection).
    ByEntry,
    // Their positions as the view showed them: the rows with the same
    // numbers are selected, whatever entries the refill put there. For the
    // lists whose rows follow their places: an entry edited so that the
    // sort moves it leaves its place selected.
    ByPosition,
};

// A hash of an entry's parts, for the equal entries of
// KeptSelection::selectAgain: each part's keyed hash (KeyedHash.h; a seeded
// qHash gives texts of one length and one CRC one hash under every seed),
// mixed from `seed` on.
template <typename... Parts>
uint entryHash(uint seed, const Parts&... parts)
{
    quint64 hash = seed;
    ((hash ^= data::keyedHash(parts) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2)), ...);
    return uint(hash ^ (hash >> 32));
}

namespace detail {

// The entries selected before a refill, for a model of shared entries
// (QSharedListModelBase: Model::List); other models keep positions only.
template <typename Model, typename = void>
struct KeptEntries {
    static constexpr bool kShared = false;
};

template <typename Model>
struct KeptEntries<Model, std::void_t<typename Model::List>> {
    static constexpr bool kShared = true;
    // The list before the refill; its entries stay alive with it, so that
    // no new entry can take the address of one that went.
    typename Model::List list;
    // The rows of `list` selected, the current one of them (or -1), and for
    // each an index the model moves with its entry where it can.
    QVector<int> selected;
    int current = -1;
    QVector<QPersistentModelIndex> moved;
};

} // namespace detail

// The selection of `view` kept across a refill of its model: made before
// the refill, with the rule of the list; selectAgain after it. The view
// shows `model` through `proxy`, or directly when `proxy` is null; nothing
// is kept while the view shows neither (before the first fill).
//
// By entry, each entry selected before is selected again on the row of:
//  1. the same entry (the shared objects of the context's cache, which a
//     refill hands to the model again, also one edited in place);
//  2. else the row the model moved its index to (a model whose entries have
//     a key follows the key, entries sharing one keeping their places among
//     its rows: QSharedListModelBase::setList);
//  3. else, for a list that tells equal entries (`equalHash` given), an
//     entry equal to it, as a reload brings them: of equal entries, the
//     n-th in the old list takes the n-th in the new one;
//  4. else no row: never another entry that took its row number.
// No row is taken twice. By position, the same row numbers (those past the
// new rows are left out).
//
// The row that was current stays current where it is selected again, else
// the first row selected again does. Where the refill already left exactly
// those rows selected, the selection is left as it is; otherwise it is
// replaced in one change. Each step is one pass over each list; equal
// entries are found through a keyed hash, so that a server's entries cannot
// all meet in one bucket.
template <typename Model>
class KeptSelection
{
public:
    KeptSelection(QAbstractItemView* view, const QAbstractProxyModel* proxy, const Model* model, Reselect rule)
        : m_view(view)
        , m_rule(rule)
    {
        const QAbstractItemModel* shown = proxy ? static_cast<const QAbstractItemModel*>(proxy) : model;
        const QItemSelectionModel* selection = view->selectionModel();
        if (!model || !shown || view->model() != shown || !selection)
            return;
        if constexpr (detail::KeptEntries<Model>::kShared) {
            if (rule == Reselect::ByEntry) {
                keepEntries(proxy, model, selection);
                return;
            }
        }
        m_rows = selectedRowNumbers(view);
        m_currentRow = selection->currentIndex().row();
    }

    // Selects the rows kept again in the refilled model. `equalHash(entry,
    // seed)` hashes an entry's value (entryHash), and its type's == tells
    // equal entries; without it, an entry is found by itself or its key only.
    template <typename EqualHash = std::nullptr_t>
    void selectAgain(const QAbstractProxyModel* proxy, const Model* model, EqualHash equalHash = nullptr) const
    {
        if (!model)
            return;
        if constexpr (detail::KeptEntries<Model>::kShared) {
            if (m_rule == Reselect::ByEntry) {
                entriesAgain(proxy, model, equalHash);
                return;
            }
        }
        Q_UNUSED(equalHash)
        Q_UNUSED(proxy)
        select(m_rows, m_currentRow);
    }

private:
    using Entries = detail::KeptEntries<Model>;

    void keepEntries(const QAbstractProxyModel* proxy, const Model* model, const QItemSelectionModel* selection)
    {
        const auto& list = model->list();
        for (const QModelIndex& index : selectedRowIndexes(m_view)) {
            const int row = proxy ? proxy->mapToSource(index).row() : index.row();
            if (row >= 0 && row < list.size() && list.at(row)) {
                m_entries.selected.append(row);
                m_entries.moved.append(QPersistentModelIndex(model->index(row, 0)));
            }
        }
        if (m_entries.selected.isEmpty())
            return;
        m_entries.list = list;
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
            m_entries.current = proxy ? proxy->mapToSource(current).row() : current.row();
    }

    template <typename EqualHash>
    void entriesAgain(const QAbstractProxyModel* proxy, const Model* model, EqualHash equalHash) const
    {
        const QVector<int>& before = m_entries.selected;
        const auto& was = m_entries.list;
        const auto& now = model->list();
        QVector<int> wanted(before.size(), -1);
        std::vector<bool> taken(std::size_t(now.size()), false);
        const auto take = [&](int i, int row) {
            if (row < 0 || row >= now.size() || taken[std::size_t(row)] || !now.at(row))
                return;
            wanted[i] = row;
            taken[std::size_t(row)] = true;
        };
        const auto unfound = [&] { return std::find(wanted.cbegin(), wanted.cend(), -1) != wanted.cend(); };
        if (!before.isEmpty()) {
            // 1. The same objects; their addresses are no server's choice.
            QHash<const void*, int> rowOf;
            rowOf.reserve(now.size());
            for (int row = 0; row < now.size(); ++row) {
                if (now.at(row))
                    rowOf.insert(now.at(row).data(), row);
            }
            for (int i = 0; i < before.size(); ++i) {
                const auto found = rowOf.constFind(was.at(before.at(i)).data());
                if (found != rowOf.constEnd())
                    take(i, *found);
            }
        }
        // 2. Where the model moved them.
        for (int i = 0; i < before.size(); ++i) {
            const QPersistentModelIndex& moved = m_entries.moved.at(i);
            if (wanted.at(i) < 0 && moved.isValid() && moved.model() == model)
                take(i, moved.row());
        }
        // 3. Equal entries.
        if constexpr (!std::is_same_v<EqualHash, std::nullptr_t>) {
            if (unfound())
                equalAgain(now, wanted, taken, equalHash);
        } else {
            Q_UNUSED(equalHash)
        }
        QList<int> rows;
        int current = -1;
        for (int i = 0; i < wanted.size(); ++i) {
            if (wanted.at(i) < 0)
                continue;
            const QModelIndex source = model->index(wanted.at(i), 0);
            const int row = proxy ? proxy->mapFromSource(source).row() : source.row();
            if (row < 0)
                continue;
            rows.append(row);
            if (before.at(i) == m_entries.current)
                current = row;
        }
        select(rows, current);
    }

    // Step 3 for the entries still without a row: a class for each value
    // among them, with its place in the old list and its rows in the new one.
    template <typename List, typename EqualHash>
    void equalAgain(const List& now, QVector<int>& wanted, std::vector<bool>& taken, EqualHash equalHash) const
    {
        using Entry = typename List::value_type::value_type;
        const QVector<int>& before = m_entries.selected;
        const auto& was = m_entries.list;
        struct Class {
            const Entry* value;
            int seenBefore = 0;
            QVector<int> rowsNow;
        };
        std::vector<Class> classes;
        std::unordered_map<uint, std::vector<std::size_t>> byHash;
        const uint seed = uint(qGlobalQHashSeed());
        const auto classOf = [&](const Entry& entry, bool add) -> std::ptrdiff_t {
            std::vector<std::size_t>& bucket = byHash[equalHash(entry, seed)];
            for (const std::size_t at : bucket) {
                if (*classes[at].value == entry)
                    return std::ptrdiff_t(at);
            }
            if (!add)
                return -1;
            bucket.push_back(classes.size());
            classes.push_back(Class{&entry, 0, {}});
            return std::ptrdiff_t(classes.size() - 1);
        };
        QHash<int, int> unfoundAt; // an old row, its index in `wanted`
        for (int i = 0; i < before.size(); ++i) {
            if (wanted.at(i) < 0) {
                classOf(*was.at(before.at(i)), true);
                unfoundAt.insert(before.at(i), i);
            }
        }
        // The place of each unfound entry among the entries equal to it.
        QHash<int, std::pair<std::size_t, int>> placeOf;
        for (int row = 0; row < was.size(); ++row) {
            if (!was.at(row))
                continue;
            const std::ptrdiff_t at = classOf(*was.at(row), false);
            if (at < 0)
                continue;
            const int place = classes[std::size_t(at)].seenBefore++;
            if (unfoundAt.contains(row))
                placeOf.insert(row, {std::size_t(at), place});
        }
        for (int row = 0; row < now.size(); ++row) {
            if (!now.at(row))
                continue;
            const std::ptrdiff_t at = classOf(*now.at(row), false);
            if (at >= 0)
                classes[std::size_t(at)].rowsNow.append(row);
        }
        for (auto it = placeOf.cbegin(); it != placeOf.cend(); ++it) {
            const QVector<int>& rows = classes[it->first].rowsNow;
            const int place = it->second;
            if (place < rows.size() && !taken[std::size_t(rows.at(place))]) {
                wanted[unfoundAt.value(it.key())] = rows.at(place);
                taken[std::size_t(rows.at(place))] = true;
            }
        }
    }

    // Selects `rows` (of the view's model) with `current` current, unless
    // exactly they are selected already.
    void select(const QList<int>& rows, int current) const
    {
        const QItemSelectionModel* selection = m_view->selectionModel();
        if (!selection)
            return;
        QList<int> wanted;
        const int count = m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
        for (const int row : rows) {
            if (row >= 0 && row < count)
                wanted.append(row);
        }
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        if (wanted == selectedRowNumbers(m_view))
            return;
        selectRows(m_view, rows, current);
    }

    QAbstractItemView* m_view;
    Reselect m_rule;
    // By position: the view's rows and its current row.
    QList<int> m_rows;
    int m_currentRow = -1;
    Entries m_entries;
};

} // namespace veltrano::gui
