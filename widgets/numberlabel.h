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
#include <QString>
#include <QtGlobal>

class QEvent;

namespace veltrano::gui {

// A counter's label. Until keepSizeFor is called its size follows its text
// as any label's does. From then on it keeps the size of that many digits,
// and that size is its size hint: a layout takes it as it stands, and does
// not shape the number to measure it (a label measures its text three times
// for its hints, and shapes it again to paint it).
class NumberLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NumberLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit NumberLabel(const QString& text, QWidget* parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());

    // Keeps the size of `digits` of the font's widest digit from now on (at
    // least the room it has already), measured again at a change of its
    // font or style.
    void keepSizeFor(int digits = 6);

    // Shows `value`, widening the label first when the number has more
    // digits than it has room for.
    void setNumber(qulonglong value);

    // The digits it keeps room for; 0 while its size follows its text.
    int digits() const { return m_digits; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Fixes the label at QLabel's size hint for the widest number of its
    // digits, with its frame, margin and indent as QLabel counts them.
    void applySize();

    int m_digits = 0;
};

} // namespace veltrano::gui
