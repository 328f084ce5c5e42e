#pragma once

// Column widths of the area pages' tables. Left alone, every column but the
// stretched last one stays at the header's default width, and names,
// addresses and dates show as "EXAMPLE\D..." while the last column takes
// the rest. fitColumnsOnFirstFill sizes the columns from `firstColumn` up
// to the one before the last to their contents once, when the view's model
// first has rows; later refills (the monitoring ticks among them) keep the
// widths, and so what the administrator dragged.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace veltrano::gui {

// Widest a fitted column gets, in device-independent pixels.
constexpr int kFittedColumnMaxWidth = 320;

inline void fitColumnsToContents(QTableView* view, int firstColumn)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const int last = model->columnCount() - 1;
    for (int column = firstColumn; column < last; ++column) {
        if (view->isColumnHidden(column))
            continue;
        view->resizeColumnToContents(column);
        if (view->columnWidth(column) > kFittedColumnMaxWidth)
            view->setColumnWidth(column, kFittedColumnMaxWidth);
    }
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
