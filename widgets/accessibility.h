#pragma once

// The console's own accessible interfaces come from one factory, installed
// once as the program starts (as its first widget is made, after Qt's own,
// so that the console's is asked first); nothing else installs one:
//
//  - every combo box: its name is its current entry, its label is tied to
//    it as its label (comboboxname.h);
//  - the side bar: its entries as rows (sidebar.h);
//  - a line edit that keeps a stored text longer than it can edit: the
//    whole text (storedtext.h).
//
// Widgets are told apart by their class alone, except the line edit, whose
// one mark is the keeper it holds as a child while it keeps such a text.

class QAccessibleInterface;
class QObject;
class QString;

namespace veltrano::gui {

QAccessibleInterface* consoleAccessible(const QString& className, QObject* object);

} // namespace veltrano::gui
