#pragma once

// A clock's end for the benchmarks that time what the administrator sees:
// the paint that shows the result, which the event loop brings a round or two
// after the work that caused it.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace quorvane::bench {

// Runs events until `widget` has been painted once more (its paint event, or
// for a window the update request that paints it) and answers true; the paint
// is complete when this returns. False when no paint came within timeoutMs.
inline bool runUntilPainted(QWidget* widget, int timeoutMs = 5000)
{
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
                painted = true;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    while (!watch.painted && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents);
    widget->removeEventFilter(&watch);
    return watch.painted;
}

} // namespace quorvane::bench
