#pragma once

class QWidget;

namespace veltrano::gui {

// Before `window` paints next, every layout request waiting on the GUI
// thread is handled, level after level, so that the window is painted once,
// laid out. A layout request is otherwise handled one widget level a round
// of events (a layout whose size changes asks its parent's only once it has
// run): a page just shown or filled would be painted half laid out, then
// laid out and painted again. Asking again before that paint changes
// nothing.
void settleLayoutsBeforeNextPaint(QWidget* window);

} // namespace veltrano::gui
