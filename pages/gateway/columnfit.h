#pragma once

// Column widths of the area pages' tables. Left alone, every column but the
// stretched last one stays at the header's default width, and names,
// addresses and dates show as "EXAMPLE\D..." while the last column takes
// the rest. fitColumnsOnFirstFill sizes the columns from `firstColumn` up
// to the one before the last to their contents once, when the view's model
// first has rows, measuring the first screenful of rows; later refills (the monitoring ticks among them) keep the
// widths, and so what the administrator dragged.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTableView>

namespace veltrano::gui {

// Widest a fitted column gets, in device-independent pixels.
constexpr int kFittedColumnMaxWidth = 320;

// The rows a fit measures: those the view shows, or, while it is hidden,
// as many as the screen's height holds. Measuring every row of a long list
// (a delegate size hint, a flag, a text layout each) would cost the first
// fill far more than the rows anyone sees first.
inline int rowsInView(const QTableView* view)
{
    const int rowHeight = qMax(1, view->verticalHeader()->defaultSectionSize());
    int height = view->isVisible() ? view->viewport()->height() : 0;
    if (height <= 0) {
        const QScreen* screen = view->screen();
        height = screen ? screen->availableGeometry().height() : 1080;
    }
    return height / rowHeight + 1;
}

inline void fitColumnsToContents(QTableView* view, int firstColumn)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    QHeaderView* rows = view->verticalHeader();
    const int precision = rows->resizeContentsPrecision();
    rows->setResizeContentsPrecision(rowsInView(view));
    const int last = model->columnCount() - 1;
    for (int column = firstColumn; column < last; ++column) {
        if (view->isColumnHidden(column))
            continue;
        view->resizeColumnToContents(column);
        if (view->columnWidth(column) > kFittedColumnMaxWidth)
            view->setColumnWidth(column, kFittedColumnMaxWidth);
    }
    rows->setResizeContentsPrecision(precision);
}

// Call after the view got its model (the one it keeps).
inline void fitColumnsOnFirstFill(QTableView* view, int firstColumn = 1)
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

} // namespace veltrano::gui
