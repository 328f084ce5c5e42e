#include "statuscolours.h"

#include <QGuiApplication>
#include <QStyleOptionViewItem>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace veltrano::gui {

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor statusColour(StatusTone tone, const QPalette& palette)
{
    const bool dark = isDarkPalette(palette);
    switch (tone) {
    case StatusTone::Error:
        return dark ? QColor(0xff, 0x7a, 0x7a) : QColor(Qt::red);
    case StatusTone::Good:
        return dark ? QColor(0x6f, 0xdc, 0x6f) : QColor(0x00, 0x80, 0x00);
    }
    return palette.color(QPalette::WindowText);
}

QString statusStyleSheet(const QPalette& palette, StatusTone tone, const char* widgetClass)
{
    QString colour;
    if (isDarkPalette(palette))
        colour = statusColour(tone, palette).name();
    else
        colour = tone == StatusTone::Error ? QStringLiteral("red") : QStringLiteral("green");
    return QStringLiteral("%1 { color : %2; }").arg(QLatin1String(widgetClass), colour);
}

QString statusStyleSheet(const QWidget* widget, StatusTone tone, const char* widgetClass)
{
    return statusStyleSheet(widget->palette(), tone, widgetClass);
}

QString errorStyleSheet(const char* widgetClass)
{
    return statusStyleSheet(QGuiApplication::palette(), StatusTone::Error, widgetClass);
}

QString goodStyleSheet(const char* widgetClass)
{
    return statusStyleSheet(QGuiApplication::palette(), StatusTone::Good, widgetClass);
}

void ReadableRowsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!isDarkPalette(option->palette) || option->backgroundBrush.style() == Qt::NoBrush)
        return;
    const QColor ground = option->backgroundBrush.color();
    const QPalette own = option->widget ? option->widget->palette() : QGuiApplication::palette();
    if (ground.hslSaturation() < 40) {
        // White or grey: the list's own ground and text.
        option->backgroundBrush = QBrush();
        option->palette.setBrush(QPalette::Text, own.brush(QPalette::Text));
        return;
    }
    // The hue as a dark shade, under the list's light text.
    option->backgroundBrush = QBrush(QColor::fromHsl(ground.hslHue(), qMin(ground.hslSaturation(), 200), 70));
    option->palette.setBrush(QPalette::Text, QBrush(Qt::white));
}

qreal contrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace veltrano::gui
