#include "keptselection.h"

#include <QAbstractItemModel>
#include <QVector>

#include <algorithm>

namespace veltrano::gui {

void selectRows(QAbstractItemView* view, const QList<int>& rows, int current)
{
    QItemSelectionModel* selection = view->selectionModel();
    QAbstractItemModel* model = view->model();
    if (!selection || !model)
        return;
    const QModelIndex root = view->rootIndex();
    const int count = model->rowCount(root);
    QVector<int> sorted;
    sorted.reserve(rows.size());
    for (const int row : rows) {
        if (row >= 0 && row < count)
            sorted.append(row);
    }
    if (sorted.isEmpty()) {
        if (selection->hasSelection())
            selection->clearSelection();
        return;
    }
    const int first = sorted.first();
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // One range per run of adjacent rows; Rows widens each to whole rows.
    QItemSelection ranges;
    for (int at = 0; at < sorted.size();) {
        int end = at;
        while (end + 1 < sorted.size() && sorted.at(end + 1) == sorted.at(end) + 1)
            ++end;
        ranges.append(QItemSelectionRange(model->index(sorted.at(at), 0, root), model->index(sorted.at(end), 0, root)));
        at = end + 1;
    }
    const bool currentAmong = std::binary_search(sorted.cbegin(), sorted.cend(), current);
    // The current row first, so that nothing watching the selection sees
    // selected rows without a current one among them.
    selection->setCurrentIndex(model->index(currentAmong ? current : first, 0, root), QItemSelectionModel::NoUpdate);
    selection->select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace veltrano::gui
