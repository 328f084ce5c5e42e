// The Deny-List and Allow-List tabs: addresses and networks the security
// module always refuses or always lets through (for GeoIP filtering,
// brute-force protection or both). Entries are marked 0 when added or
// changed and -1 when deleted; a deleted entry stays hidden until Save.

#include "securitypage.h"

#include "tableviews.h"
#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "iporrangedialog.h"
#include "deselectingtableview.h"
#include "security/QSecurityListModels.h"
#include "ui_securitypage.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntry;
using veltrano::data::security::QIPorRangeEntryAllowFilterProxyModel;
using veltrano::data::security::QIPorRangeEntryAllowModel;
using veltrano::data::security::QIPorRangeEntryDenyFilterProxyModel;
using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;

namespace {

// The list entry whose address equals the text exactly, deleted ones
// included.
QIPorRangeEntryPtr findEntry(const QList<QIPorRangeEntryPtr>& list, const QString& ipOrRange)
{
    // The comparison is of plain text and minds the case, so the same network written in two ways
    // counts as two entries. The pointer returned shares the object with the list: changing it
    // changes the listed entry. Null means that nothing matched.
    for (const QIPorRangeEntryPtr& entry : list) {
        if (entry->ipOrRange() == ipOrRange)
            return entry;
    }
    return QIPorRangeEntryPtr();
}

} // namespace

void SecurityPage::initIpListTabs()
{
    auto* form = ui();

    setUpTableView(form->bastorinDenyListList);
    connect(form->bastorinDenyListList, &QWidget::customContextMenuRequested, this,
            &SecurityPage::rdsecDenyIpRangeContextMenu);
    connect(form->bastorinDenyListAdd, &QPushButton::clicked, this, &SecurityPage::rdsecDenyIpRangeAdd);
    connect(form->bastorinDenyListRemove, &QPushButton::clicked, this, &SecurityPage::rdsecDenyIpRangeRemove);
    // The actions belong to the page and not to a menu, so they outlive the context menus, which
    // are built anew each time they are opened.
    m_rdsecDenyListAddAction = new QAction(tr("Add"), this);
    m_rdsecDenyListDeleteAction = new QAction(tr("Delete"), this);
    connect(m_rdsecDenyListAddAction, &QAction::triggered, this, &SecurityPage::rdsecDenyIpRangeAdd);
    connect(m_rdsecDenyListDeleteAction, &QAction::triggered, this, &SecurityPage::rdsecDenyIpRangeRemove);
    m_rdsecDenyListModel = new QIPorRangeEntryDenyModel(this);
    m_rdsecDenyListProxyModel = new QIPorRangeEntryDenyFilterProxyModel(this);
    m_rdsecDenyListProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdsecDenyListProxyModel->setSourceModel(m_rdsecDenyListModel);
    // This first fill also sets the proxy as the view's model. Before that the view has no
    // selection model, so the connection to it must come after this call.
    rdsecUpdateDenyIpRangeList();
    connect(form->bastorinDenyListList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SecurityPage::rdsecDenyIpRangeSelectionChanged);
    enableWithSelection(form->bastorinDenyListList, {form->bastorinDenyListRemove});

    setUpTableView(form->bastorinAllowListList);
    connect(form->bastorinAllowListList, &QWidget::customContextMenuRequested, this,
            &SecurityPage::rdsecAllowIpRangeContextMenu);
    connect(form->bastorinAllowListAdd, &QPushButton::clicked, this, &SecurityPage::rdsecAllowIpRangeAdd);
    connect(form->bastorinAllowListEdit, &QPushButton::clicked, this, &SecurityPage::rdsecAllowIpRangeEdit);
    connect(form->bastorinAllowListRemove, &QPushButton::clicked, this, &SecurityPage::rdsecAllowIpRangeRemove);
    // The slot does not use the index that was double-clicked; it works on the view's current row,
    // just as the button and the menu action do.
    connect(form->bastorinAllowListList, &QAbstractItemView::doubleClicked, this,
            &SecurityPage::rdsecAllowIpRangeEdit);
    m_rdsecAllowListAddAction = new QAction(tr("Add"), this);
    m_rdsecAllowListEditAction = new QAction(tr("Edit"), this);
    m_rdsecAllowListDeleteAction = new QAction(tr("Delete"), this);
    connect(m_rdsecAllowListAddAction, &QAction::triggered, this, &SecurityPage::rdsecAllowIpRangeAdd);
    connect(m_rdsecAllowListEditAction, &QAction::triggered, this, &SecurityPage::rdsecAllowIpRangeEdit);
    connect(m_rdsecAllowListDeleteAction, &QAction::triggered, this, &SecurityPage::rdsecAllowIpRangeRemove);
    m_rdsecAllowListModel = new QIPorRangeEntryAllowModel(this);
    m_rdsecAllowListProxyModel = new QIPorRangeEntryAllowFilterProxyModel(this);
    m_rdsecAllowListProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdsecAllowListProxyModel->setSourceModel(m_rdsecAllowListModel);
    // As with the deny list, the fill has to come before the connection to the selection model.
    rdsecUpdateAllowIpRangeList();
    connect(form->bastorinAllowListList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SecurityPage::rdsecAllowIpRangeSelectionChanged);
    enableWithSelection(form->bastorinAllowListList, {form->bastorinAllowListRemove, form->bastorinAllowListEdit});
}

