#include "QSelfSortingModel.h"

#include <algorithm>
#include <numeric>
#include <string>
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

// A text as QString::compare(…, Qt::CaseInsensitive) compares it: each
// UTF-16 unit folded on its own, but the low half of a surrogate pair as
// the folded code point of the pair. Two such texts compare as the two
// QStrings do without regard to case, the shorter first where one begins
// the other.
std::u32string foldedForComparison(const QString& text)
{
    std::u32string folded;
    folded.resize(std::size_t(text.size()));
    const ushort* unit = text.utf16();
    uint last = 0;
    for (int i = 0; i < text.size(); ++i) {
        uint ucs4 = unit[i];
        if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
            ucs4 = QChar::surrogateToUcs4(ushort(last), ushort(ucs4));
        last = unit[i];
        folded[std::size_t(i)] = char32_t(QChar::toCaseFolded(ucs4));
    }
    return folded;
}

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
        // Each text folded once, as QString::compare without regard to case
        // folds it at every comparison: a sort compares each row's text
        // with many others.
        std::vector<std::u32string> folded(std::size_t(keys.size()));
        for (const int i : qAsConst(texts))
            folded[std::size_t(i)] = foldedForComparison(keys.at(i).text);
        const std::u32string* fold = folded.data();
        auto less = [fold](int a, int b) { return fold[a] < fold[b]; };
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

namespace {

// The base class's own handlers of the source's layout changes.
const char* const kSourceLayoutAboutToBeChanged = "_q_sourceLayoutAboutToBeChanged";
const char* const kSourceLayoutChanged = "_q_sourceLayoutChanged";

} // namespace

void QSourceSortProxyModel::setSourceModel(QAbstractItemModel* source)
{
    for (QMetaObject::Connection* connection : {&m_dataChanged, &m_layoutAboutToBeChanged, &m_layoutChanged}) {
        if (*connection)
            disconnect(*connection);
    }
    m_layoutInPlace = false;
    m_layoutIndexes.clear();
    m_layoutSourceIndexes.clear();
    QSortKeyProxyModel::setSourceModel(source);
    if (!source)
        return;
    // The base class's own handling of a change of cells, taken over: it is
    // called from sourceDataChanged where a filter is set.
    disconnect(source, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)), this,
               SLOT(_q_sourceDataChanged(QModelIndex, QModelIndex, QVector<int>)));
    m_dataChanged = connect(source, &QAbstractItemModel::dataChanged, this, &QSourceSortProxyModel::sourceDataChanged);
    // Its handling of a layout change likewise, called from ours where the
    // proxy does not keep its rows. Only where both were found: else the
    // base class handles every layout change.
    const bool aboutToBeChanged = disconnect(
        source, SIGNAL(layoutAboutToBeChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)),
        this, SLOT(_q_sourceLayoutAboutToBeChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)));
    const bool changed = disconnect(
        source, SIGNAL(layoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)), this,
        SLOT(_q_sourceLayoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)));
    if (aboutToBeChanged && changed) {
        m_layoutAboutToBeChanged = connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                                           &QSourceSortProxyModel::sourceLayoutAboutToBeChanged);
        m_layoutChanged =
            connect(source, &QAbstractItemModel::layoutChanged, this, &QSourceSortProxyModel::sourceLayoutChanged);
        return;
    }
    if (aboutToBeChanged) {
        connect(source, SIGNAL(layoutAboutToBeChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)),
                this,
                SLOT(_q_sourceLayoutAboutToBeChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)));
    }
    if (changed) {
        connect(source, SIGNAL(layoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)), this,
                SLOT(_q_sourceLayoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)));
    }
}

void QSourceSortProxyModel::sourceLayoutAboutToBeChanged(const QList<QPersistentModelIndex>& parents,
                                                         QAbstractItemModel::LayoutChangeHint hint)
{
    m_layoutInPlace = hint == QAbstractItemModel::VerticalSortHint && parents.isEmpty() && filtersNothing()
        && rowCount() == sourceModel()->rowCount();
    if (!m_layoutInPlace) {
        QMetaObject::invokeMethod(this, kSourceLayoutAboutToBeChanged, Qt::DirectConnection,
                                  Q_ARG(QList<QPersistentModelIndex>, parents),
                                  Q_ARG(QAbstractItemModel::LayoutChangeHint, hint));
        return;
    }
    emit layoutAboutToBeChanged({}, hint);
    m_layoutIndexes = persistentIndexList();
    m_layoutSourceIndexes.clear();
    m_layoutSourceIndexes.reserve(m_layoutIndexes.size());
    for (const QModelIndex& index : qAsConst(m_layoutIndexes))
        m_layoutSourceIndexes.append(QPersistentModelIndex(mapToSource(index)));
}

void QSourceSortProxyModel::sourceLayoutChanged(const QList<QPersistentModelIndex>& parents,
                                                QAbstractItemModel::LayoutChangeHint hint)
{
    if (!m_layoutInPlace) {
        QMetaObject::invokeMethod(this, kSourceLayoutChanged, Qt::DirectConnection,
                                  Q_ARG(QList<QPersistentModelIndex>, parents),
                                  Q_ARG(QAbstractItemModel::LayoutChangeHint, hint));
        return;
    }
    m_layoutInPlace = false;
    // A source that changed its number of rows after all: the proxy's rows
    // are made again (its persistent indexes let go of), as any change
    // makes them where the proxy cannot keep them.
    const bool sameRows = rowCount() == sourceModel()->rowCount();
    QModelIndexList moved;
    moved.reserve(m_layoutIndexes.size());
    for (int i = 0; i < m_layoutIndexes.size(); ++i) {
        const QPersistentModelIndex& source = m_layoutSourceIndexes.at(i);
        moved << (sameRows && source.isValid() ? index(source.row(), m_layoutIndexes.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(m_layoutIndexes, moved);
    m_layoutIndexes.clear();
    m_layoutSourceIndexes.clear();
    emit layoutChanged({}, hint);
    if (!sameRows)
        invalidate();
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
