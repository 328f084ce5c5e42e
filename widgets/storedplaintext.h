#pragma once

// Stored texts in multi-line text editors (QTextEdit, QPlainTextEdit), kept
// as line edits keep theirs (storedtext.h).
//
// An editor lays its text out whole, and breaking a long run of characters
// with no blank into lines costs time that grows with the square of the run:
// a message of hundreds of thousands of such characters holds the window for
// seconds on every show and key. A stored text the editor would not lay out
// quickly is therefore not put into it: the editor shows the text's start
// and its length, says so in its tool tip and accessible description, and
// takes no edit in place. Left alone, nothing is read back from the editor,
// so the stored text stays as it came. Typing into it (a character, Return,
// Backspace, Delete, a paste) replaces the whole stored text: the editor
// empties, tells its owner that its text changed, and takes the keystroke as
// an editor does. A text set on the editor by other means replaces the
// stored one too.

class QAbstractScrollArea;
class QString;

namespace veltrano::gui {

// The longest stored text an editor lays out and edits in place.
constexpr int kLongestEditedPlainText = 32767;
// The longest run of characters without a place to break a line in a text
// the editor lays out.
constexpr int kLongestUnbrokenRun = 2048;

// Whether an editor shows and edits `text` in place (see above).
bool editsPlainTextInPlace(const QString& text);

// Shows a stored text in `editor` (a QTextEdit or a QPlainTextEdit): whole
// where it is edited in place, otherwise its start and length, the text
// kept by its owner. Emits what setPlainText() emits; a caller filling the
// editor blocks its signals as it would for setPlainText().
void showStoredPlainText(QAbstractScrollArea* editor, const QString& text);

// What a view of `text` shows where it reads but does not edit it (a
// preview): the text whole where an editor would edit it in place,
// otherwise its start and length.
QString shownPlainText(const QString& text);

// Whether `editor` shows a stored text too long to edit in place, untouched.
bool keepsLongStoredPlainText(const QAbstractScrollArea* editor);

} // namespace veltrano::gui
