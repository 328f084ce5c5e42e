#include "iplisttab.h"

#include "PageHost.h"
#include "listmenu.h"
#include "mytableview.h"
#include "security/QSecurityListModels.h"
#include "columnfit.h"
#include "rowactions.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSortFilterProxyModel>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;

IpListTab::IpListTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
}

IpListTab::~IpListTab() = default;

void IpListTab::setUpList(MyTableView* view, QSortFilterProxyModel* proxy, QAbstractItemModel* model)
{
    m_view = view;
    m_proxy = proxy;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy->setSourceModel(model);
}

void IpListTab::fillList(const std::function<void()>& setList)
{
    MyTableView* const view = m_view;
    QSortFilterProxyModel* const proxy = m_proxy;
    // The model keeps the selection on its entries; an entry gone from the
    // list (one added since a reload) leaves no other row selected in its
    // place, so that the next Edit or Delete cannot reach an entry the
    // administrator never chose.
    setList();
    if (view->model() != proxy) {
        view->setModel(proxy);
        fitColumnsOnFirstFill(view, 0);
        // Later fills keep the column and order the administrator sorted by.
        // Through the view, so that the header's indicator agrees.
        view->sortByColumn(0, Qt::AscendingOrder);
    }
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

QIPorRangeEntryPtr IpListTab::selectedEntry() const
{
    return entryAt(m_view, selectedRowIndex(m_view));
}

QList<QIPorRangeEntryPtr> IpListTab::selectedEntries() const
{
    QList<QIPorRangeEntryPtr> entries;
    for (const QModelIndex& index : selectedRowIndexes(m_view)) {
        if (const QIPorRangeEntryPtr entry = entryAt(m_view, index))
            entries.append(entry);
    }
    return entries;
}

bool IpListTab::deleteSelectedEntries(const std::function<void()>& refill)
{
    const QList<QIPorRangeEntryPtr> entries = selectedEntries();
    if (entries.isEmpty())
        return false;
    const SelectionClearedAfterDelete cleared(m_view);
    for (const QIPorRangeEntryPtr& entry : entries)
        entry->setLastUpdated(-1);
    refill();
    return true;
}

void IpListTab::execListMenu(QAction* add, QAction* edit, QAction* remove)
{
    QMenu menu(host().dialogParent());
    const bool onRow = hasSelectedRow(m_view);
    menu.addAction(add);
    if (edit) {
        edit->setEnabled(onRow);
        menu.addAction(edit);
    }
    remove->setEnabled(onRow);
    menu.addAction(remove);
    veltrano::gui::execListMenu(menu, m_view);
}

QIPorRangeEntryPtr IpListTab::findEntry(const QList<QIPorRangeEntryPtr>& list, const QString& ipOrRange)
{
    for (const QIPorRangeEntryPtr& entry : list) {
        if (entry->ipOrRange() == ipOrRange)
            return entry;
    }
    return QIPorRangeEntryPtr();
}

} // namespace veltrano::gui::security
