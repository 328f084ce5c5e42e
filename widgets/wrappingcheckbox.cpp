/*
 * A check box whose text wraps when it gets less width than its single line needs. From that full
 * width on, both measuring and painting are left to QCheckBox; below it, heightForWidth() adds the
 * extra lines' height and paintEvent() draws indicator, text and focus frame itself. The two must
 * keep the same threshold and the same room for the indicator, or the text would not fit the
 * height reserved.
 */
#include "wrappingcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace veltrano::gui {

WrappingCheckBox::WrappingCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    // A button keeps its whole width by default; this one may be given less.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::CheckBox);
    // Layouts ask a widget without a layout of its own for heightForWidth() only if its policy has
    // this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : WrappingCheckBox(parent)
{
    setText(text);
}

int WrappingCheckBox::indicatorRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
           + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QSize WrappingCheckBox::textSize(int width) const
{
    // The height is left practically unbounded so that only the width breaks lines; the width
    // stays at least 1 even when the indicator takes all the room.
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), QWIDGETSIZE_MAX), kTextFlags, text()).size();
}

QSize WrappingCheckBox::sizeHint() const
{
    return QCheckBox::sizeHint();
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    const QSize whole = QCheckBox::sizeHint();
    if (text().isEmpty())
        return whole;
    // Wide enough for the longest word (and never narrower than about a
    // dozen characters, so that a short text is not broken up needlessly).
    int longestWord = 0;
    const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words)
        longestWord = std::max(longestWord, fontMetrics().horizontalAdvance(word));
    const int least = std::max(longestWord, 12 * fontMetrics().averageCharWidth());
    // With an indicator room of 20 and a least text width of 84 this is 108, but a box whose
    // single line needs only 90 asks for 90.
    const int width = std::min(whole.width(), indicatorRoom() + least + 4);
    return QSize(width, heightForWidth(width));
}

int WrappingCheckBox::heightForWidth(int width) const
{
    const QSize whole = QCheckBox::sizeHint();
    if (width >= whole.width() || text().isEmpty())
        return whole.height();
    const int oneLine = fontMetrics().height();
    const int wrapped = textSize(width - indicatorRoom()).height();
    // Only the lines beyond the first add height: with a hint 20 high, a line of 16 and wrapped
    // text of 48, the result is 20 + 32 = 52.
    return whole.height() + std::max(0, wrapped - oneLine);
}

void WrappingCheckBox::paintEvent(QPaintEvent* event)
{
    if (width() >= QCheckBox::sizeHint().width()) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString shown = option.text;
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // Beside the first line, as a check box beside a wrapped label stands.
    const int firstLine = fontMetrics().height();
    // With a hint 20 high, a line of 16 and an indicator of 14, the top is 1 + 2 = 3. An indicator
    // taller than the line starts level with the text, at 2.
    indicator.rect.moveTop(std::max(0, (firstLine - indicator.rect.height()) / 2)
                           + (QCheckBox::sizeHint().height() - firstLine) / 2);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const int left = indicatorRoom();
    // The text starts at the inset it has in a single-line box, so further lines grow downwards
    // only.
    const QRect room(left, (QCheckBox::sizeHint().height() - firstLine) / 2, width() - left, height());
    const QRect textRect = fontMetrics().boundingRect(room, kTextFlags | Qt::AlignLeft | Qt::AlignTop, shown);
    painter.drawItemText(room, kTextFlags | Qt::AlignLeft | Qt::AlignTop, option.palette, isEnabled(), shown,
                         foregroundRole());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Takes over the fields common to all options; the rectangle is then replaced, so that the
        // frame surrounds the wrapped text alone.
        focus.QStyleOption::operator=(option);
        focus.rect = textRect.adjusted(-1, 0, 1, 0);
        focus.backgroundColor = option.palette.color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    // The whole widget takes clicks, wrapped lines included, whatever click area the style would
    // give a check box.
    return rect().contains(pos);
}

} // namespace veltrano::gui
