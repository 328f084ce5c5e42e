#pragma once

// The question asked before an action that makes the server restart (a save
// of the port or the TLS versions, a new certificate, ...), shared by the
// frame and the pages.

#include <QStringList>

namespace veltrano::gui {

// "To perform the pending action, the Quorvane server has to shut down and
// start again. ..." with OK and Cancel, followed by the changes that need the
// restart (one a line, none for an action that is its own reason). Cancel is
// the default answer (Enter and Escape change nothing); true only when the
// answer was OK.
bool confirmServerRestart(const QStringList& changes = QStringList());

} // namespace veltrano::gui
