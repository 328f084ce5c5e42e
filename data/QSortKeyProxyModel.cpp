/*
 * Sorts a source model through a cache of sort values and puts off a sort that would move nothing.
 * A request enters at sort(), which either passes it to the base class or remembers the column and
 * order until a change of the source or of the role calls for them. The base class then compares
 * rows through lessThan(), which fills the cache row by row. The cache holds one column and one
 * role at a time and is indexed by source row, so it has to be emptied before the base class
 * reacts to a source change; the order of connections in setSourceModel() sees to that.
 */
#include "QSortKeyProxyModel.h"

namespace veltrano::data {

namespace {

// Reads the variant's storage in place, without conversion or copy. T must be exactly the type the
// variant holds, so lessThan() calls this only after matching userType() on both sides.
template <typename T>
const T& valueOf(const QVariant& value)
{
    return *static_cast<const T*>(value.constData());
}

} // namespace

QSortKeyProxyModel::QSortKeyProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Every sort announces itself with a layout change of the proxy (also
    // invalidate()): it reads the values afresh.
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, &QSortKeyProxyModel::forgetSortValues);
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, &QSortKeyProxyModel::forgetSortValues);
    // A new role can bring differing values into a column without any change of the source. The
    // cache needs no clearing here, since sortValue() compares the role itself.
    connect(this, &QSortFilterProxyModel::sortRoleChanged, this, &QSortKeyProxyModel::sortWhenNoLongerOneValue);
}

void QSortKeyProxyModel::setSourceModel(QAbstractItemModel* source)
{
    for (const QMetaObject::Connection& connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    forgetSortValues();
    m_flatSource = qobject_cast<QAbstractTableModel*>(source) || qobject_cast<QAbstractListModel*>(source);
    if (source) {
        // Made before the base class's own connections, so that the kept
        // values are gone before the base class sorts again on any change of
        // the source: rows, columns, layout, data, reset, before and after.
        auto forget = [this]() { forgetSortValues(); };
        using M = QAbstractItemModel;
        m_sourceConnections << connect(source, &M::dataChanged, this, forget)
                            << connect(source, &M::rowsAboutToBeInserted, this, forget)
                            << connect(source, &M::rowsInserted, this, forget)
                            << connect(source, &M::rowsAboutToBeRemoved, this, forget)
                            << connect(source, &M::rowsRemoved, this, forget)
                            << connect(source, &M::rowsAboutToBeMoved, this, forget)
                            << connect(source, &M::rowsMoved, this, forget)
                            << connect(source, &M::columnsAboutToBeInserted, this, forget)
                            << connect(source, &M::columnsInserted, this, forget)
                            << connect(source, &M::columnsAboutToBeRemoved, this, forget)
                            << connect(source, &M::columnsRemoved, this, forget)
                            << connect(source, &M::columnsAboutToBeMoved, this, forget)
                            << connect(source, &M::columnsMoved, this, forget)
                            << connect(source, &M::layoutAboutToBeChanged, this, forget)
                            << connect(source, &M::layoutChanged, this, forget)
                            << connect(source, &M::modelAboutToBeReset, this, forget)
                            << connect(source, &M::modelReset, this, forget);
    }
    // A sort put off for the previous source is not carried over to the new one.
    m_askedColumn = -1;
    QSortFilterProxyModel::setSourceModel(source);
    if (source) {
        // Made after the base class's own: the source's order is in place
        // when a second value calls for the sort.
        auto resort = [this]() { sortWhenNoLongerOneValue(); };
        using M = QAbstractItemModel;
        // Removed rows are not listened for here: taking rows away cannot bring a second value
        // into a column.
        m_sourceConnections << connect(source, &M::dataChanged, this, resort)
                            << connect(source, &M::rowsInserted, this, resort)
                            << connect(source, &M::layoutChanged, this, resort)
                            << connect(source, &M::modelReset, this, resort);
    }
}

void QSortKeyProxyModel::sort(int column, Qt::SortOrder order)
{
    if (column >= 0 && order == Qt::AscendingOrder && oneValueIn(column)) {
        m_askedColumn = column;
        m_askedOrder = order;
        // An earlier sort by another column is undone, so that the source's order shows; when that
        // order is already in place, no layout change is made.
        if (sortColumn() != -1 || sortOrder() != Qt::AscendingOrder)
            QSortFilterProxyModel::sort(-1, Qt::AscendingOrder);
        return;
    }
    m_askedColumn = -1;
    QSortFilterProxyModel::sort(column, order);
}

bool QSortKeyProxyModel::oneValueIn(int column) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || !m_flatSource || !dynamicSortFilter() || column >= source->columnCount())
        return false;
    const int rows = source->rowCount();
    // An empty source counts as one value, so the sort waits for rows: if "a" and "b" are then
    // inserted together, the rowsInserted handler finds two values and sorts.
    if (rows == 0)
        return true;
    const int role = sortRole();
    const QVariant first = source->data(source->index(0, column), role);
    for (int row = 1; row < rows; ++row) {
        const QVariant value = source->data(source->index(row, column), role);
        // The types are compared too, because QVariant's equality converts between numbers: an int
        // 1 equals a double 1.0.
        if (value.userType() != first.userType() || value != first)
            return false;
    }
    return true;
}

