#pragma once

#include <QString>

namespace veltrano::gui {

// The program's version, four dot-separated numbers.
QString programVersion();

} // namespace veltrano::gui
