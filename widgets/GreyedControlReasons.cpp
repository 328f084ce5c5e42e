// Why a control is greyed: a reason the administrator cannot change there,
// told on the control, by its neighbours in the status line while the
// keyboard is on them, and in a note beside it, for as long as it is off.

#include "RejectedInput.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace veltrano::gui {

int RejectedInput::indexOfGreyed(const QWidget* control) const
{
    for (int i = 0; i < m_greyed.size(); ++i) {
        if (m_greyed.at(i).control == control)
            return i;
    }
    return -1;
}

// Calling this again for the same control updates its entry. An empty reason keeps the entry, but
// showGreyed then puts the control's own texts back.
void RejectedInput::explainDisabled(QWidget* control, const QString& reason, const QList<QWidget*>& neighbours,
                                    bool beside)
{
    if (!control)
        return;
    // Entries of destroyed controls go first.
    m_greyed.erase(std::remove_if(m_greyed.begin(), m_greyed.end(), [](const Greyed& g) { return !g.control; }),
                   m_greyed.end());
    // Looked up only after the clean-up above, since erasing entries shifts the positions.
    int i = indexOfGreyed(control);
    if (i < 0) {
        // The control's own tool tip and description are saved only when the entry is made. On a
        // later call the control may already show a reason, which would then be kept as its own
        // text.
        m_greyed.append(Greyed{control, QString(), {}, nullptr, control->toolTip(), control->accessibleDescription()});
        i = m_greyed.size() - 1;
        control->installEventFilter(this);
    }
    Greyed& greyed = m_greyed[i];
    greyed.reason = reason;
    // Only neighbours that drop out are cleared here: going from {a, b} to {b, c} clears a, while
    // b is left to showGreyed.
    for (const QPointer<QWidget>& old : qAsConst(greyed.neighbours)) {
        if (old && !neighbours.contains(old.data()))
            tellStatusLine(old, QString());
    }
    greyed.neighbours.clear();
    for (QWidget* neighbour : neighbours) {
        if (!neighbour)
            continue;
        greyed.neighbours.append(neighbour);
        // Installing the same filter again is harmless: Qt keeps one registration per filter
        // object, so events are not seen twice.
        neighbour->installEventFilter(this);
    }
    // The note is made at most once per entry. A later call without beside leaves it in place, and
    // showGreyed keeps it up to date.
    if (beside && !greyed.note) {
        // A plain note in the row of the control, right after it.
        auto* note = new QLabel(control->parentWidget());
        note->setObjectName(control->objectName() + QStringLiteral("DisabledReason"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->hide();
        if (auto* box = qobject_cast<QBoxLayout*>(control->parentWidget() ? control->parentWidget()->layout() : nullptr))
            box->insertWidget(box->indexOf(control) + 1, note, 1);
        greyed.note = note;
    }
    showGreyed(greyed);
}

void RejectedInput::showGreyed(const Greyed& greyed)
{
    if (!greyed.control)
        return;
    // One empty text stands for both cases, an enabled control and no reason, and either way
    // restores the saved texts and hides the note.
    const QString told = greyed.control->isEnabled() ? QString() : greyed.reason;
    greyed.control->setToolTip(told.isEmpty() ? greyed.ownToolTip : told);
    greyed.control->setAccessibleDescription(told.isEmpty() ? greyed.ownDescription : told);
    if (greyed.note) {
        greyed.note->setText(told);
        greyed.note->setVisible(!told.isEmpty());
    }
    // A neighbour with the keyboard shows it at once.
    for (const QPointer<QWidget>& neighbour : greyed.neighbours) {
        // A rejected neighbour is skipped, because its own reason takes precedence in the status
        // line.
        if (neighbour && neighbour->hasFocus() && !isRejected(neighbour))
            tellStatusLine(neighbour, told);
    }
}

// If several disabled controls share the neighbour, the one explained first wins.
QString RejectedInput::greyedReasonFor(const QWidget* neighbour) const
{
    for (const Greyed& greyed : m_greyed) {
        if (!greyed.control || greyed.control->isEnabled() || greyed.reason.isEmpty())
            continue;
        for (const QPointer<QWidget>& n : greyed.neighbours) {
            if (n == neighbour)
                return greyed.reason;
        }
    }
    return QString();
}

// The control itself counts too, as it carries the same event filter. Whether it is enabled plays
// no part here.
bool RejectedInput::isNeighbour(const QWidget* widget) const
{
    for (const Greyed& greyed : m_greyed) {
        if (greyed.control == widget)
            return true;
        for (const QPointer<QWidget>& n : greyed.neighbours) {
            if (n == widget)
                return true;
        }
    }
    return false;
}

QString RejectedInput::disabledReason(const QWidget* control) const
{
    const int i = indexOfGreyed(control);
    if (i < 0 || !control || control->isEnabled())
        return QString();
    return m_greyed.at(i).reason;
}

// Null both for a control that was never explained and for one explained without a note.
QLabel* RejectedInput::disabledNote(const QWidget* control) const
{
    const int i = indexOfGreyed(control);
    return i < 0 ? nullptr : m_greyed.at(i).note.data();
}

} // namespace veltrano::gui
