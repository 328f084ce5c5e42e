#include "secretlineedit.h"

#include "SecretText.h"
#include "storedtext.h"

#include <QSignalBlocker>
#include <QString>

namespace veltrano::gui {

SecretLineEdit::SecretLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

SecretLineEdit::~SecretLineEdit()
{
    const QSignalBlocker blocker(this);
    showSecret(QString());
}

void SecretLineEdit::showSecret(const QString& text)
{
    // The field's text and the copy it draws (made apart from the text
    // unless the field shows dots), held here while the field lets go of
    // them, then wiped unless another holder still shares them (whose own
    // wipe follows).
    // A long stored secret the field kept goes first, wiped, with the
    // field's undo history.
    releaseLongStoredText(this);
    QString held = this->text();
    QString shown = displayText();
    setText(text.isEmpty() ? QString() : QString(text.constData(), text.size()));
    veltrano::data::wipeSecret(held);
    veltrano::data::wipeSecret(shown);
}

void SecretLineEdit::setSecretShown(bool shown)
{
    // A long stored secret is never laid out whole, in clear or as dots.
    if (showKeptSecretInClear(this, shown))
        return;
    QString drawn = displayText();
    setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    veltrano::data::wipeSecret(drawn);
}

void showStoredSecret(SecretLineEdit* edit, const QString& text)
{
    showStoredSecretText(edit, text);
}

} // namespace veltrano::gui
