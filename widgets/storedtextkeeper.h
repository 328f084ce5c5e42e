#pragma once

// The keeper of a stored text in its field: what a line edit
// (storedlinetext.h) and a multi-line editor (storededitortext.h) share.
//
// A keeper is a child of its field, found by its type (keeperOf). It sees
// every change of the field's content through the field's own change signal,
// whatever made it (a key of any platform's bindings, a menu entry, a paste,
// a middle-click, a drop, an input method), and keeps the one rule there: a
// stored text the field keeps without laying it out stays whole until the
// administrator replaces it, a replacement is told on the field, and Undo
// gives back exactly what was there. What a field shows in place of a kept
// text (its start, "…", a note) is never taken as the text.
//
// It owns the field's Undo and Redo: their keys, and the field's context
// menu, which it builds itself, so that the menu holds one Undo and one
// Redo (the keeper's) whatever the toolkit names its own entries, and every
// other entry changes the content through the same door as a key does. It
// shows a short note on the field (a replacement, what was refused) that a
// screen reader reads as the field's description. The adapter for each kind
// of field says how it is undone, what its menu entries do and where the
// note goes.

#include <QObject>
#include <QPointer>
#include <QString>

class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QWidget;

namespace veltrano::gui {

// What a key press does to a field's text, as the toolkit's editors take it
// on the platform the program runs on (its key bindings).
enum class KeyEffect {
    None, // moves, selects, copies: leaves the text
    Inserts, // a character typed (its text)
    Pastes, // the clipboard's text, over the selection
    Deletes, // Backspace, Delete, a word or a line deleted, a cut
    Undo,
    Redo,
};
KeyEffect keyEffect(const QKeyEvent* key, bool multiLine);

class StoredTextKeeper : public QObject
{
    Q_OBJECT

public:
    // The keeper of `field`, if it has one.
    static StoredTextKeeper* keeperOf(const QWidget* field);

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;

    // The note the field shows now (empty: none).
    QString note() const;

protected:
    // `events`: the widgets whose keys and context menus the keeper takes
    // (the field, and an editor's viewport).
    StoredTextKeeper(QWidget* field, const QList<QWidget*>& events);
    ~StoredTextKeeper() override;

    QWidget* field() const { return m_field; }

    // What the field's context menu offers, and what each entry does.
    struct MenuState {
        bool editable = false; // takes typing: the entries that edit are there
        bool selection = false;
        bool copyable = false; // the selection may go to the clipboard
        bool pastable = false; // the clipboard holds text to paste
        bool selectable = false; // Select All would select more
    };
    virtual MenuState menuState() const = 0;
    virtual void menuCut() = 0;
    virtual void menuCopy() = 0;
    virtual void menuPaste() = 0;
    virtual void menuDelete() = 0;
    virtual void menuSelectAll() = 0;
    // Where the note shows on the field; `note` is its label (a child of
    // the field), null when the note goes.
    virtual void placeNote(QLabel* note) = 0;
    // Whether the field takes typing (not read-only of its own, enabled).
    virtual bool takesTyping() const = 0;
    // Brings the keeper up to what the field holds, before an input event
    // reaches the field or the keeper acts on it (its Undo, Redo, menu).
    virtual void settle() {}
    // Another event on one of the widgets the keeper watches (Undo and Redo
    // keys and the context menu are the keeper's); true when the keeper
    // took it.
    virtual bool otherEvent(QObject* watched, QEvent* event);

    // The note that stands while the field is as it is (a kept text, its
    // replacement): `shown` on the field, `told` to a screen reader.
    void setStandingNote(const QString& shown, const QString& told);
    // A note on what was just refused; it goes with the next change.
    void tellRefusal(const QString& shown, const QString& told);
    void dropRefusal();

    // The field's own tool tip and description while a kept text's note
    // stands in for them.
    void coverToolTip(const QString& note);
    void uncoverToolTip();

    // Tells a screen reader that the field's description changed.
    void descriptionChanged();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNote();
    void contextMenu(QContextMenuEvent* event);

    QWidget* m_field;
    QPointer<QLabel> m_noteLabel;
    QString m_standingShown;
    QString m_standingTold;
    QString m_refusalShown;
    QString m_refusalTold;
    // The field's own description and tool tip, given back when the note
    // goes.
    QString m_ownDescription;
    QString m_told;
    bool m_describing = false;
    QString m_ownToolTip;
    QString m_coveringToolTip;
    bool m_covering = false;
};

} // namespace veltrano::gui
