/*
 * Supplies cell texts, headers and custom roles for the deny list, the allow list and the table of
 * blocked clients. The two address lists differ only in their display columns and share one helper
 * for the entry and stamp roles. Blocked clients have no stamp role; their cells are formatted
 * from country code, address and remaining seconds.
 */
#include "security/QSecurityListModels.h"

#include "QDataDisplay.h"

#include <QLocale>
#include <QTime>

namespace veltrano::data::security {

namespace {

constexpr qint64 secondsPerDay = 86400;

// Serves the allow model too, although it tests the deny model's constants. This works because
// both Role enums give the same numbers to the same names, so a change to one must be made in the
// other.
QVariant entryRoles(const QIPorRangeEntryPtr& entry, int role)
{
    if (role == QIPorRangeEntryDenyModel::EntryRole)
        return QVariant::fromValue(entry);
    if (role == QIPorRangeEntryDenyModel::MarkerRole)
        return QVariant::fromValue(entry->lastUpdated());
    return QVariant();
}

} // namespace

QVariant QIPorRangeEntryDenyModel::itemData(const QIPorRangeEntryPtr& entry, const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QVariant(shownInCell(entry->ipOrRange())) : QVariant();
    return entryRoles(entry, role);
}

QString QIPorRangeEntryDenyModel::headerTitle(int) const
{
    return tr("IP or Range");
}

// Bits are tested one by one: a mask of 3 gives "GeoIP, Brute Force Protection", and a mask with
// neither bit gives an empty text.
QString QIPorRangeEntryAllowModel::servicesText(int optionsMask)
{
    QString text;
    if (optionsMask & QIPorRangeEntry::GeoIP)
        text += tr("GeoIP");
    if (optionsMask & QIPorRangeEntry::BruteForceProtection) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += tr("Brute Force Protection");
    }
    return text;
}

QVariant QIPorRangeEntryAllowModel::itemData(const QIPorRangeEntryPtr& entry, const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return shownInCell(entry->ipOrRange());
        case 1:
            return servicesText(entry->optionsMask());
        default:
            return QVariant();
        }
    }
    // Roles other than display end up here, whatever the column.
    return entryRoles(entry, role);
}

QString QIPorRangeEntryAllowModel::headerTitle(int section) const
{
    return section == 0 ? tr("IP or Range") : tr("List");
}

QString QBFPEntryModel::unblockInText(qint64 seconds)
{
    // The server counts down to 0; a late answer may carry a negative rest.
    const qint64 left = seconds < 0 ? 0 : seconds;
    // For example, 200000 seconds are 2 days and a rest of 27200, shown as "2 day(s)  07:33:20".
    const qint64 days = left / secondsPerDay;
    // The rest is below 86400, so it fits an int and addSecs cannot wrap past midnight. Whole days
    // must be split off first, since QTime would silently drop them.
    const QTime withinDay = QTime(0, 0).addSecs(static_cast<int>(left % secondsPerDay));
    const QString clock = QLocale().toString(withinDay, QStringLiteral("hh:mm:ss"));
    if (days == 0)
        return clock;
    return QString::number(days) + QStringLiteral(" day(s) ") + QLatin1Char(' ') + clock;
}

QVariant QBFPEntryModel::itemData(const QBFPEntryPtr& entry, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            // Servers send codes in either case; one list shows one case.
            return shownInCell(entry->countryCode()).toUpper();
        case 1:
            // Only the shown text is altered; itemKey keeps using the address as the entry holds
            // it.
            return shownInCell(withoutMappedIpv4Prefix(entry->ip()));
        case 2:
            return unblockInText(entry->blockedUntil());
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() != 0)
            return QVariant();
        // The lookup gets the code as the server sent it, not the upper-case form shown in the
        // cell.
        return countryFlagIcon(entry->countryCode());
    case EntryRole:
        return QVariant::fromValue(entry);
    default:
        return QVariant();
    }
}

QString QBFPEntryModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Country");
    case 1:
        return tr("IP");
    // Also the title for any section beyond the third.
    default:
        return tr("Unblock in");
    }
}

} // namespace veltrano::data::security
