#pragma once

// Labels that show a number which changes while they are on the screen (the
// counters of an overview). A label whose size follows its text asks its
// layout to lay the whole form out again at each new number, and whatever
// moves is painted again. Here the label keeps the size of the widest
// number of a few digits in its font (again at a change of font or style),
// so that a new number repaints the label alone; a number with more digits
// widens it once.

#include <QLabel>
#include <QSize>
#include <QtGlobal>

namespace veltrano::gui {

// A counter's label. While it keeps a size of its own (keepNumberLabelSize),
// that size is its size hint: a layout takes it as it stands, and does not
// shape the number to measure it (a label measures its text three times for
// its hints, and shapes it again to paint it). Otherwise it is a QLabel (its
// class name too, for what looks labels up by it).
class NumberLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Gives `label` the size of `digits` of its font's widest digit, kept at a
// change of its font or style.
void keepNumberLabelSize(QLabel* label, int digits = 6);

// Shows `value` in a label set up by keepNumberLabelSize, widening it first
// when the number has more digits than it has room for.
void setLabelNumber(QLabel* label, qulonglong value);

} // namespace veltrano::gui
