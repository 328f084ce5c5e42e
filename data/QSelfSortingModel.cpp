#include "QSelfSortingModel.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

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

namespace {

// The positions of the keys of one kind (all numbers or all texts) in the
// order of sortKeyLess, stable: compared in place, without its checks of the
// kinds.
QVector<int> sortedPositionsOfOneKind(const QVector<QSortKey>& keys, QSortKey::Kind kind, Qt::SortOrder order)
{
    const bool ascending = order == Qt::AscendingOrder;
    QVector<int> positions;
    positions.reserve(keys.size());
    QVector<int> without;
    if (kind == QSortKey::Number) {
        std::vector<std::pair<qint64, int>> numbers;
        numbers.reserve(std::size_t(keys.size()));
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i).kind == QSortKey::None)
                without.append(i);
            else
                numbers.emplace_back(keys.at(i).number, i);
        }
        if (ascending)
            std::stable_sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::stable_sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
        if (!ascending)
            positions += without;
        for (const auto& number : numbers)
            positions.append(number.second);
    } else {
        QVector<int> texts;
        texts.reserve(keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i).kind == QSortKey::None)
                without.append(i);
            else
                texts.append(i);
        }
        const QSortKey* key = keys.constData();
        auto less = [key](int a, int b) { return key[a].text.compare(key[b].text, Qt::CaseInsensitive) < 0; };
        if (ascending)
            std::stable_sort(texts.begin(), texts.end(), less);
        else
            std::stable_sort(texts.begin(), texts.end(), [&less](int a, int b) { return less(b, a); });
        if (!ascending)
            positions += without;
        positions += texts;
    }
    if (ascending)
        positions += without;
    return positions;
}

} // namespace

QVector<int> sortedPositions(const QVector<QSortKey>& keys, Qt::SortOrder order)
{
    // A column's keys are of one kind (the usual case): sorted as that kind.
    QSortKey::Kind kind = QSortKey::None;
    bool mixed = false;
    for (const QSortKey& key : keys) {
        if (key.kind == QSortKey::None || key.kind == kind)
            continue;
        mixed = kind != QSortKey::None;
        kind = key.kind;
        if (mixed)
            break;
    }
    if (!mixed && kind != QSortKey::None)
        return sortedPositionsOfOneKind(keys, kind, order);

    QVector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    const QSortKey* key = keys.constData();
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), [key](int a, int b) { return sortKeyLess(key[a], key[b]); });
    else
        std::stable_sort(positions.begin(), positions.end(), [key](int a, int b) { return sortKeyLess(key[b], key[a]); });
    return positions;
}

void QSourceSortProxyModel::setSourceModel(QAbstractItemModel* source)
{
    if (m_dataChanged)
        disconnect(m_dataChanged);
    QSortKeyProxyModel::setSourceModel(source);
    if (!source)
        return;
    // The base class's own handling of a change of cells, taken over: it is
    // called from sourceDataChanged where a filter is set.
    disconnect(source, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)), this,
               SLOT(_q_sourceDataChanged(QModelIndex, QModelIndex, QVector<int>)));
    m_dataChanged = connect(source, &QAbstractItemModel::dataChanged, this, &QSourceSortProxyModel::sourceDataChanged);
}

bool QSourceSortProxyModel::filtersNothing() const
{
    return sortColumn() < 0 && filterRegularExpression().pattern().isEmpty() && filterRegExp().isEmpty()
        && !isRecursiveFilteringEnabled();
}

void QSourceSortProxyModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                              const QVector<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    if (!filtersNothing() || topLeft.parent().isValid()) {
        QMetaObject::invokeMethod(this, "_q_sourceDataChanged", Qt::DirectConnection, Q_ARG(QModelIndex, topLeft),
                                  Q_ARG(QModelIndex, bottomRight), Q_ARG(QVector<int>, roles));
        return;
    }
    // Every row shown, in the source's order: the same range.
    const QModelIndex first = mapFromSource(topLeft);
    const QModelIndex last = mapFromSource(bottomRight);
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last, roles);
}

void QSourceSortProxyModel::sort(int column, Qt::SortOrder order)
{
    if (QAbstractItemModel* source = sourceModel())
        source->sort(column, order);
    if (sortColumn() != -1)
        QSortFilterProxyModel::sort(-1, order);
}

} // namespace veltrano::data
