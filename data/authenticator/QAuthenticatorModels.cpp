/*
 * Fills the cells, colours and headers of two tables, one of users and one of a user's
 * registrations. The user table also holds the exemptions, which add no rows but decide the yellow
 * marking and part of the "Needs save" column. Both depend on the clock, which is read whenever a
 * cell is asked for, so an exemption that runs out changes the answer without any change to the
 * lists. A lastUpdated of 0 or less stands for a change not yet saved, and a negative one on an
 * exemption also ends its marking.
 */
#include "authenticator/QAuthenticatorModels.h"

#include "QDataDisplay.h"

#include <QBrush>
#include <QDateTime>
#include <QSignalBlocker>

namespace veltrano::data::rdauthenticator {

QAuthenticatorUserDataModel::QAuthenticatorUserDataModel(QObject* parent)
    : QSharedListTableModel(parent)
{
}

QAuthenticatorUserDataModel::QAuthenticatorUserDataModel(QList<QAuthenticatorUserPtr> users,
                                                         QList<QTemporaryDisabled2FAForUserPtr> exemptions,
                                                         QObject* parent)
    : QSharedListTableModel(std::move(users), parent)
    , m_exemptions(std::move(exemptions))
{
}

void QAuthenticatorUserDataModel::setList(QList<QAuthenticatorUserPtr> users,
                                          QList<QTemporaryDisabled2FAForUserPtr> exemptions)
{
    // Announced before either list changes and before signals are blocked, so that views hear of
    // the reset while the old rows still stand.
    beginResetModel();
    // The base's setList resets on its own; its signals are held back so that
    // views see one reset for both lists.
    m_exemptions = std::move(exemptions);
    QSignalBlocker blocker(this);
    QSharedListTableModel::setList(std::move(users));
    // Signals must flow again before endResetModel, or views would never learn that the reset is
    // over.
    blocker.unblock();
    endResetModel();
}

// Looks for an unsaved change in three places: the user's exemptions, the user itself and its
// token list. An exemption counts only while it runs, so one that has expired no longer asks for a
// save.
bool QAuthenticatorUserDataModel::needsSave(const QAuthenticatorUser& user, qint64 now) const
{
    for (const QTemporaryDisabled2FAForUserPtr& exemption : m_exemptions) {
        // Negative marks count here though isExempted passes over them: with now at 1000, an
        // exemption until 1600 marked -1 needs a save but does not colour the row.
        if (exemption && exemption->userName() == user.userName() && now < exemption->disabledUntil()
            && exemption->lastUpdated() <= 0)
            return true;
    }
    if (user.lastUpdated() <= 0)
        return true;
    const QAuthenticatorTokenListPtr tokens = user.activeTokens();
    return tokens && tokens->lastUpdated() <= 0;
}

bool QAuthenticatorUserDataModel::isExempted(const QAuthenticatorUser& user, qint64 now) const
{
    for (const QTemporaryDisabled2FAForUserPtr& exemption : m_exemptions) {
        // A mark of 0, an exemption not yet saved, already colours the row. One that ends exactly
        // at now no longer runs, as in needsSave.
        if (exemption && exemption->lastUpdated() >= 0 && exemption->userName() == user.userName()
            && exemption->disabledUntil() > now)
            return true;
    }
    return false;
}

QVariant QAuthenticatorUserDataModel::itemData(const QAuthenticatorUserPtr& user, const QModelIndex& index,
                                               int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            // The null string leaves the cell blank for a user with nothing to save.
            return needsSave(*user, QDateTime::currentSecsSinceEpoch()) ? tr("Yes") : QString();
        case 1:
            return veltrano::data::shownInCell(user->userName());
        default:
            return QVariant();
        }
    case Qt::BackgroundRole:
        if (isExempted(*user, QDateTime::currentSecsSinceEpoch()))
            return QBrush(Qt::yellow, Qt::SolidPattern);
        return QVariant();
    case Qt::ForegroundRole:
        // Dark text on the yellow ground, also beside a dark window.
        if (isExempted(*user, QDateTime::currentSecsSinceEpoch()))
            return QBrush(Qt::black);
        return QVariant();
    case UserRole:
        // Hands out the shared pointer, so the receiver works on the row's own object and not on a
        // copy.
        return QVariant::fromValue(user);
    case MarkerRole:
        // The filter proxy is constructed with this role, so the mark must stay available under
        // it.
        return QVariant::fromValue(user->lastUpdated());
    default:
        return QVariant();
    }
}

QString QAuthenticatorUserDataModel::headerTitle(int section) const
{
    // The titles follow the column order in itemData; change the two together.
    return section == 0 ? tr("Needs save") : tr("Username");
}

QVariant QAuthenticatorRegistrationModel::itemData(const QAuthenticatorRegistrationPtr& registration,
                                                   const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return veltrano::data::shownInCell(registration->id());
        case 1:
            return veltrano::data::shownInCell(registration->description());
        default:
            return QVariant();
        }
    case RegistrationRole:
        return QVariant::fromValue(registration);
    case MarkerRole:
        return QVariant::fromValue(registration->lastUpdated());
    default:
        return QVariant();
    }
}

QString QAuthenticatorRegistrationModel::headerTitle(int section) const
{
    return section == 0 ? tr("Registration ID") : tr("Description");
}

} // namespace veltrano::data::rdauthenticator
