#pragma once

// The question asked before an action that makes the server restart (a save
// of the port or the TLS versions, a new certificate, ...), shared by the
// frame and the pages.

namespace veltrano::gui {

// "To perform the pending action, the Quorvane server has to shut down and
// start again. ..." with OK and Cancel; true only when the answer was OK.
bool confirmServerRestart();

} // namespace veltrano::gui
