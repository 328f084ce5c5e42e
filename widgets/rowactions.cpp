#include "rowactions.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QVector>

#include <algorithm>

namespace veltrano::gui {

namespace {

// What a selection's ranges say of its rows.
struct SelectedRows {
    // Every range spans whole rows of the top level.
    bool wholeRows = true;
    // Their rows, in the ranges' order (with repeats where ranges overlap).
    QVector<int> rows;
};

// Reads the rows of the selection's ranges: a table that selects whole rows
// (QItemSelectionModel::Rows) keeps ranges that span every column, so each
// range's rows are selected rows. A range of single items, or of rows under
// a parent, leaves the answer to Qt (wholeRows false). `firstOnly`: stops at
// the first selected row.
SelectedRows rowsOfRanges(const QItemSelectionModel* selection, bool firstOnly)
{
    SelectedRows result;
    const QAbstractItemModel* model = selection ? selection->model() : nullptr;
    if (!model)
        return result;
    const int lastColumn = model->columnCount() - 1;
    // The ranges with what is being selected merged in, invalid ones left out.
    const QItemSelection ranges = selection->selection();
    for (const QItemSelectionRange& range : ranges) {
        if (range.parent().isValid() || range.left() != 0 || range.right() != lastColumn) {
            result.wholeRows = false;
            result.rows.clear();
            return result;
        }
        for (int row = range.top(); row <= range.bottom(); ++row) {
            result.rows.append(row);
            if (firstOnly)
                return result;
        }
    }
    return result;
}

void sortWithoutRepeats(QVector<int>& rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

} // namespace

QList<int> selectedRowNumbers(const QAbstractItemView* view)
{
    QList<int> rows;
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return rows;
    SelectedRows read = rowsOfRanges(selection, false);
    if (!read.wholeRows) {
        for (const QModelIndex& index : selection->selectedRows(0))
            read.rows.append(index.row());
    }
    sortWithoutRepeats(read.rows);
    rows.reserve(read.rows.size());
    for (const int row : qAsConst(read.rows))
        rows.append(row);
    return rows;
}

bool anyRowSelected(const QItemSelectionModel* selection)
{
    if (!selection)
        return false;
    const SelectedRows read = rowsOfRanges(selection, true);
    if (read.wholeRows)
        return !read.rows.isEmpty();
    return !selection->selectedRows(0).isEmpty();
}

namespace {

// Watches the selection of a view for enableWithSelection. A view gets a new
// selection model with every new model; the watcher follows it the next time
// it looks.
class SelectionButtons : public QObject
{
public:
    static constexpr const char* kName = "quorvane-selection-buttons";

    explicit SelectionButtons(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
    }

    void add(const QList<QWidget*>& buttons)
    {
        for (QWidget* button : buttons)
            m_buttons.append(button);
    }

    void update()
    {
        follow();
        const bool selected = anyRowSelected(m_selection);
        for (const QPointer<QWidget>& button : qAsConst(m_buttons)) {
            if (button)
                button->setEnabled(selected);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Show)
            update();
        return false;
    }

private:
    void follow()
    {
        QItemSelectionModel* selection = m_view->selectionModel();
        QAbstractItemModel* model = selection ? selection->model() : nullptr;
        if (selection == m_selection && model == m_model)
            return;
        for (const QMetaObject::Connection& connection : qAsConst(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_selection = selection;
        m_model = model;
        const auto again = [this] { update(); };
        if (selection) {
            m_connections << connect(selection, &QItemSelectionModel::selectionChanged, this, again)
                          << connect(selection, &QItemSelectionModel::modelChanged, this, again);
        }
        // A reset (and a new layout) may leave the selection changed without
        // a signal of the selection model.
        if (model) {
            m_connections << connect(model, &QAbstractItemModel::modelReset, this, again)
                          << connect(model, &QAbstractItemModel::layoutChanged, this, again)
                          << connect(model, &QAbstractItemModel::rowsRemoved, this, again);
        }
    }

    QAbstractItemView* m_view;
    QList<QPointer<QWidget>> m_buttons;
    QPointer<QItemSelectionModel> m_selection;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_connections;
};

SelectionButtons* selectionButtons(const QAbstractItemView* view)
{
    // Found by its name: the class has no meta-object of its own.
    return static_cast<SelectionButtons*>(
        view->findChild<QObject*>(QLatin1String(SelectionButtons::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void enableWithSelection(QAbstractItemView* view, const QList<QWidget*>& buttons)
{
    SelectionButtons* watcher = selectionButtons(view);
    if (!watcher)
        watcher = new SelectionButtons(view);
    watcher->add(buttons);
    watcher->update();
}

void updateSelectionButtons(QAbstractItemView* view)
{
    if (SelectionButtons* watcher = selectionButtons(view))
        watcher->update();
}

SelectionClearedAfterDelete::SelectionClearedAfterDelete(QAbstractItemView* view)
    : m_view(view)
    // The window's focus, also while another window is active.
    , m_focus(view ? view->window()->focusWidget() : nullptr)
{
}

SelectionClearedAfterDelete::~SelectionClearedAfterDelete()
{
    if (!m_view)
        return;
    if (QItemSelectionModel* selection = m_view->selectionModel()) {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    updateSelectionButtons(m_view);
    // The focus was on the list, or on a control that went off with the
    // selection (Delete itself): it stays with the list.
    const bool onList = m_focus && (m_focus == m_view || m_view->isAncestorOf(m_focus) || !m_focus->isEnabled());
    if (onList && m_view->isEnabled())
        m_view->setFocus(Qt::OtherFocusReason);
}

QModelIndexList selectedRowIndexes(const QAbstractItemView* view)
{
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection || !selection->model())
        return {};
    const SelectedRows read = rowsOfRanges(selection, false);
    if (!read.wholeRows) {
        QModelIndexList rows = selection->selectedRows(0);
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        return rows;
    }
    QModelIndexList rows;
    const QAbstractItemModel* model = selection->model();
    QVector<int> numbers = read.rows;
    sortWithoutRepeats(numbers);
    rows.reserve(numbers.size());
    for (const int row : qAsConst(numbers))
        rows.append(model->index(row, 0));
    return rows;
}

QModelIndex selectedRowIndex(const QAbstractItemView* view)
{
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return {};
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return current.sibling(current.row(), 0);
    const QModelIndexList rows = selectedRowIndexes(view);
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

bool hasSelectedRow(const QAbstractItemView* view)
{
    return selectedRowIndex(view).isValid();
}

} // namespace veltrano::gui
