// The "Allowed Manager" tab of the server page's advanced settings. Ranges
// go through the IP address dialog, which hands them back normalised. Every
// change goes to the context's current configuration, refills the server
// page and re-evaluates Save.

#include "allowedmanagertab.h"

#include "addresslists.h"
#include "allowedmanagertab_tabstops.h"
#include "ui_allowedmanagertab.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "ipaddressdialog.h"
#include "listmenu.h"
#include "server/QServerConfigData.h"
#include "shownstringlistmodel.h"
#include "rowactions.h"

#include <QAction>
#include <QMenu>
#include <QStringListModel>

namespace veltrano::gui::server {

// Lets the user edit the address ranges kept in the loaded server configuration. The view's model
// is filled from the configuration in the same order, so a row number in the view is also the
// index into the configuration's list. Buttons, context menu, row keys and double click all end in
// the same add, edit and remove slots. These slots never touch the model themselves: they change
// the configuration and let the refill bring the rows up to date.
AllowedManagerTab::AllowedManagerTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::AllowedManagerTab>())
{
    setObjectName(QStringLiteral("serverAdvancedAllowedManagerTab"));
}

AllowedManagerTab::~AllowedManagerTab() = default;

void AllowedManagerTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_allowedmanagertab);
    // A range of megabytes shows by its start; the list keeps it whole.
    m_adminIpRangeModel = new ShownStringListModel(this);

    QObject::connect(ui()->adminIpRangeAdd, &QPushButton::clicked, this, &AllowedManagerTab::addAdminIpRange);
    QObject::connect(ui()->adminIpRangeRemove, &QPushButton::clicked, this, &AllowedManagerTab::removeAdminIpRange);
    QObject::connect(ui()->adminIpRangeEdit, &QPushButton::clicked, this, &AllowedManagerTab::editAdminIpRange);

    ui()->adminIpRangeList->setTextOnEmpty(tr("any"), Qt::AlignLeft);
    ui()->adminIpRangeList->setModel(m_adminIpRangeModel);

    // setModel() gives the view a new selection model, so this connection has to come after it.
    // Made earlier, it would miss the selection in use, and Edit and Remove would not follow it.
    QObject::connect(ui()->adminIpRangeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &AllowedManagerTab::adminIpRangeSelectionChanged);
    // The view emits customContextMenuRequested only under this policy; without it the menu slot
    // would not be called.
    ui()->adminIpRangeList->setContextMenuPolicy(Qt::CustomContextMenu);
    openMenusFromKeyboard(ui()->adminIpRangeList);
    QObject::connect(ui()->adminIpRangeList, &QWidget::customContextMenuRequested, this,
                     &AllowedManagerTab::adminIpRangeContextMenu);

    m_adminIpRangeAddAction = new QAction(tr("Add"), this);
    m_adminIpRangeEditAction = new QAction(tr("Edit"), this);
    m_adminIpRangeDeleteAction = new QAction(tr("Delete"), this);
    QObject::connect(m_adminIpRangeAddAction, &QAction::triggered, this, &AllowedManagerTab::addAdminIpRange);
    QObject::connect(m_adminIpRangeEditAction, &QAction::triggered, this, &AllowedManagerTab::editAdminIpRange);
    QObject::connect(m_adminIpRangeDeleteAction, &QAction::triggered, this, &AllowedManagerTab::removeAdminIpRange);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(ui()->adminIpRangeList, m_adminIpRangeEditAction, m_adminIpRangeDeleteAction);

    // The double-clicked row is also the selected one.
    QObject::connect(ui()->adminIpRangeList, &QAbstractItemView::doubleClicked, this,
                     &AllowedManagerTab::editAdminIpRange);
}

void AllowedManagerTab::refill()
{
    updateAdminIpRangeList();
}

void AllowedManagerTab::updateAdminIpRangeList()
{
    const auto cfg = context()->serverConfig();
    if (!isBuilt() || !cfg)
        return;
    if (cfg->adminIpRangesIsSet()) {
        ui()->adminIpRangeWidget->setEnabled(true);
        m_adminIpRangeModel->setStringList(cfg->adminIpRanges());
        // Setting the string list resets the model, which drops the selection without a
        // selectionChanged signal. The buttons therefore have to be switched off by hand here.
        ui()->adminIpRangeRemove->setEnabled(false);
        ui()->adminIpRangeEdit->setEnabled(false);
    } else {
        ui()->adminIpRangeWidget->setEnabled(false);
    }
}

