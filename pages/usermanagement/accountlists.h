#pragma once

// What the Users and Groups tabs of the user-management page share: the
// fill of an account list with its icon column.

#include "columnfit.h"
#include "keptselection.h"
#include "tableviews.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QList>
#include <QTableView>

namespace veltrano::gui::usermanagement {

// The icon column's width at a pixel ratio of 1.
constexpr int kAccountIconColumnWidth = 38;

// Refills `model` with `list` and selects the accounts selected before
// again (in one change of the selection), wherever the refill put them: it
// shows the rows in the cache's order, also after the administrator sorted
// them, so a row's number may now show another account. The first fill
// creates model and proxy.
template <class Model, class Proxy, class List>
void fillAccountList(QTableView* view, Model*& model, Proxy*& proxy, const List& list, QObject* owner, double ratio)
{
    const KeptSelection kept(view, proxy, model, Reselect::ByEntry);
    if (model) {
        model->setList(list);
    } else {
        model = new Model(list, owner, ratio);
        proxy = new Proxy(owner);
        proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        proxy->setSourceModel(model);
        view->setModel(proxy);
        fitColumnsOnFirstFill(view);
    }
    // The first column is the icon, which orders nothing: the rows stand in
    // the cache's order (the server's, then those added), with no sort
    // indicator claiming an order.
    showInModelOrder(view);
    kept.selectAgain(proxy, model);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setColumnWidth(0, static_cast<int>(kAccountIconColumnWidth * ratio));
}

} // namespace veltrano::gui::usermanagement
