/*
 * Keeps two lists in step: the rejected fields in order, and the style sheet of each reddened
 * label from before it turned red. Entries are added in reject() and leave through removeAt(),
 * whether the field was accepted, refilled, disabled or destroyed. The public operations emit
 * changed() after the lists are updated, and stay silent when nothing changed.
 */
#include "RejectedInput.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace veltrano::gui {

namespace {

const char kRedLabel[] = "QLabel { color : red; }";

} // namespace

RejectedInput::RejectedInput(QObject* parent)
    : QObject(parent)
{
}

RejectedInput::~RejectedInput()
{
    for (const Entry& entry : qAsConst(m_entries)) {
        if (entry.field)
            entry.field->removeEventFilter(this);
    }
}

int RejectedInput::indexOf(const QWidget* field) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).field == field)
            return i;
    }
    return -1;
}

void RejectedInput::reject(QWidget* field, QLabel* label, const QString& reason)
{
    if (!field || !field->isEnabled())
        return;
    const int existing = indexOf(field);
    if (existing >= 0) {
        Entry& entry = m_entries[existing];
        if (entry.label == label && entry.reason == reason)
            return;
        // A different label means the old one must be restored first. The nested call finds no
        // entry for the field, so it goes no deeper, and the field moves to the end of the order.
        if (entry.label != label) {
            removeAt(existing);
            reject(field, label, reason);
            return;
        }
        // Updating in place keeps the field's position in reasons() and leaves its label red.
        entry.reason = reason;
        emit changed();
        return;
    }

    if (label) {
        // Two fields can share a label. By the second rejection it is already red, and saving that
        // style would make red the look restored later.
        bool known = false;
        for (const auto& style : qAsConst(m_labelStyles))
            known = known || style.first == label;
        if (!known)
            m_labelStyles.append(qMakePair(QPointer<QLabel>(label), label->styleSheet()));
        label->setStyleSheet(QString::fromLatin1(kRedLabel));
    }
    m_entries.append(Entry{field, label, reason});
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, &RejectedInput::fieldDestroyed, Qt::UniqueConnection);
    emit changed();
}

void RejectedInput::removeAt(int i)
{
    // Taken out as a copy, so the search for other users of the label below does not find this
    // entry itself.
    const Entry entry = m_entries.takeAt(i);
    if (entry.field) {
        entry.field->removeEventFilter(this);
        disconnect(entry.field, &QObject::destroyed, this, &RejectedInput::fieldDestroyed);
    }
    if (!entry.label)
        return;
    // With two rejected fields on one label, accepting the first leaves it red; the second removal
    // restores it.
    for (const Entry& other : qAsConst(m_entries)) {
        if (other.label == entry.label)
            return;
    }
    for (int s = 0; s < m_labelStyles.size(); ++s) {
        if (m_labelStyles.at(s).first == entry.label) {
            entry.label->setStyleSheet(m_labelStyles.at(s).second);
            m_labelStyles.removeAt(s);
            break;
        }
    }
}

void RejectedInput::accept(QWidget* field)
{
    const int i = indexOf(field);
    if (i < 0)
        return;
    removeAt(i);
    emit changed();
}

void RejectedInput::acceptWithin(const QWidget* container)
{
    if (!container)
        return;
    bool removed = false;
    // Runs backwards because removeAt() shifts the later entries down, which would make a forward
    // loop skip one.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        const QWidget* field = m_entries.at(i).field;
        if (field && (field == container || container->isAncestorOf(field))) {
            removeAt(i);
            removed = true;
        }
    }
    // One signal for the whole batch, so listeners never see it half removed.
    if (removed)
        emit changed();
}

void RejectedInput::clear()
{
    if (m_entries.isEmpty())
        return;
    while (!m_entries.isEmpty())
        removeAt(m_entries.size() - 1);
    emit changed();
}

bool RejectedInput::isRejected(const QWidget* field) const
{
    return indexOf(field) >= 0;
}

QStringList RejectedInput::reasons() const
{
    QStringList result;
    for (const Entry& entry : m_entries)
        result.append(entry.reason);
    return result;
}

bool RejectedInput::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends this event when a parent widget is disabled, so switching off a group releases
    // the fields in it. The event itself is passed on.
    if (event->type() == QEvent::EnabledChange) {
        auto* field = qobject_cast<QWidget*>(watched);
        if (field && !field->isEnabled())
            accept(field);
    }
    return QObject::eventFilter(watched, event);
}

void RejectedInput::fieldDestroyed(QObject* field)
{
    // The QPointer is already null here: drop every entry whose field went.
    bool removed = false;
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        // With the field pointer null, removeAt() skips the filter and the connection but still
        // restores the label if that is alive.
        if (!m_entries.at(i).field || m_entries.at(i).field == field) {
            removeAt(i);
            removed = true;
        }
    }
    if (removed)
        emit changed();
}

} // namespace veltrano::gui
