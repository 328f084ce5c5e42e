#include "tlogo.h"

#include <QPainter>
#include <QSvgRenderer>

TLogo::TLogo(QWidget* parent)
    : QLabel(parent)
    , m_renderer(new QSvgRenderer(this))
{
}

bool TLogo::load(const QString& svgPath)
{
    m_picture = QImage();
    return m_renderer->load(svgPath);
}

void TLogo::setArea(const QRectF& area)
{
    m_area = area;
    m_picture = QImage();
    update();
}

bool TLogo::hasLogo() const
{
    return m_renderer->isValid();
}

void TLogo::paintEvent(QPaintEvent* event)
{
    if (m_renderer->isValid()) {
        QPainter painter(this);
        // An area on whole pixels at the usual resolution is drawn from a
        // picture rendered once, on the same pixel grid (the same picture,
        // to within one step of a colour channel where translucent edges
        // overlap); any other is rendered each time.
        const QRect whole = m_area.toRect();
        if (devicePixelRatioF() == 1.0 && QRectF(whole) == m_area && !whole.isEmpty()) {
            if (m_picture.size() != whole.size()) {
                m_picture = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
                m_picture.fill(Qt::transparent);
                QPainter picture(&m_picture);
                m_renderer->render(&picture, QRectF(QPointF(0, 0), m_area.size()));
            }
            painter.drawImage(whole.topLeft(), m_picture);
        } else {
            m_renderer->render(&painter, m_area);
        }
    }
    QLabel::paintEvent(event);
}
