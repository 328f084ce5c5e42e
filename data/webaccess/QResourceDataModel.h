#pragma once

// The resource list of the web-access page: icon, title, kind, users and
// groups, folder; and the proxy that hides resources deleted in the console.

#include "QDataKit.h"
#include "webaccess/QResourceData.h"

namespace veltrano::data::rdwebaccess {

class QResourceDataModel : public QSharedListTableModel<QResourceData, 5> {
    Q_OBJECT

public:
    enum Role {
        ResourceRole = Qt::UserRole, // the row's QResourceDataPtr
        MarkerRole,                  // lastUpdated, as qint64
    };

    // A widget parent (the main window) lends its device pixel ratio to the
    // icons; otherwise they are drawn at ratio 1.
    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QResourceDataPtr& resource, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
};

class QResourceDataFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QResourceDataFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QResourceDataModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::rdwebaccess
