/*
 * Carries one user's exemption from the second factor between the server's records and the
 * program. Lists received from the server become lists of shared objects, and edited lists go back
 * the same way. The object only stores the end time: whoever uses it must compare that with the
 * current time.
 */
#pragma once

// A temporary exemption: the second factor of one user is suspended until a
// point in time.

#include "QDataKit.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace veltrano::thrift::rdauthenticator {
// A declaration is enough for the signatures below and keeps the generated Thrift header out of
// the files that include this one.
class TemporaryDisabled2FAForUser;
} // namespace veltrano::thrift::rdauthenticator

namespace veltrano::authenticator::data {

class QTemporaryDisabled2FAForUser;
using QTemporaryDisabled2FAForUserPtr = QSharedPointer<QTemporaryDisabled2FAForUser>;

class QTemporaryDisabled2FAForUser {
    QV_FIELD(QString, userName, setUserName);
    // Seconds since 1970.
    QV_FIELD(qint64, disabledUntil, setDisabledUntil) = 0;
    // Not filled with the current time: it stays 0 until the constructor, a setter or a record
    // supplies a value.
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    // Without arguments the name is empty and both times are 0, that is 1970, an end time long
    // past.
    explicit QTemporaryDisabled2FAForUser(QString userName = QString(), qint64 disabledUntil = 0,
                                          qint64 lastUpdated = 0);
    virtual ~QTemporaryDisabled2FAForUser() = default;
    QTemporaryDisabled2FAForUser(const QTemporaryDisabled2FAForUser&) = default;
    QTemporaryDisabled2FAForUser& operator=(const QTemporaryDisabled2FAForUser&) = default;

    bool operator==(const QTemporaryDisabled2FAForUser& other) const;
    bool operator!=(const QTemporaryDisabled2FAForUser& other) const { return !(*this == other); }

    static QTemporaryDisabled2FAForUserPtr fromThrift(
        const ::veltrano::thrift::rdauthenticator::TemporaryDisabled2FAForUser& record);
    // Needs a non-null pointer; the list version below should be given lists without null entries
    // for the same reason.
    static ::veltrano::thrift::rdauthenticator::TemporaryDisabled2FAForUser toThrift(
        const QTemporaryDisabled2FAForUserPtr& exemption);
    static QList<QTemporaryDisabled2FAForUserPtr> fromThriftList(
        const std::vector<::veltrano::thrift::rdauthenticator::TemporaryDisabled2FAForUser>& list);
    static std::vector<::veltrano::thrift::rdauthenticator::TemporaryDisabled2FAForUser> toThriftList(
        const QList<QTemporaryDisabled2FAForUserPtr>& list);
};

} // namespace veltrano::authenticator::data
