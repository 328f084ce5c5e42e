// Edits of the cached lists that the pages make without a remote call:
// adding entries with temporary ids, the lookups between resources and their
// servers, policy orders, the user database's users and groups, and the small
// cache helpers. The changes reach the server with the next save.

#include "AppContextCall.h"
#include "QDataConversions.h"

#include "RDWebAccessAdminService.h"
#include "WireSecrets.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace veltrano::kmqquorvane {

namespace {

// Works on the lists held in memory: new entries are appended as shared objects, lookups scan for
// an id, name or order, and deletions either drop an entry or leave alone what is already marked
// deleted. Entries not yet known to the server get ids from their own range, worked out from the
// list as it stands, so an id must be chosen and its entry appended before the next one is asked
// for. A lastUpdated of -1 marks a deleted entry that is still in the list, and many lookups skip
// it. Several adders also call a refresh method after changing their list.
const QString kTerminalServerPrefix = QStringLiteral("RDWEBACCESS-TEMP-ID-TS");
const QString kGatewayServerPrefix = QStringLiteral("RDWEBACCESS-TEMP-ID-GS");

// Gives the prefix followed by one more than the largest number in use behind it. With the numbers
// 1 and 3 taken it gives 4, so gaps are not filled; with no match it gives 1. Null entries, ids
// with another prefix and endings that are not numbers are skipped.
template <typename List>
QString nextTemporaryId(const List& list, const QString& prefix)
{
    // Wider than the int parsed below, so that adding one to the largest int does not overflow.
    qint64 next = 1;
    for (const auto& entry : list) {
        if (!entry || !entry->id().startsWith(prefix))
            continue;
        bool ok = false;
        const int number = entry->id().mid(prefix.size()).toInt(&ok);
        if (ok && number >= next)
            next = qint64(number) + 1;
    }
    return prefix + QString::number(next);
}

// Temporary user and group ids run from -1001 upward to -1.
constexpr qint32 kFirstTemporaryId = -1001;
// Both ends belong to the range, which therefore holds 1001 ids.
constexpr qint32 kLastTemporaryId = -1;

// The next temporary id of a list: one more than the largest temporary id
// in use, -1001 when none is. Once -1 is in use (a server may hand out any
// id) it is the largest one still free, so that a new entry takes neither
// an id of the server's nor one of its own accounts (0 to 999). With every
// temporary id taken it is -1001 again.
template <typename List, typename IdOf>
int nextNegativeId(const List& list, IdOf idOf)
{
    // One flag for each temporary id: index 0 stands for -1001 and index 1000 for -1.
    std::vector<bool> used(static_cast<std::size_t>(kLastTemporaryId - kFirstTemporaryId + 1), false);
    // Starts one below the range, so that a list without temporary ids yields -1001 from the same
    // largest + 1 as any other.
    qint32 largest = kFirstTemporaryId - 1;
    for (const auto& entry : list) {
        if (!entry)
            continue;
        const qint32 id = idOf(*entry);
        // Ids outside the range must be dropped before the subtraction below, which would
        // otherwise index outside the vector.
        if (id < kFirstTemporaryId || id > kLastTemporaryId)
            continue;
        used[static_cast<std::size_t>(id - kFirstTemporaryId)] = true;
        largest = std::max(largest, id);
    }
    // The usual case: with -1001 and -1000 in use the result is -999.
    if (largest < kLastTemporaryId)
        return largest + 1;
    // Reached only when -1 is taken, so the search starts at -2 and goes down. With -1 and -2 in
    // use it gives -3.
    for (qint32 id = kLastTemporaryId - 1; id >= kFirstTemporaryId; --id) {
        if (!used[static_cast<std::size_t>(id - kFirstTemporaryId)])
            return id;
    }
    return kFirstTemporaryId;
}

// Gives one more than the largest order in the list: orders 1, 2 and 5 give 6, and an empty list
// gives 1. Gaps are not filled, so a new policy comes after the existing ones.
template <typename List>
int nextPolicyOrder(const List& policies)
{
    int largest = 0;
    for (const auto& policy : policies) {
        if (policy && policy->policyOrder() > largest)
            largest = policy->policyOrder();
    }
    return largest + 1;
}

// Returns the first policy with this order, or a null pointer when there is none. If two share an
// order, the one earlier in the list wins.
template <typename List>
typename List::value_type policyByOrder(const List& policies, int order)
{
    for (const auto& policy : policies) {
        if (policy && int(policy->policyOrder()) == order)
            return policy;
    }
    return typename List::value_type();
}

// The marker is an entry's lastUpdated value; -1 means that the entry was deleted but still stands
// in the list.
bool isDeleted(qint64 marker)
{
    return marker == -1;
}

} // namespace

