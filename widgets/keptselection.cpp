/*
 * Carries a table's selection across a refill of its model, working with row numbers, persistent
 * indexes and entry addresses and never with the entries' type. Before the refill the keep
 * functions note either the view's row numbers or, by entry, the model's rows. After it,
 * entriesAgain works out a new model row for each noted one, with equalAgain as its last resort,
 * and turns the results into view rows. Both rules end in select, which leaves a matching
 * selection alone and otherwise calls selectRows.
 */
#include "keptselection.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QVector>

#include <algorithm>
#include <unordered_map>

namespace veltrano::gui {

void selectRows(QAbstractItemView* view, const QList<int>& rows, int current)
{
    QItemSelectionModel* selection = view->selectionModel();
    QAbstractItemModel* model = view->model();
    if (!selection || !model)
        return;
    const QModelIndex root = view->rootIndex();
    const int count = model->rowCount(root);
    QVector<int> sorted;
    sorted.reserve(rows.size());
    for (const int row : rows) {
        if (row >= 0 && row < count)
            sorted.append(row);
    }
    // clearSelection, unlike clear, leaves the current index in place.
    if (sorted.isEmpty()) {
        if (selection->hasSelection())
            selection->clearSelection();
        return;
    }
    // Taken before the sort, so the fallback for the current row is the first in the caller's
    // order, not the topmost: rows 7, 2, 3 without a usable `current` make 7 current.
    const int first = sorted.first();
    std::sort(sorted.begin(), sorted.end());
    // A duplicate would break the run test below, which expects each number to be one more than
    // the last.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // One range per run of adjacent rows; Rows widens each to whole rows.
    QItemSelection ranges;
    // Rows 2, 3, 4, 7 give two ranges, 2 to 4 and 7 to 7.
    for (int at = 0; at < sorted.size();) {
        int end = at;
        while (end + 1 < sorted.size() && sorted.at(end + 1) == sorted.at(end) + 1)
            ++end;
        ranges.append(QItemSelectionRange(model->index(sorted.at(at), 0, root), model->index(sorted.at(end), 0, root)));
        at = end + 1;
    }
    const bool currentAmong = std::binary_search(sorted.cbegin(), sorted.cend(), current);
    // The current row first, so that nothing watching the selection sees
    // selected rows without a current one among them.
    selection->setCurrentIndex(model->index(currentAmong ? current : first, 0, root), QItemSelectionModel::NoUpdate);
    selection->select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

namespace detail {

// Also requires a selection model, which keepPositions and keepCurrent then use without checking.
bool KeptSelectionBase::showsModel(const QAbstractProxyModel* proxy, const QAbstractItemModel* model) const
{
    const QAbstractItemModel* shown = proxy ? static_cast<const QAbstractItemModel*>(proxy) : model;
    return shown && m_view->model() == shown && m_view->selectionModel();
}

void KeptSelectionBase::keepPositions()
{
    m_rows = selectedRowNumbers(m_view);
    // Without a current index this is -1, which no row matches later.
    m_currentRow = m_view->selectionModel()->currentIndex().row();
}

// Rows are mapped to the source model while the proxy still reflects the old list; after the
// refill its row numbers may mean other entries.
QList<int> KeptSelectionBase::selectedModelRows(const QAbstractProxyModel* proxy) const
{
    QList<int> rows;
    for (const QModelIndex& index : selectedRowIndexes(m_view))
        rows.append(proxy ? proxy->mapToSource(index).row() : index.row());
    return rows;
}

void KeptSelectionBase::keepRow(const QAbstractItemModel* model, int row, bool follow)
{
    m_selected.append(row);
    // An empty index is appended when not following, so that m_moved and m_selected stay parallel.
    m_moved.append(follow ? QPersistentModelIndex(model->index(row, 0)) : QPersistentModelIndex());
}

bool KeptSelectionBase::keepCurrent(const QAbstractProxyModel* proxy)
{
    if (m_selected.isEmpty())
        return false;
    const QItemSelectionModel* selection = m_view->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // The current row can lie outside the selection. m_current then stays -1 and the first row
    // found again becomes current.
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        m_current = proxy ? proxy->mapToSource(current).row() : current.row();
    return true;
}

void KeptSelectionBase::entriesAgain(const QAbstractProxyModel* proxy, const QAbstractItemModel* model,
                                     const QVector<const void*>& was, const QVector<const void*>& now,
                                     bool sameObject, const EntryEquality* equality) const
{
    const QVector<int>& before = m_selected;
    // Parallel to `before`; -1 marks an entry still without a row, which the next step may try.
    QVector<int> wanted(before.size(), -1);
    std::vector<bool> taken(std::size_t(now.size()), false);
    // A refused row leaves the entry at -1, so a later step can still place it.
    const auto take = [&](int i, int row) {
        if (row < 0 || row >= now.size() || taken[std::size_t(row)] || !now.at(row))
            return;
        wanted[i] = row;
        taken[std::size_t(row)] = true;
    };
    const auto unfound = [&] { return std::find(wanted.cbegin(), wanted.cend(), -1) != wanted.cend(); };
    if (!before.isEmpty() && sameObject) {
        // 1. The same objects; their addresses are no server's choice.
        QHash<const void*, int> rowOf;
        rowOf.reserve(now.size());
        // An object standing in the new list twice is known by its last row.
        for (int row = 0; row < now.size(); ++row) {
            if (now.at(row))
                rowOf.insert(now.at(row), row);
        }
        for (int i = 0; i < before.size(); ++i) {
            const auto found = rowOf.constFind(was.at(before.at(i)));
            if (found != rowOf.constEnd())
                take(i, *found);
        }
    }
    // 2. Where the model moved them.
    for (int i = 0; i < before.size(); ++i) {
        const QPersistentModelIndex& moved = m_moved.at(i);
        // An index is invalid once its row was removed, and one belonging to another model says
        // nothing about rows here.
        if (wanted.at(i) < 0 && moved.isValid() && moved.model() == model)
            take(i, moved.row());
    }
    // 3. Equal entries.
    if (equality && !before.isEmpty() && unfound())
        equalAgain(was, now, wanted, taken, *equality);
    QList<int> rows;
    int current = -1;
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i) < 0)
            continue;
        const QModelIndex source = model->index(wanted.at(i), 0);
        // A row the proxy filters out maps to an invalid index, row -1, and is dropped.
        const int row = proxy ? proxy->mapFromSource(source).row() : source.row();
        if (row < 0)
            continue;
        rows.append(row);
        // m_current is a row of the old list, so it is compared with the old row, not the new one.
        if (before.at(i) == m_current)
            current = row;
    }
    select(rows, current);
}

