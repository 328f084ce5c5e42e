#pragma once

// Keeping the selection of a table across a refill of its model.

#include "KeyedHash.h"
#include "rowactions.h"

#include <QAbstractItemView>
#include <QHash>
#include <QItemSelectionModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVector>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltrano::gui {

// Adds the rows at these positions of the view's model to its selection in
// one change (positions past the rows it has are left out). `current`
// becomes the current row when it is among them, else the first of them.
void selectRows(QAbstractItemView* view, const QList<int>& rows, int current = -1);

// The entries selected in a list table before a refill, to be selected
// again after it by what they hold (selectEntriesAgain).
template <typename Model>
struct EntriesBeforeRefill {
    // The list before the refill; its entries stay alive with it.
    typename Model::List list;
    // The rows of `list` selected, and the current one of them (or -1).
    QVector<int> selected;
    int current = -1;
};

// What is selected in `view` (showing `model` through `proxy`) before its
// list is replaced.
template <typename Model, typename Proxy>
EntriesBeforeRefill<Model> entriesBeforeRefill(const QTableView* view, const Proxy* proxy, const Model* model)
{
    EntriesBeforeRefill<Model> before;
    if (!model || !proxy || !view->selectionModel())
        return before;
    before.list = model->list();
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        const int row = proxy->mapToSource(index).row();
        if (row >= 0 && row < before.list.size() && before.list.at(row))
            before.selected.append(row);
    }
    const QModelIndex current = view->selectionModel()->currentIndex();
    if (current.isValid() && view->selectionModel()->isRowSelected(current.row(), current.parent()))
        before.current = proxy->mapToSource(current).row();
    return before;
}

// A hash of an entry's parts for selectEntriesAgain: each part's keyed hash
// (KeyedHash.h; a seeded qHash gives texts of one length and one CRC one
// hash under every seed), mixed from `seed` on.
template <typename... Parts>
uint entryHash(uint seed, const Parts&... parts)
{
    quint64 hash = seed;
    ((hash ^= data::keyedHash(parts) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2)), ...);
    return uint(hash ^ (hash >> 32));
}

// Selects again the entries `before` had selected, in the list the model
// now shows: each on the row of the same entry where the new list holds it
// (a refill from the cache hands the same objects again, also one edited in
// place), else on a row of an entry equal to it (a reload brings equal
// ones): of equal entries, the n-th in the old list takes the n-th in the
// new one. An entry the new list no longer holds leaves no row selected,
// never another entry on the row number it had. `hashOf(entry, seed)`
// hashes an entry's value (entryHash), and its type's == tells equal
// entries; the hash is keyed, so that a server's entries cannot all meet in
// one bucket. One pass over each list.
template <typename Model, typename Proxy, typename HashOf>
void selectEntriesAgain(QTableView* view, const Proxy* proxy, const Model* model,
                        const EntriesBeforeRefill<Model>& before, HashOf hashOf)
{
    using Entry = typename Model::Item::value_type;
    if (before.selected.isEmpty() || !model || !proxy)
        return;
    const auto& now = model->list();
    QVector<int> wanted(before.selected.size(), -1);
    std::vector<bool> taken(std::size_t(now.size()), false);
    {
        // The same objects; their addresses are no server's choice.
        QHash<const void*, int> rowOf;
        rowOf.reserve(now.size());
        for (int row = 0; row < now.size(); ++row) {
            if (now.at(row))
                rowOf.insert(now.at(row).data(), row);
        }
        for (int i = 0; i < before.selected.size(); ++i) {
            const auto found = rowOf.constFind(before.list.at(before.selected.at(i)).data());
            if (found != rowOf.constEnd()) {
                wanted[i] = *found;
                taken[std::size_t(*found)] = true;
            }
        }
    }
    if (std::find(wanted.cbegin(), wanted.cend(), -1) != wanted.cend()) {
        // Equal entries: a class for each value selected and not found,
        // with its place in the old list and its rows in the new one.
        struct Class {
            const Entry* value;
            int seenBefore = 0;
            QVector<int> rowsNow;
        };
        std::vector<Class> classes;
        std::unordered_map<uint, std::vector<std::size_t>> byHash;
        const uint seed = uint(qGlobalQHashSeed());
        const auto classOf = [&](const Entry& entry, bool add) -> std::ptrdiff_t {
            std::vector<std::size_t>& bucket = byHash[hashOf(entry, seed)];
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
        for (int i = 0; i < before.selected.size(); ++i) {
            if (wanted.at(i) < 0) {
                classOf(*before.list.at(before.selected.at(i)), true);
                unfoundAt.insert(before.selected.at(i), i);
            }
        }
        // The place of each unfound entry among the entries equal to it.
        QHash<int, std::pair<std::size_t, int>> placeOf;
        for (int row = 0; row < before.list.size(); ++row) {
            if (!before.list.at(row))
                continue;
            const std::ptrdiff_t at = classOf(*before.list.at(row), false);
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
    QList<int> rows;
    int current = -1;
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i) < 0)
            continue;
        const QModelIndex index = proxy->mapFromSource(model->index(wanted.at(i), 0));
        if (!index.isValid())
            continue;
        rows.append(index.row());
        if (before.selected.at(i) == before.current)
            current = index.row();
    }
    selectRows(view, rows, current);
}

// Keeping the selection of a table on its entries across a refill of the
// model: the entries are the shared objects of the context's cache, which a
// refill hands to the model again, so the selected rows are found again by
// the object they show, wherever the refill and the sort put them.

// The entries of the selected rows. Model is a QSharedListModelBase.
template <typename Model>
QList<const void*> selectedEntries(const QTableView* view, const QSortFilterProxyModel* proxy, const Model* model)
{
    QList<const void*> entries;
    if (!view->selectionModel() || !proxy || !model)
        return entries;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        if (const auto entry = model->itemAt(proxy->mapToSource(index)))
            entries.append(entry.data());
    }
    return entries;
}

// Selects the rows that show these entries, in one change of the selection;
// the last of them in the list's order becomes current.
template <typename Model>
void selectEntries(QTableView* view, const QSortFilterProxyModel* proxy, const Model* model,
                   const QList<const void*>& entries)
{
    if (!view->selectionModel() || !proxy || !model || entries.isEmpty())
        return;
    // Found by address: an ordered set, whatever addresses the entries got.
    std::vector<const void*> wanted(entries.cbegin(), entries.cend());
    std::sort(wanted.begin(), wanted.end());
    const auto& list = model->list();
    QList<int> rows;
    int current = -1;
    for (int row = 0; row < list.size(); ++row) {
        if (!std::binary_search(wanted.cbegin(), wanted.cend(), static_cast<const void*>(list.at(row).data())))
            continue;
        const QModelIndex index = proxy->mapFromSource(model->index(row, 0));
        if (!index.isValid())
            continue;
        rows.append(index.row());
        current = index.row();
    }
    selectRows(view, rows, current);
}

} // namespace veltrano::gui
