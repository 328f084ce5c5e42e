#include "listmenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace veltrano::gui {

namespace {

const char* const kAskedByKeyboard = "veltranoMenuAskedByKeyboard";
const char* const kOpensFromKeyboard = "veltranoMenuOpensFromKeyboard";
const char* const kEndsOrDeletes = "veltranoEndsOrDeletes";

// The current row's cell in the viewport, as far as it is in sight; empty
// when no row is current or it is scrolled away.
QRect currentRowRect(const QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return QRect();
    return view->visualRect(current).intersected(view->viewport()->rect());
}

bool hasSelectedRow(const QAbstractItemView* view)
{
    const QItemSelectionModel* selection = view->selectionModel();
    return selection && selection->hasSelection();
}

// Asks for the menu of a view as the keyboard does.
class KeyboardMenus : public QObject
{
public:
    explicit KeyboardMenus(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view)
            return false;
        // A list without a menu of its own leaves the keys to Qt.
        if (m_view->contextMenuPolicy() != Qt::CustomContextMenu)
            return false;
        if (event->type() == QEvent::ContextMenu) {
            // The Menu key reaches the focused view as a context menu event
            // of its own reason; the pointer's reaches the viewport.
            if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
                return false;
            ask();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
                ask();
                return true;
            }
        }
        return false;
    }

private:
    void ask()
    {
        const QRect row = currentRowRect(m_view);
        const QPoint at = row.isValid() ? row.center() : QPoint(0, 0);
        m_view->setProperty(kAskedByKeyboard, true);
        QPointer<QAbstractItemView> view(m_view);
        emit m_view->customContextMenuRequested(at);
        if (view)
            view->setProperty(kAskedByKeyboard, QVariant());
    }

    QAbstractItemView* m_view;
};

// Return, Enter and Delete of a view for its row actions.
class RowKeys : public QObject
{
public:
    RowKeys(QAbstractItemView* view, QAction* edit, QAction* remove)
        : QObject(view)
        , m_view(view)
        , m_edit(edit)
        , m_remove(remove)
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QAction* action = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            action = m_edit;
        else if (key->key() == Qt::Key_Delete)
            action = m_remove;
        if (!action || !hasSelectedRow(m_view))
            return false;
        // A menu shown earlier may have left the action off for a list
        // without a selection then; it has one now.
        action->setEnabled(true);
        action->trigger();
        return true;
    }

private:
    QAbstractItemView* m_view;
    QPointer<QAction> m_edit;
    QPointer<QAction> m_remove;
};

} // namespace

void openMenusFromKeyboard(QAbstractItemView* view)
{
    if (!view || view->property(kOpensFromKeyboard).toBool())
        return;
    view->setProperty(kOpensFromKeyboard, true);
    new KeyboardMenus(view);
}

bool menuAskedByKeyboard(const QAbstractItemView* view)
{
    return view && view->property(kAskedByKeyboard).toBool();
}

QPoint listMenuPosition(const QAbstractItemView* view)
{
    if (!menuAskedByKeyboard(view))
        return QCursor::pos();
    const QRect row = currentRowRect(view);
    return view->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
}

void markEndsOrDeletes(QAction* action)
{
    if (action)
        action->setProperty(kEndsOrDeletes, true);
}

bool endsOrDeletes(const QAction* action)
{
    return action && action->property(kEndsOrDeletes).toBool();
}

QAction* keyboardStartEntry(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isEnabled() && action->isVisible() && !action->isSeparator())
            return endsOrDeletes(action) ? nullptr : action;
    }
    return nullptr;
}

QAction* execListMenu(QMenu& menu, QAbstractItemView* view)
{
    const QPoint at = listMenuPosition(view);
    if (menuAskedByKeyboard(view)) {
        if (QAction* first = keyboardStartEntry(menu)) {
            // Once the menu is up: showing it starts without an active entry.
            QPointer<QMenu> shown(&menu);
            QTimer::singleShot(0, &menu, [shown, first] {
                if (shown && shown->actions().contains(first))
                    shown->setActiveAction(first);
            });
        }
    }
    return menu.exec(at);
}

void popupListMenu(QMenu* menu, QAbstractItemView* view, const QPoint& requested)
{
    if (!menuAskedByKeyboard(view)) {
        menu->popup(view->viewport()->mapToGlobal(requested));
        return;
    }
    menu->popup(listMenuPosition(view));
    if (QAction* first = keyboardStartEntry(*menu))
        menu->setActiveAction(first);
}

void addRowKeys(QAbstractItemView* view, QAction* edit, QAction* remove)
{
    if (!view)
        return;
    if (edit && edit->shortcut().isEmpty())
        edit->setShortcut(QKeySequence(Qt::Key_Return));
    if (remove && remove->shortcut().isEmpty())
        remove->setShortcut(QKeySequence(QKeySequence::Delete));
    markEndsOrDeletes(remove);
    for (QAction* action : {edit, remove}) {
        // The keys are the list's (below); the shortcut only names them.
        if (action)
            action->setShortcutContext(Qt::WidgetShortcut);
    }
    new RowKeys(view, edit, remove);
}

} // namespace veltrano::gui
