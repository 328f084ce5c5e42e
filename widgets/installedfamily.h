#pragma once

// The font family to ask for where the console wants a family that may not
// be installed (a title in Arial, say).
//
// Asked for a family that is not installed, the font system looks for one
// to stand in for it through its aliases and its fallback order: a match
// over every installed font, each time such a font is first used (the
// banner and the side bar at start-up). Asked for an installed family, it
// takes that family at once.

#include <QString>
#include <QStringList>

namespace veltrano::gui {

// `family` where it is installed; else the first installed of `alikes` (the
// families made to stand in for it, by the measure of their letters); else
// the family the application's font shows in, where the font system's own
// fallback lands on a desktop without them.
QString installedFamily(const QString& family, const QStringList& alikes = QStringList());

// The families made to stand in for Arial, letter for letter.
QStringList arialAlikes();

} // namespace veltrano::gui
