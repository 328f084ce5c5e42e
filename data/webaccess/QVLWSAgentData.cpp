/*
 * Converts workstation agents between value object and Thrift record and compares them. The two
 * directions are not mirror images: a load leaves the password out, and a save leaves the last
 * error out. Loading an agent and sending it back untouched therefore carries an empty password
 * with hasPassword false.
 */
#include "webaccess/QVLWSAgentData.h"

#include "webaccess_types.h"

namespace veltrano::data::rdwebaccess {

using veltrano::thrift::rdwebaccess::VLWorkStationAgent;

bool QVLWSAgentData::sameAccessControl(const QStringList& a, const QStringList& b)
{
    return equalAsPermutation(a, b);
}

bool QVLWSAgentData::operator==(const QVLWSAgentData& o) const
{
    // As a load leaves the password empty, entering one is enough to make an agent differ from its
    // loaded state. lastError is no edit and stays out.
    return m_id == o.m_id && m_host == o.m_host && m_port == o.m_port && m_username == o.m_username
        && m_password == o.m_password && sameAccessControl(m_accessControl, o.m_accessControl)
        && m_lastUpdated == o.m_lastUpdated && m_enabled == o.m_enabled && m_hasPassword == o.m_hasPassword
        && m_gatewayID == o.m_gatewayID;
}

QVLWSAgentDataPtr QVLWSAgentData::fromThrift(const VLWorkStationAgent& r)
{
    // The password and hasPassword are left at their defaults whatever the
    // record holds.
    auto d = QVLWSAgentDataPtr::create();
    d->m_id = r.id;
    d->m_enabled = r.enabled;
    d->m_host = fromWireText(r.host);
    d->m_port = r.port;
    d->m_username = fromWireText(r.username);
    d->m_lastUpdated = r.lastUpdated;
    d->m_accessControl = toRepeatedQStringList(r.accessControl);
    d->m_lastError = fromWireText(r.lastError);
    d->m_gatewayID = fromWireText(r.gatewayID);
    return d;
}

VLWorkStationAgent QVLWSAgentData::toThrift(const QVLWSAgentDataPtr& d)
{
    VLWorkStationAgent r;
    r.__set_id(d->m_id);
    r.__set_enabled(d->m_enabled);
    r.__set_host(toWireText(d->m_host));
    r.__set_port(d->m_port);
    r.__set_username(toWireText(d->m_username));
    r.__set_hasPassword(d->m_hasPassword);
    // Moved in: __set_password would copy it, and the copy it was made from
    // would go unwiped.
    r.password = secretToWire(d->m_password.text());
    // Assigning the member directly does not raise this flag, which the setter would have done. It
    // is raised for an empty password too, so hasPassword has to tell whether there is one to
    // store.
    r.__isset.password = true;
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_accessControl(toStdStringVector(d->m_accessControl));
    r.__set_gatewayID(toWireText(d->m_gatewayID));
    return r;
}

QList<QVLWSAgentDataPtr> QVLWSAgentData::fromThriftList(const std::vector<VLWorkStationAgent>& list)
{
    return convertFromThriftList<QVLWSAgentData>(list);
}

std::vector<VLWorkStationAgent> QVLWSAgentData::toThriftList(const QList<QVLWSAgentDataPtr>& list)
{
    // These records carry passwords, hence secretRecords in place of the convertToThriftList that
    // plain settings use.
    return secretRecords<QVLWSAgentData>(list);
}

} // namespace veltrano::data::rdwebaccess
