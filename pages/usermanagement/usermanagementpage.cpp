#include "usermanagementpage.h"

#include "usermanagementpage_tabbars.h"
#include "usermanagementpage_tabstops.h"

#include "tableviews.h"
#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "accountnames.h"
#include "qvumdomain.h"
#include "qvumgroup.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumuserpassword.h"

#include "ui_usermanagementpage.h"

#include <QTabWidget>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace veltrano::gui::usermanagement {

using veltrano::gui::qvusermanagement::dropMemberships;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::gui::qvusermanagement::qvumDomain;
using veltrano::gui::qvusermanagement::qvumGroup;
using veltrano::gui::qvusermanagement::qvumRename;
using veltrano::gui::qvusermanagement::qvumUser;
using veltrano::gui::qvusermanagement::qvumUserPassword;
using veltrano::gui::qvusermanagement::renameMemberships;
using veltrano::user::management::QQVDomain;
using veltrano::user::management::QQVDomainPtr;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVGroupFilterProxyModel;
using veltrano::user::management::QQVGroupModel;
using veltrano::user::management::QQVGroupPtr;
using veltrano::user::management::QQVUser;
using veltrano::user::management::QQVUserFilterProxyModel;
using veltrano::user::management::QQVUserModel;
using veltrano::user::management::QQVUserPtr;

namespace {

constexpr int kIconColumnWidth = 38;
const char kShowUsersWarningKey[] = "showUsersWarning";

// Refills `model` with `list` and selects the rows of the same numbers as
// before; the first fill creates model and proxy.
template <class Model, class Proxy, class List>
void fillList(QTableView* view, Model*& model, Proxy*& proxy, const List& list, QObject* owner, double ratio)
{
    QList<int> rows;
    if (model) {
        const QModelIndexList selected = view->selectionModel()->selectedRows(0);
        for (const QModelIndex& index : selected)
            rows << index.row();
        model->setList(list);
    } else {
        model = new Model(list, owner, ratio);
        proxy = new Proxy(owner);
        proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        proxy->setSourceModel(model);
        view->setModel(proxy);
        fitColumnsOnFirstFill(view);
    }
    view->sortByColumn(0, Qt::AscendingOrder);
    for (const int row : qAsConst(rows)) {
        if (row < proxy->rowCount())
            view->selectionModel()->select(proxy->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view->horizontalHeader()->setStretchLastSection(true);
    view->setColumnWidth(0, static_cast<int>(kIconColumnWidth * ratio));
}

} // namespace

UserManagementPage::UserManagementPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::UserManagementPage>())
{
    setFormTabBars(kFormTabBarsContext, kFormTabBars);
}

void UserManagementPage::refill()
{
    showSupportedPage();
    if (!context()->isUserManagementSupported())
        return;
    qvumUpdateDomain();
    qvumUpdateUserList();
    qvumUpdateGroupList();
}

void UserManagementPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->m_header_userManagement, QStringLiteral(":/icons/user.svg"), QStringLiteral("User Management"));
    setFocusChainSegment(kFormTabStops);
    showSupportedPage();

    initUserManagementTab();
}

UserManagementPage::~UserManagementPage() = default;

