#pragma once

// The set-up and the refill of the web-access page's list views, alike for
// every list: the model and its filter proxy are made on the first fill and
// later only get the new list, keeping the administrator's sort.

#include "gateway/columnfit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QList>
#include <QTableView>

namespace veltrano::gui::webaccess {

inline void setUpListTable(QTableView* view, QAbstractItemView::SelectionMode mode)
{
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(mode);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

template <typename Model, typename Proxy>
void fillListTable(QTableView* view, Model*& model, Proxy*& proxy, typename Model::List list, QObject* owner)
{
    QList<int> rows;
    if (model) {
        if (QItemSelectionModel* selection = view->selectionModel()) {
            for (const QModelIndex& index : selection->selectedRows(0))
                rows << index.row();
        }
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
    // A model whose entries have a key kept the selection on them; others
    // select the same rows again.
    if (!view->selectionModel()->hasSelection()) {
        for (const int row : qAsConst(rows))
            view->selectRow(row);
    }
    view->horizontalHeader()->setStretchLastSection(true);
}

// The source index of the view's current row; invalid without one.
template <typename Proxy>
QModelIndex currentSourceIndex(const QTableView* view, const Proxy* proxy)
{
    return proxy ? proxy->mapToSource(view->currentIndex()) : QModelIndex();
}

} // namespace veltrano::gui::webaccess
