#pragma once

// Tables of Wake-on-LAN entries and proxies, and the proxies that hide the
// rows deleted in the console.

#include "QDataKit.h"
#include "server/QWOL.h"

namespace veltrano::data {

class QWOLEntryDataModel : public QSharedListTableModel<QWOLEntry, 3> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole,   // id, as quint32
        MarkerRole,              // lastUpdated, as quint64
        EntryRole,               // the row's QWOLEntryPtr
    };

    // What the SecureOn column shows for a set password; the password itself
    // is never shown.
    static QString passwordMask();

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QWOLEntryPtr& entry, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QWOLProxyDataModel : public QSharedListTableModel<QWOLProxy, 2> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole,   // id, as quint32
        MarkerRole,              // lastUpdated, as quint64
        ProxyRole,               // the row's QWOLProxyPtr
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QWOLProxyPtr& proxy, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QWOLEntryFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QWOLEntryFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QWOLEntryDataModel::MarkerRole, parent)
    {
    }
};

class QWOLProxyFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QWOLProxyFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QWOLProxyDataModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data