void AllowedManagerTab::sessionEnded()
{
    // Relies on build() having run, since the model is created there and is null before.
    m_adminIpRangeModel->setStringList({});
}

void AllowedManagerTab::adminIpRangeSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const bool any = hasSelectedRow(ui()->adminIpRangeList);
    ui()->adminIpRangeRemove->setEnabled(any);
    ui()->adminIpRangeEdit->setEnabled(any);
}

void AllowedManagerTab::adminIpRangeContextMenu(const QPoint&)
{
    const bool current = hasSelectedRow(ui()->adminIpRangeList);
    m_adminIpRangeEditAction->setEnabled(current);
    m_adminIpRangeDeleteAction->setEnabled(current);
    m_adminIpRangeAddAction->setEnabled(true);

    // The menu lives only for this call. The actions belong to the tab, and addAction() with an
    // existing action does not take ownership, so they outlive the menu and can be used again.
    QMenu menu(host().dialogParent());
    menu.addAction(m_adminIpRangeAddAction);
    menu.addAction(m_adminIpRangeEditAction);
    menu.addAction(m_adminIpRangeDeleteAction);
    execListMenu(menu, ui()->adminIpRangeList);
}

void AllowedManagerTab::addAdminIpRange()
{
    IpAddress dialog(host().dialogParent());
    // The operands run from left to right, so the configuration is fetched only once the dialog
    // has been accepted. A cancelled dialog, or false from prependAddress(), skips the refill and
    // the Save check.
    if (dialog.exec() != QDialog::Accepted
        || !prependAddress(context()->serverConfig().data(), kAdminIpRanges, dialog.address()))
        return;
    host().fillers().updateServerSettings();
    host().updateSaveEnabled();
}

void AllowedManagerTab::editAdminIpRange()
{
    const QModelIndexList rows = ui()->adminIpRangeList->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    // With several rows selected, only the first index returned is edited.
    editAdminIpRangeIndex(rows.first());
}

void AllowedManagerTab::editAdminIpRangeIndex(const QModelIndex& p_index)
{
    const auto cfg = context()->serverConfig();
    if (!p_index.isValid() || !cfg)
        return;
    const QStringList current = cfg->adminIpRanges();
    // The row comes from the view but indexes the configuration's list, so it is checked against
    // that list: in a list of two ranges, rows 0 and 1 pass and row 2 is refused before at() is
    // reached.
    if (p_index.row() >= current.size())
        return;
    // Taken from the configuration and not from the view, whose text may be only the start of a
    // long range.
    const QString old = current.at(p_index.row());

    IpAddress dialog(host().dialogParent());
    dialog.setAddress(old);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString value = dialog.address();
    // An accepted dialog with an empty address leaves the old range in place; this slot does not
    // delete.
    if (value.isEmpty())
        return;

    // The edited row only: another row with the same text stays as it is.
    QStringList list = current;
    // Replacing by index matters with duplicates: in A, B, A, changing row 2 to C gives A, B, C,
    // where a search for the old text would find row 0 first.
    list[p_index.row()] = value;
    cfg->setAdminIpRanges(list);
    host().fillers().updateServerSettings();
    host().updateSaveEnabled();
}

void AllowedManagerTab::removeAdminIpRange()
{
    // As a local object this is destroyed only when the slot returns, after the removal, the
    // refill and the Save check below.
    const SelectionClearedAfterDelete cleared(ui()->adminIpRangeList);
    // The edit role yields the stored text in full. The display text can be cut short and would
    // then not match the entry in the configuration.
    removeSelectedAddresses(context()->serverConfig().data(), kAdminIpRanges,
                            ui()->adminIpRangeList->selectionModel()->selectedIndexes(), Qt::EditRole);
    ui()->adminIpRangeRemove->setEnabled(false);
    ui()->adminIpRangeEdit->setEnabled(false);
    // Unlike add and edit, this slot has no early return, so the refill runs even when no row was
    // selected.
    host().fillers().updateServerSettings();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