// ---- fills ----------------------------------------------------------------------

void SecurityPage::fillIpList(DeselectingTableView* view, QSortFilterProxyModel* proxy, const QList<QIPorRangeEntryPtr>& list)
{
    // Taken before setList changes the rows. Numbers are kept and not addresses, so after a delete
    // they can mean other entries: when row 1 of four goes, number 1 stands for the former row 2.
    const QList<int> selectedRows = selectedRowNumbers(view);
    // The proxy tells which list is meant; any proxy but the deny list's leads to the allow model.
    // The model gets the whole list, entries marked -1 included, and hiding those is left to the
    // filter proxy.
    if (proxy == m_rdsecDenyListProxyModel)
        m_rdsecDenyListModel->setList(list);
    else
        m_rdsecAllowListModel->setList(list);
    // True only at the first fill. Setting the model again each time would replace the view's
    // selection model and cut the connections made to it in initIpListTabs.
    if (view->model() != proxy) {
        view->setModel(proxy);
        fitColumnsOnFirstFill(view, 0);
        // Later fills keep the column and order the administrator sorted by.
        proxy->sort(0, Qt::AscendingOrder);
    }
    selectRowsAgain(view, selectedRows);
    view->horizontalHeader()->setStretchLastSection(true);
}

void SecurityPage::rdsecUpdateDenyIpRangeList()
{
    // Without a configuration the list is filled with nothing, so entries from an earlier session
    // do not stay on view.
    const auto config = context()->rdsecServerConfig();
    fillIpList(ui()->bastorinDenyListList, m_rdsecDenyListProxyModel,
               config ? config->denyList() : QList<QIPorRangeEntryPtr>());
}

void SecurityPage::rdsecUpdateAllowIpRangeList()
{
    const auto config = context()->rdsecServerConfig();
    fillIpList(ui()->bastorinAllowListList, m_rdsecAllowListProxyModel,
               config ? config->allowList() : QList<QIPorRangeEntryPtr>());
}

QIPorRangeEntryPtr SecurityPage::currentIpEntry(DeselectingTableView* view) const
{
    // Before the first fill the view has no model, and the cast then gives null.
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
    if (!proxy)
        return QIPorRangeEntryPtr();
    const QModelIndex source = proxy->mapToSource(view->currentIndex());
    if (!source.isValid())
        return QIPorRangeEntryPtr();
    // The role of the deny model is used for both lists, so the allow model has to answer to the
    // same role number. The result shares its object with the configuration's list, which is what
    // lets the callers change an entry in place.
    return source.model()->data(source, QIPorRangeEntryDenyModel::EntryRole).value<QIPorRangeEntryPtr>();
}

// ---- deny list ------------------------------------------------------------------