// ---- web access ---------------------------------------------------------------

QString AppContextQuorvaneAdmin::rdwaNewTerminalServerId() const
{
    // Only computes the id and reserves nothing: two calls without an append in between give the
    // same id.
    return nextTemporaryId(rdwaTerminalServers_, kTerminalServerPrefix);
}

QString AppContextQuorvaneAdmin::rdwaNewGatewayServerId() const
{
    return nextTemporaryId(rdwaGatewayServers_, kGatewayServerPrefix);
}

// Gives the server a temporary id and puts a copy of it in the cache. The caller's object receives
// the id too, but later changes to it don't reach the cached copy; use the returned pointer for
// those.
QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData> AppContextQuorvaneAdmin::rdwaAddTerminalServer(
    veltrano::data::rdwebaccess::QTerminalServerData& server)
{
    // The id has to be set before the copy is made, or the cached entry would keep the old one.
    server.setId(rdwaNewTerminalServerId());
    auto added = QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>::create(server);
    rdwaTerminalServers_.append(added);
    rdwaRefreshTerminalServersIfModified();
    return added;
}

// Works as rdwaAddTerminalServer does, with the gateway servers' own prefix and list, so both
// kinds can carry the same number without their ids clashing.
QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData> AppContextQuorvaneAdmin::rdwaAddGatewayServer(
    veltrano::data::rdwebaccess::QGatewayServerData& server)
{
    server.setId(rdwaNewGatewayServerId());
    auto added = QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>::create(server);
    rdwaGatewayServers_.append(added);
    rdwaRefreshGatewayServersIfModified();
    return added;
}

// Unlike the two server adders, this hands out no id: the cached copy keeps whatever id the given
// resource carries.
QSharedPointer<veltrano::data::rdwebaccess::QResourceData> AppContextQuorvaneAdmin::rdwaAddResource(
    const veltrano::data::rdwebaccess::QResourceData& resource)
{
    auto added = QSharedPointer<veltrano::data::rdwebaccess::QResourceData>::create(resource);
    rdwaResources_.append(added);
    rdwaRefreshResourcesIfModified();
    return added;
}

// Several at once (Duplicate of many rows): every one appended, the list
// refilled once, not once for each.
void AppContextQuorvaneAdmin::rdwaAddResources(const QList<veltrano::data::rdwebaccess::QResourceData>& resources)
{
    // Nothing was added, so the refresh is skipped as well.
    if (resources.isEmpty())
        return;
    // Makes room for the whole batch at once, so that the list need not grow again during the
    // loop.
    rdwaResources_.reserve(rdwaResources_.size() + resources.size());
    for (const auto& resource : resources)
        rdwaResources_.append(QSharedPointer<veltrano::data::rdwebaccess::QResourceData>::create(resource));
    rdwaRefreshResourcesIfModified();
}

QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData> AppContextQuorvaneAdmin::rdwaAddWorkstationAgent(
    const veltrano::data::rdwebaccess::QVLWSAgentData& agent)
{
    auto added = QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>::create(agent);
    rdwaWorkstationAgents_.append(added);
    rdwaRefreshWorkstationAgentsIfModified();
    return added;
}

// Finds the server whose id equals the resource's serverID. A null resource or an unknown id gives
// a null pointer, while a server marked deleted is still found.
QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData> AppContextQuorvaneAdmin::rdwaTerminalServerOfResource(
    const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource) const
{
    if (resource) {
        for (const auto& server : rdwaTerminalServers_) {
            if (server && server->id() == resource->serverID())
                return server;
        }
    }
    return {};
}

// The same lookup through gatewayID; here too a gateway server marked deleted is returned.
QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData> AppContextQuorvaneAdmin::rdwaGatewayServerOfResource(
    const QSharedPointer<veltrano::data::rdwebaccess::QResourceData>& resource) const
{
    if (resource) {
        for (const auto& server : rdwaGatewayServers_) {
            if (server && server->id() == resource->gatewayID())
                return server;
        }
    }
    return {};
}

