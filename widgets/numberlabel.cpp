#include "numberlabel.h"

#include "labelframing.h"

#include <QChar>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMargins>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace veltrano::gui {

namespace {

// A counter's size, by everything QLabel's hint for its widest number
// depends on: the counters of a page, alike, measure their number once.
struct MeasuredSize {
    QFont font;
    QPointer<const QStyle> style;
    QMargins contents;
    LabelFraming framing;
    int digits = 0;
    QSize size;
};

// The sizes measured last, newest first; a style gone takes its sizes with it.
std::vector<MeasuredSize>& measuredSizes()
{
    static std::vector<MeasuredSize> sizes;
    return sizes;
}

constexpr std::size_t kMeasuredSizesKept = 8;

} // namespace

NumberLabel::NumberLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
}

NumberLabel::NumberLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
}

void NumberLabel::keepSizeFor(int digits)
{
    digits = std::max(1, digits);
    if (digits <= m_digits)
        return;
    m_digits = digits;
    applySize();
}

void NumberLabel::setNumber(qulonglong value)
{
    const QString text = QString::number(value);
    if (m_digits > 0)
        keepSizeFor(text.size());
    setText(text);
}

QSize NumberLabel::sizeHint() const
{
    if (m_digits > 0)
        return minimumSize();
    return QLabel::sizeHint();
}

QSize NumberLabel::minimumSizeHint() const
{
    if (m_digits > 0)
        return minimumSize();
    return QLabel::minimumSizeHint();
}

void NumberLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (m_digits > 0 && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        applySize();
}

void NumberLabel::applySize()
{
    // A style sheet may give this label a padding of its own, by its name,
    // whatever the style it shares: such a label is measured every time.
    ensurePolished();
    const bool shared = !style()->inherits("QStyleSheetStyle");
    MeasuredSize key;
    if (shared) {
        key.font = font();
        key.style = style();
        key.contents = contentsMargins();
        key.framing = LabelFraming::of(*this);
        key.digits = m_digits;
        std::vector<MeasuredSize>& sizes = measuredSizes();
        sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](const MeasuredSize& size) { return !size.style; }),
                    sizes.end());
        for (const MeasuredSize& size : sizes) {
            if (size.style == key.style && size.digits == key.digits && size.framing == key.framing
                && size.contents == key.contents && size.font == key.font) {
                setFixedSize(size.size);
                return;
            }
        }
    }
    const QFontMetrics metrics = fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    // QLabel's own hint for that text.
    const QString shown = text();
    const bool blocked = blockSignals(true);
    setText(QString(m_digits, widest));
    const QSize size = QLabel::sizeHint();
    setText(shown);
    blockSignals(blocked);
    setFixedSize(size);
    if (shared) {
        key.size = size;
        std::vector<MeasuredSize>& sizes = measuredSizes();
        sizes.insert(sizes.begin(), std::move(key));
        if (sizes.size() > kMeasuredSizesKept)
            sizes.pop_back();
    }
}

} // namespace veltrano::gui
