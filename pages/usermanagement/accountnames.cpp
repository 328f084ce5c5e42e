#include "accountnames.h"

#include "AppContextQuorvaneAdmin.h"
#include "usermanagement/QInvalidAccountNameChars.h"

#include <QCoreApplication>

namespace veltrano::gui::qvusermanagement {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::management::QQVGroupPtr;

namespace {

// Whether `name` holds a character cut in half: a surrogate without its
// pair (a field's limit may cut a pasted text there), which goes to the
// server as '?'. The low surrogates U+DC80 to U+DCFF hold bytes of a stored
// name that are not UTF-8 and go back as those bytes.
bool holdsCharacterCutInHalf(const QString& name)
{
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() && !(c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF))
            return true;
    }
    return false;
}

} // namespace

QString storedAccountName(const QString& typed)
{
    return typed.trimmed();
}

AccountNameProblem accountNameProblem(const QString& typed)
{
    const QString name = storedAccountName(typed);
    if (name.isEmpty())
        return AccountNameProblem::Empty;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    if (ctx->qvumUserByName(name))
        return AccountNameProblem::UserExists;
    if (ctx->qvumGroupByName(name))
        return AccountNameProblem::GroupExists;
    if (veltrano::user::management::containsInvalidAccountNameChar(name) || holdsCharacterCutInHalf(name))
        return AccountNameProblem::ForbiddenChar;
    if (name.endsWith(QLatin1Char('.')))
        return AccountNameProblem::TrailingDot;
    return AccountNameProblem::None;
}

bool accountNameMatches(const QString& name, const QString& filter, int option)
{
    switch (option) {
    case Contains: return name.contains(filter, Qt::CaseInsensitive);
    case StartsWith: return name.startsWith(filter, Qt::CaseInsensitive);
    case EndsWith: return name.endsWith(filter, Qt::CaseInsensitive);
    case Exactly: return name.compare(filter, Qt::CaseInsensitive) == 0;
    default: return false;
    }
}

QString accountNameMessage(const QString& typed, const AccountNameTexts& texts)
{
    const QString name = storedAccountName(typed);
    switch (accountNameProblem(typed)) {
    case AccountNameProblem::None: return QString();
    case AccountNameProblem::Empty: return texts.empty;
    case AccountNameProblem::UserExists:
        return QCoreApplication::translate("AccountNames", "User with the name ") + name
            + QCoreApplication::translate("AccountNames", " already exists!");
    case AccountNameProblem::GroupExists:
        return QCoreApplication::translate("AccountNames", "Group with the name ") + name
            + QCoreApplication::translate("AccountNames", " already exists!");
    case AccountNameProblem::ForbiddenChar: return texts.forbiddenChar;
    case AccountNameProblem::TrailingDot: return texts.trailingDot;
    }
    return QString();
}

namespace {

// The member names of `group` that stand for `userName`. A group marked
// deleted is left as it is: a member change would mark it edited again.
QStringList membersNamed(const QQVGroupPtr& group, const QString& userName)
{
    QStringList names;
    if (!group || group->lastUpdated() < 0)
        return names;
    for (const QString& member : group->groupUsers()) {
        if (member.compare(userName, Qt::CaseInsensitive) == 0)
            names << member;
    }
    return names;
}

} // namespace

void dropMemberships(const QString& userName)
{
    for (const QQVGroupPtr& group : AppContextQuorvaneAdmin::instance()->qvumGroups()) {
        for (const QString& member : membersNamed(group, userName))
            group->removeGroupUser(member);
    }
}

void renameMemberships(const QString& oldName, const QString& newName)
{
    for (const QQVGroupPtr& group : AppContextQuorvaneAdmin::instance()->qvumGroups()) {
        const QStringList members = membersNamed(group, oldName);
        if (members.isEmpty())
            continue;
        for (const QString& member : members)
            group->removeGroupUser(member);
        group->addGroupUser(newName);
    }
}

} // namespace veltrano::gui::qvusermanagement
