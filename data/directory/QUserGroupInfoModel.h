/*
 * Declares the table model that shows a directory search in a view. It holds the entries by value,
 * so the caller's list can change or go without affecting the view; only setUserGroups exchanges
 * them.
 */
#pragma once

#include "directory/QUserGroupInfo.h"

#include <QAbstractTableModel>

namespace veltrano::user {

// Users and groups of a search: name and description, an icon per row, and
// the domain-qualified name under Qt::UserRole.
class QUserGroupInfoModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit QUserGroupInfoModel(QObject* parent = nullptr);
    // Pass the ratio of the screen the view is on; it can be given only here, and the icons are
    // scaled by it.
    QUserGroupInfoModel(QList<QUserGroupInfo> list, QObject* parent, double devicePixelRatio);

    void setUserGroups(QList<QUserGroupInfo> list);
    // Row n of this model is entry n of the list. With a sorting proxy in between, map the index
    // to the source first.
    const QList<QUserGroupInfo>& userGroups() const { return userGroups_; }
    double devicePixelRatio() const { return devicePixelRatio_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<QUserGroupInfo> userGroups_;
    double devicePixelRatio_ = 1.0;
};

} // namespace veltrano::user
