/*
 * Shows the cached configuration's deny list in a table and lets the administrator add and delete
 * its entries. Edits go to the entries of the cached configuration first;
 * rdsecUpdateDenyIpRangeList() then copies the list into the model, the proxy filters it for the
 * view, and the host looks again at whether Save is enabled. The base class does the work on the
 * view: set-up, fill, deletion and menu. build() has to run before the other methods, because it
 * creates the models and actions they use.
 */
#include "denylisttab.h"

#include "denylisttab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "mytableview.h"
#include "iplisttab.h"
#include "iporrangedialog.h"
#include "listmenu.h"
#include "security/QSecurityListModels.h"
#include "rowactions.h"
#include "ui_denylisttab.h"

#include <QAction>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntry;
using veltrano::data::security::QIPorRangeEntryDenyFilterProxyModel;
using veltrano::data::security::QIPorRangeEntryDenyModel;
using veltrano::data::security::QIPorRangeEntryPtr;

DenyListTab::DenyListTab(PageHost& host, QWidget* parent)
    : IpListTab(host, parent)
    , m_ui(std::make_unique<Ui::DenyListTab>())
{
    setObjectName(QStringLiteral("bastorinDenyList"));
}

// Defined here, where the form class is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
DenyListTab::~DenyListTab() = default;

void DenyListTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_denylisttab);
    auto* form = ui();

    connect(form->bastorinDenyListList, &QWidget::customContextMenuRequested, this,
            &DenyListTab::rdsecDenyIpRangeContextMenu);
    connect(form->bastorinDenyListAdd, &QPushButton::clicked, this, &DenyListTab::rdsecDenyIpRangeAdd);
    connect(form->bastorinDenyListRemove, &QPushButton::clicked, this, &DenyListTab::rdsecDenyIpRangeRemove);
    m_rdsecDenyListAddAction = new QAction(tr("Add"), this);
    m_rdsecDenyListDeleteAction = new QAction(tr("Delete"), this);
    connect(m_rdsecDenyListAddAction, &QAction::triggered, this, &DenyListTab::rdsecDenyIpRangeAdd);
    connect(m_rdsecDenyListDeleteAction, &QAction::triggered, this, &DenyListTab::rdsecDenyIpRangeRemove);
    m_rdsecDenyListModel = new QIPorRangeEntryDenyModel(this);
    m_rdsecDenyListProxyModel = new QIPorRangeEntryDenyFilterProxyModel(this);
    setUpList(form->bastorinDenyListList, m_rdsecDenyListProxyModel, m_rdsecDenyListModel);
    // The list shows its columns from the start, with or without a session.
    rdsecUpdateDenyIpRangeList();
    // Connected only after the first fill: that fill puts the proxy into the view, and setModel()
    // gives the view a new selection model. A connection made earlier would miss it.
    connect(form->bastorinDenyListList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DenyListTab::rdsecDenyIpRangeSelectionChanged);
    enableWithSelection(form->bastorinDenyListList, {form->bastorinDenyListRemove});
    addRowKeys(form->bastorinDenyListList, nullptr, m_rdsecDenyListDeleteAction);
}

void DenyListTab::refill()
{
    if (context()->isBastorinSupported())
        rdsecUpdateDenyIpRangeList();
}

void DenyListTab::sessionEnded()
{
    // Emptied directly, whatever the cached configuration still holds.
    m_rdsecDenyListModel->setList({});
}

void DenyListTab::rdsecUpdateDenyIpRangeList()
{
    const auto config = context()->rdsecServerConfig();
    fillList([&] {
        // Without a configuration the model gets an empty list.
        m_rdsecDenyListModel->setList(config ? config->denyList() : QList<QIPorRangeEntryPtr>());
    });
}

void DenyListTab::rdsecDenyIpRangeAdd()
{
    // The dialog writes the accepted address into this entry, which joins the list only further
    // down; on Cancel it is simply dropped.
    QIPorRangeEntryPtr entry(new QIPorRangeEntry(QString(), 0));
    IpOrRange dialog(entry.data(), false, false, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;

    QList<QIPorRangeEntryPtr> list = config->denyList();
    if (const QIPorRangeEntryPtr existing = findEntry(list, entry->ipOrRange())) {
        // An entry deleted since the load comes back (with the options the
        // server gave it); one that is listed stays as it is.
        if (existing->lastUpdated() != -1)
            return;
        // Changes the entry the list already points to, so the list itself need not be stored
        // again.
        existing->setLastUpdated(0);
    } else {
        // This list is a local copy; without setDenyList() the new entry would be lost.
        list.append(entry);
        config->setDenyList(list);
    }
    rdsecUpdateDenyIpRangeList();
    host().updateSaveEnabled();
}

void DenyListTab::rdsecDenyIpRangeRemove()
{
    // The callback runs after the entries are marked. With no row selected nothing changes, and
    // Save is left as it was.
    if (deleteSelectedEntries([this] { rdsecUpdateDenyIpRangeList(); }))
        host().updateSaveEnabled();
}

void DenyListTab::rdsecDenyIpRangeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->bastorinDenyListList);
}

void DenyListTab::rdsecDenyIpRangeContextMenu(const QPoint&)
{
    execListMenu(m_rdsecDenyListAddAction, nullptr, m_rdsecDenyListDeleteAction);
}

} // namespace veltrano::gui::security
