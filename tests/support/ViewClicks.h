#pragma once

// A user's double-click on a row of a list or table, as the mouse gives it:
// the row is scrolled into view and its window shown first, so that the
// click lands on the row wherever the view stands. And the pointer's request
// for a list's context menu (a right click) at a point of its viewport.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

namespace windowtest {

inline void doubleClickRow(QAbstractItemView* view, int row, int column = 0)
{
    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
    if (!view->window()->isVisible()) {
        view->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    }
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void requestContextMenu(QAbstractItemView* view, const QPoint& at = QPoint(1, 1))
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
}

} // namespace windowtest
