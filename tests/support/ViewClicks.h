#pragma once

// A user's double-click on a row of a list or table, as the mouse gives it:
// the row is scrolled into view and its window shown first, so that the
// click lands on the row wherever the view stands. The pointer's request
// for a list's context menu (a right click) at a point of its viewport. And
// an entry of a list's menu chosen with a click, the menu opened on the
// current row as the Menu key opens it; and the entries of that menu read.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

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

// The name a test knows a menu entry by: the action's object name, or its
// text where it has none.
inline QString menuEntryName(const QAction* action)
{
    return action->objectName().isEmpty() ? action->text() : action->objectName();
}

// Opens the menu of `view` on its current row as the Menu key does, hands
// each of its entries (not a separator, not a submenu) to `read` and closes
// it again; `read` is not called where the list has no menu.
template <typename Read>
void readMenuEntries(QAbstractItemView* view, Read read)
{
    bool came = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&came, &read] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || came)
            return;
        came = true;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && !action->menu())
                read(action);
        }
        menu->close();
    });
    watch.start(0);
    const QRect row = view->visualRect(view->currentIndex());
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    QCoreApplication::processEvents();
    watch.stop();
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        menu->close();
}

// Opens the menu of `view` on its current row as the Menu key does and
// clicks its entry `entry` (the action's object name, or its text where it
// has none), whether the menu waits for the choice or stays up without
// waiting. False when no menu came or the entry was missing or off (the
// menu is closed then).
inline bool chooseMenuEntry(QAbstractItemView* view, const QString& entry)
{
    bool came = false;
    bool chosen = false;
    const auto choose = [&came, &chosen, &entry] {
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        came = true;
        for (QAction* action : menu->actions()) {
            if (menuEntryName(action) != entry || !action->isEnabled())
                continue;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            chosen = true;
            break;
        }
        if (menu && menu->isVisible())
            menu->close();
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch, &came, &choose] {
        choose();
        if (came)
            watch.stop();
    });
    watch.start(0);
    const QRect row = view->visualRect(view->currentIndex());
    const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    watch.stop();
    if (!came)
        choose();
    return came && chosen;
}

} // namespace windowtest
