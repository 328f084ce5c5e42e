#pragma once

// The keeper of a line edit's stored text (storedtextkeeper.h), behind the
// functions of storedtext.h.
//
// Its undo history holds what the field held before each edit, newest last;
// Undo puts the newest back, Redo what Undo took away. It learns of every
// edit from the field's own signals (textEdited for what the administrator
// did, whatever its source; textChanged for what code set), so that the
// toolkit's own history, which empties a field showing dots, is never used.
//
// A text too long to lay out is held by the keeper and shown by its start:
// the field holds it but draws nothing of it (NoEcho: no layout of
// megabytes) and, read-only, takes no edit of it from the toolkit; a label
// over it shows the text's start and length. What would edit a field (a
// key of the platform's bindings, a paste, a drop, a middle-click paste, an
// input method's text, a menu entry) replaces the kept text instead: the
// field empties and takes the edit as any field does, and Undo gives the
// text back. A secret shows a few dots and its length while hidden, and its
// start only while shown in clear. Every copy of a secret the keeper made or
// held is wiped when it lets go.

#include "storedtextkeeper.h"

#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QAccessibleInterface;

namespace veltrano::gui {

class StoredLineText : public StoredTextKeeper
{
    Q_OBJECT

public:
    // The keeper of `edit`, if it has one; `on` makes one.
    static StoredLineText* of(const QLineEdit* edit);
    static StoredLineText* on(QLineEdit* edit);

    ~StoredLineText() override;

    // Shows a stored text; the undo history starts anew.
    void show(const QString& text, bool secret);
    // Lets go of the kept text and of the history, and of the field's text
    // (storedtext.h, releaseLongStoredText).
    void release();
    // Lets go of `text`, a text the field held: wiped if a secret, unless
    // one of the field's own copies still holds it (wiped when that goes).
    void letGoOf(QString& text) const { forget(text); }

    bool keeps() const { return m_keeping; }
    bool secret() const { return m_secret; }
    // Whether the field shows dots in place of the kept text.
    bool masked() const { return m_secret && !m_clear; }
    // Whether typing replaces the kept text (the field was editable).
    bool keptTakesTyping() const { return !m_ownReadOnly; }
    const QString& keptNote() const { return m_keptNote; }
    // Whether the field holds the stored text it was last shown, as it was
    // shown (untouched, or given back by Undo or Redo).
    bool holdsStoredText() const;

    // What the field shows of a kept text, as a screen reader reads it: the
    // text's start (a hidden secret's dots) and its length.
    QString shown() const;

    // Shows a kept secret's start in clear, or its dots; the field shows it
    // so too once it is typed over.
    void setClear(bool clear);

    // What a screen reader reads of a field keeping a long text; null for
    // any other field.
    static QAccessibleInterface* accessible(QLineEdit* edit);

    bool canUndo() const override { return !m_undo.isEmpty(); }
    bool canRedo() const override { return !m_redo.isEmpty(); }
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
    void settle() override { catchUp(); }
    bool otherEvent(QObject* watched, QEvent* event) override;

private:
    explicit StoredLineText(QLineEdit* edit);

    // An edit coming to the field (a key, an input method's text, a drop, a
    // middle-click paste): whether it edits, what it adds, and whether it
    // takes the place of the selection.
    struct Incoming {
        bool edits = false;
        QString text;
        bool overSelection = false;
    };
    Incoming incoming(QEvent* event) const;
    // Hands an edit to the field: a kept text is replaced first, and what
    // the field's limit drops of the edit is told. True when the keeper
    // handed it (`deliver` does what the edit does).
    bool handEdit(const Incoming& edit, const std::function<void()>& deliver);
    // The kept text goes, the field empties and `deliver` edits it; Undo
    // gives the kept text back.
    void replaceKept(const std::function<void()>& deliver);
    void tellLimit(int kept);

    // What the field holds now, as the history keeps it.
    QString current() const { return m_keeping ? m_kept : m_edit->text(); }
    // Puts a text from the history into the field; its owner learns of it as
    // of any change.
    void apply(const QString& text);
    // A secret's field takes a copy of its own, and what it held and drew is
    // wiped.
    void setFieldText(const QString& text);
    void changed(const QString& text);
    // Told before or after the change itself, as the field does.
    void edited(const QString& text);
    // A text set while the field's signals were blocked (at the end of a
    // session) is not seen when it comes: it is when the field is next used,
    // and the history goes with what the field no longer holds.
    void catchUp();
    // Keeps `text` (longer than kLongestEditedText) in the field.
    void keep(const QString& text);
    // Gives the field its own ways back, showing `text` (a short one: it is
    // laid out).
    void leaveKept(const QString& text);
    // The note on the field: that typing replaces a kept text, or that a
    // kept text was replaced and Undo gives it back.
    void updateNotes();
    QRect textArea() const;
    // The label over the field's text area, in the field's text colour,
    // showing as much of the start as fits and the text's length.
    void showStart();
    QString shownText(const QFontMetrics& metrics, int room, const QString& length) const;
    QString shownHead() const;
    // The start of the kept text, as the field shows it: none of a hidden
    // secret.
    void takeStart();
    QString lengthNote() const;
    // Lets go of a copy of a text the field held, wiped if it is a secret's
    // (by the last of its holders).
    bool heldOnByField(const QString& text) const;
    void forget(QString& text) const;
    void forgetAll(QVector<QString>& texts) const;
    void forgetHistory();
    // What the field holds now, noted as its last text (its change signals
    // may have been blocked).
    void noteLast();
    // Drops the accessible interface a screen reader has of the field, so
    // that the next one asked for reads it as it now stands.
    void renewAccessible();

    QLineEdit* m_edit;
    const QMargins m_ownMargins;
    bool m_secret = false;
    // The history: what the field held before each edit, and what Undo took
    // back.
    QVector<QString> m_undo;
    QVector<QString> m_redo;
    // The field's text before its last change, and after it.
    QString m_previous;
    QString m_last;
    // The stored text the field was last shown.
    QString m_stored;
    // The keeper changes the field: not an edit of the administrator's.
    bool m_applying = false;
    // An edit replaces a kept text: one edit with what the edit does.
    bool m_replacing = false;
    // The keeper hands an edit on to the field.
    bool m_handing = false;

    // A kept text and what the field was before it kept one.
    bool m_keeping = false;
    QString m_kept;
    QString m_startText;
    QString m_keptNote;
    QPointer<QLabel> m_start;
    bool m_clear = true;
    QLineEdit::EchoMode m_echoMode = QLineEdit::Normal;
    bool m_ownReadOnly = false;
};

} // namespace veltrano::gui
