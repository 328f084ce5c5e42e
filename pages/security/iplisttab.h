#pragma once

// What the Deny-List and Allow-List tabs share: the set-up of the list view,
// the fill of an address list that keeps the selection, the entries of the
// selected rows, their deletion, the context menu, and the lookup of an
// address among the entries.

#include "security/QIPorRangeEntry.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QAction;
class QSortFilterProxyModel;
class QWidget;

namespace veltrano::gui {
class MyTableView;
}

namespace veltrano::gui::security {

// Sets the list view up (setUpTableView) and the proxy over the model
// (case-insensitive sorting).
void setUpIpList(MyTableView* view, QSortFilterProxyModel* proxy, QAbstractItemModel* model);

// Puts the new entries into the list's model (setList) with the selected
// rows kept; the first fill shows the proxy in the view, sorted by address.
void fillIpList(MyTableView* view, QSortFilterProxyModel* proxy, const std::function<void()>& setList);

// The entry of the selected row an edit acts on (selectedRowIndex), or null.
veltrano::data::security::QIPorRangeEntryPtr selectedIpEntry(MyTableView* view);
// The entries of the selected rows, top to bottom.
QList<veltrano::data::security::QIPorRangeEntryPtr> selectedIpEntries(MyTableView* view);

// Marks the entries of every selected row deleted (-1) and refills the list
// with `refill`; nothing stays selected (SelectionClearedAfterDelete). False
// when no row was selected.
bool deleteSelectedIpEntries(MyTableView* view, const std::function<void()>& refill);

// The list's context menu at the mouse pointer: Add, Edit (when the list has
// it) and Delete, the last two on while a row is selected.
void execIpListMenu(QWidget* parent, MyTableView* view, QAction* add, QAction* edit, QAction* remove);

// The list entry whose address equals the text exactly, deleted ones
// included.
veltrano::data::security::QIPorRangeEntryPtr findIpEntry(const QList<veltrano::data::security::QIPorRangeEntryPtr>& list,
                                                         const QString& ipOrRange);

} // namespace veltrano::gui::security
