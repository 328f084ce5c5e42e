#pragma once

// The keeper of a stored text in its field: what a line edit
// (storedtext.cpp) and a multi-line editor (storedplaintext.cpp) share.
//
// A keeper is a child of its field, found by its object name. It owns the
// field's Undo and Redo (the keys, and the entries of the field's context
// menu), so that they give back exactly what was there before the edit they
// undo, also where the field's own history cannot: a stored text the field
// keeps without laying it out, replaced by the first key; a field showing
// dots, which empties itself on its own Undo. It shows a short note on the
// field (a replacement, a key refused) that a screen reader reads as the
// field's description. The adapter for each kind of field says how it is
// undone and where the note goes.

#include <QObject>
#include <QPointer>
#include <QString>

class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QWidget;

namespace veltrano::gui {

// What a key press does to a field's text.
enum class KeyEffect {
    None, // moves, selects, copies: leaves the text
    Edits, // a character typed, Backspace, Delete, a paste or a cut (Return too in an editor)
    Undo,
    Redo,
};
KeyEffect keyEffect(const QKeyEvent* key, bool multiLine);

class StoredTextKeeper : public QObject
{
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

    // A key press on the field, before the field takes it; true when the
    // keeper took it.
    virtual bool keyPressed(QKeyEvent* key) = 0;
    // The field's own context menu, whose Undo and Redo the keeper takes.
    virtual QMenu* standardMenu() = 0;
    // Where the note shows on the field; `note` is its label (a child of
    // the field), null when the note goes.
    virtual void placeNote(QLabel* note) = 0;
    // Whether the field takes typing (not read-only of its own, enabled).
    virtual bool takesTyping() const = 0;
    // Another event on one of the widgets the keeper watches.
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
