#pragma once

// The list editing the client and server policy editors share: users and
// groups added from the picker, and an entry replaced by its edited text.

#include <QStringList>

class QWidget;

namespace veltrano::gui {

// Opens the user and group picker (several at once); the names picked that
// the list does not hold yet (case-insensitively) go to its front. False
// when the picker was cancelled.
bool addPickedUsersAndGroups(QWidget* parent, QStringList& list);

// A copy of list with every entry equal to oldText replaced by newText.
QStringList replaceEntries(QStringList list, const QString& oldText, const QString& newText);

} // namespace veltrano::gui
