#include "qvumuserstab.h"

#include "qvumuserstab_tabstops.h"

#include "accountlists.h"
#include "protectedaccount.h"
#include "accountnames.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumuserpassword.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "ui_qvumuserstab.h"
#include "rowactions.h"
#include "listmenu.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <utility>

namespace veltrano::gui::usermanagement {

using veltrano::gui::qvusermanagement::dropMemberships;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::gui::qvusermanagement::qvumRename;
using veltrano::gui::qvusermanagement::qvumUser;
using veltrano::gui::qvusermanagement::qvumUserPassword;
using veltrano::gui::qvusermanagement::renameMemberships;
using veltrano::user::management::QQVUser;
using veltrano::user::management::QQVUserFilterProxyModel;
using veltrano::user::management::QQVUserModel;
using veltrano::user::management::QQVUserPtr;

QvumUsersTab::QvumUsersTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("usersTab"));
}

QvumUsersTab::~QvumUsersTab() = default;

void QvumUsersTab::build()
{
    m_ui = std::make_unique<Ui::QvumUsersTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_qvumuserstab);

    auto* form = ui();
    QTableView* users = form->usersView;
    users->setSelectionMode(QAbstractItemView::SingleSelection);
    users->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(users, &QWidget::customContextMenuRequested, this, &QvumUsersTab::qvumUsersCustomMenuRequested);
    qvumUpdateUserList();
    connect(users->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QvumUsersTab::qvumSelectionChangedUser);
    // The buttons act on the selected row; they follow the current row too,
    // which a refill may move without a change of the selection.
    connect(users->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QvumUsersTab::updateUserButtons);
    connect(users, &QAbstractItemView::doubleClicked, this, &QvumUsersTab::qvumStartEditUser);
    updateUserButtons();
    connect(form->usersAddButton, &QPushButton::clicked, this, &QvumUsersTab::qvumStartAddUser);
    connect(form->usersDeleteButton, &QPushButton::clicked, this, &QvumUsersTab::qvumStartDeleteUser);
    connect(form->usersEditButton, &QPushButton::clicked, this, &QvumUsersTab::qvumStartEditUser);
    connect(form->usersResetPasswordButton, &QPushButton::clicked, this, &QvumUsersTab::qvumStartSetPassword);
    m_qvumUserMenu = new QMenu(host().dialogParent());
    m_qvumUserEditAction = new QAction(tr("Edit"), this);
    m_qvumUserAddAction = new QAction(tr("Add"), this);
    m_qvumUserDeleteAction = new QAction(tr("Delete"), this);
    m_qvumUserSetPasswordAction = new QAction(tr("Set password"), this);
    qvumUsersCustomMenuInit();
    connect(form->usersSetupDomainFirstPushButton, &QPushButton::clicked, this, &QvumUsersTab::domainRequested);
    showDomainState();
    m_listFilledByBuild = host().sessionLoaded();
}

void QvumUsersTab::refill()
{
    const bool filled = std::exchange(m_listFilledByBuild, false);
    if (!context()->isUserManagementSupported())
        return;
    showDomainState();
    if (!filled)
        qvumUpdateUserList();
}

void QvumUsersTab::qvumUpdateUserList()
{
    fillAccountList(ui()->usersView, m_qvumUserModel, m_qvumUserProxy, context()->qvumUsers(), this,
                    host().dialogParent()->devicePixelRatioF());
    // A refill may have dropped the selected row without a selection signal.
    if (ui()->usersView->selectionModel())
        updateUserButtons();
}

void QvumUsersTab::showDomainState()
{
    ui()->usersStackedWidget->setCurrentIndex(context()->qvumDomain()->isIncomplete() ? 0 : 1);
}

void QvumUsersTab::sessionEnded()
{
    if (m_qvumUserModel)
        m_qvumUserModel->setList({});
    updateUserButtons();
}

QQVUserPtr QvumUsersTab::selectedUser() const
{
    if (!m_qvumUserProxy)
        return {};
    const QModelIndex source = m_qvumUserProxy->mapToSource(selectedRowIndex(ui()->usersView));
    if (!source.isValid())
        return {};
    return m_qvumUserModel->data(source, QQVUserModel::EntryRole).value<QQVUserPtr>();
}

void QvumUsersTab::qvumUsersCustomMenuInit()
{
    connect(m_qvumUserEditAction, &QAction::triggered, this, &QvumUsersTab::qvumStartEditUser);
    connect(m_qvumUserAddAction, &QAction::triggered, this, &QvumUsersTab::qvumStartAddUser);
    connect(m_qvumUserDeleteAction, &QAction::triggered, this, &QvumUsersTab::qvumStartDeleteUser);
    connect(m_qvumUserSetPasswordAction, &QAction::triggered, this, &QvumUsersTab::qvumStartSetPassword);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(ui()->usersView, m_qvumUserEditAction, m_qvumUserDeleteAction);
}

