#pragma once

// The log the server writes while it obtains or renews a certificate over
// ACME, and its table. Log lines are read-only snapshots: no change marker,
// no filter proxy.

#include "QDataKit.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace veltrano::thrift::security {
class ACMELogEntry;
} // namespace veltrano::thrift::security

namespace veltrano::data::security {

class QACMELogEntry;
using QACMELogEntryPtr = QSharedPointer<QACMELogEntry>;

class QACMELogEntry {
public:
    // Kinds of line; the wire's -1 arrives as 255.
    enum Type : quint8 { Info = 0, Success = 1, Warning = 2, Error = 255 };

    QACMELogEntry(quint8 type, qint64 timestamp, QString message, QString details, qint32 logID);
    virtual ~QACMELogEntry() = default;
    QACMELogEntry(const QACMELogEntry&) = default;
    QACMELogEntry& operator=(const QACMELogEntry&) = default;

    quint8 type() const { return m_type; }
    // Seconds since 1970.
    qint64 timestamp() const { return m_timestamp; }
    const QString& message() const { return m_message; }
    // The longer text shown for the selected line.
    const QString& details() const { return m_details; }
    qint32 logID() const { return m_logID; }

    static QACMELogEntryPtr fromThrift(const ::veltrano::thrift::security::ACMELogEntry& record);
    static QList<QACMELogEntryPtr> fromThriftList(const std::vector<::veltrano::thrift::security::ACMELogEntry>& list);

private:
    quint8 m_type;
    qint64 m_timestamp;
    QString m_message;
    QString m_details;
    qint32 m_logID;
};

class QACMELogModel : public QSharedListTableModel<QACMELogEntry, 4> {
    Q_OBJECT

public:
    enum Role {
        EntryRole = Qt::UserRole, // the row's QACMELogEntryPtr
    };

    using QSharedListTableModel::QSharedListTableModel;

    // The kind of a line as shown: "Info", "Success", "Warning", "Error" or
    // "Unknown".
    static QString typeText(quint8 type);

protected:
    QVariant itemData(const QACMELogEntryPtr& entry, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
    QVariant itemKey(const QACMELogEntry& entry) const override { return entry.logID(); }
};

} // namespace veltrano::data::security

Q_DECLARE_METATYPE(veltrano::data::security::QACMELogEntryPtr)
