#pragma once

class QWidget;

namespace veltrano::gui {

// Shows the children a build just created on `parent` when it is already
// on the screen (they stay hidden otherwise until shown); what the form
// hides stays hidden.
void showBuiltChildren(QWidget* parent);

} // namespace veltrano::gui