void UserManagementPage::initUserManagementTab()
{
    auto* form = ui();

    // Users.
    QTableView* users = form->usersView;
    setUpTableView(users, QAbstractItemView::SingleSelection);
    connect(users, &QWidget::customContextMenuRequested, this, &UserManagementPage::qvumUsersCustomMenuRequested);
    qvumUpdateUserList();
    connect(users->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UserManagementPage::qvumSelectionChangedUser);
    // The buttons act on the current row: a refill reselects rows without
    // one, and clicking such a row changes only the current row.
    connect(users->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UserManagementPage::updateUserButtons);
    connect(users, &QAbstractItemView::doubleClicked, this, &UserManagementPage::qvumStartEditUser);
    updateUserButtons();
    connect(form->usersAddButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartAddUser);
    connect(form->usersDeleteButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartDeleteUser);
    connect(form->usersEditButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartEditUser);
    connect(form->usersResetPasswordButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartSetPassword);
    m_qvumUserMenu = new QMenu(host().dialogParent());
    m_qvumUserEditAction = new QAction(tr("Edit"), this);
    m_qvumUserAddAction = new QAction(tr("Add"), this);
    m_qvumUserDeleteAction = new QAction(tr("Delete"), this);
    m_qvumUserSetPasswordAction = new QAction(tr("Set password"), this);
    qvumUsersCustomMenuInit();

    // Groups.
    QTableView* groups = form->groupsView;
    setUpTableView(groups, QAbstractItemView::SingleSelection);
    connect(groups, &QWidget::customContextMenuRequested, this, &UserManagementPage::qvumGroupsCustomMenuRequested);
    qvumUpdateGroupList();
    connect(groups->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UserManagementPage::qvumSelectionChangedGroup);
    connect(groups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UserManagementPage::updateGroupButtons);
    connect(groups, &QAbstractItemView::doubleClicked, this, &UserManagementPage::qvumStartEditGroup);
    updateGroupButtons();
    connect(form->groupsAddButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartAddGroup);
    connect(form->groupsDeleteButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartDeleteGroup);
    connect(form->groupsEditButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartEditGroup);
    m_qvumGroupMenu = new QMenu(host().dialogParent());
    m_qvumGroupEditAction = new QAction(tr("Edit"), this);
    m_qvumGroupAddAction = new QAction(tr("Add"), this);
    m_qvumGroupDeleteAction = new QAction(tr("Delete"), this);
    qvumGroupsCustomMenuInit();

    // Domain.
    connect(form->groupsSetupDomainFirstPushButton, &QPushButton::clicked, this,
            &UserManagementPage::qvumSwitch2Domain);
    connect(form->usersSetupDomainFirstPushButton, &QPushButton::clicked, this,
            &UserManagementPage::qvumSwitch2Domain);
    connect(form->domainCreateNewPushButton, &QPushButton::clicked, this, &UserManagementPage::qvumStartEditDomain);
    // The names come from the server: text, never markup.
    form->domainInfoNetBiosNameText->setTextFormat(Qt::PlainText);
    form->domainInfoDNSNameText->setTextFormat(Qt::PlainText);
    qvumUpdateDomain();
}

// ---- fillers --------------------------------------------------------------------

void UserManagementPage::qvumUpdateUserList()
{
    fillList(ui()->usersView, m_qvumUserModel, m_qvumUserProxy, context()->qvumUsers(), this,
             host().dialogParent()->devicePixelRatioF());
    // A refill may have dropped the selected row without a selection signal.
    if (ui()->usersView->selectionModel())
        updateUserButtons();
}

void UserManagementPage::qvumUpdateGroupList()
{
    fillList(ui()->groupsView, m_qvumGroupModel, m_qvumGroupProxy, context()->qvumGroups(), this,
             host().dialogParent()->devicePixelRatioF());
    if (ui()->groupsView->selectionModel())
        updateGroupButtons();
}

void UserManagementPage::sessionEnded()
{
    auto* form = ui();
    if (m_qvumUserModel)
        m_qvumUserModel->setList({});
    if (m_qvumGroupModel)
        m_qvumGroupModel->setList({});
    updateUserButtons();
    updateGroupButtons();
    form->domainInfoNetBiosNameText->clear();
    form->domainInfoDNSNameText->clear();
}

void UserManagementPage::qvumUpdateDomain()
{
    auto* form = ui();
    const QQVDomainPtr domain = context()->qvumDomain();
    if (domain->isIncomplete()) {
        form->usersStackedWidget->setCurrentIndex(0);
        form->groupsStackedWidget->setCurrentIndex(0);
        form->domainInfoDNSNameText->setText(tr("not configured"));
        form->domainInfoNetBiosNameText->setText(tr("not configured"));
    } else {
        form->usersStackedWidget->setCurrentIndex(1);
        form->groupsStackedWidget->setCurrentIndex(1);
        form->domainInfoDNSNameText->setText(domain->dnsName());
        form->domainInfoNetBiosNameText->setText(domain->netBiosName());
    }
}

// ---- current rows ---------------------------------------------------------------

QQVUserPtr UserManagementPage::currentUser() const
{
    if (!m_qvumUserProxy)
        return {};
    const QModelIndex source = m_qvumUserProxy->mapToSource(ui()->usersView->currentIndex());
    if (!source.isValid())
        return {};
    return m_qvumUserModel->data(source, QQVUserModel::EntryRole).value<QQVUserPtr>();
}

QQVGroupPtr UserManagementPage::currentGroup() const
{
    if (!m_qvumGroupProxy)
        return {};
    const QModelIndex source = m_qvumGroupProxy->mapToSource(ui()->groupsView->currentIndex());
    if (!source.isValid())
        return {};
    return m_qvumGroupModel->data(source, QQVGroupModel::EntryRole).value<QQVGroupPtr>();
}

// ---- entering and leaving -----------------------------------------------------------

void UserManagementPage::showSupportedPage()
{
    ui()->m_userManagementStackedWidget->setCurrentWidget(
        context()->isUserManagementSupported() ? ui()->m_userManagementPage : ui()->m_userManagementWindowsInfo);
}

