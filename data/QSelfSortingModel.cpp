#include "QSelfSortingModel.h"

#include <algorithm>
#include <numeric>

namespace veltrano::data {

bool sortKeyLess(const QSortKey& a, const QSortKey& b)
{
    // A row without a key sorts after every row with one.
    if (a.kind == QSortKey::None)
        return false;
    if (b.kind == QSortKey::None)
        return true;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.kind == QSortKey::Number)
        return a.number < b.number;
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
}

QVector<int> sortedPositions(const QVector<QSortKey>& keys, Qt::SortOrder order)
{
    QVector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    const QSortKey* key = keys.constData();
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), [key](int a, int b) { return sortKeyLess(key[a], key[b]); });
    else
        std::stable_sort(positions.begin(), positions.end(), [key](int a, int b) { return sortKeyLess(key[b], key[a]); });
    return positions;
}

void QSourceSortProxyModel::sort(int column, Qt::SortOrder order)
{
    if (QAbstractItemModel* source = sourceModel())
        source->sort(column, order);
    if (sortColumn() != -1)
        QSortFilterProxyModel::sort(-1, order);
}

} // namespace veltrano::data
