#pragma once

// The workstation agents (enabled, host:port, connected user, the last
// error; rows of agents with an error in red, every cell of such a row
// described by the error to a screen reader), and the proxy that hides
// agents deleted in the console.

#include "QDataKit.h"
#include "webaccess/QVLWSAgentData.h"

namespace veltrano::data::rdwebaccess {

class QVLWSAgentDataModel : public QSharedListTableModel<QVLWSAgentData, 4> {
    Q_OBJECT

public:
    enum Role {
        AgentRole = Qt::UserRole, // the row's QVLWSAgentDataPtr
        MarkerRole,               // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QVLWSAgentDataPtr& agent, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
    // Agents added in the console and not saved yet have no id of their own.
    QVariant itemKey(const QVLWSAgentData& agent) const override { return agent.id() != 0 ? QVariant(agent.id()) : QVariant(); }
};

class QVLWSAgentDataFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QVLWSAgentDataFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QVLWSAgentDataModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::rdwebaccess
