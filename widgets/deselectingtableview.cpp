/*
 * Adds to a table's handling of presses and Tab, and leaves other keys to the base class.
 */
#include "deselectingtableview.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace veltrano {
namespace gui {

DeselectingTableView::DeselectingTableView(QWidget* parent)
    : QTableView(parent)
{
}

void DeselectingTableView::mousePressEvent(QMouseEvent* event)
{
    // Looked up first, since the base class's handling of the press could change what lies there.
    const QModelIndex index = indexAt(event->pos());
    QTableView::mousePressEvent(event);
    if (!index.isValid()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
}

void DeselectingTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab) {
        // Left unaccepted, Tab is not used up by cell navigation.
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace gui
} // namespace veltrano
