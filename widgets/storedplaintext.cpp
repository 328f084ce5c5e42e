/*
 * Passes what is asked of a multi-line editor on to its StoredEditorText keeper. Showing and
 * refusing go through on(), while the readers use of() and allow for an editor that has no keeper.
 */
#include "storedplaintext.h"

#include "storededitortext.h"

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>

namespace veltrano::gui {

bool editsPlainTextInPlace(const QString& text)
{
    return StoredEditorText::editsInPlace(text);
}

void showStoredPlainText(QAbstractScrollArea* editor, const QString& text)
{
    StoredEditorText::on(editor)->show(text);
}

QString storedPlainText(const QAbstractScrollArea* editor)
{
    // The keeper answers first, since the editor's own text may be just the start of a kept one.
    // Without a keeper, a scroll area of neither class gives a null string.
    if (StoredEditorText* keeper = StoredEditorText::of(editor))
        return keeper->read();
    if (auto* rich = qobject_cast<const QTextEdit*>(editor))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return plain->toPlainText();
    return QString();
}

void refuseTypedText(QAbstractScrollArea* editor, const QString& reason)
{
    StoredEditorText::on(editor)->refuse(reason);
}

QString shownPlainText(const QString& text)
{
    return editsPlainTextInPlace(text) ? text : StoredEditorText::keptShown(text);
}

bool keepsLongStoredPlainText(const QAbstractScrollArea* editor)
{
    const StoredEditorText* keeper = StoredEditorText::of(editor);
    return keeper && keeper->keeps();
}

} // namespace veltrano::gui
