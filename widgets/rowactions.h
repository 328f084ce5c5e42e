#pragma once

// The rows a row action acts on, reading a view's selection, and the
// buttons that follow it.

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>
#include <QModelIndex>
#include <QPointer>

namespace veltrano::gui {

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

// The buttons that act on the selected rows of `view` (Edit, Delete): they
// are enabled exactly while a row is selected, whatever changed the
// selection: a click, a refill, a model emptied at the end of a session (a
// reset clears the selection without a word), a new model, an editor that
// closed. Call once the buttons exist; the view keeps watching them.
void enableWithSelection(QAbstractItemView* view, const QList<QWidget*>& buttons);
// Sets the buttons of `view` (enableWithSelection) after its selection now.
void updateSelectionButtons(QAbstractItemView* view);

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

} // namespace veltrano::gui
