#pragma once

// Keeps the selection of a table on its entries across a refill of the
// model: the entries are the shared objects of the context's cache, which a
// refill hands to the model again, so the selected rows are found again by
// the object they show, wherever the refill and the sort put them.

#include <QItemSelectionModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace veltrano::gui::webclient {

// The entries of the selected rows. Model is a QSharedListModelBase.
template <typename Model>
QList<const void*> selectedEntries(const QTableView* view, const QSortFilterProxyModel* proxy, const Model* model)
{
    QList<const void*> entries;
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection || !proxy || !model)
        return entries;
    for (const QModelIndex& index : selection->selectedRows(0)) {
        if (const auto entry = model->itemAt(proxy->mapToSource(index)))
            entries.append(entry.data());
    }
    return entries;
}

// Selects the rows that show these entries; the last becomes current.
template <typename Model>
void selectEntries(QTableView* view, const QSortFilterProxyModel* proxy, const Model* model,
                   const QList<const void*>& entries)
{
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection || !proxy || !model || entries.isEmpty())
        return;
    const auto& list = model->list();
    for (int row = 0; row < list.size(); ++row) {
        if (!entries.contains(list.at(row).data()))
            continue;
        const QModelIndex index = proxy->mapFromSource(model->index(row, 0));
        if (index.isValid())
            selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

} // namespace veltrano::gui::webclient
