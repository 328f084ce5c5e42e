#pragma once

// The set-up of the area pages' tables, and the filling of a list table
// that keeps its sort and selection across refills.

#include "columnfit.h"
#include "keptselection.h"
#include "rowactions.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

#include <optional>
#include <utility>

namespace veltrano::gui {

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

// The model and its filter proxy of a list table are made on the first fill
// and later only get the new list, keeping the administrator's sort. The
// selection is kept on its entries (KeptSelection::ByEntry), equal entries
// told by `hashOf`.
template <typename Model, typename Proxy, typename HashOf>
void fillListTable(QTableView* view, Model*& model, Proxy*& proxy, typename Model::List list, QObject* owner,
                   HashOf hashOf)
{
    const KeptSelection kept(view, proxy, model, Reselect::ByEntry);
    if (model) {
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
    kept.selectAgain(proxy, model, hashOf);
    view->horizontalHeader()->setStretchLastSection(true);
    updateSelectionButtons(view);
}

} // namespace veltrano::gui
