#pragma once

// The application's style, made readable where the platform's falls short:
// - an unchecked check box or radio button beside a dark window gets an
//   outline in the text colour (the usual one is darker than the window and
//   all but vanishes);
// - a switched-off (read-only) list or table keeps its entries readable: its
//   disabled text is a grey with enough contrast to its base, light or dark,
//   still set apart from enabled text.
// - a group box's frame under the fusion style is drawn as that style draws
//   it, its translucent inside and each line of its borders filled with the
//   one colour the style's frame picture has there instead of stretching the
//   picture over the whole box (the same pixels, at a fraction of the cost
//   on a page of large boxes).
// - check boxes and radio buttons (in forms and in lists) are as high as a
//   line of their text, never smaller than the style's own: at a larger font
//   they grow with it.
// - a widget whose accessible interface was made while it was still being
//   built (a plain widget's, unnamed, or a label read by the title of its
//   group box) gets its own when it is polished.
// - links beside a dark window are a light blue that keeps 4.5:1 (the
//   platform's dark blue all but vanishes there).
// Everything else is the style as it was.

#include <QProxyStyle>

namespace veltrano::gui {

class ReadableStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // On top of the style named `key` ("fusion").
    explicit ReadableStyle(const QString& key);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

    // Draws the fusion style's group box frame into `frame` (the frame's
    // rectangle below the title) as that style does; false, having drawn
    // nothing, where its picture is not one this knows.
    static bool drawFusionGroupBoxFrame(QPainter* painter, const QRect& frame);

    // The disabled text colour of an item view on this palette.
    static QColor readableDisabledText(const QPalette& palette);
};

// Puts ReadableStyle over the application's current style, once (a later
// call keeps the style installed).
void installReadableStyle();

// A text that is read while its window is switched off (a notice shown in
// place of a page while there is no session): its switched-off colour is
// the enabled one.
void keepReadableWhenOff(QWidget* widget);

} // namespace veltrano::gui
