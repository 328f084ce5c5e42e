#include "server/QReverseProxyModel.h"

#include "QDataDisplay.h"

namespace veltrano::data {

QReverseProxyModel::QReverseProxyModel(QObject* parent)
    : QStringListModel(parent)
{
}

void QReverseProxyModel::setStringList(QStringList list)
{
    QStringListModel::setStringList(list);
}

QVariant QReverseProxyModel::data(const QModelIndex& index, int role) const
{
    // The shown text comes from the model's one list, so rows added or edited
    // through the base class show correctly too.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0
        || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return shownInCell(withoutMappedIpv4Prefix(QStringListModel::data(index, Qt::EditRole).toString()));
    return QStringListModel::data(index, role);
}

} // namespace veltrano::data
