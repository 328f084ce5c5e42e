/*
 * Presents a list of users and groups to Qt views as a read-only table. The model keeps its own
 * list, and a new search result replaces it as a whole within a model reset. Views then ask for
 * cell texts and icons, while code that needs the account reads the qualified name from
 * Qt::UserRole, in whichever column.
 */
#include "directory/QUserGroupInfoModel.h"

#include "QDataDisplay.h"

#include <QPixmap>

namespace veltrano::user {

QUserGroupInfoModel::QUserGroupInfoModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QUserGroupInfoModel::QUserGroupInfoModel(QList<QUserGroupInfo> list, QObject* parent, double devicePixelRatio)
    : QAbstractTableModel(parent),
      userGroups_(std::move(list)),
      devicePixelRatio_(devicePixelRatio)
{
}

void QUserGroupInfoModel::setUserGroups(QList<QUserGroupInfo> list)
{
    // The reset must enclose the exchange: views drop their indexes and read the row count anew.
    // Without it they would go on using rows that may be gone.
    beginResetModel();
    userGroups_ = std::move(list);
    endResetModel();
}

int QUserGroupInfoModel::rowCount(const QModelIndex& parent) const
{
    // A table: rows exist only at the top level.
    return parent.isValid() ? 0 : userGroups_.size();
}

int QUserGroupInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant QUserGroupInfoModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1 and no model. The upper row bound protects at() below; a column
    // that is too large is left to the cases of the switch.
    if (index.row() < 0 || index.column() < 0 || !index.model() || index.row() >= userGroups_.size())
        return QVariant();
    const QUserGroupInfo& entry = userGroups_.at(index.row());

    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return veltrano::data::shownInCell(entry.name());
        if (index.column() == 1)
            return veltrano::data::shownInCell(entry.description());
        return QVariant();
    case Qt::UserRole:
        // Built from the stored texts and not from the cell text: "CORP" and "anna" give
        // CORP\anna. An empty domain leaves the leading backslash.
        return entry.netBiosDomain() + QLatin1Char('\\') + entry.name();
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return QVariant();
        // The group test comes first, so a group shows the group icon even if its disabled flag is
        // set.
        QPixmap pixmap(entry.group() ? QStringLiteral(":/icons/MgmtUserGroup")
                                     : entry.userDisabled() ? QStringLiteral(":/icons/MgmtUserDisabled")
                                                            : QStringLiteral(":/icons/MgmtUser"));
        pixmap.setDevicePixelRatio(devicePixelRatio_);
        // Counted in device pixels: 32 at ratio 1.0 and 48 at 1.5. Fractions are cut, so 1.1 gives
        // 35.
        const int side = int(32.0 * devicePixelRatio_);
        return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    default:
        return QVariant();
    }
}

QVariant QUserGroupInfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    if (section == 0)
        return tr("Name");
    if (section == 1)
        return tr("Description");
    return QVariant();
}

Qt::ItemFlags QUserGroupInfoModel::flags(const QModelIndex& index) const
{
    // The base class would give no flags at all for an invalid index; here it counts as enabled.
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

} // namespace veltrano::user
