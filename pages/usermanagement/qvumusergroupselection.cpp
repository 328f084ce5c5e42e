/*
 * Answers the user and group pickers from the application context's cache. Both dialogs offer the
 * same single location from cachedDomains(). Typed names go through accountPart(), which strips or
 * refuses the domain, and then to a lookup by user name; the advanced dialog instead filters the
 * cached users and groups and converts each match to the picker's own type. The cache is read anew
 * on each call, so nothing is kept here between calls.
 */
#include "qvumusergroupselection.h"

#include "AppContextQuorvaneAdmin.h"
#include "accountnames.h"

namespace veltrano::gui {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::QDomainInfo;
using veltrano::user::QUserGroupInfo;
using veltrano::user::QUserGroupInfoResolved;
using veltrano::user::management::QQVDomainPtr;
using veltrano::user::management::QQVGroupPtr;
using veltrano::user::management::QQVUserPtr;

namespace {

// The one location: the cached domain, when it has both names.
QList<QDomainInfo> cachedDomains()
{
    QList<QDomainInfo> domains;
    const QQVDomainPtr domain = AppContextQuorvaneAdmin::instance()->qvumDomain();
    // An incomplete domain gives an empty list, not a location with one of its names blank.
    if (domain->isIncomplete())
        return domains;
    QDomainInfo info;
    info.setDnsName(domain->dnsName());
    info.setNetBiosName(domain->netBiosName());
    domains << info;
    return domains;
}

// The account part of a typed name, or nothing when it names another
// domain. "DOMAIN\user" and "user@DOMAIN" are checked against the NetBIOS
// name when the domain is complete; a bare name stands as it is.
bool accountPart(const QString& typed, const QQVDomainPtr& domain, QString& account)
{
    const bool complete = !domain->isIncomplete();
    // With a complete domain whose NetBIOS name is CORP, "CORP\anna" and "corp\anna" both give
    // "anna", while "OTHER\anna" is refused. Empty parts are dropped before counting.
    const QStringList backslashParts = typed.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (backslashParts.size() == 2) {
        // While the domain is incomplete there is nothing to compare with, so whatever stands
        // before the backslash is dropped unchecked.
        if (complete && backslashParts.at(0).compare(domain->netBiosName(), Qt::CaseInsensitive) != 0)
            return false;
        account = backslashParts.at(1);
        return true;
    }
    // Two parts were dealt with above, so this refuses an empty name and one with three or more
    // parts, such as "a\b\c". With an incomplete domain these go on to the split at "@".
    if (complete && backslashParts.size() != 1)
        return false;
    // The same rule with the order reversed: in "anna@CORP" the account comes first and the domain
    // second.
    const QStringList atParts = typed.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (atParts.size() == 2) {
        if (complete && atParts.at(1).compare(domain->netBiosName(), Qt::CaseInsensitive) != 0)
            return false;
        account = atParts.at(0);
        return true;
    }
    // Also reached by a text with several "@", such as "a@b@c", which is then looked up whole.
    account = typed;
    return true;
}

} // namespace

qvumUserGroupSelectionDialog::qvumUserGroupSelectionDialog(int objectType, bool multiSelection, QWidget* parent,
                                                           Qt::WindowFlags flags)
    : UserGroupSelectionDialogBase(objectType, multiSelection, parent, flags)
{
}

QList<QDomainInfo> qvumUserGroupSelectionDialog::getDomains()
{
    return cachedDomains();
}

// Returns one entry for each typed name, in the same order. A name that belongs to another domain
// or matches no cached user still gets its entry, with only the typed name set, so the caller can
// tell which ones failed.
QList<QUserGroupInfoResolved> qvumUserGroupSelectionDialog::resolveNames(QStringList names)
{
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    const QQVDomainPtr domain = ctx->qvumDomain();
    QList<QUserGroupInfoResolved> result;
    // The const view keeps the loop from detaching the list, which would copy it if it is shared.
    for (const QString& name : qAsConst(names)) {
        QUserGroupInfoResolved entry;
        entry.setName2resolve(name);
        QString account;
        // Only users resolve: groups are not members of groups here.
        if (accountPart(name, domain, account)) {
            // The resolved name is built from the cached user, not from the input: whether "anna"
            // or "anna@CORP" was typed, the result is "CORP\" followed by the name as stored.
            if (const QQVUserPtr user = ctx->qvumUserByName(account))
                entry.setNameResolved(domain->netBiosName() + QLatin1Char('\\') + user->name());
        }
        result << entry;
    }
    return result;
}

UserGroupSelectionAdvancedDialogBase* qvumUserGroupSelectionDialog::createAdvancedDialog(QString location,
                                                                                         int objectType,
                                                                                         QWidget* parent,
                                                                                         Qt::WindowFlags flags)
{
    // The selection mode is not among the parameters; it is taken from this dialog, so both
    // pickers allow the same number of picks.
    return new qvumUserGroupSelectionAdvancedDialog(std::move(location), objectType, m_multiSelection, parent,
                                                    flags);
}

qvumUserGroupSelectionAdvancedDialog::qvumUserGroupSelectionAdvancedDialog(QString location, int objectType,
                                                                           bool multiSelection, QWidget* parent,
                                                                           Qt::WindowFlags flags)
    : UserGroupSelectionAdvancedDialogBase(std::move(location), objectType, multiSelection, parent, flags)
{
}

// The same list as in the dialog that opens this one, so both offer the same location.
QList<QDomainInfo> qvumUserGroupSelectionAdvancedDialog::getDomains()
{
    return cachedDomains();
}

QList<QUserGroupInfo> qvumUserGroupSelectionAdvancedDialog::searchUserGroups(QString domain, QString username,
                                                                            QString password, QString filter,
                                                                            uint8_t filterOption, int objectType)
{
    Q_UNUSED(domain);
    Q_UNUSED(username);
    Q_UNUSED(password);
    using veltrano::gui::qvusermanagement::accountNameMatches;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    QList<QUserGroupInfo> found;
    // An objectType of 1 finds users, 2 groups and 3 both, with the users first. Any other value
    // finds nothing.
    if (objectType == 1 || objectType == 3) {
        for (const QQVUserPtr& user : ctx->qvumUsers()) {
            // Null entries are skipped here because toUserGroupInfo() dereferences its argument
            // without a check.
            if (user && accountNameMatches(user->name(), filter, filterOption))
                found << toUserGroupInfo(user);
        }
    }
    if (objectType == 2 || objectType == 3) {
        for (const QQVGroupPtr& group : ctx->qvumGroups()) {
            if (group && accountNameMatches(group->name(), filter, filterOption))
                found << toUserGroupInfo(group);
        }
    }
    return found;
}

// The user must not be null.
QUserGroupInfo qvumUserGroupSelectionAdvancedDialog::toUserGroupInfo(const QQVUserPtr& user)
{
    const QQVDomainPtr domain = AppContextQuorvaneAdmin::instance()->qvumDomain();
    QUserGroupInfo info;
    info.setName(user->name());
    info.setDescription(user->description());
    // The domain name stays empty until the domain is complete, the same condition under which
    // cachedDomains() offers a location.
    info.setNetBiosDomain(domain->isIncomplete() ? QString() : domain->netBiosName());
    info.setGroup(false);
    info.setUserDisabled(user->disabled());
    return info;
}

// The counterpart for groups; the group must not be null. The group flag tells the two kinds apart
// in a mixed result.
QUserGroupInfo qvumUserGroupSelectionAdvancedDialog::toUserGroupInfo(const QQVGroupPtr& group)
{
    const QQVDomainPtr domain = AppContextQuorvaneAdmin::instance()->qvumDomain();
    QUserGroupInfo info;
    info.setName(group->name());
    info.setDescription(group->description());
    info.setNetBiosDomain(domain->isIncomplete() ? QString() : domain->netBiosName());
    info.setGroup(true);
    // The picker's type has a disabled flag for users only, so a group always reports false.
    info.setUserDisabled(false);
    return info;
}

} // namespace veltrano::gui
