#pragma once

// Where the console keeps its settings: the stand-alone program and the one
// installed with the server each under their own application name.

#include <QSettings>

namespace veltrano::kmqquorvane {

// The program runs as the stand-alone console (by its file name).
bool isStandaloneConsole();

// A new settings object of the console for `scope`, without a parent; the
// caller deletes it.
QSettings* createConsoleSettings(QSettings::Scope scope);

} // namespace veltrano::kmqquorvane
