#pragma once

#include <QBasicTimer>
#include <QLabel>

namespace veltrano {
namespace qt {

// A label that reports clicks, double clicks and right clicks. The first
// release is a click at once; a further release within 300 ms is a double
// click and closes the window.
class QClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QClickableLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QClickableLabel() override;

    int mouseX() const { return m_mouseX; }
    int mouseY() const { return m_mouseY; }

signals:
    void mouse_Pressed();
    void mouse_Position();
    void mouse_Left();
    void doubleClick(QMouseEvent* p_event);
    void doubleRightClick(QMouseEvent* p_event);
    void click(QMouseEvent* p_event);
    void rightClick(QMouseEvent* p_event);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QBasicTimer m_clickTimer;
    int m_mouseX;
    int m_mouseY;
};

} // namespace qt
} // namespace veltrano
