#pragma once

// Stored texts in multi-line text editors (QTextEdit, QPlainTextEdit), kept
// as line edits keep theirs (storedtext.h); the editor's keeper
// (storededitortext.h) does what is told here.
//
// An editor lays its text out whole, and breaking a long run of characters
// with no blank into lines costs time that grows with the square of the run:
// a message of hundreds of thousands of such characters holds the window for
// seconds on every show and key. A stored text the editor would not lay out
// quickly is therefore not put into it: the editor shows the text's start,
// its length and that typing replaces it, says so in its tool tip and
// accessible description, and takes no edit in place. Left alone, the
// editor gives the stored text back as it came (storedPlainText). Any edit
// of it, whatever its source (a key, a paste, a drop, a middle-click, an
// input method, a menu entry), replaces the whole stored text with what the
// edit added (nothing, for a deletion): the editor shows that alone and
// tells its owner that its text changed; Undo gives the stored text back. A
// text set on the editor by other means replaces the stored one too.
//
// An editor reads its text back with no-break spaces as blanks and line and
// paragraph separators as line breaks: storedPlainText gives the characters
// the editor was given wherever nobody edited them.

#include "storedtextlengths.h"

class QAbstractScrollArea;
class QString;

namespace veltrano::gui {

// Whether an editor shows and edits `text` in place (see above).
bool editsPlainTextInPlace(const QString& text);

// Shows a stored text in `editor` (a QTextEdit or a QPlainTextEdit): whole
// where it is edited in place, otherwise its start and length. Emits what
// setPlainText() emits; a caller filling the editor blocks its signals as it
// would for setPlainText(). The editor's undo history starts here.
void showStoredPlainText(QAbstractScrollArea* editor, const QString& text);

// The text `editor` stands for: the stored text while it keeps one, else
// its text with the characters it was given where nobody edited them.
QString storedPlainText(const QAbstractScrollArea* editor);

// Tells on the editor, to the eye and to a screen reader, why what was
// typed was not taken; the note goes with the next change.
void refuseTypedText(QAbstractScrollArea* editor, const QString& reason);

// What a view of `text` shows where it reads but does not edit it (a
// preview): the text whole where an editor would edit it in place,
// otherwise its start and length.
QString shownPlainText(const QString& text);

// Whether `editor` shows a stored text too long to edit in place, untouched.
bool keepsLongStoredPlainText(const QAbstractScrollArea* editor);

} // namespace veltrano::gui
