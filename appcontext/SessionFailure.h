#pragma once

// Why the session ended, while the window hears of it.

#include <QString>
#include <QStringList>

namespace veltrano::kmqquorvane {

// During the window's setConnected(false) after a failed remote call: what
// went wrong, in words for the administrator ("the server closed the
// connection"). Empty at any other time, also when the session ends by
// Disconnect or a refused connect step.
QString sessionFailure();

// At the same time: the areas whose unsaved changes the session end
// discarded, by the names the administrator knows them by ("the RD Gateway
// settings"), in the save order. Empty at any other time.
QStringList sessionDiscardedAreas();

} // namespace veltrano::kmqquorvane
