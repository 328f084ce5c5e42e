/*
 * Connects a list view, its buttons, its context menu and its keys to the allow list in the cached
 * server configuration. Add, edit and remove change the entries in that cache, refill the model
 * from it and let the host work out again whether Save is available. The view reads the model
 * through a filter proxy, so what it shows can be less than what the cache holds. build() has to
 * run before any fill, because it creates the models.
 */
#include "allowlisttab.h"

#include "allowlisttab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "mytableview.h"
#include "iplisttab.h"
#include "iporrangedialog.h"
#include "security/QSecurityListModels.h"
#include "rowactions.h"
#include "ui_allowlisttab.h"
#include "listmenu.h"

#include <QAction>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntry;
using veltrano::data::security::QIPorRangeEntryAllowFilterProxyModel;
using veltrano::data::security::QIPorRangeEntryAllowModel;
using veltrano::data::security::QIPorRangeEntryPtr;

AllowListTab::AllowListTab(PageHost& host, QWidget* parent)
    : IpListTab(host, parent)
    , m_ui(std::make_unique<Ui::AllowListTab>())
{
    setObjectName(QStringLiteral("bastorinAllowList"));
}

// Defined here because the unique_ptr can delete the form only where Ui::AllowListTab is a
// complete type.
AllowListTab::~AllowListTab() = default;

void AllowListTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_allowlisttab);
    auto* form = ui();

    connect(form->bastorinAllowListList, &QWidget::customContextMenuRequested, this,
            &AllowListTab::rdsecAllowIpRangeContextMenu);
    connect(form->bastorinAllowListAdd, &QPushButton::clicked, this, &AllowListTab::rdsecAllowIpRangeAdd);
    connect(form->bastorinAllowListEdit, &QPushButton::clicked, this, &AllowListTab::rdsecAllowIpRangeEdit);
    connect(form->bastorinAllowListRemove, &QPushButton::clicked, this, &AllowListTab::rdsecAllowIpRangeRemove);
    // The slot takes no index, so a double click edits the selected entry just as the Edit button
    // does.
    connect(form->bastorinAllowListList, &QAbstractItemView::doubleClicked, this,
            &AllowListTab::rdsecAllowIpRangeEdit);
    m_rdsecAllowListAddAction = new QAction(tr("Add"), this);
    m_rdsecAllowListEditAction = new QAction(tr("Edit"), this);
    m_rdsecAllowListDeleteAction = new QAction(tr("Delete"), this);
    connect(m_rdsecAllowListAddAction, &QAction::triggered, this, &AllowListTab::rdsecAllowIpRangeAdd);
    connect(m_rdsecAllowListEditAction, &QAction::triggered, this, &AllowListTab::rdsecAllowIpRangeEdit);
    connect(m_rdsecAllowListDeleteAction, &QAction::triggered, this, &AllowListTab::rdsecAllowIpRangeRemove);
    m_rdsecAllowListModel = new QIPorRangeEntryAllowModel(this);
    m_rdsecAllowListProxyModel = new QIPorRangeEntryAllowFilterProxyModel(this);
    setUpList(form->bastorinAllowListList, m_rdsecAllowListProxyModel, m_rdsecAllowListModel);
    // The list shows its columns from the start, with or without a session.
    rdsecUpdateAllowIpRangeList();
    // A view has a selection model only once a model is set, so this connection has to follow the
    // list's setup.
    connect(form->bastorinAllowListList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AllowListTab::rdsecAllowIpRangeSelectionChanged);
    enableWithSelection(form->bastorinAllowListList, {form->bastorinAllowListRemove, form->bastorinAllowListEdit});
    // As on the deny list: Delete deletes the selected rows, Return edits;
    // the menu names the keys.
    addRowKeys(form->bastorinAllowListList, m_rdsecAllowListEditAction, m_rdsecAllowListDeleteAction);
}

void AllowListTab::refill()
{
    if (context()->isBastorinSupported())
        rdsecUpdateAllowIpRangeList();
}

void AllowListTab::sessionEnded()
{
    m_rdsecAllowListModel->setList({});
}

void AllowListTab::rdsecUpdateAllowIpRangeList()
{
    // Without a configuration the model gets an empty list, which leaves the columns without rows.
    const auto config = context()->rdsecServerConfig();
    fillList([&] {
        m_rdsecAllowListModel->setList(config ? config->allowList() : QList<QIPorRangeEntryPtr>());
    });
}

void AllowListTab::rdsecAllowIpRangeAdd()
{
    // A new entry starts with both services chosen; the dialog works directly on this object.
    QIPorRangeEntryPtr entry(new QIPorRangeEntry(QString(),
                                                 QIPorRangeEntry::GeoIP | QIPorRangeEntry::BruteForceProtection));
    IpOrRange dialog(entry.data(), true, false, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Fetched after the dialog closes, since the session may end while it is open.
    const auto config = context()->rdsecServerConfig();
    if (!config)
        return;

    QList<QIPorRangeEntryPtr> list = config->allowList();
    if (const QIPorRangeEntryPtr existing = findEntry(list, entry->ipOrRange())) {
        // The listed (or deleted) entry takes the chosen services and keeps
        // the option bits the dialog has no box for; a listed one that has
        // them already stays as the server has it.
        const int shown = int(QIPorRangeEntry::GeoIP) | int(QIPorRangeEntry::BruteForceProtection);
        // Only the two service bits come from the dialog. An entry stored with GeoIP and some
        // other bit, added again with just BruteForceProtection, ends up with BruteForceProtection
        // and that other bit.
        const int mask = (existing->optionsMask() & ~shown) | (entry->optionsMask() & shown);
        // A deleted entry (-1) goes on even when its mask is equal, because the 0 set below is
        // what brings it back.
        if (existing->lastUpdated() != -1 && existing->optionsMask() == mask)
            return;
        existing->setOptionsMask(mask);
        existing->setLastUpdated(0);
    } else {
        // The list is a local copy, so a new entry reaches the configuration only through
        // setAllowList; the branch above changes an entry the configuration already shares.
        list.append(entry);
        config->setAllowList(list);
    }
    rdsecUpdateAllowIpRangeList();
    host().updateSaveEnabled();
}

void AllowListTab::rdsecAllowIpRangeEdit()
{
    const QIPorRangeEntryPtr entry = selectedEntry();
    if (!entry)
        return;
    // The dialog edits a copy, so Cancel leaves the cached entry untouched and OK without a change
    // does not mark it as changed.
    QIPorRangeEntry copy(*entry);
    IpOrRange dialog(&copy, true, true, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted || copy == *entry)
        return;
    *entry = copy;
    // Set after the assignment, so that the values copied in cannot replace the mark.
    entry->setLastUpdated(0);
    rdsecUpdateAllowIpRangeList();
    host().updateSaveEnabled();
}

void AllowListTab::rdsecAllowIpRangeRemove()
{
    // Save is looked at again only when the helper reports a deletion.
    if (deleteSelectedEntries([this] { rdsecUpdateAllowIpRangeList(); }))
        host().updateSaveEnabled();
}

void AllowListTab::rdsecAllowIpRangeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    // Reads the view's whole selection; the change passed in would not tell what is still
    // selected.
    updateSelectionButtons(ui()->bastorinAllowListList);
}

void AllowListTab::rdsecAllowIpRangeContextMenu(const QPoint&)
{
    execListMenu(m_rdsecAllowListAddAction, m_rdsecAllowListEditAction, m_rdsecAllowListDeleteAction);
}

} // namespace veltrano::gui::security
