#pragma once

// An icon drawn from an SVG file (of the resources), read only when it is
// first painted: building the window parses no picture, and an icon that is
// never shown never reads its file. Painted in the normal mode it looks as
// QIcon(path) does: the picture fitted into the size asked for, keeping its
// proportions; the other modes are made by QIcon(path) itself, on first use.

#include <QIcon>
#include <QString>

namespace veltrano::gui {

QIcon lazySvgIcon(const QString& path);

} // namespace veltrano::gui
