#pragma once

#include <Qt>

namespace veltrano::gui {

// The frame of the console's dialogs: a window with a title bar and a close
// button, without the help button or other buttons of the platform's default.
inline constexpr Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace veltrano::gui
