#include "statuscolours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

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

} // namespace veltrano::gui