// Step 3 for the entries still without a row: a class for each value among
// them, with its place in the old list and its rows in the new one.
void KeptSelectionBase::equalAgain(const QVector<const void*>& was, const QVector<const void*>& now,
                                   QVector<int>& wanted, std::vector<bool>& taken,
                                   const EntryEquality& equality) const
{
    const QVector<int>& before = m_selected;
    // Referred to by position in `classes`, since pointers would dangle when that vector grows.
    struct Class {
        const void* value;
        int seenBefore = 0;
        QVector<int> rowsNow;
    };
    std::vector<Class> classes;
    std::unordered_map<uint, std::vector<std::size_t>> byHash;
    const uint seed = uint(qGlobalQHashSeed());
    const auto classOf = [&](const void* entry, bool add) -> std::ptrdiff_t {
        std::vector<std::size_t>& bucket = byHash[equality.hash(entry, seed)];
        for (const std::size_t at : bucket) {
            if (equality.equal(classes[at].value, entry))
                return std::ptrdiff_t(at);
        }
        // Only values of unfound entries get a class; the passes over both lists skip the rest.
        if (!add)
            return -1;
        bucket.push_back(classes.size());
        classes.push_back(Class{entry, 0, {}});
        return std::ptrdiff_t(classes.size() - 1);
    };
    QHash<int, int> unfoundAt; // an old row, its index in `wanted`
    for (int i = 0; i < before.size(); ++i) {
        if (wanted.at(i) < 0) {
            classOf(was.at(before.at(i)), true);
            unfoundAt.insert(before.at(i), i);
        }
    }
    // The place of each unfound entry among the entries equal to it.
    QHash<int, std::pair<std::size_t, int>> placeOf;
    for (int row = 0; row < was.size(); ++row) {
        if (!was.at(row))
            continue;
        const std::ptrdiff_t at = classOf(was.at(row), false);
        if (at < 0)
            continue;
        // Entries already found count too. With A, B, A, A before and the third row unfound, its
        // place is 1; with B, A, A now, A's rows are 1 and 2, so it gets row 2.
        const int place = classes[std::size_t(at)].seenBefore++;
        if (unfoundAt.contains(row))
            placeOf.insert(row, {std::size_t(at), place});
    }
    for (int row = 0; row < now.size(); ++row) {
        if (!now.at(row))
            continue;
        const std::ptrdiff_t at = classOf(now.at(row), false);
        if (at >= 0)
            classes[std::size_t(at)].rowsNow.append(row);
    }
    // The hash's order does not matter: places within a class differ, so no two entries here
    // compete for a row.
    for (auto it = placeOf.cbegin(); it != placeOf.cend(); ++it) {
        const QVector<int>& rows = classes[it->first].rowsNow;
        const int place = it->second;
        // With fewer equal entries than before, or the row taken by an earlier step, the entry
        // stays unselected.
        if (place < rows.size() && !taken[std::size_t(rows.at(place))]) {
            wanted[unfoundAt.value(it.key())] = rows.at(place);
            taken[std::size_t(rows.at(place))] = true;
        }
    }
}

void KeptSelectionBase::select(const QList<int>& rows, int current) const
{
    const QItemSelectionModel* selection = m_view->selectionModel();
    if (!selection)
        return;
    // A sorted copy for comparing only; selectRows gets `rows` in its own order, whose first
    // element is the fallback for the current row.
    QList<int> wanted;
    const int count = m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
    for (const int row : rows) {
        if (row >= 0 && row < count)
            wanted.append(row);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Returns before `current` is considered, so the view's present current row stands.
    if (wanted == selectedRowNumbers(m_view))
        return;
    selectRows(m_view, rows, current);
}

} // namespace detail

} // namespace veltrano::gui
