/*
 * Drops the selection when a press hits no item, before base handling.
 */
#include "qmylistview.h"

#include <QMouseEvent>

namespace veltrano {
namespace gui {

QMyListView::QMyListView(QWidget* parent)
    : QListViewTextOnEmpty(parent)
{
}

void QMyListView::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->pos()).isValid())
        clearSelection();
    // Runs for presses on items too, keeping their base handling.
    QListViewTextOnEmpty::mousePressEvent(event);
}

} // namespace gui
} // namespace veltrano
