#include "iplisttab.h"

#include "deselectingtableview.h"
#include "security/QSecurityListModels.h"
#include "tableviews.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;

void fillIpList(DeselectingTableView* view, QSortFilterProxyModel* proxy, const std::function<void()>& setList)
{
    const QList<int> selectedRows = selectedRowNumbers(view);
    setList();
    if (view->model() != proxy) {
        view->setModel(proxy);
        fitColumnsOnFirstFill(view, 0);
        // Later fills keep the column and order the administrator sorted by.
        proxy->sort(0, Qt::AscendingOrder);
    }
    selectRowsAgain(view, selectedRows);
    view->horizontalHeader()->setStretchLastSection(true);
}

namespace {

QIPorRangeEntryPtr entryAt(DeselectingTableView* view, const QModelIndex& index)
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

QIPorRangeEntryPtr selectedIpEntry(DeselectingTableView* view)
{
    return entryAt(view, selectedRowIndex(view));
}

QList<QIPorRangeEntryPtr> selectedIpEntries(DeselectingTableView* view)
{
    QList<QIPorRangeEntryPtr> entries;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        if (const QIPorRangeEntryPtr entry = entryAt(view, index))
            entries.append(entry);
    }
    return entries;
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
