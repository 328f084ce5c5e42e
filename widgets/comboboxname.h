#pragma once

// What a screen reader reads of a combo box, the same for every one of the
// console: its name is the text of the label that names it (the label whose
// buddy it is, without the mnemonic's ampersand and a closing colon), or its
// accessible name where no label names it; its value (the value interface's
// current value and the Value text) is its current entry. On Linux Qt's own
// interface reads the current entry as the name too ("LAB" in place of
// "Location"). Its child is its list of entries, as with Qt's. Installed for
// every combo box by the one factory (accessibility.h).

class QAccessibleInterface;
class QComboBox;
class QString;

namespace veltrano::gui {

QAccessibleInterface* comboBoxAccessible(QComboBox* box);

// The name a screen reader reads for `box` (see above).
QString comboBoxName(const QComboBox* box);

} // namespace veltrano::gui