// Collects the resources that refer to this server and returns whether there are any. Resources
// marked deleted don't count as users.
bool AppContextQuorvaneAdmin::rdwaResourcesUsingTerminalServer(
    const QSharedPointer<veltrano::data::rdwebaccess::QTerminalServerData>& server,
    QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>>& resources) const
{
    // Cleared before the null check, so the caller never sees old entries, even when the answer is
    // false.
    resources.clear();
    if (!server)
        return false;
    for (const auto& resource : rdwaResources_) {
        if (resource && !isDeleted(resource->lastUpdated()) && resource->serverID() == server->id())
            resources.append(resource);
    }
    return !resources.isEmpty();
}

// A gateway server can be used by resources and by workstation agents, so both lists are filled,
// and one entry in either is enough for true.
bool AppContextQuorvaneAdmin::rdwaUsersOfGatewayServer(
    const QSharedPointer<veltrano::data::rdwebaccess::QGatewayServerData>& server,
    QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>>& resources,
    QList<QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>>& agents) const
{
    resources.clear();
    agents.clear();
    if (!server)
        return false;
    for (const auto& resource : rdwaResources_) {
        if (resource && !isDeleted(resource->lastUpdated()) && resource->gatewayID() == server->id())
            resources.append(resource);
    }
    for (const auto& agent : rdwaWorkstationAgents_) {
        if (agent && !isDeleted(agent->lastUpdated()) && agent->gatewayID() == server->id())
            agents.append(agent);
    }
    return !resources.isEmpty() || !agents.isEmpty();
}

// Polls the agents and copies only their last error into the cached ones. Cached agents missing
// from the answer stay as they are, and agents known only to the server are not added.
bool AppContextQuorvaneAdmin::rdwaGetUpdatedAgentData()
{
    const PeriodicCall periodic(*this);
    return guardedCall("rdwaGetUpdatedAgentData", waaClient_, false, [&](auto& client) {
        std::vector<veltrano::thrift::rdwebaccess::VLWorkStationAgent> answer;
        // The agents' passwords come with every poll: wiped before the
        // answer goes, also when the call or what follows fails.
        const auto forgetSecrets = qScopeGuard([&answer] { wipeWireSecrets(answer); });
        client.getUpdatedAgentData(answer, authToken_);
        // Only the last error is taken from the answer: its other texts
        // (hosts, names, access lists, of any length) are not converted.
        // Each goes to the first cached agent of its id, found among the
        // ids sorted once (not by comparing every agent with every other).
        std::vector<std::pair<qint32, int>> cachedIds;
        // Holds pairs of agent id and list index. Null entries are left out, so an index found
        // here always leads to an existing agent.
        cachedIds.reserve(std::size_t(rdwaWorkstationAgents_.size()));
        for (int i = 0; i < rdwaWorkstationAgents_.size(); ++i) {
            if (rdwaWorkstationAgents_.at(i))
                cachedIds.emplace_back(rdwaWorkstationAgents_.at(i)->id(), i);
        }
        // Pairs sort by id and then by index, so among equal ids the earliest agent comes first.
        // Cached ids 7, 3, 7 become (3,1), (7,0), (7,2).
        std::sort(cachedIds.begin(), cachedIds.end());
        for (const auto& agent : answer) {
            // Searching with the smallest int as index lands on the first pair of that id: for id
            // 7 in the example above that is (7,0), the agent at index 0.
            const auto first = std::lower_bound(cachedIds.cbegin(), cachedIds.cend(),
                                                std::make_pair(agent.id, std::numeric_limits<int>::min()));
            // lower_bound gives the next larger id when the wanted one is absent, so the id must
            // be compared as well as the end.
            if (first != cachedIds.cend() && first->first == agent.id)
                rdwaWorkstationAgents_.at(first->second)->setLastError(veltrano::data::fromWireText(agent.lastError));
        }
        // Wiped here although the scope guard does it too: after the move below, the guard can no
        // longer reach the records through answer.
        wipeWireSecrets(answer);
        retire(std::move(answer));
        return true;
    });
}

// ---- policies and two-factor ------------------------------------------------------

int AppContextQuorvaneAdmin::rdgwNextClientPolicyOrder() const
{
    // Gateway and web client policies are numbered separately, each from its own list.
    return nextPolicyOrder(rdgwClientPolicies_);
}

int AppContextQuorvaneAdmin::rdwcNextClientPolicyOrder() const
{
    return nextPolicyOrder(rdwcClientPolicies_);
}

QSharedPointer<veltrano::data::QClientPolicy> AppContextQuorvaneAdmin::rdgwClientPolicyByOrder(int order) const
{
    return policyByOrder(rdgwClientPolicies_, order);
}

