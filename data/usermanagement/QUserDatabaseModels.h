#pragma once

// Tables of the user database's users and groups (icon, name, description)
// and the proxies that hide the entries deleted in the console.

#include "QDataKit.h"
#include "usermanagement/QUserDatabase.h"

#include <QPixmap>

namespace veltrano::user::management {

class QQVUserModel : public veltrano::data::QSharedListTableModel<QQVUser, 3> {
    Q_OBJECT

public:
    enum Role {
        MarkerRole = Qt::UserRole, // lastUpdated, as quint64
        EntryRole,                 // the row's QQVUserPtr
        UidRole,                   // uid, as quint32
    };

    explicit QQVUserModel(QObject* parent = nullptr);
    // The icons are drawn for the given device pixel ratio.
    QQVUserModel(QList<QQVUserPtr> users, QObject* parent, double devicePixelRatio);

    double devicePixelRatio() const { return m_devicePixelRatio; }

protected:
    QVariant itemData(const QQVUserPtr& user, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;

private:
    double m_devicePixelRatio = 1.0;
    // The row icons, drawn on first use.
    mutable QPixmap m_icon;
    mutable QPixmap m_disabledIcon;
};

class QQVGroupModel : public veltrano::data::QSharedListTableModel<QQVGroup, 3> {
    Q_OBJECT

public:
    enum Role {
        MarkerRole = Qt::UserRole, // lastUpdated, as quint64
        EntryRole,                 // the row's QQVGroupPtr
    };

    explicit QQVGroupModel(QObject* parent = nullptr);
    QQVGroupModel(QList<QQVGroupPtr> groups, QObject* parent, double devicePixelRatio);

    double devicePixelRatio() const { return m_devicePixelRatio; }

protected:
    QVariant itemData(const QQVGroupPtr& group, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;

private:
    double m_devicePixelRatio = 1.0;
    // The row icon, drawn on first use.
    mutable QPixmap m_icon;
};

class QQVUserFilterProxyModel : public veltrano::data::QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QQVUserFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QQVUserModel::MarkerRole, parent)
    {
    }
};

class QQVGroupFilterProxyModel : public veltrano::data::QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QQVGroupFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QQVGroupModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::user::management
