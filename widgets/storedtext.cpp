/*
 * Hands the calls on a line edit to its StoredLineText keeper. The two show functions differ only
 * in the secret flag they pass, and the queries take a field without a keeper as one that holds no
 * stored text.
 */
#include "storedtext.h"

#include "SecretText.h"
#include "storedlinetext.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace veltrano::gui {

QAccessibleInterface* longStoredTextAccessible(QLineEdit* edit)
{
    return StoredLineText::accessible(edit);
}

void showStoredText(QLineEdit* edit, const QString& text)
{
    StoredLineText::on(edit)->show(text, false);
}

void showStoredSecretText(QLineEdit* edit, const QString& text)
{
    StoredLineText::on(edit)->show(text, true);
}

bool keepsLongStoredText(const QLineEdit* edit)
{
    const StoredLineText* keeper = StoredLineText::of(edit);
    return keeper && keeper->keeps();
}

bool holdsStoredText(const QLineEdit* edit)
{
    const StoredLineText* keeper = StoredLineText::of(edit);
    return keeper && keeper->holdsStoredText();
}

bool showKeptSecretInClear(QLineEdit* edit, bool clear)
{
    StoredLineText* keeper = StoredLineText::of(edit);
    if (!keeper || !keeper->keeps() || !keeper->secret())
        return false;
    keeper->setClear(clear);
    return true;
}

void releaseLongStoredText(QLineEdit* edit)
{
    if (StoredLineText* keeper = StoredLineText::of(edit))
        keeper->release();
}

void letGoOfFieldText(QLineEdit* edit)
{
    QString text = edit->text();
    {
        // Blocked so that whoever listens to the field does not take the emptying for an edit.
        const QSignalBlocker blocker(edit);
        edit->setText(QString());
    }
    // Without a keeper, an echo mode other than Normal is what marks the text as a secret to wipe.
    if (StoredLineText* keeper = StoredLineText::of(edit))
        keeper->letGoOf(text);
    else if (edit->echoMode() != QLineEdit::Normal)
        veltrano::data::wipeSecret(text);
}

} // namespace veltrano::gui
