#pragma once

class QAbstractItemView;

namespace veltrano::gui {

// With nothing selected, the first Down or Up in `view` selects the row
// the view marks as current (the first row when the view got the focus),
// instead of moving past it: the view marks its first row when it gets the
// focus, and the key would otherwise go on to the second. Once a row is
// selected the keys move as usual.
void selectCurrentRowOnFirstArrow(QAbstractItemView* view);

} // namespace veltrano::gui
