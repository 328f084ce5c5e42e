/*
 * Turns mouse releases into single or double click signals, with one running timer as the only
 * memory of an earlier release. A release that finds it running completes a pair and stops it, so
 * a third quick release counts as a new click.
 */
#include "qclickablelabel.h"

#include <QMouseEvent>
#include <QTimerEvent>
#include <cmath>

namespace veltrano {
namespace qt {

namespace {
constexpr int kDoubleClickMs = 300;
}

QClickableLabel::QClickableLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
    , m_mouseX(0)
    , m_mouseY(0)
{
}

QClickableLabel::~QClickableLabel()
{
    if (m_clickTimer.isActive())
        m_clickTimer.stop();
}

void QClickableLabel::timerEvent(QTimerEvent*)
{
    // QBasicTimer repeats until stopped; left running, it would make every later release a double
    // click.
    m_clickTimer.stop();
}

void QClickableLabel::mousePressEvent(QMouseEvent*)
{
    emit mouse_Pressed();
}

void QClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the second release's button picks the double signal: left, then right gives
    // doubleRightClick.
    const bool right = event->button() == Qt::RightButton;
    if (m_clickTimer.isActive()) {
        m_clickTimer.stop();
        if (right)
            emit doubleRightClick(event);
        else
            emit doubleClick(event);
    } else {
        m_clickTimer.start(kDoubleClickMs, this);
        if (right)
            emit rightClick(event);
        else
            emit click(event);
    }
}

void QClickableLabel::mouseMoveEvent(QMouseEvent* event)
{
    m_mouseX = static_cast<int>(std::lround(event->localPos().x()));
    m_mouseY = static_cast<int>(std::lround(event->localPos().y()));
    emit mouse_Position();
}

void QClickableLabel::leaveEvent(QEvent*)
{
    emit mouse_Left();
}

} // namespace qt
} // namespace veltrano