QSharedPointer<veltrano::data::QClientPolicy> AppContextQuorvaneAdmin::rdwcClientPolicyByOrder(int order) const
{
    return policyByOrder(rdwcClientPolicies_, order);
}

// Compares the name exactly, including letter case, and gives a null pointer when the user has no
// entry.
QSharedPointer<veltrano::authenticator::data::QTemporaryDisabled2FAForUser>
AppContextQuorvaneAdmin::rdauTemporaryDisabled2FAForUser(const QString& userName) const
{
    for (const auto& entry : rdauTemporaryDisabled2FAForUsers_) {
        if (entry && entry->userName() == userName)
            return entry;
    }
    return {};
}

// ---- user database ----------------------------------------------------------------

int AppContextQuorvaneAdmin::qvumNextId() const
{
    // Users marked deleted are counted too, so their temporary ids are not given out again while
    // they remain in the list.
    return nextNegativeId(qvumUsers_, [](const auto& user) { return user.uid(); });
}

int AppContextQuorvaneAdmin::qvumNextGroupId() const
{
    return nextNegativeId(qvumGroups_, [](const auto& group) { return group.gid(); });
}

// Gives the user a temporary id, caches a copy and adds its name to group 2. The id is also
// written to the caller's object, but the added-in-console mark is set only on the cached copy.
QSharedPointer<veltrano::user::management::QQVUser> AppContextQuorvaneAdmin::qvumAddUser(
    veltrano::user::management::QQVUser& user)
{
    user.setUid(qvumNextId());
    auto added = QSharedPointer<veltrano::user::management::QQVUser>::create(user);
    added->setAddedInConsole(true);
    qvumUsers_.append(added);
    // Every user made in the console joins the users' group.
    if (const auto users = qvumGroupById(2))
        users->addGroupUser(added->name());
    // Comes after the append and the group change, so the refresh sees both.
    qvumRefreshUsersIfModified();
    return added;
}

// Like qvumAddUser, but with an id from the groups' own list. Users and groups may therefore carry
// the same number.
QSharedPointer<veltrano::user::management::QQVGroup> AppContextQuorvaneAdmin::qvumAddGroup(
    veltrano::user::management::QQVGroup& group)
{
    group.setGid(qvumNextGroupId());
    auto added = QSharedPointer<veltrano::user::management::QQVGroup>::create(group);
    added->setAddedInConsole(true);
    qvumGroups_.append(added);
    qvumRefreshGroupsIfModified();
    return added;
}

// Removes the first user of exactly this name that isn't marked deleted, then takes the name out
// of the groups. Returns true also when no such user was found.
bool AppContextQuorvaneAdmin::qvumDeleteUser(const QString& name)
{
    for (int i = 0; i < qvumUsers_.size(); ++i) {
        const auto& user = qvumUsers_.at(i);
        if (user && user->name() == name && !isDeleted(user->lastUpdated())) {
            // The loop must end right after the removal, because the user reference points into
            // the list that has just changed.
            qvumUsers_.removeAt(i);
            break;
        }
    }
    // Member names are exact, so a name in another letter case removes none.
    // A group marked deleted keeps its members: a change would mark it
    // edited and bring it back.
    for (const auto& group : qvumGroups_) {
        if (group && !isDeleted(group->lastUpdated()))
            group->removeGroupUser(name);
    }
    return true;
}

// Deletes only groups with a temporary id: -1001 to -1 are accepted, while 2, the users' group,
// gives false. Within that range the result is true even if no group has the id.
bool AppContextQuorvaneAdmin::qvumDeleteGroup(int id)
{
    if (id < kFirstTemporaryId || id > kLastTemporaryId)
        return false;
    for (int i = 0; i < qvumGroups_.size(); ++i) {
        const auto& group = qvumGroups_.at(i);
        if (group && group->gid() == id && !isDeleted(group->lastUpdated())) {
            // As with users, the reference into the list is not used again after the removal.
            qvumGroups_.removeAt(i);
            break;
        }
    }
    return true;
}

// Ignores letter case, unlike the exact match in qvumDeleteUser, and skips users marked deleted. A
// name whose only holder is deleted therefore counts as free.
QSharedPointer<veltrano::user::management::QQVUser> AppContextQuorvaneAdmin::qvumUserByName(const QString& name) const
{
    for (const auto& user : qvumUsers_) {
        if (user && !isDeleted(user->lastUpdated()) && user->name().compare(name, Qt::CaseInsensitive) == 0)
            return user;
    }
    return {};
}

