#pragma once

// Fields that show a secret (the cookie key, the RADIUS secret, an access
// token). A field is given a copy of the text of its own, and what it showed
// is wiped when it is emptied or shows another text: the field's copy never
// shares its memory with the cache (whose wipe a shared text escapes), and
// never outlives the session unwiped in freed memory. The session's end
// empties every such field before the cache lets go of the secrets.

class QLineEdit;
class QString;

namespace veltrano::kmqquorvane {

// Shows `text` in `field` (an empty text empties it) and marks the field as
// one that shows a secret. Runs the field's change signals as setText does.
void showSecret(QLineEdit* field, const QString& text);

// Shows the field's text in clear or as dots; the copy it drew in clear is
// wiped when it goes.
void setSecretShown(QLineEdit* field, bool shown);

// Empties every field that showSecret marked, without running their change
// slots.
void emptySecretFields();

} // namespace veltrano::kmqquorvane
