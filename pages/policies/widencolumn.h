#pragma once

// A table column as wide as its header and the rows it shows need.

#include <QHeaderView>
#include <QTableView>

namespace veltrano::gui {

// The width `column` needs for its header and the shown rows' texts, at
// least `minimum` pixels.
inline int neededColumnWidth(QTableView* view, int column, int minimum)
{
    // QTableView hides the hint its base class offers.
    const int rows = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
    return qMax(minimum, qMax(rows, view->horizontalHeader()->sectionSizeHint(column)));
}

// Widens `column` to what it needs; a column already wide enough (dragged
// wider by the administrator) keeps its width.
inline void widenToContents(QTableView* view, int column, int minimum)
{
    const int needed = neededColumnWidth(view, column, minimum);
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

// Sets `column` to exactly what it needs: a narrow number column (an order,
// an id) that is never cut and never wider than its texts.
inline void fitNarrowColumn(QTableView* view, int column, int minimum)
{
    view->setColumnWidth(column, neededColumnWidth(view, column, minimum));
}

} // namespace veltrano::gui