// Follows the same rules as qvumUserByName: letter case is ignored and groups marked deleted are
// passed over.
QSharedPointer<veltrano::user::management::QQVGroup> AppContextQuorvaneAdmin::qvumGroupByName(const QString& name) const
{
    for (const auto& group : qvumGroups_) {
        if (group && !isDeleted(group->lastUpdated()) && group->name().compare(name, Qt::CaseInsensitive) == 0)
            return group;
    }
    return {};
}

// Doesn't look at the deleted marker, so callers that need a live user must check lastUpdated
// themselves.
QSharedPointer<veltrano::user::management::QQVUser> AppContextQuorvaneAdmin::qvumUserById(int id) const
{
    for (const auto& user : qvumUsers_) {
        if (user && user->uid() == id)
            return user;
    }
    return {};
}

// Also returns groups marked deleted, which the lookup by name does not.
QSharedPointer<veltrano::user::management::QQVGroup> AppContextQuorvaneAdmin::qvumGroupById(int id) const
{
    for (const auto& group : qvumGroups_) {
        if (group && group->gid() == id)
            return group;
    }
    return {};
}

// Turns the group's member names into user objects, in the group's order. Names without a live
// user are left out, so the result can be shorter than the name list. Since letter case is
// ignored, two member names that differ only in case give the same user twice.
QList<QSharedPointer<veltrano::user::management::QQVUser>> AppContextQuorvaneAdmin::qvumGroupMembers(
    const QSharedPointer<veltrano::user::management::QQVGroup>& group) const
{
    QList<QSharedPointer<veltrano::user::management::QQVUser>> members;
    if (!group)
        return members;
    for (const QString& name : group->groupUsers()) {
        if (const auto user = qvumUserByName(name))
            members.append(user);
    }
    return members;
}

// An unknown id gives a null group and so an empty list.
QList<QSharedPointer<veltrano::user::management::QQVUser>> AppContextQuorvaneAdmin::qvumGroupMembersById(int id) const
{
    return qvumGroupMembers(qvumGroupById(id));
}

// ---- plain appends and helpers --------------------------------------------------

void AppContextQuorvaneAdmin::addWolEntry(const QSharedPointer<veltrano::data::QWOLEntry>& entry)
{
    // Stores the caller's own pointer, not a copy, so later changes through it show in the cached
    // entry. The policy and token adders below do the same.
    wolEntries_.append(entry);
}

void AppContextQuorvaneAdmin::rdgwAddClientPolicy(const QSharedPointer<veltrano::data::QClientPolicy>& policy)
{
    rdgwClientPolicies_.append(policy);
}

void AppContextQuorvaneAdmin::rdwcAddClientPolicy(const QSharedPointer<veltrano::data::QClientPolicy>& policy)
{
    rdwcClientPolicies_.append(policy);
}

void AppContextQuorvaneAdmin::rdgwAddServerPolicy(const QSharedPointer<veltrano::data::QServerPolicy>& policy)
{
    rdgwServerPolicies_.append(policy);
}

void AppContextQuorvaneAdmin::rdwcAddServerPolicy(const QSharedPointer<veltrano::data::QServerPolicy>& policy)
{
    rdwcServerPolicies_.append(policy);
}

void AppContextQuorvaneAdmin::rdwcAddCustomIntegrationToken(
    const QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>& token)
{
    rdwcCustomIntegrationTokens_.append(token);
}

// Caches a copy and returns it; the caller's setting stays separate.
QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData> AppContextQuorvaneAdmin::rdwaAddStandardSetting(
    const veltrano::data::rdwebaccess::QStandardSettingsData& setting)
{
    auto added = QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData>::create(setting);
    rdwaStandardSettings_.append(added);
    return added;
}

// Adds a user with default settings, or revives one marked deleted. Returns false only when a live
// user has exactly this name.
bool AppContextQuorvaneAdmin::rdauAddUser(const QString& userName)
{
    using namespace veltrano::data::rdauthenticator;
    for (const auto& user : rdauUsers_) {
        if (!user || user->userName() != userName)
            continue;
        if (!isDeleted(user->lastUpdated()))
            return false;
        // Revive the deleted user in place, as if it were new.
        user->setCanAutoRegister(true);
        // The values set here match those given to a new user at the end of this method; a change
        // to one set of defaults belongs in the other too.
        user->setNextTokenNumber(1);
        user->setAuthenticators({});
        // Replaces the -1 that marked the user deleted, so that isDeleted no longer applies.
        user->setLastUpdated(0);
        user->setUserName(userName);
        user->setActiveTokens(QSharedPointer<QAuthenticatorTokenList>::create(QStringList(), 0));
        return true;
    }
    rdauUsers_.append(QSharedPointer<QAuthenticatorUser>::create(
        true, 1, userName, QSharedPointer<QAuthenticatorTokenList>::create(QStringList(), 0),
        QList<QAuthenticatorRegistrationPtr>(), 0));
    return true;
}

