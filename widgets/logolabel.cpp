/*
 * Draws an SVG picture into a set rectangle of a label, beneath the label's own text; until a file
 * has loaded, the label paints as a plain QLabel.
 */
#include "logolabel.h"

#include <QPainter>
#include <QSvgRenderer>

LogoLabel::LogoLabel(QWidget* parent)
    : QLabel(parent)
    , m_renderer(new QSvgRenderer(this))
{
}

bool LogoLabel::load(const QString& svgPath)
{
    return m_renderer->load(svgPath);
}

void LogoLabel::setArea(const QRectF& area)
{
    m_area = area;
    update();
}

bool LogoLabel::hasLogo() const
{
    return m_renderer->isValid();
}

void LogoLabel::paintEvent(QPaintEvent* event)
{
    if (m_renderer->isValid()) {
        QPainter painter(this);
        m_renderer->render(&painter, m_area);
    }
    QLabel::paintEvent(event);
}
