#pragma once

// A field of several parts (a time's hours and minutes, a date's day, month
// and year) is one stop of the Tab chain, as every other field is: Tab and
// Shift+Tab go on to the next and the previous field, and the arrow keys
// work within it (Left and Right from part to part, Up and Down change the
// part). Left to itself such a field takes one Tab for each of its parts.

class QDateTimeEdit;

namespace veltrano::gui {

// Once per field.
void tabLeavesField(QDateTimeEdit* field);

} // namespace veltrano::gui
