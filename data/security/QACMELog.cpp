/*
 * Turns the server's ACME log records into entries and supplies the texts, colours and headings of
 * their table. An entry gets its values through the constructor and has no setters; the model then
 * reads them by column and role.
 */
#include "security/QACMELog.h"

#include "QDataDisplay.h"

#include "security_types.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

namespace veltrano::data::security {

namespace wire = ::veltrano::thrift::security;

QACMELogEntry::QACMELogEntry(quint8 type, qint64 timestamp, QString message, QString details, qint32 logID)
    : m_type(type)
    , m_timestamp(timestamp)
    , m_message(std::move(message))
    , m_details(std::move(details))
    , m_logID(logID)
{
}

QACMELogEntryPtr QACMELogEntry::fromThrift(const wire::ACMELogEntry& r)
{
    // Without the cast an error line's -1 would match none of the Type values, as Error is 255.
    return QACMELogEntryPtr::create(static_cast<quint8>(r.type), r.timestamp,
                                              fromWireText(r.message),
                                              fromWireText(r.details), r.logID);
}

QList<QACMELogEntryPtr> QACMELogEntry::fromThriftList(const std::vector<wire::ACMELogEntry>& list)
{
    return convertFromThriftList<QACMELogEntry>(list);
}

QString QACMELogModel::typeText(quint8 type)
{
    switch (type) {
    case QACMELogEntry::Info:
        return tr("Info");
    case QACMELogEntry::Success:
        return tr("Success");
    case QACMELogEntry::Warning:
        return tr("Warning");
    case QACMELogEntry::Error:
        return tr("Error");
    default:
        return tr("Unknown");
    }
}

QVariant QACMELogModel::itemData(const QACMELogEntryPtr& entry, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return typeText(entry->type());
        case 1:
            // The pattern is fixed, so the order of day, month and year does not follow the user's
            // locale.
            return QLocale().toString(fromWireTime(entry->timestamp()), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        case 2:
            return shownInCell(entry->message());
        case 3:
            // Shown as unsigned: a logID of -1 would read 4294967295, while itemKey keeps the
            // signed number.
            return QVariant::fromValue(static_cast<quint32>(entry->logID()));
        default:
            return QVariant();
        }
    case Qt::BackgroundRole:
        switch (entry->type()) {
        case QACMELogEntry::Info:
            return QVariant();
        case QACMELogEntry::Success:
            return QColor(Qt::green);
        case QACMELogEntry::Warning:
            return QColor(255, 165, 0);
        // Error shares red with kinds that have no name, so a type of 3 reads "Unknown" on red.
        default:
            return QColor(Qt::red);
        }
    case Qt::ForegroundRole:
        // Dark text on the coloured grounds, also beside a dark window.
        return entry->type() == QACMELogEntry::Info ? QVariant() : QVariant(QColor(Qt::black));
    // The details have no column of their own; a caller that wants to show them gets the whole
    // entry here.
    case EntryRole:
        return QVariant::fromValue(entry);
    default:
        return QVariant();
    }
}

QString QACMELogModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Type");
    case 1:
        return tr("Time");
    case 2:
        return tr("Description");
    // Column 3, the log ID, has an empty heading.
    default:
        return QString();
    }
}

} // namespace veltrano::data::security
