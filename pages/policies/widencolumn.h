#pragma once

// A table column wide enough for its header and the rows it shows.

#include <QHeaderView>
#include <QTableView>

namespace veltrano::gui {

// Widens `column` to its header and the shown rows' texts, to at least
// `minimum` pixels; a column already wide enough (dragged wider by the
// administrator) keeps its width.
inline void widenToContents(QTableView* view, int column, int minimum)
{
    // QTableView hides the hint its base class offers.
    const int rows = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
    const int needed = qMax(minimum, qMax(rows, view->horizontalHeader()->sectionSizeHint(column)));
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}

} // namespace veltrano::gui
