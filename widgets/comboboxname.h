#pragma once

// A combo box that a screen reader names by what it chooses. On Linux Qt
// reads a combo box's name as its current entry ("LAB"), whatever name it
// was given; a box named here says its own name ("Location") and offers the
// entry as its value.

class QComboBox;
class QString;

namespace veltrano::gui {

void nameComboBox(QComboBox* box, const QString& name);

} // namespace veltrano::gui
