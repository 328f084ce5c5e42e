#pragma once

// The tables of the area pages: their common set-up, their column widths,
// and keeping their selection across a refill of the model.

#include <QAbstractItemView>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QSize>
#include <QTableView>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltrano::gui {

// ---- set-up ------------------------------------------------------------------

// What a click on a column header does: sort the rows by that column, or
// nothing (a list whose order means something: the order the server keeps
// the entries in, the order of a file being imported).
enum class HeaderClicks { Sort, KeepListOrder };

// The set-up every list table gets: sorting by header click, no row header,
// whole rows, no editing, no highlighted header sections, Tab leaving the
// table (no moving from cell to cell); a list with a context menu asks for
// Qt::CustomContextMenu where it connects its menu. `mode` sets the
// selection mode; without it the form's stays. The header shows a sort
// indicator only once the rows are sorted by a column (a header click,
// sortByColumn); until then the rows stand in the model's order.
// A MyTableView sets itself up so; this is for the plain tables of a form.
void setUpTableView(QTableView* view, std::optional<QAbstractItemView::SelectionMode> mode = std::nullopt,
                    HeaderClicks clicks = HeaderClicks::Sort);

// Shows the rows of `view` in its model's order, sorted by no column, with no
// sort indicator on the header; a header click sorts them later. For a list
// whose first column sorts nothing (an icon column without text): an
// indicator there would claim an order the rows do not have.
void showInModelOrder(QTableView* view);

// A table of a list in the list's own order (header clicks do not sort):
// makes the model over `list` and its filter proxy (case-insensitive) and
// shows the proxy in `view`.
template <typename Model, typename Proxy, typename List>
void showListInItsOrder(QTableView* view, Model*& model, Proxy*& proxy, const List& list, QObject* owner)
{
    model = new Model(list, owner);
    proxy = new Proxy(owner);
    proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    view->setSortingEnabled(false);
}

// ---- column widths ------------------------------------------------------------

// Left alone, every column but the stretched last one stays at the header's
// default width, and names, addresses and dates show as "EXAMPLE\D..." while
// the last column takes the rest. fitColumnsOnFirstFill sizes the columns
// from `firstColumn` up to the one before the last to their contents when
// the view's model first has rows, and again whenever it gets rows after it
// was empty (the next server's session after a disconnect), measuring the
// first screenful of rows; refills of a list that was not emptied (the
// monitoring ticks among them) keep the widths, and so what the
// administrator dragged.

// Widest a fitted column gets, in device-independent pixels.
constexpr int kFittedColumnMaxWidth = 320;

// The rows a fit measures: those the view shows, or, while it is hidden,
// as many as the screen's height holds. Measuring every row of a long list
// (a delegate size hint, a flag, a text layout each) would cost the first
// fill far more than the rows anyone sees first.
int rowsInView(const QTableView* view);

// How wide fitted columns may get together: as wide as their contents
// (each up to kFittedColumnMaxWidth), or, for a table whose last column
// tells what matters most (a status), no wider than leaves the last column
// what it needs in the view (giveWayToLastColumn).
enum class ColumnFit { ToContents, KeepLastInView };

void fitColumnsToContents(QTableView* view, int firstColumn, ColumnFit fit = ColumnFit::ToContents);

// Call after the view got its model (the one it keeps).
void fitColumnsOnFirstFill(QTableView* view, int firstColumn = 1, ColumnFit fit = ColumnFit::ToContents);

// A header shows the model's header data, not its cells, yet QHeaderView
// drops its cached size hint at every change of cells, and the view's next
// layout (after rows came or went) measures every section's title again.
// This header does not hear of changes of cells, whatever model the view is
// given later; changes of titles and of rows reach it as before. For a table
// refreshed every few seconds whose sections are not sized to their contents
// (ResizeToContents follows the cells).
//
// Its size hint is also kept while its titles stand: QHeaderView drops it
// whenever it lays out its sections again, which a stretched last section
// makes it do after every layout change of the rows (a sort, a refill), and
// the view's next layout measures every title again. Measured again are a
// change of titles (headerDataChanged), of columns, a reset, a layout change
// that is not of rows alone, another model, and a change of the header's
// style, font, palette or direction, of its hidden sections or of its sort
// indicator's showing.
class TitlesOnlyHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;
    void changeEvent(QEvent* event) override;

