/*
 * Picks text colours for three status tones against a palette, wraps them in style sheets, and
 * adapts model-painted rows to a dark palette. The style sheet functions all pass through
 * statusColour, where red and orange are moved in lightness until they contrast with the page's
 * grounds, while green is one of two fixed colours. In the other direction, a colour is parsed
 * back out of a style sheet to tell whether it is a red. The row delegate works apart from this,
 * changing the style option after the base class has filled it.
 */
#include "statuscolours.h"

#include "readablestyle.h"

#include <QGuiApplication>
#include <QStyleOptionViewItem>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

namespace veltrano::gui {

namespace {

constexpr qreal kLeastTextContrast = 4.5;

// A colour as it reads on every ground of a page (the window, a tab's page,
// a group box on either): `plain` where that has the contrast text wants,
// else the nearest shade of the same hue that has it (darker beside a light
// window, lighter beside a dark one).
QColor readableShadeOf(const QColor& plain, const QPalette& palette)
{
    const QList<QColor> grounds = ReadableStyle::textGrounds(palette);
    const QColor window = palette.color(QPalette::Window);
    auto reads = [&](const QColor& shade) {
        for (const QColor& ground : grounds) {
            // One failing ground rejects the shade; a ratio of exactly 4.5 passes.
            if (contrastRatio(shade, ground) < kLeastTextContrast)
                return false;
        }
        return true;
    };
    if (reads(plain))
        return plain;
    const bool dark = window.lightness() < 128;
    const int step = dark ? 1 : -1;
    // Starts one step from the plain colour, which has already failed, and moves one lightness
    // level at a time, so the first shade that passes is the closest in that direction.
    for (int lightness = plain.lightness() + step; lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor shade = QColor::fromHsl(plain.hslHue(), plain.hslSaturation(), lightness);
        if (reads(shade))
            return shade;
    }
    // Reached when no lightness of the hue passed on all grounds at once: the end the walk was
    // heading for.
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

bool isRedHue(const QColor& colour)
{
    if (!colour.isValid() || colour.hslSaturation() < 128)
        return false;
    // Hue is a circle of 0 to 359, so red lies on both sides of 0: 355 and 5 both count, while
    // orange at about 39 does not. A colour without hue gives -1.
    const int hue = colour.hslHue();
    return hue >= 0 && (hue <= 10 || hue >= 350);
}

} // namespace

QColor statusColour(StatusTone tone, const QPalette& palette)
{
    const bool dark = isDarkPalette(palette);
    switch (tone) {
    case StatusTone::Error:
        return readableShadeOf(QColor(Qt::red), palette);
    case StatusTone::Warning:
        return readableShadeOf(QColor(0xff, 0xa5, 0x00), palette);
    case StatusTone::Good:
        return dark ? QColor(0x6f, 0xdc, 0x6f) : QColor(0x00, 0x80, 0x00);
    }
    return palette.color(QPalette::WindowText);
}

QColor styleSheetColour(const QString& styleSheet)
{
    // The character required before "color" keeps "background-color" from matching, since a hyphen
    // precedes it there. The first match counts: "QLabel { color : red; }" captures "red".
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
    // The colour is written into the string, so a later palette change needs a new style sheet.
    const QColor shown = statusColour(tone, palette);
    if (tone == StatusTone::Error)
        colour = shown == QColor(Qt::red) ? QStringLiteral("red") : shown.name();
    else if (tone == StatusTone::Warning)
        colour = shown == QColor(0xff, 0xa5, 0x00) ? QStringLiteral("orange") : shown.name();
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

QString warningStyleSheet(const char* widgetClass)
{
    return statusStyleSheet(QGuiApplication::palette(), StatusTone::Warning, widgetClass);
}

void ReadableRowsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!isDarkPalette(option->palette) || option->backgroundBrush.style() == Qt::NoBrush)
        return;
    const QColor ground = option->backgroundBrush.color();
    // Taken from the widget because the base call may have put the model's own text colour into
    // the option's palette.
    const QPalette own = option->widget ? option->widget->palette() : QGuiApplication::palette();
    if (ground.hslSaturation() < 40) {
        // White or grey: the list's own ground and text.
        option->backgroundBrush = QBrush();
        option->palette.setBrush(QPalette::Text, own.brush(QPalette::Text));
        return;
    }
    // The hue as a dark shade, under the list's light text.
    option->backgroundBrush = QBrush(QColor::fromHsl(ground.hslHue(), qMin(ground.hslSaturation(), 200), 70));
    // Replaces the model's text colour too: black text on a pure red row becomes white on hue 0,
    // saturation 200, lightness 70.
    option->palette.setBrush(QPalette::Text, QBrush(Qt::white));
}

} // namespace veltrano::gui
