/*
 * Lists the cached groups in a table view and turns its buttons, double clicks and context menu
 * into adding, editing and deleting. build() creates the form, fills the list and connects
 * everything; refill() and sessionEnded() later reload or empty the same model. The edit and
 * delete slots reach their entry through selectedGroup(), which maps the view's row back through
 * the filter proxy. Changes go to the application context or into the entry itself, then the host
 * updates its save state. ui() is null until build() has run.
 */
#include "qvumgroupstab.h"

#include "qvumgroupstab_tabstops.h"

#include "accountlists.h"
#include "protectedaccount.h"
#include "qvumgroup.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "ui_qvumgroupstab.h"
#include "rowactions.h"
#include "listmenu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace veltrano::gui::usermanagement {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::gui::qvusermanagement::qvumGroup;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVGroupFilterProxyModel;
using veltrano::user::management::QQVGroupModel;
using veltrano::user::management::QQVGroupPtr;

QvumGroupsTab::QvumGroupsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("groupsTab"));
}

// Defaulted here and not in the header, which only forward-declares the form class: unique_ptr
// needs the complete type to delete it.
QvumGroupsTab::~QvumGroupsTab() = default;

void QvumGroupsTab::build()
{
    m_ui = std::make_unique<Ui::QvumGroupsTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_qvumgroupstab);

    auto* form = ui();
    QTableView* groups = form->groupsView;
    groups->setSelectionMode(QAbstractItemView::SingleSelection);
    groups->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(groups, &QWidget::customContextMenuRequested, this, &QvumGroupsTab::qvumGroupsCustomMenuRequested);
    // Fills the list before the two selection connects below, as a view without a model has no
    // selection model to connect to. A later setModel() on the view would give it a new selection
    // model, and both connects would have to be made again.
    qvumUpdateGroupList();
    connect(groups->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QvumGroupsTab::qvumSelectionChangedGroup);
    connect(groups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QvumGroupsTab::updateGroupButtons);
    // The clicked index is dropped; the slot asks selectedGroup() for the row itself, as it does
    // for the button and the menu.
    connect(groups, &QAbstractItemView::doubleClicked, this, &QvumGroupsTab::qvumStartEditGroup);
    updateGroupButtons();
    connect(form->groupsAddButton, &QPushButton::clicked, this, &QvumGroupsTab::qvumStartAddGroup);
    connect(form->groupsDeleteButton, &QPushButton::clicked, this, &QvumGroupsTab::qvumStartDeleteGroup);
    connect(form->groupsEditButton, &QPushButton::clicked, this, &QvumGroupsTab::qvumStartEditGroup);
    // The menu is a child of the host's dialog parent, the three actions are children of this tab.
    // They must exist before qvumGroupsCustomMenuInit() connects them.
    m_qvumGroupMenu = new QMenu(host().dialogParent());
    m_qvumGroupEditAction = new QAction(tr("Edit"), this);
    m_qvumGroupAddAction = new QAction(tr("Add"), this);
    m_qvumGroupDeleteAction = new QAction(tr("Delete"), this);
    qvumGroupsCustomMenuInit();
    connect(form->groupsSetupDomainFirstPushButton, &QPushButton::clicked, this, &QvumGroupsTab::domainRequested);
    showDomainState();
}

void QvumGroupsTab::refill()
{
    if (!context()->isUserManagementSupported())
        return;
    showDomainState();
    qvumUpdateGroupList();
}

void QvumGroupsTab::qvumUpdateGroupList()
{
    fillAccountList(ui()->groupsView, m_qvumGroupModel, m_qvumGroupProxy, context()->qvumGroups(), this,
                    host().dialogParent()->devicePixelRatioF());
    // The buttons are brought up to date by hand: a selection lost in a model reset sends no
    // selectionChanged. Without a selection model there is no list to judge yet.
    if (ui()->groupsView->selectionModel())
        updateGroupButtons();
}

void QvumGroupsTab::showDomainState()
{
    // Page 0 holds the note to set the domain up, page 1 the list.
    ui()->groupsStackedWidget->setCurrentIndex(context()->qvumDomain()->isIncomplete() ? 0 : 1);
}

void QvumGroupsTab::sessionEnded()
{
    // The model is emptied, not deleted, so the view keeps its selection model and the connects
    // made in build(). Before the first fill there is no model.
    if (m_qvumGroupModel)
        m_qvumGroupModel->setList({});
    updateGroupButtons();
}

// The view shows proxy rows, the entries sit in the source model: with a filter or sort, row 0 of
// the view may be row 5 of the model. No proxy or no valid row gives null, which callers must
// check. qvumStartEditGroup() writes through the returned pointer.
QQVGroupPtr QvumGroupsTab::selectedGroup() const
{
    if (!m_qvumGroupProxy)
        return {};
    const QModelIndex source = m_qvumGroupProxy->mapToSource(selectedRowIndex(ui()->groupsView));
    if (!source.isValid())
        return {};
    return m_qvumGroupModel->data(source, QQVGroupModel::EntryRole).value<QQVGroupPtr>();
}

