#pragma once

// Table of the logon-hours rules and the proxy that hides the rules deleted
// in the console.

#include "QDataKit.h"
#include "security/QLogonHours.h"

#include <QPixmap>

namespace veltrano::data::security {

class QLogonHoursModel : public QSharedListTableModel<QLogonHours, 2> {
    Q_OBJECT

public:
    enum Role {
        RuleRole = Qt::UserRole, // the row's QLogonHoursPtr
        MarkerRole,              // lastUpdated, as qint64
    };

    // Edge length of the row icons at a device pixel ratio of 1.
    static constexpr int IconSize = 24;

    explicit QLogonHoursModel(QObject* parent = nullptr);
    // devicePixelRatio scales the row icons (the window's ratio).
    QLogonHoursModel(QList<QLogonHoursPtr> list, QObject* parent, double devicePixelRatio = 1.0);

    double devicePixelRatio() const { return m_devicePixelRatio; }

    // The "Restriction" cell of a logon type: "allowed", "denied", "custom",
    // or empty for a type the console does not know.
    static QString restrictionText(quint8 logonType);

protected:
    QVariant itemData(const QLogonHoursPtr& rule, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;
    QVariant itemKey(const QLogonHours& rule) const override { return rule.name(); }

private:
    QPixmap rowIcon(bool isGroup) const;

    double m_devicePixelRatio = 1.0;
    mutable QPixmap m_userIcon;
    mutable QPixmap m_groupIcon;
};

class QLogonHoursFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QLogonHoursFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QLogonHoursModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::security
