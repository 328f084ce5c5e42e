#include "linkfocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace veltrano::gui {

namespace {

class LinkFocus : public QObject
{
public:
    static constexpr const char* kName = "quorvane-link-focus";

    explicit LinkFocus(QLabel* label)
        : QObject(label)
        , m_label(label)
    {
        setObjectName(QLatin1String(kName));
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label)
            return false;
        if (event->type() == QEvent::KeyPress)
            return backFromFirstLink(static_cast<QKeyEvent*>(event));
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        if (!(m_label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard) || m_label->hasSelectedText())
            return false;
        // The label first takes the focus as usual; the key that moves
        // between its links then marks the first (last) one, as a second
        // Tab (Shift+Tab) would.
        m_label->removeEventFilter(this);
        QCoreApplication::sendEvent(m_label, event);
        m_label->installEventFilter(this);
        QKeyEvent key(QEvent::KeyPress, reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(m_label, &key);
        return true;
    }

private:
    // Shift+Tab on the first link: the label would mark that link again and
    // keep the focus for ever; it goes to the stop before the label, as
    // Tab after the last link goes to the one after it.
    bool backFromFirstLink(QKeyEvent* key)
    {
        const bool back = key->key() == Qt::Key_Backtab
                          || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!back || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !m_label->hasSelectedText())
            return false;
        const int marked = m_label->selectionStart();
        m_label->removeEventFilter(this);
        QCoreApplication::sendEvent(m_label, key);
        m_label->installEventFilter(this);
        if (m_label->hasFocus() && m_label->selectionStart() == marked) {
            if (QWidget* before = stopBefore())
                before->setFocus(Qt::BacktabFocusReason);
        }
        return true;
    }

    // The stop Shift+Tab reaches from the label: the widget before it in the
    // focus chain that takes the focus by Tab, shown and enabled, in its
    // window (the window's last such one, going round).
    QWidget* stopBefore() const
    {
        QWidget* window = m_label->window();
        for (QWidget* widget = m_label->previousInFocusChain(); widget && widget != m_label;
             widget = widget->previousInFocusChain()) {
            if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
                && widget->isVisibleTo(window) && widget->isEnabled())
                return widget;
        }
        return nullptr;
    }

    QLabel* m_label;
};

} // namespace

void markLinkOnTabFocus(QLabel* label)
{
    if (label->findChild<QObject*>(QLatin1String(LinkFocus::kName), Qt::FindDirectChildrenOnly))
        return;
    new LinkFocus(label);
}

} // namespace veltrano::gui
