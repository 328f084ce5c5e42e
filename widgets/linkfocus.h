#pragma once

// A label with links reached by Tab shows where the focus is at once: Tab
// (Shift+Tab) into it marks its first (last) link, which Enter opens, and
// the next Tab leaves it after its last link, Shift+Tab before its first.
// Left to itself a label takes the focus with no link marked, a stop that
// shows nothing until a second Tab, and Shift+Tab on its first link marks
// that link again and again, never leaving the label.

class QLabel;

namespace veltrano::gui {

// Once per label; the label keeps it while its links are reached by keyboard
// (a label whose text turns plain loses nothing).
void markLinkOnTabFocus(QLabel* label);

} // namespace veltrano::gui