void UserManagementPage::sessionStarted()
{
    showSupportedPage();
}

void UserManagementPage::activate(bool checked)
{
    activateUsers(checked);
}

void UserManagementPage::activateUsers(bool checked)
{
    if (checked) {
        showInStack();
        return;
    }
    AppContextQuorvaneAdmin* ctx = context();
    if (!ctx->isUserManagementSupported() || !ctx->isUserDatabaseModified())
        return;

    QSettings settings(QSettings::UserScope, QStringLiteral("Veltrano"), QStringLiteral("Quorvane"));
    const QString key = QLatin1String(kShowUsersWarningKey);
    if (settings.contains(key) && !settings.value(key).toBool())
        return;

    QMessageBox box(QMessageBox::Information, QString(),
                    tr("Changes to the user database needs to be saved, before changes take effect!"),
                    QMessageBox::Ok, host().dialogParent());
    box.setDefaultButton(QMessageBox::Ok);
    auto* dontShow = new QCheckBox(QStringLiteral("Dont show this warning again"), &box);
    box.setCheckBox(dontShow);
    connect(dontShow, &QCheckBox::stateChanged, &box, [&settings, key](int state) {
        settings.setValue(key, state != Qt::Checked);
    });
    box.exec();
}

// ---- domain -------------------------------------------------------------------

void UserManagementPage::qvumSwitch2Domain()
{
    ui()->userManagementTab->setCurrentWidget(ui()->domainTab);
}

void UserManagementPage::qvumStartEditDomain()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QQVDomainPtr current = ctx->qvumDomain();
    QQVDomain scratch(*current);
    qvumDomain dialog(&scratch, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || scratch == *current)
        return;
    scratch.setLastUpdated(0);
    QQVDomainPtr domain = QQVDomainPtr::create(scratch);
    const bool reset = scratch.resetAllData();
    ctx->qvumSetDomain(domain);
    ctx->qvumRefreshIfModified();
    if (reset) {
        // The users and groups are gone from the cache; the lists must not
        // keep showing (and editing) the objects that were dropped.
        qvumUpdateUserList();
        qvumUpdateGroupList();
    }
    host().updateSaveEnabled();
}

// ---- users --------------------------------------------------------------------

void UserManagementPage::qvumUsersCustomMenuInit()
{
    connect(m_qvumUserEditAction, &QAction::triggered, this, &UserManagementPage::qvumStartEditUser);
    connect(m_qvumUserAddAction, &QAction::triggered, this, &UserManagementPage::qvumStartAddUser);
    connect(m_qvumUserDeleteAction, &QAction::triggered, this, &UserManagementPage::qvumStartDeleteUser);
    connect(m_qvumUserSetPasswordAction, &QAction::triggered, this, &UserManagementPage::qvumStartSetPassword);
}

void UserManagementPage::qvumUsersCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->usersView;
    const bool selected = !view->selectionModel()->selectedRows(0).isEmpty();
    m_qvumUserMenu->clear();
    m_qvumUserMenu->addAction(m_qvumUserAddAction);
    m_qvumUserAddAction->setEnabled(true);
    m_qvumUserMenu->addAction(m_qvumUserEditAction);
    m_qvumUserEditAction->setEnabled(selected);
    m_qvumUserMenu->addAction(m_qvumUserSetPasswordAction);
    m_qvumUserSetPasswordAction->setEnabled(selected);
    const QQVUserPtr user = currentUser();
    m_qvumUserMenu->addAction(m_qvumUserDeleteAction);
    m_qvumUserDeleteAction->setEnabled(selected && !(user && isProtectedAccount(user->uid())));
    m_qvumUserMenu->popup(view->viewport()->mapToGlobal(pos));
}

void UserManagementPage::qvumSelectionChangedUser(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(selected);
    Q_UNUSED(deselected);
    updateUserButtons();
}

void UserManagementPage::updateUserButtons()
{
    auto* form = ui();
    const QItemSelectionModel* selection = form->usersView->selectionModel();
    const QQVUserPtr user = selection && selection->hasSelection() ? currentUser() : QQVUserPtr();
    form->usersDeleteButton->setEnabled(user && !isProtectedAccount(user->uid()));
    form->usersEditButton->setEnabled(bool(user));
    form->usersResetPasswordButton->setEnabled(bool(user));
}

void UserManagementPage::qvumStartAddUser()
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

