// The reasons that hold Save: a field holding input that was not stored,
// its label turned red, its reason on the field for the mouse, the screen
// reader and the status line, and each reason with its place for Save's
// tool tip. What a widget looked like before is kept and given back.

#include "RejectedInput.h"
#include "inputchecks.h"
#include "plaintooltip.h"
#include "statuscolours.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

#include <algorithm>

namespace veltrano::gui {

namespace {

// The text of a title or label as read: no mnemonic marks, no closing colon.
QString plainTitle(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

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

QColor RejectedInput::labelColor(const QPalette& palette)
{
    return veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, palette);
}

QString RejectedInput::labelStyleSheet(const QPalette& palette)
{
    return veltrano::gui::statusStyleSheet(palette, veltrano::gui::StatusTone::Error);
}

void RejectedInput::setPages(QStackedWidget* stack, const QStringList& titles)
{
    m_pages = stack;
    m_pageTitles = titles;
}

int RejectedInput::indexOf(const QWidget* field) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).field == field)
            return i;
    }
    return -1;
}

void RejectedInput::save(QWidget* widget)
{
    // Widgets destroyed meanwhile have nothing to get back.
    m_saved.erase(std::remove_if(m_saved.begin(), m_saved.end(), [](const Saved& saved) { return !saved.widget; }),
                  m_saved.end());
    for (const Saved& saved : qAsConst(m_saved)) {
        if (saved.widget == widget)
            return;
    }
    m_saved.append(Saved{widget, widget->styleSheet(), widget->toolTip(), widget->accessibleDescription()});
}

void RejectedInput::restore(QWidget* widget, bool styleSheet)
{
    for (int s = 0; s < m_saved.size(); ++s) {
        if (m_saved.at(s).widget != widget)
            continue;
        if (styleSheet)
            widget->setStyleSheet(m_saved.at(s).styleSheet);
        widget->setToolTip(m_saved.at(s).toolTip);
        widget->setAccessibleDescription(m_saved.at(s).accessibleDescription);
        m_saved.removeAt(s);
        return;
    }
}

void RejectedInput::tellStatusLine(QWidget* field, const QString& text)
{
    // A status tip goes up from the field to the main window's status line.
    if (!field || !field->hasFocus())
        return;
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(field, &tip);
}

void RejectedInput::showReason(const Entry& entry)
{
    if (entry.field) {
        entry.field->setToolTip(plainToolTip(entry.reason));
        entry.field->setAccessibleDescription(entry.reason);
        tellStatusLine(entry.field, entry.reason);
    }
    if (!entry.label)
        return;
    QStringList reasons;
    for (const Entry& other : qAsConst(m_entries)) {
        if (other.label == entry.label && !reasons.contains(other.reason))
            reasons.append(other.reason);
    }
    entry.label->setToolTip(plainToolTip(reasons.join(QLatin1Char('\n'))));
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
        if (entry.label != label) {
            removeAt(existing);
            reject(field, label, reason);
            return;
        }
        entry.reason = reason;
        showReason(entry);
        emit changed();
        return;
    }

    save(field);
    if (label) {
        save(label);
        label->setStyleSheet(labelStyleSheet(label->palette()));
    }
    m_entries.append(Entry{field, label, reason});
    showReason(m_entries.last());
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, &RejectedInput::fieldDestroyed, Qt::UniqueConnection);
    emit changed();
}

void RejectedInput::removeAt(int i)
{
    const Entry entry = m_entries.takeAt(i);
    if (entry.field) {
        if (!isNeighbour(entry.field))
            entry.field->removeEventFilter(this);
        disconnect(entry.field, &QObject::destroyed, this, &RejectedInput::fieldDestroyed);
        restore(entry.field, false);
        tellStatusLine(entry.field, QString());
    }
    if (!entry.label)
        return;
    for (const Entry& other : qAsConst(m_entries)) {
        if (other.label == entry.label) {
            // Still red for another field: its tool tip keeps only the
            // reasons that remain.
            showReason(other);
            return;
        }
    }
    restore(entry.label, true);
}

void RejectedInput::accept(QWidget* field)
{
    const int i = indexOf(field);
    if (i < 0)
        return;
    removeAt(i);
    emit changed();
}

std::optional<quint64> RejectedInput::checkNumber(QWidget* field, QLabel* label, const QString& text,
                                                  quint64 minimum, quint64 maximum, const QString& reason)
{
    quint64 value = 0;
    if (!InputCheck::readNumber(text, minimum, maximum, &value)) {
        reject(field, label, reason);
        return std::nullopt;
    }
    accept(field);
    return value;
}

void RejectedInput::acceptWithin(const QWidget* container)
{
    if (!container)
        return;
    bool removed = false;
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        const QWidget* field = m_entries.at(i).field;
        if (field && (field == container || container->isAncestorOf(field))) {
            removeAt(i);
            removed = true;
        }
    }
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

QString RejectedInput::describe(const Entry& entry) const
{
    // From the field outwards: every tab page around it (a tab widget keeps
    // its pages in an inner stack), up to the page stack's entry.
    QStringList places;
    for (const QWidget* widget = entry.field; widget; widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        if (!parent)
            break;
        if (m_pages && parent == m_pages) {
            const QString title = m_pageTitles.value(m_pages->indexOf(const_cast<QWidget*>(widget)));
            if (!title.isEmpty())
                places.prepend(plainTitle(title));
            break;
        }
        auto* tabs = qobject_cast<const QTabWidget*>(parent->parentWidget());
        if (tabs && qobject_cast<const QStackedWidget*>(parent)) {
            const int index = tabs->indexOf(const_cast<QWidget*>(widget));
            if (index >= 0)
                places.prepend(plainTitle(tabs->tabText(index)));
        }
    }
    if (entry.label) {
        const QString label = plainTitle(entry.label->text());
        if (!label.isEmpty())
            places.append(label);
    }
    const QString place = places.join(QStringLiteral(" \u203a "));
    return place.isEmpty() ? entry.reason : place + QStringLiteral(": ") + entry.reason;
}

QStringList RejectedInput::descriptions() const
{
    QStringList result;
    for (const Entry& entry : m_entries)
        result.append(describe(entry));
    return result;
}

bool RejectedInput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        auto* field = qobject_cast<QWidget*>(watched);
        if (field && !field->isEnabled())
            accept(field);
        // A greyed control's reason stands while it is off.
        const int g = indexOfGreyed(field);
        if (g >= 0)
            showGreyed(m_greyed.at(g));
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The reason stands in the status line while the field has the
        // keyboard; the line empties when the focus leaves. A neighbour of a
        // greyed control tells why that control is off.
        auto* field = qobject_cast<QWidget*>(watched);
        const int i = indexOf(field);
        const QString reason = i >= 0 ? m_entries.at(i).reason : greyedReasonFor(field);
        if (field && !reason.isEmpty()) {
            QStatusTipEvent tip(event->type() == QEvent::FocusIn ? reason : QString());
            QCoreApplication::sendEvent(field, &tip);
        }
    }
    return QObject::eventFilter(watched, event);
}

void RejectedInput::fieldDestroyed(QObject* field)
{
    // The QPointer is already null here: drop every entry whose field went.
    bool removed = false;
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (!m_entries.at(i).field || m_entries.at(i).field == field) {
            removeAt(i);
            removed = true;
        }
    }
    if (removed)
        emit changed();
}

} // namespace veltrano::gui
