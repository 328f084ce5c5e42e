#pragma once

// Rules shared by the dialogs of the server's own user database: what a user
// or group name must be, how a typed search filter matches a name, and how
// group memberships follow a user name when users come and go.

#include <QString>

namespace veltrano::gui::qvusermanagement {

enum class AccountNameProblem {
    None,
    Empty,         // nothing but blanks
    UserExists,    // a user not marked deleted has it, ignoring letter case
    GroupExists,   // a group not marked deleted has it, ignoring letter case
    ForbiddenChar, // one of invalidAccountNameChars
    TrailingDot,
};

// The name as it will be stored: without leading and trailing white space.
QString storedAccountName(const QString& typed);

// Checks the name as it will be stored, in this order: empty, user conflict,
// group conflict, forbidden character, trailing full stop.
AccountNameProblem accountNameProblem(const QString& typed);

// What a name dialog says of the name's problem; empty when there is none.
// The conflicts name the name as it will be stored; the other three texts
// are the dialog's own (they name a user or a group name).
struct AccountNameTexts {
    QString empty;
    QString forbiddenChar;
    QString trailingDot;
};
QString accountNameMessage(const QString& typed, const AccountNameTexts& texts);

// Search options of the user-database searches.
enum SearchOption { Contains = 0, StartsWith = 1, EndsWith = 2, Exactly = 3 };

// The name matches the filter by the option, ignoring letter case; an
// unknown option matches nothing.
bool accountNameMatches(const QString& name, const QString& filter, int option);

// Takes every member name equal to `userName` (ignoring letter case) out of
// every cached group. A user created or renamed under a name starts without
// the memberships that name had (a user deleted but not saved yet, or a
// member name whose user is gone).
void dropMemberships(const QString& userName);

// Every member name equal to `oldName` (ignoring letter case) becomes
// `newName` in every cached group: a renamed user keeps its groups.
void renameMemberships(const QString& oldName, const QString& newName);

} // namespace veltrano::gui::qvusermanagement
