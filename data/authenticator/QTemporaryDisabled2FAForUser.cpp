/*
 * Converts the exemptions between wire records and shared objects, singly or as whole lists, and
 * compares them by value. Nothing is checked against the clock here, so an exemption that has run
 * out converts like any other.
 */
#include "authenticator/QTemporaryDisabled2FAForUser.h"

#include "authenticator_types.h"

namespace veltrano::authenticator::data {

namespace wire = ::veltrano::thrift::rdauthenticator;
using veltrano::data::fromWireText;
using veltrano::data::toWireText;

QTemporaryDisabled2FAForUser::QTemporaryDisabled2FAForUser(QString userName, qint64 disabledUntil, qint64 lastUpdated)
    : m_userName(std::move(userName))
    , m_disabledUntil(disabledUntil)
    , m_lastUpdated(lastUpdated)
{
}

// User names are compared with case, so "Anna" and "anna" differ. The same exemption with a newer
// lastUpdated is unequal too.
bool QTemporaryDisabled2FAForUser::operator==(const QTemporaryDisabled2FAForUser& o) const
{
    return m_userName == o.m_userName && m_disabledUntil == o.m_disabledUntil && m_lastUpdated == o.m_lastUpdated;
}

QTemporaryDisabled2FAForUserPtr QTemporaryDisabled2FAForUser::fromThrift(const wire::TemporaryDisabled2FAForUser& r)
{
    return QTemporaryDisabled2FAForUserPtr::create(fromWireText(r.userName), r.disabledUntil,
                                                   r.lastUpdated);
}

// The pointer must not be null; it is dereferenced without a test.
wire::TemporaryDisabled2FAForUser QTemporaryDisabled2FAForUser::toThrift(const QTemporaryDisabled2FAForUserPtr& e)
{
    wire::TemporaryDisabled2FAForUser r;
    r.__set_lastUpdated(e->m_lastUpdated);
    r.__set_userName(toWireText(e->m_userName));
    r.__set_disabledUntil(e->m_disabledUntil);
    return r;
}

QList<QTemporaryDisabled2FAForUserPtr> QTemporaryDisabled2FAForUser::fromThriftList(
    const std::vector<wire::TemporaryDisabled2FAForUser>& list)
{
    // Qualified from the global namespace, because a plain data:: would mean
    // veltrano::authenticator::data here.
    return ::veltrano::data::convertFromThriftList<QTemporaryDisabled2FAForUser>(list);
}

std::vector<wire::TemporaryDisabled2FAForUser> QTemporaryDisabled2FAForUser::toThriftList(
    const QList<QTemporaryDisabled2FAForUserPtr>& list)
{
    return ::veltrano::data::convertToThriftList<QTemporaryDisabled2FAForUser>(list);
}

} // namespace veltrano::authenticator::data
