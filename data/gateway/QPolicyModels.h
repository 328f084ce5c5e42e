#pragma once

// Tables of client and server policies (RD Gateway and RD Web Client) and the
// proxies that hide the policies deleted in the console.

#include "QDataKit.h"
#include "gateway/QPolicies.h"

namespace veltrano::data {

class QClientPolicyModel : public QSharedListTableModel<QClientPolicy, 5> {
    Q_OBJECT

public:
    enum Role {
        CanMoveUpRole = Qt::UserRole, // a shown policy lies above this row
        CanMoveDownRole,              // a shown policy lies below this row
        UidRole,                      // uid, as int
        MarkerRole,                   // lastUpdated, as qint64
        PolicyRole,                   // the row's QClientPolicyPtr
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QClientPolicyPtr& policy, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QServerPolicyModel : public QSharedListTableModel<QServerPolicy, 5> {
    Q_OBJECT

public:
    enum Role {
        UidRole = Qt::UserRole, // uid, as int
        MarkerRole,             // lastUpdated, as qint64
        PolicyRole,             // the row's QServerPolicyPtr
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QServerPolicyPtr& policy, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QClientPolicyFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QClientPolicyFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QClientPolicyModel::MarkerRole, parent)
    {
    }
};

class QServerPolicyFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QServerPolicyFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QServerPolicyModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data