// Runs once, from build(). A second call would connect the actions twice, and one click on Edit
// would open the dialog two times.
void QvumGroupsTab::qvumGroupsCustomMenuInit()
{
    connect(m_qvumGroupEditAction, &QAction::triggered, this, &QvumGroupsTab::qvumStartEditGroup);
    connect(m_qvumGroupAddAction, &QAction::triggered, this, &QvumGroupsTab::qvumStartAddGroup);
    connect(m_qvumGroupDeleteAction, &QAction::triggered, this, &QvumGroupsTab::qvumStartDeleteGroup);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(ui()->groupsView, m_qvumGroupEditAction, m_qvumGroupDeleteAction);
}

void QvumGroupsTab::qvumGroupsCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->groupsView;
    const bool selected = anyRowSelected(view->selectionModel());
    // The menu is put together anew for each request. clear() deletes only actions the menu owns;
    // these belong to the tab and can be added again.
    m_qvumGroupMenu->clear();
    m_qvumGroupMenu->addAction(m_qvumGroupAddAction);
    m_qvumGroupAddAction->setEnabled(true);
    m_qvumGroupMenu->addAction(m_qvumGroupEditAction);
    m_qvumGroupEditAction->setEnabled(selected);
    // Fetched for the id check only: Edit needs just a selected row, Delete also a group that
    // isProtectedAccount() does not claim.
    const QQVGroupPtr group = selectedGroup();
    m_qvumGroupMenu->addAction(m_qvumGroupDeleteAction);
    m_qvumGroupDeleteAction->setEnabled(selected && !(group && isProtectedAccount(group->gid())));
    popupListMenu(m_qvumGroupMenu, view, pos);
}

// The arguments hold only what changed, while the buttons depend on the selection as it now
// stands, so both are ignored.
void QvumGroupsTab::qvumSelectionChangedGroup(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(selected);
    Q_UNUSED(deselected);
    updateGroupButtons();
}

void QvumGroupsTab::updateGroupButtons()
{
    auto* form = ui();
    const QItemSelectionModel* selection = form->groupsView->selectionModel();
    // Without a selection the group counts as null, even if the view still has a current row; that
    // turns Delete and Edit off.
    const QQVGroupPtr group = selection && selection->hasSelection() ? selectedGroup() : QQVGroupPtr();
    form->groupsDeleteButton->setEnabled(group && !isProtectedAccount(group->gid()));
    // Greyed for a built-in account: the reason stands on the status line
    // while the keyboard is on the list or the buttons beside Delete.
    const bool builtIn = group && isProtectedAccount(group->gid());
    // The reason is empty when Delete is off merely because no row is selected, and also when it
    // is on.
    host().rejectedInput().explainDisabled(form->groupsDeleteButton,
                                           builtIn ? tr("Built-in groups (id below 1000) cannot be deleted.") : QString(),
                                           {form->groupsView, form->groupsAddButton, form->groupsEditButton});
    form->groupsEditButton->setEnabled(bool(group));
}

void QvumGroupsTab::qvumStartAddGroup()
{
    // The dialog fills this local group, so a cancelled dialog leaves the cache as it was.
    // Declared before the dialog, it is also destroyed after it.
    QQVGroup scratch;
    qvumGroup dialog(&scratch, true, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    ctx->qvumAddGroup(scratch);
    ctx->qvumRefreshGroupsIfModified();
    host().updateSaveEnabled();
}

void QvumGroupsTab::qvumStartEditGroup()
{
    const QQVGroupPtr group = selectedGroup();
    if (!group)
        return;
    // The dialog works on a copy. Cancel, or OK with nothing changed, returns before the entry is
    // touched, so it gets no change mark.
    QQVGroup scratch(*group);
    qvumGroup dialog(&scratch, false, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || scratch == *group)
        return;
    *group = scratch;
    // Set after the assignment, which would overwrite it with the copy's value. This tab marks an
    // edited entry with 0 and one to be deleted with -1.
    group->setLastUpdated(0);
    context()->qvumRefreshGroupsIfModified();
    host().updateSaveEnabled();
}

void QvumGroupsTab::qvumStartDeleteGroup()
{
    const QQVGroupPtr group = selectedGroup();
    // Repeats the rule behind the greyed button, so that a protected group stays whichever way the
    // slot was reached.
    if (!group || isProtectedAccount(group->gid()))
        return;
    // Constructed before the list changes and held to the end of the function, so its destructor
    // runs after either branch is through.
    const SelectionClearedAfterDelete cleared(ui()->groupsView);
    AppContextQuorvaneAdmin* ctx = context();
    // Not saved yet: it leaves the cache. A stored entry goes with the next
    // save, also one whose id lies in the console's temporary range.
    if (group->addedInConsole()) {
        ctx->qvumDeleteGroup(group->gid());
        qvumUpdateGroupList();
    } else {
        group->setLastUpdated(-1);
        ctx->qvumRefreshGroupsIfModified();
    }
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::usermanagement
