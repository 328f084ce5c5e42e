/*
 * Drops the selection when a press hits no item, then lets the base class handle that press as any
 * other.
 */
#include "deselectinglistview.h"

#include <QMouseEvent>

namespace veltrano {
namespace gui {

DeselectingListView::DeselectingListView(QWidget* parent)
    : QListViewTextOnEmpty(parent)
{
}

void DeselectingListView::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->pos()).isValid())
        clearSelection();
    QListViewTextOnEmpty::mousePressEvent(event);
}

} // namespace gui
} // namespace veltrano
