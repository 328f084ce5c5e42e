#pragma once

class QLineEdit;
class QString;

namespace veltrano::gui {

// Shows a stored text whole in `edit`, also one longer than the field takes
// when typed: an untouched field gives it back as it came.
void showStoredText(QLineEdit* edit, const QString& text);

} // namespace veltrano::gui