private:
    // What the size hint was measured with, besides the model's titles.
    struct Measured {
        const QAbstractItemModel* model = nullptr;
        const QStyle* style = nullptr;
        QFont font;
        int sections = 0;
        bool sortIndicatorShown = false;
        QVector<bool> hidden;

        bool operator==(const Measured& other) const
        {
            return model == other.model && style == other.style && font == other.font && sections == other.sections
                && sortIndicatorShown == other.sortIndicatorShown && hidden == other.hidden;
        }
    };
    Measured measured() const;
    void titlesChanged() { m_sizeHint = QSize(); }

    QVector<QMetaObject::Connection> m_modelConnections;
    mutable Measured m_measured;
    // Invalid until measured, and after a change of titles.
    mutable QSize m_sizeHint;
};

// Gives `view` a TitlesOnlyHeader as its horizontal header, set up as the
// one it replaces (the form's and setUpTableView's settings kept).
void useTitlesOnlyHeader(QTableView* view);

// When the columns from `firstColumn` up to the one before the last leave
// the last column less than its header and the texts in view need, the
// widest of them give way, down to one common width (never below what its
// header needs), so that the last column shows without a horizontal scroll
// bar. A hidden view is treated once it is shown and laid out.
void giveWayToLastColumn(QTableView* view, int firstColumn);

// The width `column` needs for its header and the texts of the rows in view
// (rowsInView: those shown, or a screenful from the top while hidden), at
// least `minimum` pixels. A refill on every tick measures no more than that.
int neededColumnWidth(QTableView* view, int column, int minimum);

// Widens `column` to what it needs; a column already wide enough (dragged
// wider by the administrator) keeps its width.
void widenToContents(QTableView* view, int column, int minimum);

// Sets `column` to exactly what it needs: a narrow number column (an order,
// an id) that is never cut and never wider than its texts.
void fitNarrowColumn(QTableView* view, int column, int minimum);

// The widest display text of `column` among the rows in view (rowsInView,
// from the first row shown), in pixels of the view's font; 0 without rows.
// Reads each row's text only: a cheap test of whether a refill brought a
// value wider than the column was fitted to.
int widestTextInView(const QTableView* view, int column);

// A narrow column (fitNarrowColumn) kept fitting across refills: fitted on
// the first refill and again only when a text wider than any fitted before
// comes into view (widestTextInView). A refill that brings nothing wider
// measures no cell and keeps the width, also one the administrator dragged.
// The width of a text length it measured is kept while the view's font
// stays (a narrow column holds numbers, whose digits are of one width), so
// that a refill lays out only the texts of a length not seen before.
class NarrowColumnFit {
public:
    NarrowColumnFit(int column, int minimum)
        : m_column(column)
        , m_minimum(minimum)
    {
    }

    // After each refill of the view's model.
    void refilled(QTableView* view);
    // The next refill fits the column afresh (a new session's list).
    void reset()
    {
        m_fittedText = -1;
        m_measured.clear();
    }
    void setMinimum(int minimum) { m_minimum = minimum; }

private:
    // The widest of the texts in view, as widestTextInView measures it.
    int widestInView(const QTableView* view);

    int m_column;
    int m_minimum;
    // The widest text the column was fitted to; -1 before the first fit.
    int m_fittedText = -1;
    // The font the widths below are of, and the width of each text length
    // measured in it (a few: the lengths of a column's numbers).
    QFont m_font;
    QVector<QPair<int, int>> m_measured;
};

// ---- refill and selection -------------------------------------------------------

// Reading and setting the selection costs what the rows it touches cost:
// the rows are read from the selection's ranges (a table that selects whole
// rows keeps one range per run of adjacent rows), not by asking, row by row,
// every range whether it holds the row (QItemSelectionModel::selectedRows,
// whose cost grows with the square of the rows selected apart), and rows are
// selected in one change of the selection, not one change per row (each of
// which runs every slot watching the selection).

// The rows selected in `view`, by position, top to bottom (none without a
// selection model), to be selected again after a refill of its model.
QList<int> selectedRowNumbers(const QAbstractItemView* view);

// Whether a whole row is selected in `selection` (what selectedRows(0) being
// non-empty tells), without reading every selected row.
bool anyRowSelected(const QItemSelectionModel* selection);

// Adds the rows at these positions of the view's model to its selection in
// one change (positions past the rows it has are left out). `current`
// becomes the current row when it is among them, else the first of them.
void selectRows(QAbstractItemView* view, const QList<int>& rows, int current = -1);

// Selects the rows at these positions again (selectRows), unless the refill
// kept a selection (a model whose entries have keys keeps it on them).
void selectRowsAgain(QTableView* view, const QList<int>& rows);

