/*
 * Converts client and server policies between the Thrift records and the shared objects the
 * console works with, and compares them. fromThrift makes a new object and copies the record field
 * by field; toThrift goes the other way into a fresh record. The two classes follow the same
 * pattern but share no code. A field added to either class therefore has to be added to its
 * operator==, fromThrift and toThrift as well, or it is ignored in comparisons or lost on the way
 * to the server.
 */
#include "gateway/QPolicies.h"

#include "common_types.h"

namespace veltrano::data {

using veltrano::thrift::common::ConnectionAuthorizationPolicy;
using veltrano::thrift::common::ResourceAuthorizationPolicy;

// The uid comes first, so two different policies are usually told apart before a text or list is
// compared. Since lastUpdated counts, a policy that was marked deleted differs from its earlier
// copy even if nothing else changed.
bool QClientPolicy::operator==(const QClientPolicy& o) const
{
    return m_uid == o.m_uid && m_policyName == o.m_policyName && m_policyOrder == o.m_policyOrder
        && m_enabled == o.m_enabled && m_methodes == o.m_methodes
        && m_userGroupMemebership == o.m_userGroupMemebership
        && m_clientComputerGroupMembership == o.m_clientComputerGroupMembership
        && m_redirection == o.m_redirection && m_customDeviceOptions == o.m_customDeviceOptions
        && m_lastUpdated == o.m_lastUpdated;
}

QClientPolicyPtr QClientPolicy::fromThrift(const ConnectionAuthorizationPolicy& r)
{
    auto p = QClientPolicyPtr::create();
    p->m_uid = r.uid;
    p->m_policyName = fromWireText(r.policyName);
    p->m_policyOrder = r.policyOrder;
    p->m_enabled = r.enabled;
    // Copied without a mask or a check against Method, so a number without a name there, such as
    // 7, is still 7 when toThrift writes it.
    p->m_methodes = r.methodes;
    p->m_userGroupMemebership = toRepeatedQStringList(r.userGroupMemebership);
    p->m_clientComputerGroupMembership = toRepeatedQStringList(r.clientComputerGroupMembership);
    p->m_redirection = r.redirection;
    p->m_customDeviceOptions = r.customDeviceOptions;
    // Stays a plain number and is not made a date, because the policy tables test its sign: a
    // value below 0 marks the policy as deleted.
    p->m_lastUpdated = r.lastUpdated;
    return p;
}

// The policy must not be null, as its fields are read without a check. The __set_ calls matter for
// optional fields: they also mark the field as present, and Thrift leaves an unmarked optional
// field out of what it sends.
ConnectionAuthorizationPolicy QClientPolicy::toThrift(const QClientPolicyPtr& p)
{
    ConnectionAuthorizationPolicy r;
    r.__set_uid(p->m_uid);
    r.__set_policyName(toWireText(p->m_policyName));
    r.__set_policyOrder(p->m_policyOrder);
    r.__set_enabled(p->m_enabled);
    r.__set_methodes(p->m_methodes);
    r.__set_userGroupMemebership(toStdStringVector(p->m_userGroupMemebership));
    r.__set_clientComputerGroupMembership(toStdStringVector(p->m_clientComputerGroupMembership));
    r.__set_redirection(p->m_redirection);
    r.__set_customDeviceOptions(p->m_customDeviceOptions);
    r.__set_lastUpdated(p->m_lastUpdated);
    return r;
}

QList<QClientPolicyPtr> QClientPolicy::fromThriftList(const std::vector<ConnectionAuthorizationPolicy>& list)
{
    return convertFromThriftList<QClientPolicy>(list);
}

std::vector<ConnectionAuthorizationPolicy> QClientPolicy::toThriftList(const QList<QClientPolicyPtr>& list)
{
    return convertToThriftList<QClientPolicy>(list);
}

bool QServerPolicy::operator==(const QServerPolicy& o) const
{
    return m_uid == o.m_uid && m_policyName == o.m_policyName && m_policyDescription == o.m_policyDescription
        && m_enabled == o.m_enabled && m_userGroups == o.m_userGroups && m_computerIps == o.m_computerIps
        && m_portList == o.m_portList && m_lastUpdated == o.m_lastUpdated;
}

QServerPolicyPtr QServerPolicy::fromThrift(const ResourceAuthorizationPolicy& r)
{
    auto p = QServerPolicyPtr::create();
    p->m_uid = r.uid;
    p->m_policyName = fromWireText(r.policyName);
    p->m_policyDescription = repeatedWireText(r.policyDescription);
    p->m_enabled = r.enabled;
    p->m_userGroups = toRepeatedQStringList(r.userGroups);
    p->m_computerIps = toRepeatedQStringList(r.computerIps);
    // The ports stay one text, neither split nor checked, unlike the users and computers above,
    // which become lists.
    p->m_portList = repeatedWireText(r.portList);
    p->m_lastUpdated = r.lastUpdated;
    return p;
}

// Needs a policy that is not null, like the client form.
ResourceAuthorizationPolicy QServerPolicy::toThrift(const QServerPolicyPtr& p)
{
    ResourceAuthorizationPolicy r;
    r.__set_uid(p->m_uid);
    r.__set_policyName(toWireText(p->m_policyName));
    r.__set_policyDescription(toWireText(p->m_policyDescription));
    r.__set_enabled(p->m_enabled);
    r.__set_userGroups(toStdStringVector(p->m_userGroups));
    r.__set_computerIps(toStdStringVector(p->m_computerIps));
    r.__set_portList(toWireText(p->m_portList));
    r.__set_lastUpdated(p->m_lastUpdated);
    return r;
}

QList<QServerPolicyPtr> QServerPolicy::fromThriftList(const std::vector<ResourceAuthorizationPolicy>& list)
{
    return convertFromThriftList<QServerPolicy>(list);
}

std::vector<ResourceAuthorizationPolicy> QServerPolicy::toThriftList(const QList<QServerPolicyPtr>& list)
{
    return convertToThriftList<QServerPolicy>(list);
}

} // namespace veltrano::data
