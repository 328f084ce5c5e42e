/*
 * Delays a window's paint until its waiting layouts have run. A filter on the window catches the
 * next update request, drains the posted layout requests, then lets the request through to paint.
 * The filter object is the window's child, so later calls find it again and it dies with the
 * window.
 */
#include "settlebeforepaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace veltrano::gui {

namespace {

// The window's one settler, armed until its next update request.
class SettleBeforePaint : public QObject
{
public:
    // The one of `window`, made the first time.
    static SettleBeforePaint* of(QWidget* window)
    {
        for (QObject* child : window->children()) {
            // The class has no Q_OBJECT, so qobject_cast could not tell it from other children.
            if (auto* settling = dynamic_cast<SettleBeforePaint*>(child))
                return settling;
        }
        return new SettleBeforePaint(window);
    }

    void arm()
    {
        if (m_armed)
            return;
        m_armed = true;
        parent()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == parent()) {
            // Disarmed before settling, so that a call made from a layout handler can arm it
            // again.
            watched->removeEventFilter(this);
            m_armed = false;
            settle();
        }
        return false;
    }

private:
    struct Counter : QObject {
        int requests = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest)
                ++requests;
            return false;
        }
    };

    static void settle()
    {
        Counter counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        // A level of widgets a pass; the bound is far beyond any form's depth.
        for (int pass = 0; pass < 64; ++pass) {
            counter.requests = 0;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Handling one request may post the parent's: with three nested levels, passes one to
            // three count requests and the fourth counts none and ends.
            if (counter.requests == 0)
                break;
        }
        QCoreApplication::instance()->removeEventFilter(&counter);
    }

    explicit SettleBeforePaint(QWidget* window)
        : QObject(window)
    {
    }

    bool m_armed = false;
};

} // namespace

void settleLayoutsBeforeNextPaint(QWidget* window)
{
    if (window && window->isVisible())
        SettleBeforePaint::of(window)->arm();
}

} // namespace veltrano::gui
