#pragma once

// A label whose text the user may select with the mouse (an address to
// copy). QLabel selects through a text document, which it lays out half a
// dozen times to measure the label and again to paint it, for each text;
// drawn as plain text, the label shapes its text once to measure and once
// to paint. Here the label is drawn as plain text until the pointer first
// comes over it, and is selectable from then on: before anyone can select,
// nothing differs but the cost.
//
// Both ways the label is as large as its text (its size hint is the same);
// a document is drawn at the top of its extra height plus half of it,
// rounded down, where plain text would be centred in it. The label is
// therefore given a fixed height (its hint's) and centred in its row by its
// layout, which puts the text on the same pixels as the document did.

class QLabel;

namespace veltrano::gui {

// Makes `label` selectable by mouse when the pointer first enters it, and
// one line of its text high. Its text format and text are left as they are.
void selectableByMouseOnHover(QLabel* label);

} // namespace veltrano::gui
