#include "tableviews.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QPointer>
#include <QScreen>

namespace veltrano::gui {

void setUpTableView(QTableView* view, std::optional<QAbstractItemView::SelectionMode> mode)
{
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (mode)
        view->setSelectionMode(*mode);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

int rowsInView(const QTableView* view)
{
    const int rowHeight = qMax(1, view->verticalHeader()->defaultSectionSize());
    int height = view->isVisible() ? view->viewport()->height() : 0;
    if (height <= 0) {
        const QScreen* screen = view->screen();
        height = screen ? screen->availableGeometry().height() : 1080;
    }
    return height / rowHeight + 1;
}

namespace {

// Runs `measure` while the view's column hints read the rows in view only
// (the rows it shows, or a screenful from the top while hidden). A table
// takes the limit of the rows a column hint reads from its horizontal
// header; left at its default, a hint reads a thousand rows.
template <typename Measure>
void measuringRowsInView(QTableView* view, Measure measure)
{
    QHeaderView* header = view->horizontalHeader();
    const int precision = header->resizeContentsPrecision();
    header->setResizeContentsPrecision(rowsInView(view));
    measure();
    header->setResizeContentsPrecision(precision);
}

} // namespace

void fitColumnsToContents(QTableView* view, int firstColumn)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    measuringRowsInView(view, [&] {
        const int last = model->columnCount() - 1;
        for (int column = firstColumn; column < last; ++column) {
            if (view->isColumnHidden(column))
                continue;
            view->resizeColumnToContents(column);
            if (view->columnWidth(column) > kFittedColumnMaxWidth)
                view->setColumnWidth(column, kFittedColumnMaxWidth);
        }
    });
}

void fitColumnsOnFirstFill(QTableView* view, int firstColumn)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    if (model->rowCount() > 0) {
        fitColumnsToContents(view, firstColumn);
        return;
    }
    // Dropped after the first fit: a context object whose connections end
    // with it.
    auto* guard = new QObject(view);
    const QPointer<QTableView> target(view);
    auto fit = [guard, model, target, firstColumn]() {
        if (!target || target->model() != model || model->rowCount() == 0)
            return;
        QObject::disconnect(model, nullptr, guard, nullptr);
        guard->deleteLater();
        fitColumnsToContents(target, firstColumn);
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, guard, fit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, guard, fit);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, guard, fit);
}

int neededColumnWidth(QTableView* view, int column, int minimum)
{
    int rows = 0;
    // QTableView's own hint (protected there, public in the base class).
    measuringRowsInView(view, [&] { rows = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column); });
    return qMax(minimum, qMax(rows, view->horizontalHeader()->sectionSizeHint(column)));
}

void widenToContents(QTableView* view, int column, int minimum)
{
    const int needed = neededColumnWidth(view, column, minimum);
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

void fitNarrowColumn(QTableView* view, int column, int minimum)
{
    view->setColumnWidth(column, neededColumnWidth(view, column, minimum));
}

FillWhenShown::FillWhenShown(QWidget* view, std::function<void()> fill)
    : QObject(view)
    , m_view(view)
    , m_fill(std::move(fill))
{
    view->installEventFilter(this);
}

bool FillWhenShown::postpone()
{
    m_waiting = m_view->window()->isVisible() && !m_view->isVisible();
    return m_waiting;
}

bool FillWhenShown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show && m_waiting) {
        m_waiting = false;
        m_fill();
    }
    return false;
}

QList<int> selectedRowNumbers(const QAbstractItemView* view)
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = view->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows(0))
            rows << index.row();
    }
    return rows;
}

void selectRowsAgain(QTableView* view, const QList<int>& rows)
{
    if (view->selectionModel() && view->selectionModel()->hasSelection())
        return;
    for (const int row : rows)
        view->selectRow(row);
}

} // namespace veltrano::gui
