#pragma once

// Context menus and row keys of lists for the keyboard.
//
// The pointer opens a list's menu where it points. The Menu key and
// Shift+F10 open it at the list's current row, with the first entry that
// can be chosen active, so that Return chooses it at once; where that entry
// ends a user's session or takes data away (markEndsOrDeletes), nothing is
// active, and choosing it takes a key more:
//
//   openMenusFromKeyboard(view);   // once, when the list is set up
//                                  // (a MyTableView does it itself)
//   connect(view, &QWidget::customContextMenuRequested, ...);
//   ... in the slot: QMenu menu; ...; execListMenu(menu, view);
//   ... or, for a menu the list keeps: popupListMenu(m_menu, view, pos);
//
// A table whose rows a header click sorts is sorted from the keyboard too:
// its menu ends with "Sort by", one entry a column (the sorted one checked;
// choosing it again turns the order round) and the two orders (the one the
// rows stand in checked), and where the list opens no menu of its own the
// Menu key opens one with "Sort by" alone.
//
// Every list with a delete action gives its row actions keys as well
// (addRowKeys): Return or Enter for the edit action, Delete for the delete
// action, named in the menu beside the entries.

class QAbstractItemView;
class QAction;
class QMenu;
class QPoint;

namespace veltrano::gui {

// The Menu key and Shift+F10 in `view` ask for its context menu
// (customContextMenuRequested, at its current row, in the viewport's
// coordinates as the pointer's request is).
void openMenusFromKeyboard(QAbstractItemView* view);

// Whether the request being handled for `view` came from the keyboard.
bool menuAskedByKeyboard(const QAbstractItemView* view);

// Where `menu` opens for `view`: below the current row when the keyboard
// asked for it (the top left of the list when no row is current), else at
// the pointer.
QPoint listMenuPosition(const QAbstractItemView* view);

// An action that ends a user's session (a disconnect) or takes data away (a
// delete, an unblock): a menu the keyboard opens never leaves it one Return
// away.
void markEndsOrDeletes(QAction* action);
bool endsOrDeletes(const QAction* action);

// The entry a menu the keyboard opened starts on: its first enabled entry,
// or none where that one ends a session or takes data away.
QAction* keyboardStartEntry(const QMenu& menu);

// A menu of the menu bar: opened from the keyboard it starts on its first
// enabled entry, as the toolkit has it, but never on one that ends a
// session or takes data away (markEndsOrDeletes): it starts on the next
// entry then.
void openOffEndings(QMenu* menu);

// Shows `menu` for `view` at listMenuPosition, with keyboardStartEntry
// active when the keyboard asked for it; gives the chosen action.
QAction* execListMenu(QMenu& menu, QAbstractItemView* view);

// Shows `menu` for `view` without waiting for a choice: at the current row
// with keyboardStartEntry active when the keyboard asked for it, else at
// `requested` (the request's point in the viewport).
void popupListMenu(QMenu* menu, QAbstractItemView* view, const QPoint& requested);

// Return and Enter trigger `edit`, Delete triggers `remove` (either may be
// null) while `view` has the focus and a row selected; the actions show
// those keys in a menu, and `remove` is marked as one that takes data away.
void addRowKeys(QAbstractItemView* view, QAction* edit, QAction* remove);

} // namespace veltrano::gui
