#pragma once

// A field that shows a secret (the cookie key, the RADIUS secret, an access
// token). It is given a copy of the text of its own, and wipes what it
// showed whenever it lets go of it: when it shows another text or none,
// when it switches between clear text and dots, and when it goes. Whoever
// holds a secret last wipes it, so the field never leaves one unwiped in
// freed memory, before or after the cache lets go of its own. A stored
// secret is shown through showStoredSecret below: one too long to lay out is
// kept by the field as storedtext.h says, and wiped in the same way.

#include <QLineEdit>

class QString;

namespace veltrano::gui {

class SecretLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SecretLineEdit(QWidget* parent = nullptr);
    ~SecretLineEdit() override;

    // Shows `text` (an empty text empties the field); what the field showed
    // before is wiped. Runs the field's change signals as setText does.
    void showSecret(const QString& text);

    // Shows the text in clear or as dots; the copy drawn in clear is wiped
    // when it goes.
    void setSecretShown(bool shown);
};

// Shows a stored secret in its field (showStoredSecretText, storedtext.h):
// Undo gives it back, never an empty field.
void showStoredSecret(SecretLineEdit* edit, const QString& text);

} // namespace veltrano::gui
