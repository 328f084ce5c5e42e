/*
 * Fills the cells and headings of the terminal-server and gateway-server tables. Both itemData
 * overrides pass the row's server, the column and the role on to one template, serverCell, so a
 * change made there shows in both tables.
 */
#include "webaccess/QServerDataModels.h"

#include "QDataDisplay.h"

namespace veltrano::data::rdwebaccess {

namespace {

// Both tables show the same cells: title, host name, the entry, its marker.
template <typename Ptr>
QVariant serverCell(const Ptr& server, int column, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return shownInCell(server->title());
        if (column == 1)
            return shownInCell(server->hostname());
        return QVariant();
    // Written as numbers because two Role enums share this template: Qt::UserRole is ServerRole
    // and the next value MarkerRole in both models, and the filter proxies are constructed with
    // that MarkerRole. Renumbering either enum means changing these cases too.
    case Qt::UserRole:
        return QVariant::fromValue(server);
    case Qt::UserRole + 1:
        return QVariant::fromValue(server->lastUpdated());
    default:
        return QVariant();
    }
}

} // namespace

QVariant QTerminalServerDataModel::itemData(const QTerminalServerDataPtr& server, const QModelIndex& index,
                                            int role) const
{
    return serverCell(server, index.column(), role);
}

QString QTerminalServerDataModel::headerTitle(int section) const
{
    return section == 0 ? tr("Title") : tr("Hostname");
}

QVariant QGatewayServerDataModel::itemData(const QGatewayServerDataPtr& server, const QModelIndex& index,
                                           int role) const
{
    return serverCell(server, index.column(), role);
}

QString QGatewayServerDataModel::headerTitle(int section) const
{
    return section == 0 ? tr("Title") : tr("Hostname");
}

} // namespace veltrano::data::rdwebaccess
