#pragma once

// The application's style, made readable where the platform's falls short:
// - an unchecked check box or radio button beside a dark window gets an
//   outline in the text colour (the usual one is darker than the window and
//   all but vanishes);
// - a switched-off (read-only) list or table keeps its entries readable: its
//   disabled text is a grey with enough contrast to its base, light or dark,
//   still set apart from enabled text.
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
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    // The disabled text colour of an item view on this palette.
    static QColor readableDisabledText(const QPalette& palette);
};

// Puts ReadableStyle over the application's current style, once (a later
// call keeps the style installed).
void installReadableStyle();

} // namespace veltrano::gui
