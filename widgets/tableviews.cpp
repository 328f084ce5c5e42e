#include "tableviews.h"

#include "firstrowkeys.h"

#include <QAbstractItemModel>
#include <QHeaderView>

#include <optional>

namespace veltrano::gui {

void setUpTableView(QTableView* view, std::optional<QAbstractItemView::SelectionMode> mode, HeaderClicks clicks)
{
    if (clicks == HeaderClicks::Sort) {
        // Switching sorting on sorts by the header's indicator, which stands
        // on the first column unless told otherwise: the rows keep the
        // model's order, and no indicator shows, until something sorts them.
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        view->setSortingEnabled(true);
    } else {
        view->setSortingEnabled(false);
    }
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (mode)
        view->setSelectionMode(*mode);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    // Tab and Shift+Tab go on to the next field, not from cell to cell (the
    // arrow keys move along the rows).
    view->setTabKeyNavigation(false);
    // The first Down with nothing selected selects the first row.
    selectCurrentRowOnFirstArrow(view);
}

void showInModelOrder(QTableView* view)
{
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting by no column is the model's order (also with view sorting off,
    // where the indicator sorts nothing).
    if (QAbstractItemModel* model = view->model())
        model->sort(-1, Qt::AscendingOrder);
}

} // namespace veltrano::gui
