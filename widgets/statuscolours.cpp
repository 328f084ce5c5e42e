#include "statuscolours.h"

#include <QGuiApplication>
#include <QStyleOptionViewItem>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

namespace veltrano::gui {

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

namespace {

constexpr qreal kLeastTextContrast = 4.5;

// Red as it reads on `window`: plain red where that has the contrast text
// wants, else the nearest shade of the same hue that has it (darker beside
// a light window, lighter beside a dark one).
QColor readableRed(const QColor& window)
{
    const QColor plain(Qt::red);
    if (contrastRatio(plain, window) >= kLeastTextContrast)
        return plain;
    const bool dark = window.lightness() < 128;
    const int step = dark ? 1 : -1;
    for (int lightness = plain.lightness() + step; lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor shade = QColor::fromHsl(0, 255, lightness);
        if (contrastRatio(shade, window) >= kLeastTextContrast)
            return shade;
    }
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

bool isRedHue(const QColor& colour)
{
    if (!colour.isValid() || colour.hslSaturation() < 128)
        return false;
    const int hue = colour.hslHue();
    return hue >= 0 && (hue <= 10 || hue >= 350);
}

} // namespace

QColor statusColour(StatusTone tone, const QPalette& palette)
{
    const bool dark = isDarkPalette(palette);
    switch (tone) {
    case StatusTone::Error:
        return readableRed(palette.color(QPalette::Window));
    case StatusTone::Good:
        return dark ? QColor(0x6f, 0xdc, 0x6f) : QColor(0x00, 0x80, 0x00);
    }
    return palette.color(QPalette::WindowText);
}

QColor styleSheetColour(const QString& styleSheet)
{
    static const QRegularExpression colour(QStringLiteral("(?:^|[;{\\s])color\\s*:\\s*([^;}\\s]+)"));
    const QRegularExpressionMatch match = colour.match(styleSheet);
    return match.hasMatch() ? QColor(match.captured(1)) : QColor();
}

bool showsErrorColour(const QString& styleSheet)
{
    return isRedHue(styleSheetColour(styleSheet));
}

QString statusStyleSheet(const QPalette& palette, StatusTone tone, const char* widgetClass)
{
    QString colour;
    const QColor shown = statusColour(tone, palette);
    if (tone == StatusTone::Error)
        colour = shown == QColor(Qt::red) ? QStringLiteral("red") : shown.name();
    else if (isDarkPalette(palette))
        colour = shown.name();
    else
        colour = QStringLiteral("green");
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
