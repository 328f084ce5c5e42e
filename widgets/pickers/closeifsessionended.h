#pragma once

// After a call of a picker's dialog: where the call ended the session, the
// dialog and the picker's dialogs under it close (rejected).

class QDialog;

namespace veltrano::gui {

void closeIfSessionEnded(QDialog* dialog);

} // namespace veltrano::gui
