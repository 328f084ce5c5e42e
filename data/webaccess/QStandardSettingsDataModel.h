#pragma once

// The standard RDP settings (name, value, kind), and the proxy that hides the
// settings deleted in the console.

#include "QDataKit.h"
#include "webaccess/QStandardSettingsData.h"

namespace veltrano::data::rdwebaccess {

class QStandardSettingsDataModel : public QSharedListTableModel<QStandardSettingsData, 3> {
    Q_OBJECT

public:
    enum Role {
        SettingRole = Qt::UserRole, // the row's QStandardSettingsDataPtr
        MarkerRole,                 // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QStandardSettingsDataPtr& setting, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QStandardSettingsDataFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QStandardSettingsDataFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QStandardSettingsDataModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::rdwebaccess
