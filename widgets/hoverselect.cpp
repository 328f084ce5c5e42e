/*
 * Puts off mouse selection in a label until the pointer first enters it.
 * selectableByMouseOnHover() fixes the label's vertical size policy and attaches a filter, which
 * adds the selection flag at that moment and then removes itself.
 */
#include "hoverselect.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QSizePolicy>

namespace veltrano::gui {

namespace {

// Switches its label to selection by mouse at the first Enter; the label's
// child, gone once it has done so.
class SelectOnHover : public QObject
{
public:
    explicit SelectOnHover(QLabel* label)
        : QObject(label)
        , m_label(label)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::Enter) {
            m_label->removeEventFilter(this);
            // Added to the present flags, so that links stay clickable where they were.
            m_label->setTextInteractionFlags(m_label->textInteractionFlags() | Qt::TextSelectableByMouse);
            // Not a plain delete, as this object's own eventFilter() is still running.
            deleteLater();
        }
        return false;
    }

private:
    QLabel* m_label;
};

} // namespace

void selectableByMouseOnHover(QLabel* label)
{
    if (!label || (label->textInteractionFlags() & Qt::TextSelectableByMouse))
        return;
    // A filter still waiting for its Enter makes a second one needless.
    for (QObject* child : label->children()) {
        if (dynamic_cast<SelectOnHover*>(child))
            return;
    }
    QSizePolicy policy = label->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Fixed);
    label->setSizePolicy(policy);
    new SelectOnHover(label);
}

} // namespace veltrano::gui
