#pragma once

// Draws a text as a QR code, black on white, as the largest centred square
// that fits the widget. The symbol is encoded at error-correction level LOW
// and rendered only after a text change or when the available square differs
// from the cached image by more than 10 pixels; every other paint scales the
// cached image.
//
// A text too long for any QR code is not drawn: the widget shows a short
// notice on white instead.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

class QRWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QRWidget(QWidget* parent = nullptr);
    // The text (it holds registration tokens) is wiped when replaced and
    // when the widget goes.
    ~QRWidget() override;

    // A new text sets the tool tip to it and schedules a repaint; the same
    // text again does nothing.
    void setText(QString text);
    const QString& text() const { return m_text; }

    // The image rendered last (null before the first paint with a text).
    const QPixmap& pixmap() const { return m_pixmap; }

    // False when the text was too long for a QR code at the last render.
    bool isEncodable() const { return m_encodable; }

    // Square.
    int heightForWidth(int width) const override;

    // Paints the dark modules of the text's QR code with a one-module quiet
    // zone, scaled to the smaller side of `size`. False, painting nothing,
    // when the text does not fit into a QR code.
    static bool paintQR(QPainter& painter, const QSize& size, const QString& text, const QColor& color);

    // The modules as text: one line feed before every row, then per module
    // `dark` or `light`. Empty when the text does not fit into a QR code.
    static QString toText(const QString& text, const QString& dark, const QString& light);

    // The notice shown in place of a code that cannot be drawn.
    static QString tooLongText();

signals:
    // Emitted after every render of the cached image.
    void qrRedraw();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(int side, const QSize& widgetSize);
    void forgetText();

    QString m_text;
    QString m_toolTip;
    QPixmap m_pixmap;
    bool m_dirty = true;
    bool m_encodable = true;
};
