#pragma once

// Stored texts in editor fields. An untouched field gives its stored text
// back as it came, also one longer than the field takes when typed. The
// field's keeper (storedlinetext.h) does what is told here.
//
// A text longer than anyone types (a server may store megabytes) is not laid
// out whole, which would cost seconds and a gigabyte: the field keeps the
// text, so that text() still gives it back whole, but draws none of it, and
// shows instead the text's start with its length, and that typing replaces
// it; it takes no edit in place. Its tool tip and accessible description say
// so. Whatever would edit it (a key of any binding, a paste, a drop, a
// middle-click paste, an input method's text, an entry of its menu)
// replaces the whole stored text: the field empties and takes the edit as a
// field does, and tells that Undo gives the text back. A text set on the
// field by other means replaces the stored one too.
//
// Undo and Redo (their keys and the context menu's one Undo and one Redo)
// give back exactly what the field held before the edit they undo: the kept
// text whole after its replacement, the stored secret in a field showing
// dots (whose own Undo would empty it). What the form's limit does not take
// of an edit (typed, pasted, dropped) is refused with a word on the field.

#include "storedtextlengths.h"

class QAccessibleInterface;
class QLineEdit;
class QString;

namespace veltrano::gui {

// Shows a stored text in `edit` (see above), whole up to kLongestEditedText
// characters, whatever the field's own limit. A longer text in a field that
// shows dots is kept as a secret. The form's limit is for what is typed: the
// field takes text up to the longer of that limit and the stored text, and a
// shorter text shown next brings the limit back. The field's undo history
// starts here.
void showStoredText(QLineEdit* edit, const QString& text);

// Shows a stored secret in the same way. One too long to show whole shows a
// few dots and its length while hidden, never its text, and its start while
// the field shows it in clear; every copy of it the field or its history let
// go of is wiped. (A SecretLineEdit takes its stored secret through
// showStoredSecret, secretlineedit.h.)
void showStoredSecretText(QLineEdit* edit, const QString& text);

// Whether `edit` keeps a stored text too long to show whole, untouched.
bool keepsLongStoredText(const QLineEdit* edit);

// Whether `edit` holds the stored text it was last shown (showStoredText,
// showStoredSecretText) as it was shown: untouched, or given back by Undo or
// Redo. A check for what is typed does not refuse it, as a fill does not.
bool holdsStoredText(const QLineEdit* edit);

// Shows the start of a long secret kept in `edit` in clear, or its dots;
// false if the field keeps no long secret (it then shows its text as it
// does).
bool showKeptSecretInClear(QLineEdit* edit, bool clear);

// Lets go of a long stored text kept in `edit`, of the field's undo
// history and of every copy of the field's text held beside the field
// (wiped if a secret): the field is its own again, a kept text gone, and
// whoever replaces its text next is the last holder of the old one.
void releaseLongStoredText(QLineEdit* edit);

// Lets go of the text `edit` holds as the window it stands in goes, wiped
// where it is a secret: once for each block, by the last of the field's
// holders. The toolkit wipes a password field's own text as the field
// goes, which for a text another string shares (a stored secret, shared
// with what the field keeps of it and with the record it came from) means
// copying it first.
void letGoOfFieldText(QLineEdit* edit);

// What a screen reader reads of a field keeping a long stored text (the
// whole text); none for any other field (accessibility.h).
QAccessibleInterface* longStoredTextAccessible(QLineEdit* edit);

} // namespace veltrano::gui
