#pragma once

// The one rule for input that a field holds but that was not stored (a port
// of 70000 half-typed, a number out of range, a key too short): the field's
// label turns red, the field and its label carry the reason as tool tip, the
// field as its accessible description (a screen reader reads it with the
// field), the window's status line shows it while the field has the keyboard
// focus (a status tip, for a keyboard user who sees no tool tip), and
// Save stays off, naming the field and the reason, until the field holds a
// valid value again, is refilled from the cache, or is disabled (its group
// switched off). The window owns one instance; every page uses it.
//
//   if (!valid) { host().rejectedInput().reject(edit, label, tr("...")); host().updateSaveEnabled(); return; }
//   host().rejectedInput().accept(edit);   // then store the value
//
// A fill calls acceptWithin(tab) before it sets the widgets from the cache.
//
// A dialog that shows its reasons under its fields keeps an instance of its
// own and ties each reason to its field the same way (tool tip and
// accessible description), through tell():
//
//   m_fieldReasons.tell(edit, problem);   // empty: the field is fine again
// Fields that become disabled, or are destroyed, leave the set by
// themselves. Every change of the set emits changed(), on which the window
// re-evaluates Save.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QColor;
class QLabel;
class QPalette;
class QStackedWidget;
class QWidget;

namespace veltrano::gui {

class RejectedInput : public QObject
{
    Q_OBJECT

public:
    explicit RejectedInput(QObject* parent = nullptr);
    ~RejectedInput() override;

    // `field` holds input that was not stored; `label` (may be null) turns
    // red; `reason` is what Save tells while it is blocked. A disabled field
    // is never rejected. Rejecting a rejected field again updates its reason.
    void reject(QWidget* field, QLabel* label, const QString& reason);
    // `field` holds a stored value again: its label gets its own look back.
    void accept(QWidget* field);
    // For a dialog's field whose reason stands in a line of its own: a
    // reason rejects the field (no label turns red), none accepts it.
    void tell(QWidget* field, const QString& reason);
    // The text of a number field as a whole number from `minimum` to
    // `maximum` in digits only (InputCheck::readNumber: no blanks, no sign,
    // not empty): accepts the field and gives the number, or rejects it with
    // `reason` and gives nothing.
    std::optional<quint64> checkNumber(QWidget* field, QLabel* label, const QString& text, quint64 minimum,
                                       quint64 maximum, const QString& reason);
    // Every rejected field that is `container` or lies inside it (a refill
    // of that part of the window).
    void acceptWithin(const QWidget* container);
    // Every field (a new session, a full load).
    void clear();

    // A control that is off for a reason the administrator cannot change
    // there (the server keeps its port, a built-in account cannot be
    // deleted), told the same ways as a refused value, where a keyboard user
    // sees it: the control's tool tip and accessible description, the
    // window's status line while the keyboard is on one of `neighbours` (the
    // control itself takes no focus while it is off), and with `beside` a
    // note right of the control. The reason stands while the control is
    // off; an empty reason takes it back.
    void explainDisabled(QWidget* control, const QString& reason, const QList<QWidget*>& neighbours,
                         bool beside = false);
    // The reason a disabled control is off, as told; empty when none.
    QString disabledReason(const QWidget* control) const;
    // The note beside a control, if it has one.
    QLabel* disabledNote(const QWidget* control) const;

    bool isRejected(const QWidget* field) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The reasons of the rejected fields, in the order they were rejected.
    QStringList reasons() const;
    // Each rejected field with its place and reason, in the order they were
    // rejected: "page › tab › label: reason". The page is the title of the
    // page stack's entry the field sits on (see setPages), every tab the title
    // of a tab widget's page around it, outermost first, and the label the
    // text of the field's label without a closing colon; a part that does
    // not apply is left out.
    QStringList descriptions() const;
    // The main page stack and the titles of its pages, by index (the side
    // bar's entries).
    void setPages(QStackedWidget* stack, const QStringList& titles);

    // The colour and style of a label whose field holds rejected input: a
    // red that reads on the palette's window colour, light or dark.
    static QColor labelColor(const QPalette& palette);
    static QString labelStyleSheet(const QPalette& palette);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> field;
        QPointer<QLabel> label;
        QString reason;
    };
    // What a widget looked like before it turned red or got a reason.
    struct Saved {
        QPointer<QWidget> widget;
        QString styleSheet;
        QString toolTip;
        QString accessibleDescription;
    };

    int indexOf(const QWidget* field) const;
    QString describe(const Entry& entry) const;
    // The tool tips of the entry's field and label: its reason, and for a
    // label shared by several rejected fields every one of their reasons.
    void showReason(const Entry& entry);
    // Remembers a widget's look once, before the first change.
    void save(QWidget* widget);
    // Gives a widget its remembered look back and forgets it.
    void restore(QWidget* widget, bool styleSheet);
    // Drops entry i and gives its label its own look back when no other
    // entry uses it; no signal.
    void removeAt(int i);
    void fieldDestroyed(QObject* field);
    // The window's status line: `text` while `field` has the focus.
    static void tellStatusLine(QWidget* field, const QString& text);

    struct Greyed {
        QPointer<QWidget> control;
        QString reason;
        QList<QPointer<QWidget>> neighbours;
        QPointer<QLabel> note;
        // What the control said before it had a reason.
        QString ownToolTip;
        QString ownDescription;
    };
    int indexOfGreyed(const QWidget* control) const;
    // The reason of a greyed control that `neighbour` stands beside, while
    // that control is off; empty when none.
    QString greyedReasonFor(const QWidget* neighbour) const;
    void showGreyed(const Greyed& greyed);
    // Whether the filter watches the widget for a greyed control.
    bool isNeighbour(const QWidget* widget) const;

    QVector<Entry> m_entries;
    QVector<Greyed> m_greyed;
    QVector<Saved> m_saved;
    QPointer<QStackedWidget> m_pages;
    QStringList m_pageTitles;
};

} // namespace veltrano::gui
