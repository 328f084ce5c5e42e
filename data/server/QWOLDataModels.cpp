/*
 * Supplies the cells, column titles and custom role values of the two Wake-on-LAN tables. itemData
 * first picks by role: the display role then goes by column, while the custom roles answer for the
 * row whatever the column. A role or column not handled gives an invalid QVariant, which views
 * take as nothing to show.
 */
#include "server/QWOLDataModels.h"

#include "QDataDisplay.h"

namespace veltrano::data {

// The length is fixed, so the mask does not reveal how long the password is.
QString QWOLEntryDataModel::passwordMask()
{
    return QString(8, QChar(0x2022));
}

QVariant QWOLEntryDataModel::itemData(const QWOLEntryPtr& entry, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return shownInCell(entry->HostIP());
        case 1:
            return shownInCell(entry->MACAddress());
        case 2:
            return entry->SecureOnPW().isEmpty() ? QString() : passwordMask();
        default:
            return QVariant();
        }
    case IdRole:
        // A negative id wraps, -1 becoming 4294967295, so readers must cast back to a signed type.
        return QVariant::fromValue(static_cast<quint32>(entry->id()));
    case MarkerRole:
        return QVariant::fromValue(static_cast<quint64>(entry->lastUpdated()));
    case EntryRole:
        return QVariant::fromValue(entry);
    default:
        return QVariant();
    }
}

QString QWOLEntryDataModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Host / IP");
    case 1:
        return tr("MAC");
    default:
        return tr("SecureOn Password");
    }
}

QVariant QWOLProxyDataModel::itemData(const QWOLProxyPtr& proxy, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return shownInCell(proxy->host());
        case 1:
            // A number, not text: sorting on it puts 443 before 1444, where text would do the
            // reverse.
            return static_cast<int>(proxy->port());
        default:
            return QVariant();
        }
    case IdRole:
        return QVariant::fromValue(static_cast<quint32>(proxy->id()));
    case MarkerRole:
        return QVariant::fromValue(static_cast<quint64>(proxy->lastUpdated()));
    case ProxyRole:
        return QVariant::fromValue(proxy);
    default:
        return QVariant();
    }
}

QString QWOLProxyDataModel::headerTitle(int section) const
{
    return section == 0 ? tr("Host / IP") : tr("Port");
}

} // namespace veltrano::data
