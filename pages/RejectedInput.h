#pragma once

// The one rule for input that a field holds but that was not stored (a port
// of 70000 half-typed, a number out of range, a key too short): the field's
// label turns red, and Save stays off with the reason until the field holds
// a valid value again, is refilled from the cache, or is disabled (its group
// switched off). The window owns one instance; every page uses it.
//
//   if (!valid) { host().rejectedInput().reject(edit, label, tr("...")); host().updateSaveEnabled(); return; }
//   host().rejectedInput().accept(edit);   // then store the value
//
// A fill calls acceptWithin(tab) before it sets the widgets from the cache.
// Fields that become disabled, or are destroyed, leave the set by
// themselves. Every change of the set emits changed(), on which the window
// re-evaluates Save.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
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
    // Every rejected field that is `container` or lies inside it (a refill
    // of that part of the window).
    void acceptWithin(const QWidget* container);
    // Every field (a new session, a full load).
    void clear();

    bool isRejected(const QWidget* field) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The reasons of the rejected fields, in the order they were rejected.
    QStringList reasons() const;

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

    int indexOf(const QWidget* field) const;
    // Drops entry i and gives its label its own look back when no other
    // entry uses it; no signal.
    void removeAt(int i);
    void fieldDestroyed(QObject* field);

    QVector<Entry> m_entries;
    // The style sheets the labels had before they turned red.
    QVector<QPair<QPointer<QLabel>, QString>> m_labelStyles;
};

} // namespace veltrano::gui
