#include "readablestyle.h"

#include "statuscolours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QStyleOption>

namespace veltrano::gui {

namespace {

// `from` moved `share` of the way to `to`.
QColor mixed(const QColor& from, const QColor& to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

ReadableStyle::ReadableStyle(const QString& key)
    : QProxyStyle(key)
{
}

QColor ReadableStyle::readableDisabledText(const QPalette& palette)
{
    // Two fifths of the way from the text to the base: clearly greyer than
    // enabled text, and at about 5:1 contrast to a white or a near-black
    // base.
    return mixed(palette.color(QPalette::Active, QPalette::Text), palette.color(QPalette::Active, QPalette::Base),
                 0.4);
}

void ReadableStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    if (!option || !isDarkPalette(option->palette))
        return;
    // Beside a dark window the box's own outline is darker than the window:
    // a line in the text colour shows where it is.
    QColor line = option->palette.color(QPalette::WindowText);
    line.setAlphaF((option->state & State_Enabled) ? 0.65 : 0.35);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
    painter->setPen(QPen(line, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    else
        painter->drawRect(box);
    painter->restore();
}

void ReadableStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view)
        return;
    QPalette palette = view->palette();
    const QColor readable = readableDisabledText(palette);
    if (palette.color(QPalette::Disabled, QPalette::Text) == readable)
        return;
    palette.setColor(QPalette::Disabled, QPalette::Text, readable);
    view->setPalette(palette);
}

void installReadableStyle()
{
    if (qobject_cast<ReadableStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ReadableStyle(QApplication::style()->objectName()));
}

} // namespace veltrano::gui
