#pragma once

// The keeper of a multi-line editor's stored text (storedtextkeeper.h),
// behind the functions of storedplaintext.h.
//
// Its door is the editor's document: every change of the editor's content,
// whatever made it (a key of any binding, a paste, a drop, a middle-click,
// an input method, a menu entry, a screen reader), passes the document's
// contentsChange. The document's own history undoes what is typed in place;
// the keeper adds what it cannot: the kept text replaced by an edit comes
// back with the Undo past the last of what was typed since.
//
// A text the editor would not lay out quickly is not put into it: the
// editor shows its start, "…" and why, and any change made there is the
// administrator's replacement of the whole text by what the change added
// (a key's character, the text pasted or dropped, nothing for a deletion);
// the editor then shows that alone. What the editor shows in place of the
// kept text is never taken as the text.
//
// It also remembers the text the editor was given, so that the characters
// the editor rewrites when it reads its text back (a no-break space, a line
// or paragraph separator, a CR LF) come back as given where nobody edited
// them.

#include "storedtextkeeper.h"

#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QVector>

class QAbstractScrollArea;
class QTextDocument;

namespace veltrano::gui {

class StoredEditorText : public StoredTextKeeper
{
    Q_OBJECT

public:
    // The keeper of `editor` (a QTextEdit or a QPlainTextEdit), if it has
    // one; `on` makes one.
    static StoredEditorText* of(const QAbstractScrollArea* editor);
    static StoredEditorText* on(QAbstractScrollArea* editor);

    // Whether an editor shows and edits `text` in place.
    static bool editsInPlace(const QString& text);
    // What an editor keeping `text` shows of it: its start and why.
    static QString keptShown(const QString& text);

    // Shows a stored text; the history starts anew.
    void show(const QString& text);
    bool keeps() const { return m_keeping; }
    // The text the editor stands for (storedplaintext.h, storedPlainText);
    // `read` first has the editor show a replacement alone.
    QString text() const;
    QString read();
    // Tells why what was typed was not taken.
    void refuse(const QString& reason) { tellRefusal(reason, reason); }

    bool canUndo() const override;
    bool canRedo() const override;
    void undo() override;
    void redo() override;

protected:
    bool takesTyping() const override;
    MenuState menuState() const override;
    void menuCut() override;
    void menuCopy() override;
    void menuPaste() override;
    void menuDelete() override;
    void menuSelectAll() override;
    void placeNote(QLabel* note) override;
    void settle() override;
    bool otherEvent(QObject* watched, QEvent* event) override;

private:
    explicit StoredEditorText(QAbstractScrollArea* editor);

    // The door: a change of the editor's content.
    void contentsChange(int position, int removed, int added);
    // The replacement of a kept text, made by a change to what the editor
    // showed in its place, between `m_replacementStart` and
    // `m_replacementEnd` until the editor shows it alone.
    QString replacement() const;
    // Shows `text` in place: its reading back, and where it differs from
    // the text, which of the text's characters each read one stands for.
    void showInPlace(const QString& text);
    // Shows the start of `text` (one not edited in place) and why. The owner
    // is not told: nothing it could read from the editor is the text.
    void hold(const QString& text);
    // `text` (typed) takes the place of the kept text; Undo gives it back.
    void replace(const QString& text);
    // The editor shows `text` as the keeper sets it: no edit.
    void setShown(const QString& text);
    void forgetGiven();
    void updateNotes();

    QAbstractScrollArea* m_editor;
    QPointer<QTextDocument> m_document;
    // The editor shows a text of the keeper's: not an edit.
    bool m_showing = false;
    // The keeper undoes or redoes in the document.
    bool m_undoing = false;
    // A kept text.
    bool m_keeping = false;
    QString m_kept;
    QString m_keptNote;
    // What the editor shows in its place, as it reads it back.
    QString m_placeholder;
    // A change replaced the kept text; the editor shows the replacement
    // alone once the change is over.
    bool m_replacing = false;
    QTextCursor m_replacementStart;
    QTextCursor m_replacementEnd;
    // The kept text an edit replaced, until Undo gives it back.
    QString m_replaced;
    // What Undo of a replacement took away, for Redo.
    QString m_redo;
    bool m_hasRedo = false;
    // The text given to edit in place, as the editor reads it back, and
    // where each read character came from in it (empty: read back as
    // given).
    QString m_given;
    QString m_givenRead;
    QVector<int> m_readToGiven;
};

} // namespace veltrano::gui