void QSortKeyProxyModel::sortWhenNoLongerOneValue()
{
    if (m_askedColumn < 0 || sortColumn() != -1)
        return;
    const int column = m_askedColumn;
    if (!oneValueIn(column)) {
        // Cleared first, so that nothing the sort's signals set off finds it still waiting. The
        // base class is called directly, as sort() would scan the column again.
        m_askedColumn = -1;
        QSortFilterProxyModel::sort(column, m_askedOrder);
    }
}

void QSortKeyProxyModel::forgetSortValues() const
{
    m_values.clear();
    m_read.clear();
    m_readCount = 0;
    m_mixed = false;
}

// The pointer lasts only until the cache is cleared or resized. lessThan() can hold two at once
// because both indexes share a column and the first call already makes room for every source row.
const QVariant* QSortKeyProxyModel::sortValue(const QModelIndex& index) const
{
    if (index.column() != m_column || sortRole() != m_role) {
        forgetSortValues();
        m_column = index.column();
        m_role = sortRole();
    }
    const int row = index.row();
    if (row < 0)
        return nullptr;
    if (row >= m_values.size()) {
        const int rows = sourceModel()->rowCount();
        if (row >= rows)
            return nullptr;
        m_values.resize(rows);
        m_read.resize(rows);
    }
    if (!m_read.at(row)) {
        QVariant value = sourceModel()->data(index, m_role);
        if (m_readCount > 0 && !m_mixed) {
            // Any value read before stands for all of them: they are equal.
            const QVariant& first = m_values.at(m_firstRead);
            // With "x" read from row 3, then "x" from row 0 and "y" from row 5, row 3 stays the
            // reference and the flag turns true at row 5. After that no further value is checked
            // against it.
            m_mixed = value.userType() != first.userType() || value != first;
        } else if (m_readCount == 0) {
            m_firstRead = row;
        }
        m_values[row] = std::move(value);
        m_read[row] = true;
        ++m_readCount;
    }
    return &m_values.at(row);
}

bool QSortKeyProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QAbstractItemModel* source = sourceModel();
    // Rows of a flat table only: the kept values are by row. A table or list
    // model's indexes have no parent; another model is asked.
    if (!source || left.model() != source || right.model() != source || left.column() != right.column()
        || (!m_flatSource && (left.parent().isValid() || right.parent().isValid())))
        return QSortFilterProxyModel::lessThan(left, right);
    // Every row of the column read and one value throughout: no row sorts
    // before another, answered before anything is looked up.
    if (!m_mixed && m_readCount > 0 && m_readCount == m_values.size() && left.column() == m_column
        && sortRole() == m_role && left.row() >= 0 && right.row() >= 0 && left.row() < m_readCount
        && right.row() < m_readCount)
        return false;
    const QVariant* l = sortValue(left);
    const QVariant* r = sortValue(right);
    if (!l || !r)
        return QSortFilterProxyModel::lessThan(left, right);
    // Asked again because this pair may have supplied the last unread values. With three equal
    // rows, comparing 0 and 1 leaves the count at 2; comparing 1 and 2 brings it to 3 and ends
    // here. While some row is still unread, the values are compared as usual.
    if (!m_mixed && m_readCount == m_values.size())
        return false;
    const int type = l->userType();
    // As the base class: an invalid value sorts after every valid one.
    if (type == QMetaType::UnknownType)
        return false;
    // Two invalid values were already answered with false above, so neither sorts before the
    // other.
    if (r->userType() == QMetaType::UnknownType)
        return true;
    if (r->userType() == type) {
        switch (type) {
        case QMetaType::QString:
            if (!isSortLocaleAware())
                return valueOf<QString>(*l).compare(valueOf<QString>(*r), sortCaseSensitivity()) < 0;
            // Locale-aware texts leave the switch for the base class's comparison at the end.
            break;
        case QMetaType::Int:
            return valueOf<int>(*l) < valueOf<int>(*r);
        case QMetaType::UInt:
            return valueOf<uint>(*l) < valueOf<uint>(*r);
        case QMetaType::LongLong:
            return valueOf<qlonglong>(*l) < valueOf<qlonglong>(*r);
        case QMetaType::ULongLong:
            return valueOf<qulonglong>(*l) < valueOf<qulonglong>(*r);
        case QMetaType::Double:
            return valueOf<double>(*l) < valueOf<double>(*r);
        default:
            break;
        }
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace veltrano::data
