#pragma once

// Tables of terminal servers and gateway servers (title, host name), and the
// proxies that hide the entries deleted in the console.

#include "QDataKit.h"
#include "webaccess/QServerData.h"

namespace veltrano::data::rdwebaccess {

class QTerminalServerDataModel : public QSharedListTableModel<QTerminalServerData, 2> {
    Q_OBJECT

public:
    enum Role {
        ServerRole = Qt::UserRole, // the row's QTerminalServerDataPtr
        MarkerRole,                // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QTerminalServerDataPtr& server, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QGatewayServerDataModel : public QSharedListTableModel<QGatewayServerData, 2> {
    Q_OBJECT

public:
    enum Role {
        ServerRole = Qt::UserRole, // the row's QGatewayServerDataPtr
        MarkerRole,                // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QGatewayServerDataPtr& server, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QTerminalServerFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QTerminalServerFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QTerminalServerDataModel::MarkerRole, parent)
    {
    }
};

class QGatewayServerFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QGatewayServerFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QGatewayServerDataModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::rdwebaccess
