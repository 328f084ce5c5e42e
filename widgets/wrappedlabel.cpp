/*
 * Answers a label's height for a width from a small store of earlier answers. Each request first
 * compares the label's present shape with the one the answers belong to, since QLabel's setters
 * are not virtual and cannot be caught; changes that arrive as events empty the store in event().
 */
#include "wrappedlabel.h"

#include <QEvent>
#include <QPicture>
#include <QPixmap>

#include <utility>

namespace veltrano::gui {

WrappedLabel::WrappedLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
}

bool WrappedLabel::Shape::operator==(const Shape& other) const
{
    return framing == other.framing && textFormat == other.textFormat && wordWrap == other.wordWrap
        && text == other.text;
}

WrappedLabel::Shape WrappedLabel::shape() const
{
    Shape now;
    now.text = text();
    now.framing = LabelFraming::of(*this);
    now.textFormat = int(textFormat());
    now.wordWrap = wordWrap();
    return now;
}

void WrappedLabel::forget() const
{
    // The arrays need no clearing, as lookups read only the first m_kept entries.
    m_kept = 0;
    m_next = 0;
}

int WrappedLabel::heightForWidth(int width) const
{
    // A picture or a movie is measured as QLabel measures it, every time.
    if (!pixmap(Qt::ReturnByValue).isNull() || !picture(Qt::ReturnByValue).isNull() || movie())
        return QLabel::heightForWidth(width);
    Shape now = shape();
    if (!(now == m_shape)) {
        m_shape = std::move(now);
        forget();
    }
    for (int i = 0; i < m_kept; ++i) {
        if (m_widths[i] == width)
            return m_heights[i];
    }
    const int height = QLabel::heightForWidth(width);
    m_widths[m_next] = width;
    m_heights[m_next] = height;
    // Slots are reused in turn: after the eighth answer m_next is (7 + 1) % 8 = 0, so a ninth
    // width replaces the oldest.
    m_next = (m_next + 1) % kKept;
    if (m_kept < kKept)
        ++m_kept;
    return height;
}

bool WrappedLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::Polish:
        forget();
        break;
    default:
        break;
    }
    // The base comes last, so heights it asks for are already measured afresh.
    return QLabel::event(event);
}

} // namespace veltrano::gui