// Takes over the given domain when it differs from the current one. The caller's pointer is
// emptied only then; a domain equal to the current one stays with the caller.
void AppContextQuorvaneAdmin::qvumSetDomain(QSharedPointer<veltrano::user::management::QQVDomain>& domain)
{
    if (!domain)
        return;
    // The reset request counts: a domain that differs only by it is new.
    if (*qvumDomain() == *domain)
        return;
    // A request to reset all data empties the cached users and groups as well, so that they don't
    // outlive the domain they came with.
    if (domain->resetAllData()) {
        qvumUsers_.clear();
        qvumGroups_.clear();
    }
    // The cache takes the pointer before the caller's is reset, so the object stays alive
    // throughout.
    qvumDomain_ = domain;
    domain.reset();
}

// Tells whether the edited security settings call for a change to the persistent DNS record. With
// false, no output is written. With true, dnsDataReady is set, and hosts, accountUrl and
// caaIdentity are filled only if it is true.
bool AppContextQuorvaneAdmin::rdsecAcmePersistentDnsPending(bool& dnsDataReady, QStringList& hosts,
                                                           QString& accountUrl, QString& caaIdentity) const
{
    using veltrano::data::security::QServerConfig;
    if (!isSecurityConfigModified())
        return false;
    const QServerConfig& now = *rdsecServerConfig_;
    const QServerConfig& base = *rdsecServerConfigBaseline_;
    // Both the edited and the loaded settings must use the persistent DNS challenge; switching to
    // or from it gives false here.
    if (now.acmeRequestType() != QServerConfig::PersistentDnsChallenge
        || base.acmeRequestType() != QServerConfig::PersistentDnsChallenge)
        return false;
    // With another provider selected, the cached account data is not offered, so the answer is
    // pending but not ready.
    if (now.selectedAcmeProvider() != base.selectedAcmeProvider()) {
        dnsDataReady = false;
        return true;
    }
    // Both values are needed; with only one of them known, the data does not count as ready.
    const bool accountKnown = !rdsecAcmeAccountURL_.isEmpty() && !rdsecAcmeCAAIdentity_.isEmpty();
    auto fill = [&] {
        hosts = now.acmeHosts();
        accountUrl = rdsecAcmeAccountURL_;
        caaIdentity = rdsecAcmeCAAIdentity_;
    };
    const auto current = now.currentAcmeProvider();
    const auto loaded = base.currentAcmeProvider();
    // Two missing providers count as equal. If only one is missing they differ, and sameAccount
    // below is then false too.
    const bool providersEqual = (!current && !loaded) || (current && loaded && *current == *loaded);
    if (!providersEqual) {
        // The account stays the same when the provider's identity and key
        // settings do; then the DNS record already in place still applies.
        const bool sameAccount = current && loaded && current->direcotryUrl() == loaded->direcotryUrl()
            && current->externalAccountBindingHMAC() == loaded->externalAccountBindingHMAC()
            && current->externalAccountBindingKeyIdentifier() == loaded->externalAccountBindingKeyIdentifier()
            && current->eccCertificate() == loaded->eccCertificate();
        // Equal account settings are not enough by themselves: the account data must also be
        // known. Hosts are not compared on this path, so the result is true even if they did not
        // change.
        dnsDataReady = sameAccount && accountKnown;
        if (dnsDataReady)
            fill();
        return true;
    }
    QStringList nowHosts = now.acmeHosts();
    QStringList baseHosts = base.acmeHosts();
    // Sorted copies are compared, so a new order alone is no change: b, a equals a, b. The hosts
    // handed out by fill keep the order of the settings.
    nowHosts.sort();
    baseHosts.sort();
    if (nowHosts == baseHosts)
        return false;
    // The provider is unchanged here and only the hosts differ, so the known account data can be
    // used with the new host list.
    dnsDataReady = accountKnown;
    if (dnsDataReady)
        fill();
    return true;
}

} // namespace veltrano::kmqquorvane