// The buttons that act on the selected rows of `view` (Edit, Delete): they
// are enabled exactly while a row is selected, whatever changed the
// selection: a click, a refill, a model emptied at the end of a session (a
// reset clears the selection without a word), a new model, an editor that
// closed. Call once the buttons exist; the view keeps watching them.
void enableWithSelection(QAbstractItemView* view, const QList<QWidget*>& buttons);
// Sets the buttons of `view` (enableWithSelection) after its selection now.
void updateSelectionButtons(QAbstractItemView* view);

QModelIndexList selectedRowIndexes(const QAbstractItemView* view);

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

// A hash of an entry's parts for selectEntriesAgain, each part hashed with
// `seed`.
template <typename... Parts>
uint entryHash(uint seed, const Parts&... parts)
{
    uint hash = seed;
    ((hash ^= qHash(parts, seed) + 0x9e3779b9U + (hash << 6) + (hash >> 2)), ...);
    return hash;
}

// Selects again the entries `before` had selected, in the list the model
// now shows: each on the row of the same entry where the new list holds it
// (a refill from the cache hands the same objects again, also one edited in
// place), else on a row of an entry equal to it (a reload brings equal
// ones): of equal entries, the n-th in the old list takes the n-th in the
// new one. An entry the new list no longer holds leaves no row selected,
// never another entry on the row number it had. `hashOf(entry, seed)`
// hashes an entry's value, and its type's == tells equal entries; the
// hashes are seeded, so that a server's entries cannot all meet in one
// bucket. One pass over each list.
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

// The model and its filter proxy of a list table are made on the first fill
// and later only get the new list, keeping the administrator's sort. A
// model whose entries have a key keeps the selection on them; where the
// refill left nothing selected, the entries selected before are selected
// again by what they hold (selectEntriesAgain, with `hashOf`).
template <typename Model, typename Proxy, typename HashOf>
void fillListTable(QTableView* view, Model*& model, Proxy*& proxy, typename Model::List list, QObject* owner,
                   HashOf hashOf)
{
    EntriesBeforeRefill<Model> before;
    if (model) {
        before = entriesBeforeRefill(view, proxy, model);
        model->setList(std::move(list));
    } else {
        model = new Model(std::move(list), owner);
        proxy = new Proxy(owner);
        proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    }
    if (proxy->sourceModel() != model)
        proxy->setSourceModel(model);
    if (view->model() != proxy) {
        view->setModel(proxy);
        fitColumnsOnFirstFill(view, 0);
        view->sortByColumn(0, Qt::AscendingOrder);
    }
    if (!view->selectionModel()->hasSelection())
        selectEntriesAgain(view, proxy, model, before, hashOf);
    view->horizontalHeader()->setStretchLastSection(true);
    updateSelectionButtons(view);
}

// ---- the rows an action acts on --------------------------------------------------
// A row action (Edit, Delete, ...) acts on the selected rows, never on the
// view's current row alone: a Ctrl+click that deselects a row leaves it
// current but not selected, and no action may reach it then.

// The selected rows of `view` (column 0 of the view's own model), top to
// bottom; empty without a selection model.
QModelIndexList selectedRowIndexes(const QAbstractItemView* view);

// The one selected row an action on a single row acts on: the current row
// while it is selected, else the topmost selected row; invalid without a
// selected row.
QModelIndex selectedRowIndex(const QAbstractItemView* view);

// Whether `view` has a selected row (the state of its row actions).
bool hasSelectedRow(const QAbstractItemView* view);

// Leaves nothing selected after a Delete. Made at the start of a Delete
// handler, once the deletion is certain (after any question); when it goes
// out of scope, after the deletion and the refill it caused, the view's
// selection and current row are cleared: no row takes the deleted rows'
// place in the selection, the row actions go off, and a second press of
// Delete removes nothing. When the keyboard focus was on the view or on a
// control that went off with the selection (Delete itself), it stays on the
// view instead of moving on to whatever follows the buttons that went off.
class SelectionClearedAfterDelete
{
public:
    explicit SelectionClearedAfterDelete(QAbstractItemView* view);
    ~SelectionClearedAfterDelete();
    SelectionClearedAfterDelete(const SelectionClearedAfterDelete&) = delete;
    SelectionClearedAfterDelete& operator=(const SelectionClearedAfterDelete&) = delete;

private:
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_focus;
};

// The source index of selectedRowIndex; invalid without a selected row.
template <typename Proxy>
QModelIndex selectedSourceIndex(const QAbstractItemView* view, const Proxy* proxy)
{
    return proxy ? proxy->mapToSource(selectedRowIndex(view)) : QModelIndex();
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
