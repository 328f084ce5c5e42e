#include "iplisttab.h"

#include "listmenu.h"
#include "mytableview.h"
#include "security/QSecurityListModels.h"
#include "tableviews.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QSortFilterProxyModel>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;

void setUpIpList(MyTableView* view, QSortFilterProxyModel* proxy, QAbstractItemModel* model)
{
    setUpTableView(view);
    openMenusFromKeyboard(view);
    proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy->setSourceModel(model);
}

void fillIpList(MyTableView* view, QSortFilterProxyModel* proxy, const std::function<void()>& setList)
{
    const QList<int> selectedRows = selectedRowNumbers(view);
    setList();
    if (view->model() != proxy) {
        view->setModel(proxy);
        fitColumnsOnFirstFill(view, 0);
        // Later fills keep the column and order the administrator sorted by.
        // Through the view, so that the header's indicator agrees.
        view->sortByColumn(0, Qt::AscendingOrder);
    }
    selectRowsAgain(view, selectedRows);
    view->horizontalHeader()->setStretchLastSection(true);
}

namespace {

QIPorRangeEntryPtr entryAt(MyTableView* view, const QModelIndex& index)
{
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
    if (!proxy)
        return QIPorRangeEntryPtr();
    const QModelIndex source = proxy->mapToSource(index);
    if (!source.isValid())
        return QIPorRangeEntryPtr();
    return source.model()->data(source, QIPorRangeEntryDenyModel::EntryRole).value<QIPorRangeEntryPtr>();
}

} // namespace

QIPorRangeEntryPtr selectedIpEntry(MyTableView* view)
{
    return entryAt(view, selectedRowIndex(view));
}

QList<QIPorRangeEntryPtr> selectedIpEntries(MyTableView* view)
{
    QList<QIPorRangeEntryPtr> entries;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        if (const QIPorRangeEntryPtr entry = entryAt(view, index))
            entries.append(entry);
    }
    return entries;
}

bool deleteSelectedIpEntries(MyTableView* view, const std::function<void()>& refill)
{
    const QList<QIPorRangeEntryPtr> entries = selectedIpEntries(view);
    if (entries.isEmpty())
        return false;
    const SelectionClearedAfterDelete cleared(view);
    for (const QIPorRangeEntryPtr& entry : entries)
        entry->setLastUpdated(-1);
    refill();
    return true;
}

void execIpListMenu(QWidget* parent, MyTableView* view, QAction* add, QAction* edit, QAction* remove)
{
    QMenu menu(parent);
    const bool onRow = hasSelectedRow(view);
    menu.addAction(add);
    if (edit) {
        edit->setEnabled(onRow);
        menu.addAction(edit);
    }
    remove->setEnabled(onRow);
    menu.addAction(remove);
    execListMenu(menu, view);
}

QIPorRangeEntryPtr findIpEntry(const QList<QIPorRangeEntryPtr>& list, const QString& ipOrRange)
{
    for (const QIPorRangeEntryPtr& entry : list) {
        if (entry->ipOrRange() == ipOrRange)
            return entry;
    }
    return QIPorRangeEntryPtr();
}

} // namespace veltrano::gui::security
