/*
 * Converts the user database's domain, users and groups to and from Thrift records, and compares
 * them. Names, descriptions and group members are held as a block of wire texts. A group turns its
 * members into a set at the first call that needs them, such as a comparison or a member change,
 * and toThrift later chooses between the stored list and that set.
 */
#include "usermanagement/QUserDatabase.h"

#include "common_types.h"

namespace veltrano::user::management {

using veltrano::data::convertFromThriftList;
using veltrano::data::fromWireText;
using veltrano::data::toWireText;
using veltrano::data::convertToThriftList;
using veltrano::data::secretRecords;
using veltrano::data::secretToWire;
using veltrano::thrift::common::QVDomain;
using veltrano::thrift::common::QVGroup;
using veltrano::thrift::common::QVUser;

// A pending resetAllData makes two domains differ even when names and lastUpdated agree, though
// toThrift does not send it.
bool QQVDomain::operator==(const QQVDomain& o) const
{
    return m_lastUpdated == o.m_lastUpdated && m_netBiosName == o.m_netBiosName && m_dnsName == o.m_dnsName
        && m_resetAllData == o.m_resetAllData;
}

QQVDomainPtr QQVDomain::fromThrift(const QVDomain& r)
{
    auto d = QQVDomainPtr::create();
    d->m_netBiosName = fromWireText(r.netBiosName);
    d->m_dnsName = fromWireText(r.dnsName);
    d->m_lastUpdated = r.lastUpdated;
    return d;
}

QVDomain QQVDomain::toThrift(const QQVDomainPtr& d)
{
    QVDomain r;
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_netBiosName(toWireText(d->m_netBiosName));
    r.__set_dnsName(toWireText(d->m_dnsName));
    return r;
}

// Text 0 is the name and text 1 the description. Because the password mark counts as well, a user
// given an empty password differs from one never given a password.
bool QQVUser::operator==(const QQVUser& o) const
{
    return m_lastUpdated == o.m_lastUpdated && m_uid == o.m_uid && m_disabled == o.m_disabled && m_texts.same(0, o.m_texts)
        && m_texts.same(1, o.m_texts) && m_password == o.m_password && m_passwordSet == o.m_passwordSet;
}

QQVUserPtr QQVUser::fromThrift(const QVUser& r)
{
    auto d = QQVUserPtr::create();
    d->m_uid = r.uid;
    d->m_texts.setWire({&r.name, &r.description});
    d->m_disabled = r.disabled;
    d->m_lastUpdated = r.lastUpdated;
    // Without the wire's mark the password is not read: calling setPassword here would raise
    // passwordSet for a user who has none.
    if (r.passwordSet)
        d->setPassword(fromWireText(r.password));
    return d;
}

QVUser QQVUser::toThrift(const QQVUserPtr& d)
{
    QVUser r;
    r.__set_uid(d->m_uid);
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_name(d->m_texts.wire(0));
    r.__set_description(d->m_texts.wire(1));
    r.__set_disabled(d->m_disabled);
    r.__set_passwordSet(d->m_passwordSet);
    // Plain assignment does not touch the isset flag, so it is raised separately.
    r.password = secretToWire(d->m_password.text());
    r.__isset.password = true;
    return r;
}

QList<QQVUserPtr> QQVUser::fromThriftList(const std::vector<QVUser>& list)
{
    return convertFromThriftList<QQVUser>(list);
}

std::vector<QVUser> QQVUser::toThriftList(const QList<QQVUserPtr>& list)
{
    return secretRecords<QQVUser>(list);
}

std::size_t QQVGroup::storedMemberCount() const
{
    // The block holds the name, the description, then the members: 5 texts mean 3 members. The
    // comparison keeps a block of fewer than 2 texts from wrapping the unsigned difference to a
    // huge count.
    const std::size_t texts = m_texts.block().size();
    return texts > TextCount ? texts - TextCount : 0;
}

// Const callers get here, so it writes mutable members: threads that share a group need a lock
// even to read it.
void QQVGroup::readMembers() const
{
    if (!m_membersUnread)
        return;
    // Servers keep the members in the ascending order the console sends:
    // each then goes at the end without a search.
    const veltrano::data::WireTextBlock& block = m_texts.block();
    const std::size_t count = storedMemberCount();
    // The hint only saves time: a list out of order or with repeats still gives the right set, b,
    // a, a becoming {a, b}.
    for (std::size_t i = 0; i < count; ++i)
        m_groupUsers.emplace_hint(m_groupUsers.end(), block.text(TextCount + i));
    m_membersUnread = false;
}

void QQVGroup::addGroupUser(QString userName)
{
    // The stored members must be in the set first, or insert would take an existing member for a
    // new one and reset lastUpdated.
    readMembers();
    if (m_groupUsers.insert(std::move(userName)).second)
        m_lastUpdated = 0;
}

void QQVGroup::addGroupUser(const QQVUserPtr& user)
{
    if (user)
        addGroupUser(user->name());
}

void QQVGroup::removeGroupUser(const QString& userName)
{
    // Without this, erase would miss a member still held only in the block, and a later read would
    // bring it back.
    readMembers();
    if (m_groupUsers.erase(userName) > 0)
        m_lastUpdated = 0;
}

void QQVGroup::removeGroupUser(const QQVUserPtr& user)
{
    if (user)
        removeGroupUser(user->name());
}

bool QQVGroup::operator==(const QQVGroup& o) const
{
    // The cheap fields come first, so a difference there avoids converting the members.
    if (m_lastUpdated != o.m_lastUpdated || m_gid != o.m_gid || !m_texts.same(NameText, o.m_texts)
        || !m_texts.same(DescriptionText, o.m_texts))
        return false;
    // Two copies of one load's group, neither read, hold the same members.
    if (m_membersUnread && o.m_membersUnread && m_texts.block().sameBlock(o.m_texts.block()))
        return true;
    readMembers();
    o.readMembers();
    return m_groupUsers == o.m_groupUsers;
}

QQVGroupPtr QQVGroup::fromThrift(const QVGroup& r)
{
    auto d = QQVGroupPtr::create();
    d->m_gid = r.gid;
    d->m_texts.setWire({&r.name, &r.description}, &r.groupUsers);
    d->m_lastUpdated = r.lastUpdated;
    // Must be set, or the group would look empty: m_groupUsers has nothing in it yet.
    d->m_membersUnread = true;
    return d;
}

QVGroup QQVGroup::toThrift(const QQVGroupPtr& d)
{
    QVGroup r;
    r.__set_gid(d->m_gid);
    r.__set_lastUpdated(d->m_lastUpdated);
    r.__set_name(d->m_texts.wire(NameText));
    r.__set_description(d->m_texts.wire(DescriptionText));
    std::vector<std::string> members;
    const veltrano::data::WireTextBlock& block = d->m_texts.block();
    const std::size_t stored = d->storedMemberCount();
    bool asStored = !block.isNull();
    // Unread members cannot have changed. Once read, they are compared as sets: stored b, a, a
    // against {a, b} counts as unchanged and goes back as b, a, a. With c added, a, b, c is sent
    // instead; removing c again returns to the stored list.
    if (asStored && !d->m_membersUnread) {
        std::set<QString> storedSet;
        for (std::size_t i = 0; i < stored; ++i)
            storedSet.insert(block.text(TextCount + i));
        asStored = storedSet == d->m_groupUsers;
    }
    if (asStored) {
        // Members nobody changed go back as the server stored them.
        members.reserve(stored);
        for (std::size_t i = 0; i < stored; ++i)
            members.push_back(block.wire(TextCount + i));
    } else {
        members.reserve(d->m_groupUsers.size());
        for (const QString& member : d->m_groupUsers)
            members.push_back(toWireText(member));
    }
    r.__set_groupUsers(std::move(members));
    return r;
}

QList<QQVGroupPtr> QQVGroup::fromThriftList(const std::vector<QVGroup>& list)
{
    return convertFromThriftList<QQVGroup>(list);
}

std::vector<QVGroup> QQVGroup::toThriftList(const QList<QQVGroupPtr>& list)
{
    // Group records carry no password, so the plain helper serves here, unlike for users.
    return convertToThriftList<QQVGroup>(list);
}

} // namespace veltrano::user::management
