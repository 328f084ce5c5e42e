#pragma once

// What a screen reader reads of a combo box, the same for every one of the
// console, in the form the desktop's screen readers expect of a combo box
// on Linux: its name is its current entry (what it shows, "<different
// options>" included), and the label that names it (the label whose buddy it
// is, beside it or anywhere in its window) is tied to it as its label, so
// that the reader says both, "Challenge Type, TOTP, combo box". Where no
// label names the box and it has no accessible name of its own (a form that
// sets no buddy, as the toolkit's own file dialog), the label before it in
// its layout names it. A box that shows no entry is named by its label, or
// by its accessible name where no label names it; a box named only by its
// accessible name takes that as its description, so that what it is for is
// heard with its entry.
//
// It offers no value interface: the bridge hands a value on as a number,
// and an entry is none (it read 0.0, and Increase and Decrease did
// nothing). A change of the entry reaches the reader as a change of the
// name. Its child is its list of entries, as with Qt's, and in that list
// the current entry is the selected one. Installed for every combo box by
// the one factory (accessibility.h).

class QAccessibleInterface;
class QComboBox;
class QLabel;
class QString;

namespace veltrano::gui {

QAccessibleInterface* comboBoxAccessible(QComboBox* box);

// The label that names `box` (see above), or null.
QLabel* comboBoxLabel(const QComboBox* box);

// What `box` is for, as its label reads (without the mnemonic's ampersand
// and a closing colon), or its accessible name where no label names it.
QString comboBoxPurpose(const QComboBox* box);

} // namespace veltrano::gui
