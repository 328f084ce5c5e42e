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
// - the keyboard's focus mark of a check box or radio button (the frame
//   around its text) is a solid line at 3:1 or more against the window,
//   light or dark (the fusion style's is a faint tint).
// - a switched-off text field keeps its value readable (4.5:1 against its
//   switched-off ground), still greyer than an enabled one's.
// - a row a list's model paints in a colour of its own (a grey for a
//   switched-off entry) is drawn in a shade of that colour that reads at
//   4.5:1 on the row's ground.
// Everything else is the style as it was.

#include <QList>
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
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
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

    // `colour` moved towards `towards` just far enough to read at `least`
    // on `ground` (unchanged where it does already).
    static QColor readableShade(const QColor& colour, const QColor& towards, const QColor& ground, qreal least);

    // What a group box of the fusion style shows inside on this colour: its
    // frame's translucent inside over it.
    static QColor groupBoxGround(const QColor& behind);
    // What a text of a page may stand on in this palette under the fusion
    // style: the window, a tab widget's page, and a group box on either.
    static QList<QColor> textGrounds(const QPalette& palette);

    // The colour of the keyboard's focus mark beside this palette's window:
    // its highlight, made dark or light enough for 3:1.
    static QColor focusMarkColour(const QPalette& palette);
};

// Puts ReadableStyle over the application's current style, once (a later
// call keeps the style installed).
void installReadableStyle();

// A text that is read while its window is switched off (a notice shown in
// place of a page while there is no session): its switched-off colour is
// the enabled one.
void keepReadableWhenOff(QWidget* widget);

} // namespace veltrano::gui
