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
    return m_renderer->load(svgPath);
}

void TLogo::setArea(const QRectF& area)
{
    m_area = area;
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
        m_renderer->render(&painter, m_area);
    }
    QLabel::paintEvent(event);
}
