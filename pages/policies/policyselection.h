#pragma once

// The selection of a policy table: the same policy across a refill (the same
// object, or after a reload the same stored one), and the policy of the
// selected row. Shared by the client and server policy tabs.

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace veltrano::gui {

template <typename Ptr>
bool samePolicy(const Ptr& a, const Ptr& b)
{
    return a && b && (a == b || (a->uid() != 0 && a->uid() == b->uid()));
}

// Makes the row of `policy` current and selected; nothing selected when the
// table does not show it (deleted, gone with a reload). The policy itself
// first: another listed with its uid (a server may store two) is the one
// picked only when the policy is not listed any more (after a reload).
template <typename Model, typename Ptr>
void selectPolicy(QTableView* view, const QSortFilterProxyModel* proxy, const Model* model, const Ptr& policy)
{
    QItemSelectionModel* selection = view->selectionModel();
    const auto& list = model->list();
    const bool listed = policy && list.contains(policy);
    for (int row = 0; policy && row < list.size(); ++row) {
        if (listed ? list.at(row) != policy : !samePolicy(list.at(row), policy))
            continue;
        const QModelIndex index = proxy->mapFromSource(model->index(row, 0));
        if (index.isValid()) {
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    selection->clear();
}

// The policy of the one selected row; null when none is selected (a current
// row that is not selected picks nothing).
template <typename Model>
auto selectedPolicy(const QTableView* view, const QSortFilterProxyModel* proxy, const Model* model)
    -> decltype(model->itemAt(QModelIndex()))
{
    if (!view || !proxy || !model || !view->selectionModel())
        return {};
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    if (rows.size() != 1 || rows.first().model() != proxy)
        return {};
    return model->itemAt(proxy->mapToSource(rows.first()));
}

} // namespace veltrano::gui
