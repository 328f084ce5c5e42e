#pragma once

// The paint passes of a window and the layout requests handled after its
// first one began, watched on the whole application from construction until
// stop(): a pass begins with the first widget painted after the window's
// update request. A layout request after the first paint means the window
// was painted before it was laid out, and is laid out and painted again.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace painttest {

class PaintPasses : public QObject
{
public:
    explicit PaintPasses(QWidget* window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintPasses() override { stop(); }
    PaintPasses(const PaintPasses&) = delete;
    PaintPasses& operator=(const PaintPasses&) = delete;

    void stop() { QCoreApplication::instance()->removeEventFilter(this); }

    int paints() const { return m_paints; }
    // The object names of the widgets whose layout was requested after the
    // first paint began, in order.
    const QStringList& layoutsAfterPaint() const { return m_layoutsAfterPaint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_window) {
            m_inPass = false;
        } else if (event->type() == QEvent::Paint && !m_inPass) {
            m_inPass = true;
            ++m_paints;
        } else if (event->type() == QEvent::LayoutRequest && m_paints > 0) {
            m_layoutsAfterPaint << watched->objectName();
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_inPass = false;
    int m_paints = 0;
    QStringList m_layoutsAfterPaint;
};

} // namespace painttest