void QvumUsersTab::qvumUsersCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->usersView;
    const bool selected = anyRowSelected(view->selectionModel());
    m_qvumUserMenu->clear();
    m_qvumUserMenu->addAction(m_qvumUserAddAction);
    m_qvumUserAddAction->setEnabled(true);
    m_qvumUserMenu->addAction(m_qvumUserEditAction);
    m_qvumUserEditAction->setEnabled(selected);
    m_qvumUserMenu->addAction(m_qvumUserSetPasswordAction);
    m_qvumUserSetPasswordAction->setEnabled(selected);
    const QQVUserPtr user = selectedUser();
    m_qvumUserMenu->addAction(m_qvumUserDeleteAction);
    m_qvumUserDeleteAction->setEnabled(selected && !(user && isProtectedAccount(user->uid())));
    popupListMenu(m_qvumUserMenu, view, pos);
}

void QvumUsersTab::qvumSelectionChangedUser(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(selected);
    Q_UNUSED(deselected);
    updateUserButtons();
}

void QvumUsersTab::updateUserButtons()
{
    auto* form = ui();
    const QItemSelectionModel* selection = form->usersView->selectionModel();
    const QQVUserPtr user = selection && selection->hasSelection() ? selectedUser() : QQVUserPtr();
    form->usersDeleteButton->setEnabled(user && !isProtectedAccount(user->uid()));
    // Greyed for a built-in account: the reason stands on the status line
    // while the keyboard is on the list or the buttons beside Delete.
    const bool builtIn = user && isProtectedAccount(user->uid());
    host().rejectedInput().explainDisabled(form->usersDeleteButton,
                                           builtIn ? tr("Built-in users (id below 1000) cannot be deleted.") : QString(),
                                           {form->usersView, form->usersAddButton, form->usersEditButton});
    form->usersEditButton->setEnabled(bool(user));
    form->usersResetPasswordButton->setEnabled(bool(user));
}

void QvumUsersTab::qvumStartAddUser()
{
    QQVUser scratch;
    qvumUser dialog(&scratch, true, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A new user starts with no memberships but the default group's, also
    // when its name was a member name before (a deleted user's).
    dropMemberships(scratch.name());
    AppContextQuorvaneAdmin* ctx = context();
    ctx->qvumAddUser(scratch);
    ctx->qvumRefreshUsersIfModified();
    host().updateSaveEnabled();
}

void QvumUsersTab::qvumStartEditUser()
{
    const QQVUserPtr user = selectedUser();
    if (!user)
        return;
    QQVUser scratch(*user);
    qvumUser dialog(&scratch, false, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || scratch == *user)
        return;
    *user = scratch;
    user->setLastUpdated(0);
    context()->qvumRefreshUsersIfModified();
    host().updateSaveEnabled();
}

void QvumUsersTab::qvumStartSetPassword()
{
    const QQVUserPtr user = selectedUser();
    if (!user)
        return;
    qvumUserPassword dialog(host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted)
        return;
    user->setPassword(dialog.password());
    user->setLastUpdated(0);
    context()->qvumRefreshUsersIfModified();
    host().updateSaveEnabled();
}

void QvumUsersTab::qvumStartRenameUser()
{
    const QQVUserPtr user = selectedUser();
    if (!user)
        return;
    qvumRename dialog(user->name(), host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString newName = dialog.newName();
    // The groups follow the user to its new name; member names left from
    // an earlier holder of the new name do not become its memberships.
    dropMemberships(newName);
    renameMemberships(user->name(), newName);
    user->setName(newName);
    user->setLastUpdated(0);
    AppContextQuorvaneAdmin* ctx = context();
    ctx->qvumRefreshUsersIfModified();
    ctx->qvumRefreshGroupsIfModified();
    host().updateSaveEnabled();
}

void QvumUsersTab::qvumStartDeleteUser()
{
    const QQVUserPtr user = selectedUser();
    if (!user || isProtectedAccount(user->uid()))
        return;
    const SelectionClearedAfterDelete cleared(ui()->usersView);
    AppContextQuorvaneAdmin* ctx = context();
    // Not saved yet: it leaves the cache. A stored entry goes with the next
    // save, also one whose id lies in the console's temporary range.
    if (user->addedInConsole()) {
        ctx->qvumDeleteUser(user->name());
        qvumUpdateUserList();
    } else {
        // The groups let go of the user in the same save: the server would
        // keep the name as a member, and a user created under it elsewhere
        // would inherit the memberships.
        dropMemberships(user->name());
        user->setLastUpdated(-1);
        ctx->qvumRefreshUsersIfModified();
        ctx->qvumRefreshGroupsIfModified();
    }
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::usermanagement
