#pragma once

// Labels that show a number which changes while they are on the screen (the
// counters of an overview). A label whose size follows its text asks its
// layout to lay the whole form out again at each new number, and whatever
// moves is painted again. Here the label keeps the size of the widest
// number of a few digits in its font (again at a change of font or style),
// so that a new number repaints the label alone; a number with more digits
// widens it once.

#include <QLabel>
#include <QtGlobal>

namespace veltrano::gui {

// Gives `label` the size of `digits` of its font's widest digit, kept at a
// change of its font or style.
void keepNumberLabelSize(QLabel* label, int digits = 6);

// Shows `value` in a label set up by keepNumberLabelSize, widening it first
// when the number has more digits than it has room for.
void setLabelNumber(QLabel* label, qulonglong value);

} // namespace veltrano::gui
