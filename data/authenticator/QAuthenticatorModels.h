#pragma once

// Tables of the two-factor users and of one user's registered authenticator
// apps, and the proxies that hide the rows deleted in the console.

#include "QDataKit.h"
#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"

namespace veltrano::data::rdauthenticator {

using ::veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr;

// One row per user; the exemptions only mark the rows: a user whose second
// factor is suspended is shown on yellow.
class QAuthenticatorUserDataModel : public QSharedListTableModel<QAuthenticatorUser, 2> {
    Q_OBJECT

public:
    enum Role {
        UserRole = Qt::UserRole, // the row's QAuthenticatorUserPtr
        MarkerRole,              // lastUpdated, as qint64
    };

    explicit QAuthenticatorUserDataModel(QObject* parent = nullptr);
    QAuthenticatorUserDataModel(QList<QAuthenticatorUserPtr> users,
                                QList<QTemporaryDisabled2FAForUserPtr> exemptions, QObject* parent);

    // Both lists in one model reset.
    void setList(QList<QAuthenticatorUserPtr> users, QList<QTemporaryDisabled2FAForUserPtr> exemptions);

    const QList<QTemporaryDisabled2FAForUserPtr>& exemptions() const { return m_exemptions; }

    // Whether the user has changes not yet saved: a new or edited exemption
    // still running, the user itself new, edited or deleted, or new tokens
    // asked for.
    bool needsSave(const QAuthenticatorUser& user, qint64 now) const;
    // Whether an exemption (not deleted in the console) still runs for the
    // user.
    bool isExempted(const QAuthenticatorUser& user, qint64 now) const;

protected:
    QVariant itemData(const QAuthenticatorUserPtr& user, const QModelIndex& index, int role) const override;
    QString headerTitle(int section) const override;

private:
    QList<QTemporaryDisabled2FAForUserPtr> m_exemptions;
};

class QAuthenticatorRegistrationModel : public QSharedListTableModel<QAuthenticatorRegistration, 2> {
    Q_OBJECT

public:
    enum Role {
        RegistrationRole = Qt::UserRole, // the row's QAuthenticatorRegistrationPtr
        MarkerRole,                      // lastUpdated, as qint64
    };

    using QSharedListTableModel::QSharedListTableModel;

protected:
    QVariant itemData(const QAuthenticatorRegistrationPtr& registration, const QModelIndex& index,
                      int role) const override;
    QString headerTitle(int section) const override;
};

class QAuthenticatorUserFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QAuthenticatorUserFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QAuthenticatorUserDataModel::MarkerRole, parent)
    {
    }
};

class QAuthenticatorRegistrationFilterProxyModel : public QMarkerFilterProxyModel {
    Q_OBJECT

public:
    explicit QAuthenticatorRegistrationFilterProxyModel(QObject* parent = nullptr)
        : QMarkerFilterProxyModel(QAuthenticatorRegistrationModel::MarkerRole, parent)
    {
    }
};

} // namespace veltrano::data::rdauthenticator
