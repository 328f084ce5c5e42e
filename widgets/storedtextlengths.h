#pragma once

// How long a stored text may be for its field to show and edit it in place
// (storedtext.h, storedplaintext.h); a longer one is kept by the field's
// keeper and shown by its start.

namespace veltrano::gui {

// The longest stored text a line edit shows and edits as it is (QLineEdit's
// own limit for typed text).
constexpr int kLongestEditedText = 32767;

// The longest stored text a multi-line editor lays out and edits in place.
constexpr int kLongestEditedPlainText = 65535;
// The longest run of characters without a place to break a line in a text
// a multi-line editor lays out.
constexpr int kLongestUnbrokenRun = 2048;

} // namespace veltrano::gui
