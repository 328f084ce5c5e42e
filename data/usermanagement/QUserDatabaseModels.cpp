/*
 * Supplies the cell values and column titles of the user table and the group table from one set of
 * helpers, so both show the same three columns. A cell request reaches itemData, which hands its
 * entry to entryData with a callback for the row icon. The callback runs only for the decoration
 * of column 0 and goes through rowIcon, which fills a pixmap the model keeps. The user table
 * differs in answering a uid role and in having a second icon for disabled users.
 */
#include "usermanagement/QUserDatabaseModels.h"

#include "QDataDisplay.h"

#include <QPixmap>

namespace veltrano::user::management {

namespace {

// A 32-pixel row icon from the resources, drawn for the device pixel ratio
// once: `icon` keeps it for every later row.
const QPixmap& rowIcon(QPixmap& icon, const QString& path, double devicePixelRatio)
{
    if (icon.isNull()) {
        QPixmap pixmap(path);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        // The side is in device pixels with any fraction cut off: a ratio of 1.5 gives 48, 1.1
        // gives 35. A picture that cannot be loaded leaves the icon null, so the next row tries
        // again.
        const int side = static_cast<int>(32.0 * devicePixelRatio);
        icon = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    return icon;
}

QString headerText(int section, const QString& name, const QString& description)
{
    switch (section) {
    case 0:
        return QString();
    case 1:
        return name;
    default:
        return description;
    }
}

// What the user and group tables show alike: no text under the icon, the
// name and the description; the row icon (`icon()`) in the first column;
// the marker and the entry under the table's roles.
template <typename Model, typename Entry, typename Icon>
QVariant entryData(const QSharedPointer<Entry>& entry, const QModelIndex& index, int role, Icon icon)
{
    // The entry is dereferenced unchecked, so it must not be null.
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return QString();
        case 1:
            return veltrano::data::shownInCell(entry->name());
        default:
            return veltrano::data::shownInCell(entry->description());
        }
    case Qt::DecorationRole:
        if (index.column() != 0)
            return QVariant();
        return icon();
    case Model::MarkerRole:
        return QVariant::fromValue(static_cast<quint64>(entry->lastUpdated()));
    case Model::EntryRole:
        return QVariant::fromValue(entry);
    default:
        return QVariant();
    }
}

} // namespace

QQVUserModel::QQVUserModel(QObject* parent)
    : QSharedListTableModel(parent)
{
}

QQVUserModel::QQVUserModel(QList<QQVUserPtr> users, QObject* parent, double devicePixelRatio)
    : QSharedListTableModel(std::move(users), parent)
    , m_devicePixelRatio(devicePixelRatio)
{
}

QVariant QQVUserModel::itemData(const QQVUserPtr& user, const QModelIndex& index, int role) const
{
    // The group table has no such role, so it is answered here; entryData would give an invalid
    // value for it.
    if (role == UidRole)
        return QVariant::fromValue(static_cast<quint32>(user->uid()));
    return entryData<QQVUserModel>(user, index, role, [&]() -> const QPixmap& {
        // The state is read at each request, so a user disabled later gets the other icon at the
        // next one; each icon has its own cache.
        if (user->disabled())
            return rowIcon(m_disabledIcon, QStringLiteral(":/icons/MgmtUserDisabled"), m_devicePixelRatio);
        return rowIcon(m_icon, QStringLiteral(":/icons/MgmtUser"), m_devicePixelRatio);
    });
}

QString QQVUserModel::headerTitle(int section) const
{
    // tr() runs here rather than in headerText, so the titles are looked up in this class's
    // translation context.
    return headerText(section, tr("Name"), tr("Description"));
}

QQVGroupModel::QQVGroupModel(QObject* parent)
    : QSharedListTableModel(parent)
{
}

QQVGroupModel::QQVGroupModel(QList<QQVGroupPtr> groups, QObject* parent, double devicePixelRatio)
    : QSharedListTableModel(std::move(groups), parent)
    , m_devicePixelRatio(devicePixelRatio)
{
}

QVariant QQVGroupModel::itemData(const QQVGroupPtr& group, const QModelIndex& index, int role) const
{
    return entryData<QQVGroupModel>(group, index, role, [&]() -> const QPixmap& {
        return rowIcon(m_icon, QStringLiteral(":/icons/MgmtUserGroup"), m_devicePixelRatio);
    });
}

QString QQVGroupModel::headerTitle(int section) const
{
    return headerText(section, tr("Name"), tr("Description"));
}

} // namespace veltrano::user::management
