#pragma once

// Tables of the allow and deny lists (with the proxies that hide entries
// deleted in the console) and of the clients blocked by brute-force
// protection.

#include "QDataKit.h"
#include "security/QIPorRangeEntry.h"

namespace veltrano::data::security {

class QIPorRangeEntryDenyModel : public QSharedListTableModel<QIPorRangeEntry, 1> {
    Q_OBJECT

public:
    enum Role {
        EntryRole = Qt::UserRole, // the row's QIPorRangeEntryPtr
        MarkerRole,               // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QIPorRangeEntryPtr& entry, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
    QVariant itemKey(const QIPorRangeEntry& entry) const override { return entry.ipOrRange(); }
};

class QIPorRangeEntryAllowModel : public QSharedListTableModel<QIPorRangeEntry, 2> {
    Q_OBJECT

public:
    enum Role {
        EntryRole = Qt::UserRole, // the row's QIPorRangeEntryPtr
        MarkerRole,               // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

    // The "List" cell: the services an entry applies to, "GeoIP" and/or
    // "Brute Force Protection" joined by ", ".
    static QString servicesText(int optionsMask);

protected:
    QVariant itemData(const QIPorRangeEntryPtr& entry, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
    QVariant itemKey(const QIPorRangeEntry& entry) const override { return entry.ipOrRange(); }
};

// No filter proxy: the list is fetched as a whole and never edited.
class QBFPEntryModel : public QSharedListTableModel<QBFPEntry, 3> {
    Q_OBJECT

public:
    enum Role {
        EntryRole = Qt::UserRole, // the row's QBFPEntryPtr
    };

    using QSharedListTableModel::QSharedListTableModel;

    // The "Unblock in" cell: "hh:mm:ss", from one day on preceded by the day
    // count and " day(s) " and a space ("1 day(s)  01:01:01"). A block that
    // has already run out shows 00:00:00.
    static QString unblockInText(qint64 seconds);

protected:
    QVariant itemData(const QBFPEntryPtr& entry, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
    QVariant itemKey(const QBFPEntry& entry) const override { return entry.ip(); }
};

class QIPorRangeEntryDenyFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QIPorRangeEntryDenyFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QIPorRangeEntryDenyModel::MarkerRole, parent)
    {
    }
};

class QIPorRangeEntryAllowFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QIPorRangeEntryAllowFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QIPorRangeEntryAllowModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::security
