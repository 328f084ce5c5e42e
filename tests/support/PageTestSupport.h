#pragma once

// What the page tests add to the window test set-up: a step run on the next
// context menu the page opens, and a poll timer fired at once instead of
// waited for (whenModal is in WindowTestSupport.h). The window, the stand-in and the logon come from
// WindowSession (WindowTestSupport.h).

#include "WindowTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>

#include <functional>

namespace windowtest {

// Runs `step` with the next context menu once it is shown, then closes it.
inline void whenPopup(std::function<void(QMenu*)> step, bool* seen = nullptr)
{
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, step, seen, deadline]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (seen)
                *seen = true;
            step(menu);
            menu->close();
            return;
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// The timer's poll, now: it must be waiting for its next turn. A single-shot
// timer is stopped first (its poll decides whether to start it again); a
// repeating one keeps running.
inline bool fire(QTimer* timer)
{
    if (!timer->isActive())
        return false;
    if (timer->isSingleShot())
        timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace windowtest
