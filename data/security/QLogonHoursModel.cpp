/*
 * Supplies the cells of the two-column rules table: name with a user or group icon, and the
 * restriction in words. Two further roles hand out the rule itself and its update stamp, the
 * latter being what the filter proxy is built on. Icons are scaled on first use and then shared by
 * the rows of their kind.
 */
#include "security/QLogonHoursModel.h"

#include "QDataDisplay.h"

namespace veltrano::data::security {

QLogonHoursModel::QLogonHoursModel(QObject* parent)
    : QSharedListTableModel(parent)
{
}

QLogonHoursModel::QLogonHoursModel(QList<QLogonHoursPtr> list, QObject* parent, double devicePixelRatio)
    : QSharedListTableModel(std::move(list), parent)
    , m_devicePixelRatio(devicePixelRatio)
{
}

QString QLogonHoursModel::restrictionText(quint8 logonType)
{
    switch (logonType) {
    case QLogonHours::AlwaysAllowed:
        return QStringLiteral("allowed");
    case QLogonHours::AlwaysDenied:
        return QStringLiteral("denied");
    case QLogonHours::CustomHours:
        return QStringLiteral("custom");
    // The number is shown signed, so a held value of 200 reads "unknown (-56)".
    default:
        // A type this console does not know reads as such, with the number
        // the server stores (a signed byte), never as one it knows.
        return QStringLiteral("unknown (%1)").arg(int(static_cast<qint8>(logonType)));
    }
}

QPixmap QLogonHoursModel::rowIcon(bool isGroup) const
{
    // A reference into the cache, so the assignment below fills the mutable member although the
    // method is const. The ratio is fixed at construction, so a cached icon never goes stale.
    QPixmap& icon = isGroup ? m_groupIcon : m_userIcon;
    if (icon.isNull()) {
        QPixmap source(isGroup ? QStringLiteral(":/icons/MgmtUserGroup") : QStringLiteral(":/icons/MgmtUser"));
        source.setDevicePixelRatio(m_devicePixelRatio);
        // Scaling counts device pixels: at a ratio of 1.5 the edge is 36 pixels, which covers 24
        // logical ones when drawn.
        const int edge = static_cast<int>(IconSize * m_devicePixelRatio);
        icon = source.scaled(edge, edge, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    return icon;
}

QVariant QLogonHoursModel::itemData(const QLogonHoursPtr& rule, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return shownInCell(rule->name());
        case 1:
            return restrictionText(rule->logonType());
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        // An empty variant tells the view that the restriction column has no icon.
        return index.column() == 0 ? QVariant(rowIcon(rule->isGroup())) : QVariant();
    case RuleRole:
        return QVariant::fromValue(rule);
    case MarkerRole:
        return QVariant::fromValue(rule->lastUpdated());
    default:
        return QVariant();
    }
}

QString QLogonHoursModel::headerTitle(int section) const
{
    return section == 0 ? tr("User or Group") : tr("Restriction");
}

} // namespace veltrano::data::security
