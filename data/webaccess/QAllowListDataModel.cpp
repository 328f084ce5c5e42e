/*
 * Shows the shared allow list as a one-column table, reading it afresh on each request instead of
 * keeping rows of its own. An edit made to the object elsewhere is therefore in the model at once,
 * but views learn of it only through refresh, or through setAllowList, which resets them.
 */
#include "webaccess/QAllowListDataModel.h"

#include "QDataDisplay.h"

namespace veltrano::data::rdwebaccess {

QAllowListDataModel::QAllowListDataModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QAllowListDataModel::QAllowListDataModel(QAllowListDataPtr allowList, QObject* parent)
    : QAbstractTableModel(parent)
    , m_allowList(std::move(allowList))
{
}

void QAllowListDataModel::setAllowList(QAllowListDataPtr allowList)
{
    beginResetModel();
    m_allowList = std::move(allowList);
    endResetModel();
}

void QAllowListDataModel::refresh()
{
    const int rows = rowCount();
    // With no rows there is no last cell to name. Only existing cells are reported: views are not
    // told of added or removed rows, which takes a reset as in setAllowList.
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1), {});
}

int QAllowListDataModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_allowList)
        return 0;
    return m_allowList->items().size();
}

int QAllowListDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant QAllowListDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || !m_allowList || index.row() < 0 || index.column() < 0
        || index.column() >= columnCount())
        return QVariant();
    // items() returns a copy, so one is taken for both the range check and the read. The row is
    // checked against it because the list may have shrunk since the index was made.
    const QStringList items = m_allowList->items();
    if (index.row() >= items.size())
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
        return shownInCell(items.at(index.row()));
    case AllowListRole:
        return QVariant::fromValue(m_allowList);
    case MarkerRole:
        return QVariant::fromValue(m_allowList->lastUpdated());
    default:
        return QVariant();
    }
}

QVariant QAllowListDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return QVariant();
    return tr("User/Group");
}

Qt::ItemFlags QAllowListDataModel::flags(const QModelIndex& index) const
{
    // Like every model of the kit: the root is no item.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

} // namespace veltrano::data::rdwebaccess