void SecurityPage::rdsecDenyIpRangeAdd()
{
    // The dialog writes the address into this entry through a bare pointer, so the entry is
    // declared first and outlives the dialog. A cancelled dialog just lets it go.
    QIPorRangeEntryPtr entry(new QIPorRangeEntry(QString(), 0));
    IpOrRange dialog(entry.data(), false, false, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The configuration is fetched after the dialog has closed, so the entry goes into the one
    // that is current then.
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;

    QList<QIPorRangeEntryPtr> list = config->denyList();
    if (const QIPorRangeEntryPtr existing = findEntry(list, entry->ipOrRange())) {
        // An entry deleted since the load comes back (with the options the
        // server gave it); one that is listed stays as it is.
        if (existing->lastUpdated() != -1)
            return;
        // The entry is shared with the configuration's list, so changing the mark is enough and
        // setDenyList is not needed. The new entry from the dialog is dropped.
        existing->setLastUpdated(0);
    } else {
        // list is a copy, so the longer list has to be handed back to the configuration.
        list.append(entry);
        config->setDenyList(list);
    }
    rdsecUpdateDenyIpRangeList();
    host().updateSaveEnabled();
}

void SecurityPage::rdsecDenyIpRangeRemove()
{
    const QIPorRangeEntryPtr entry = currentIpEntry(ui()->bastorinDenyListList);
    if (!entry)
        return;
    // The entry is marked and not taken out of the list, so that rdsecDenyIpRangeAdd can find it
    // and bring it back if the same address is added before Save.
    entry->setLastUpdated(-1);
    rdsecUpdateDenyIpRangeList();
    // The refill may have changed which rows are selected, so the state of the Remove button is
    // worked out again.
    updateSelectionButtons(ui()->bastorinDenyListList);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecDenyIpRangeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->bastorinDenyListList);
}

void SecurityPage::rdsecDenyIpRangeContextMenu(const QPoint&)
{
    QMenu menu(host().dialogParent());
    // Add works without a row, but Delete needs a current one, so only Delete depends on the
    // index.
    m_rdsecDenyListDeleteAction->setEnabled(ui()->bastorinDenyListList->currentIndex().isValid());
    menu.addAction(m_rdsecDenyListAddAction);
    menu.addAction(m_rdsecDenyListDeleteAction);
    menu.exec(QCursor::pos());
}

// ---- allow list -----------------------------------------------------------------

void SecurityPage::rdsecAllowIpRangeAdd()
{
    // A new entry starts with both services chosen, and the dialog can change that choice. The
    // deny list starts with a mask of 0 instead.
    QIPorRangeEntryPtr entry(new QIPorRangeEntry(QString(),
                                                 QIPorRangeEntry::GeoIP | QIPorRangeEntry::BruteForceProtection));
    IpOrRange dialog(entry.data(), true, false, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;

    QList<QIPorRangeEntryPtr> list = config->allowList();
    if (const QIPorRangeEntryPtr existing = findEntry(list, entry->ipOrRange())) {
        // The listed (or deleted) entry takes the chosen services.
        existing->setOptionsMask(entry->optionsMask());
        existing->setLastUpdated(0);
    } else {
        list.append(entry);
        config->setAllowList(list);
    }
    rdsecUpdateAllowIpRangeList();
    host().updateSaveEnabled();
}

void SecurityPage::rdsecAllowIpRangeEdit()
{
    const QIPorRangeEntryPtr entry = currentIpEntry(ui()->bastorinAllowListList);
    if (!entry)
        return;
    // The dialog works on a copy, so cancelling leaves the listed entry untouched. Accepting
    // without a change also returns early, so the entry is not marked as changed.
    QIPorRangeEntry copy(*entry);
    IpOrRange dialog(&copy, true, true, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted || copy == *entry)
        return;
    *entry = copy;
    // The mark is set after the assignment, so that nothing copied over with the entry can replace
    // it. The object is the one in the configuration's list, so no setAllowList is needed.
    entry->setLastUpdated(0);
    rdsecUpdateAllowIpRangeList();
    host().updateSaveEnabled();
}

void SecurityPage::rdsecAllowIpRangeRemove()
{
    const QIPorRangeEntryPtr entry = currentIpEntry(ui()->bastorinAllowListList);
    if (!entry)
        return;
    // As in the deny list, the entry stays in the configuration with its mark, and adding the same
    // address before Save revives it with the services chosen then.
    entry->setLastUpdated(-1);
    rdsecUpdateAllowIpRangeList();
    updateSelectionButtons(ui()->bastorinAllowListList);
    host().updateSaveEnabled();
}

void SecurityPage::rdsecAllowIpRangeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->bastorinAllowListList);
}

void SecurityPage::rdsecAllowIpRangeContextMenu(const QPoint&)
{
    QMenu menu(host().dialogParent());
    // Edit and Delete both act on the current row, so one check serves for the two.
    const bool onRow = ui()->bastorinAllowListList->currentIndex().isValid();
    m_rdsecAllowListEditAction->setEnabled(onRow);
    m_rdsecAllowListDeleteAction->setEnabled(onRow);
    menu.addAction(m_rdsecAllowListAddAction);
    menu.addAction(m_rdsecAllowListEditAction);
    menu.addAction(m_rdsecAllowListDeleteAction);
    menu.exec(QCursor::pos());
}

} // namespace veltrano::gui::security
