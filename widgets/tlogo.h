#pragma once

#include <QImage>
#include <QLabel>
#include <QRectF>

class QSvgRenderer;

// A label that paints an SVG picture into a fixed area under its text.
class TLogo : public QLabel
{
    Q_OBJECT
public:
    explicit TLogo(QWidget* parent = nullptr);

    bool load(const QString& svgPath);
    void setArea(const QRectF& area);
    QRectF area() const { return m_area; }
    bool hasLogo() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
    QRectF m_area;
    // The picture rendered for the area, drawn at each paint.
    QImage m_picture;
};
