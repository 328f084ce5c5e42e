#include "storedtext.h"

#include "storedlinetext.h"

#include <QLineEdit>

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

} // namespace veltrano::gui
