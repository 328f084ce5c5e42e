#pragma once

// The entries of the one allow list, one per row. The model shows the object
// it shares with the application context; without one it has no rows.

#include "webaccess/QAllowListData.h"

#include <QAbstractTableModel>

namespace veltrano::data::rdwebaccess {

class QAllowListDataModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        AllowListRole = Qt::UserRole, // the whole QAllowListDataPtr, on every row
        MarkerRole,                   // the list's lastUpdated, on every row
    };

    explicit QAllowListDataModel(QObject* parent = nullptr);
    QAllowListDataModel(QAllowListDataPtr allowList, QObject* parent);

    void setAllowList(QAllowListDataPtr allowList);
    const QAllowListDataPtr& allowList() const { return m_allowList; }
    // Reports every cell as changed, after the object was changed in place.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QAllowListDataPtr m_allowList;
};

} // namespace veltrano::data::rdwebaccess
