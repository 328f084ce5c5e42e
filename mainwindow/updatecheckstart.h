#pragma once

// When the release check starts: after the frame the administrator waits for.

#include <functional>

class QWidget;

namespace veltrano::gui {

class UpdateChecker;

// Runs `start` (which starts a check of `checker`) once `window` has painted
// its next frame, so that setting the check up does not delay that frame; at
// once when the window is not shown, and after a second should no frame
// come. A later call, or the checker's cancelCurrent(), drops a start still
// waiting.
void startAfterNextPaint(UpdateChecker& checker, QWidget* window, std::function<void()> start);

} // namespace veltrano::gui
