#include "numberlabel.h"

#include <QChar>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace veltrano::gui {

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
}

} // namespace veltrano::gui
