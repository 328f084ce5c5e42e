/*
 * Puts names chosen in the user and group dialog into a caller's string list, and swaps one text
 * for another in a copy of such a list.
 */
#include "policylists.h"

#include "usergroupselectiondialog.h"

namespace veltrano::gui {

namespace {

// Users and groups, several at once.
constexpr int kPickUsersAndGroups = 3;

} // namespace

bool addPickedUsersAndGroups(QWidget* parent, QStringList& list)
{
    UserGroupSelectionDialog picker(kPickUsersAndGroups, true, parent, Qt::WindowFlags());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return false;
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        if (name.isEmpty() || list.contains(name, Qt::CaseInsensitive))
            continue;
        // Each name goes in front of the one before: picking A, then B, into [X] gives [B, A, X].
        list.insert(0, name);
    }
    return true;
}

QStringList replaceEntries(QStringList list, const QString& oldText, const QString& newText)
{
    for (QString& entry : list) {
        if (entry == oldText)
            entry = newText;
    }
    return list;
}

} // namespace veltrano::gui
