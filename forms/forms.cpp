// Compiles the main window form once, so that uic checks it at build time and
// its header is generated before any target that links this library is built.
#include "ui_mainwindow.h"

#include "mainwindow_tabstops.h"
#include "mainwindowform.h"

#include <QLatin1String>
#include <QWidget>

namespace veltrano {
namespace gui {

namespace {

// The widget that takes the focus for w: its innermost focus proxy when that
// lies inside w, else w itself.
QWidget* focusTarget(QWidget* w)
{
    QWidget* proxy = w;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    return w->isAncestorOf(proxy) ? proxy : w;
}

} // namespace

void relinkMainWindowFocusChain(QWidget* window)
{
    if (!window)
        return;
    QWidget* previous = nullptr;
    for (const char* name : kMainWindowTabStops) {
        QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
        if (!w)
            continue;
        w = focusTarget(w);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace gui
} // namespace veltrano
