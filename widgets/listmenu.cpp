#include "listmenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace veltrano::gui {

namespace {

const char* const kAskedByKeyboard = "veltranoMenuAskedByKeyboard";
const char* const kOpensFromKeyboard = "veltranoMenuOpensFromKeyboard";
const char* const kEndsOrDeletes = "veltranoEndsOrDeletes";
const char* const kMenuShown = "veltranoListMenuShown";
const char kSortMenuName[] = "sortByMenu";
const char kSortSeparatorName[] = "sortBySeparator";

// The table whose rows a header click sorts, if `view` is one.
QTableView* sortableTable(QAbstractItemView* view)
{
    auto* table = qobject_cast<QTableView*>(view);
    if (!table || !table->isSortingEnabled() || !table->model() || table->model()->columnCount() == 0)
        return nullptr;
    return table;
}

// Takes the sort entries an earlier showing of `menu` got.
void removeSortMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String(kSortSeparatorName)
            || (action->menu() && action->menu()->objectName() == QLatin1String(kSortMenuName))) {
            menu.removeAction(action);
            if (action->menu())
                action->menu()->deleteLater();
            else
                action->deleteLater();
        }
    }
}

// "Sort by" at the end of `menu`: one entry a shown column, the column the
// rows are sorted by checked, then "Ascending" and "Descending", the order
// they are sorted in checked. Choosing a column sorts by it ascending, the
// sorted column again turns its order round: what a click on the header
// does, for a keyboard that cannot reach the header. Choosing an order
// sorts the sorted column so; while the rows stand in the list's own order
// (no column sorted) the orders are off.
void addSortMenu(QMenu& menu, QAbstractItemView* view)
{
    removeSortMenu(menu);
    QTableView* table = sortableTable(view);
    if (!table)
        return;
    QHeaderView* header = table->horizontalHeader();
    QAbstractItemModel* model = table->model();
    auto* sortMenu = new QMenu(QMenu::tr("Sort by"), &menu);
    sortMenu->setObjectName(QLatin1String(kSortMenuName));
    auto* group = new QActionGroup(sortMenu);
    const bool sorted = header->isSortIndicatorShown();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
        if (title.isEmpty())
            title = QMenu::tr("Column %1").arg(visual + 1);
        // A title is a caption of the console; an ampersand in it is no mnemonic.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = sortMenu->addAction(title);
        entry->setObjectName(QStringLiteral("sortByColumn%1").arg(column));
        entry->setCheckable(true);
        entry->setChecked(sorted && header->sortIndicatorSection() == column);
        group->addAction(entry);
        QPointer<QTableView> target(table);
        QObject::connect(entry, &QAction::triggered, table, [target, column] {
            if (!target || !target->isSortingEnabled())
                return;
            const QHeaderView* shownHeader = target->horizontalHeader();
            const bool again = shownHeader->isSortIndicatorShown() && shownHeader->sortIndicatorSection() == column;
            const Qt::SortOrder order = again && shownHeader->sortIndicatorOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            target->horizontalHeader()->setSortIndicatorShown(true);
            target->sortByColumn(column, order);
        });
    }
    // The order of the sorted column, shown and chosen: a header shows it
    // by its mark, which a menu has not.
    const int sortedColumn = sorted ? header->sortIndicatorSection() : -1;
    const bool ordered = sortedColumn >= 0 && sortedColumn < model->columnCount();
    sortMenu->addSeparator();
    auto* orders = new QActionGroup(sortMenu);
    const std::pair<Qt::SortOrder, QString> kOrders[] = {{Qt::AscendingOrder, QMenu::tr("Ascending")},
                                                         {Qt::DescendingOrder, QMenu::tr("Descending")}};
    for (const auto& [order, text] : kOrders) {
        QAction* entry = sortMenu->addAction(text);
        entry->setObjectName(order == Qt::AscendingOrder ? QStringLiteral("sortAscending")
                                                         : QStringLiteral("sortDescending"));
        entry->setCheckable(true);
        entry->setChecked(ordered && header->sortIndicatorOrder() == order);
        entry->setEnabled(ordered);
        orders->addAction(entry);
        QPointer<QTableView> target(table);
        const Qt::SortOrder chosen = order;
        QObject::connect(entry, &QAction::triggered, table, [target, chosen] {
            if (!target || !target->isSortingEnabled())
                return;
            const QHeaderView* shownHeader = target->horizontalHeader();
            const int column = shownHeader->sortIndicatorSection();
            if (!shownHeader->isSortIndicatorShown() || column < 0)
                return;
            target->sortByColumn(column, chosen);
        });
    }
    QAction* separator = menu.addSeparator();
    separator->setObjectName(QLatin1String(kSortSeparatorName));
    menu.addMenu(sortMenu);
}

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
        // A list without a menu of its own leaves the keys to Qt, but for
        // the sorting of a table.
        if (m_view->contextMenuPolicy() != Qt::CustomContextMenu && !sortableTable(m_view))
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
        m_view->setProperty(kMenuShown, QVariant());
        QPointer<QAbstractItemView> view(m_view);
        if (m_view->contextMenuPolicy() == Qt::CustomContextMenu)
            emit m_view->customContextMenuRequested(at);
        if (!view)
            return;
        // Where the list opened no menu of its own (none at all, or none
        // without a current row), the keyboard still sorts a table.
        if (!view->property(kMenuShown).toBool() && sortableTable(view)) {
            QMenu menu(view);
            execListMenu(menu, view);
        }
        if (view) {
            view->setProperty(kAskedByKeyboard, QVariant());
            view->setProperty(kMenuShown, QVariant());
        }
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

namespace {

// Holds the entries that end a session or take data away off while `menu`
// opens, where they come first: a menu the menu bar opens from the keyboard
// starts on its first enabled entry (the toolkit's choice, made as it
// opens). They are held in a group that is off, which keeps what anything
// else sets them to meanwhile, and come back on as the next events are
// handled.
class OpensOffEndings : public QObject
{
public:
    static constexpr const char* kName = "quorvaneOpensOffEndings";

    explicit OpensOffEndings(QMenu* menu)
        : QObject(menu)
        , m_menu(menu)
        , m_held(new QActionGroup(this))
    {
        setObjectName(QLatin1String(kName));
        m_held->setExclusive(false);
        connect(menu, &QMenu::aboutToShow, this, &OpensOffEndings::hold);
    }

private:
    void hold()
    {
        if (!m_held->actions().isEmpty())
            return;
        for (QAction* action : m_menu->actions()) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            if (!endsOrDeletes(action))
                break;
            m_held->addAction(action);
        }
        if (m_held->actions().isEmpty())
            return;
        m_held->setEnabled(false);
        QMetaObject::invokeMethod(this, &OpensOffEndings::release, Qt::QueuedConnection);
    }

    void release()
    {
        m_held->setEnabled(true);
        for (QAction* action : m_held->actions())
            m_held->removeAction(action);
    }

    QMenu* m_menu;
    QActionGroup* m_held;
};

} // namespace

void openOffEndings(QMenu* menu)
{
    if (menu && !menu->findChild<QObject*>(QLatin1String(OpensOffEndings::kName), Qt::FindDirectChildrenOnly))
        new OpensOffEndings(menu);
}

QAction* execListMenu(QMenu& menu, QAbstractItemView* view)
{
    addSortMenu(menu, view);
    if (view)
        view->setProperty(kMenuShown, true);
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
    addSortMenu(*menu, view);
    if (view)
        view->setProperty(kMenuShown, true);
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
