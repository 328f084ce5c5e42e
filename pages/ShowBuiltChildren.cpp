/*
 * Makes the direct child widgets of an already visible parent visible, except windows and those
 * shown or hidden explicitly before.
 */
#include "ShowBuiltChildren.h"

#include <QString>
#include <QWidget>

namespace veltrano::gui {

void showBuiltChildren(QWidget* parent)
{
    if (!parent->isVisible())
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

} // namespace veltrano::gui
