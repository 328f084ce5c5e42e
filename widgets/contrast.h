#pragma once

// How well a colour reads on another, the measure both the readable style
// and the status colours pick their shades by.

#include <QtGlobal>

class QColor;
class QPalette;

namespace veltrano::gui {

// True when the palette's window is dark.
bool isDarkPalette(const QPalette& palette);

// The contrast ratio of two colours (1 to 21), as accessibility guidelines
// measure it: text wants at least 4.5.
qreal contrastRatio(const QColor& a, const QColor& b);

} // namespace veltrano::gui