void UserManagementPage::qvumStartEditUser()
{
    const QQVUserPtr user = currentUser();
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

void UserManagementPage::qvumStartSetPassword()
{
    const QQVUserPtr user = currentUser();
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

void UserManagementPage::qvumStartRenameUser()
{
    const QQVUserPtr user = currentUser();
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

void UserManagementPage::qvumStartDeleteUser()
{
    const QQVUserPtr user = currentUser();
    if (!user || isProtectedAccount(user->uid()))
        return;
    AppContextQuorvaneAdmin* ctx = context();
    if (isTemporaryId(user->uid())) {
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

// ---- groups -------------------------------------------------------------------

void UserManagementPage::qvumGroupsCustomMenuInit()
{
    connect(m_qvumGroupEditAction, &QAction::triggered, this, &UserManagementPage::qvumStartEditGroup);
    connect(m_qvumGroupAddAction, &QAction::triggered, this, &UserManagementPage::qvumStartAddGroup);
    connect(m_qvumGroupDeleteAction, &QAction::triggered, this, &UserManagementPage::qvumStartDeleteGroup);
}

void UserManagementPage::qvumGroupsCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->groupsView;
    const bool selected = !view->selectionModel()->selectedRows(0).isEmpty();
    m_qvumGroupMenu->clear();
    m_qvumGroupMenu->addAction(m_qvumGroupAddAction);
    m_qvumGroupAddAction->setEnabled(true);
    m_qvumGroupMenu->addAction(m_qvumGroupEditAction);
    m_qvumGroupEditAction->setEnabled(selected);
    const QQVGroupPtr group = currentGroup();
    m_qvumGroupMenu->addAction(m_qvumGroupDeleteAction);
    m_qvumGroupDeleteAction->setEnabled(selected && !(group && isProtectedAccount(group->gid())));
    m_qvumGroupMenu->popup(view->viewport()->mapToGlobal(pos));
}

void UserManagementPage::qvumSelectionChangedGroup(const QItemSelection& selected, const QItemSelection& deselected)
{
    Q_UNUSED(selected);
    Q_UNUSED(deselected);
    updateGroupButtons();
}

void UserManagementPage::updateGroupButtons()
{
    auto* form = ui();
    const QItemSelectionModel* selection = form->groupsView->selectionModel();
    const QQVGroupPtr group = selection && selection->hasSelection() ? currentGroup() : QQVGroupPtr();
    form->groupsDeleteButton->setEnabled(group && !isProtectedAccount(group->gid()));
    form->groupsEditButton->setEnabled(bool(group));
}

void UserManagementPage::qvumStartAddGroup()
{
    QQVGroup scratch;
    qvumGroup dialog(&scratch, true, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    ctx->qvumAddGroup(scratch);
    ctx->qvumRefreshGroupsIfModified();
    host().updateSaveEnabled();
}

void UserManagementPage::qvumStartEditGroup()
{
    const QQVGroupPtr group = currentGroup();
    if (!group)
        return;
    QQVGroup scratch(*group);
    qvumGroup dialog(&scratch, false, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || scratch == *group)
        return;
    *group = scratch;
    group->setLastUpdated(0);
    context()->qvumRefreshGroupsIfModified();
    host().updateSaveEnabled();
}

void UserManagementPage::qvumStartRenameGroup()
{
    const QQVGroupPtr group = currentGroup();
    if (!group)
        return;
    qvumRename dialog(group->name(), host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted)
        return;
    group->setName(dialog.newName());
    group->setLastUpdated(0);
    context()->qvumRefreshGroupsIfModified();
    host().updateSaveEnabled();
}

void UserManagementPage::qvumStartDeleteGroup()
{
    const QQVGroupPtr group = currentGroup();
    if (!group || isProtectedAccount(group->gid()))
        return;
    AppContextQuorvaneAdmin* ctx = context();
    if (isTemporaryId(group->gid())) {
        ctx->qvumDeleteGroup(group->gid());
        qvumUpdateGroupList();
    } else {
        group->setLastUpdated(-1);
        ctx->qvumRefreshGroupsIfModified();
    }
    host().updateSaveEnabled();
}

bool UserManagementPage::showRoute(MainWindowRoute route)
{
    Ui::UserManagementPage* form = ui();
    showSupportedPage();
    // Without user management every route of the entry shows the note.
    if (!context()->isUserManagementSupported())
        return true;
    switch (route) {
    case UserMgmtUsers: return selectTab(form->userManagementTab, form->usersTab);
    case UserMgmtGroups: return selectTab(form->userManagementTab, form->groupsTab);
    case UserMgmtDomain: return selectTab(form->userManagementTab, form->domainTab);
    default: return false;
    }
}

} // namespace veltrano::gui::usermanagement
