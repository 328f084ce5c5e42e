// The "2FA - Users" tab of the server page: the users of the two-factor
// module with their unsaved changes and suspensions; add through the user
// picker, delete, and edit in the per-user dialog on a deep copy.

#include "twofactoruserstab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "authenticator/QAuthenticatorModels.h"
#include "authenticatoruserdialog.h"
#include "listmenu.h"
#include "twofactoruserstab_tabstops.h"
#include "columnfit.h"
#include "keptselection.h"
#include "rowactions.h"
#include "ui_twofactoruserstab.h"
#include "usergroupselectiondialog.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
using veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr;
using veltrano::data::rdauthenticator::QAuthenticatorUser;
using veltrano::data::rdauthenticator::QAuthenticatorUserDataModel;
using veltrano::data::rdauthenticator::QAuthenticatorUserFilterProxyModel;
using veltrano::data::rdauthenticator::QAuthenticatorUserPtr;
using veltrano::gui::rdauthenticator::AuthenticatorUserDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::twofactor {

namespace {

// The picker's object types.
constexpr int kPickUsers = 1;

} // namespace

TwoFactorUsersTab::TwoFactorUsersTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::TwoFactorUsersTab>())
{
    setObjectName(QStringLiteral("serverAuthenticatorUserTab"));
}

TwoFactorUsersTab::~TwoFactorUsersTab() = default;

void TwoFactorUsersTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_twofactoruserstab);
    rdauInitUsersTab();
}

void TwoFactorUsersTab::refill()
{
    rdauUpdateUserList();
}

void TwoFactorUsersTab::sessionEnded()
{
    m_userModel->setList({}, {});
    ui()->serverAuthenticatorUsersDeleteButton->setEnabled(false);
    ui()->serverAuthenticatorUsersEditButton->setEnabled(false);
}

void TwoFactorUsersTab::rdauInitUsersTab()
{
    m_userModel = new QAuthenticatorUserDataModel(this);
    m_userProxyModel = new QAuthenticatorUserFilterProxyModel(this);
    m_userProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_userProxyModel->setSourceModel(m_userModel);

    QTableView* table = ui()->serverAuthenticatorUsersView;
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, this,
                     &TwoFactorUsersTab::rdauUsersCustomMenuRequested);

    fillUserList();
    // "Needs save" whole, also in a larger font.
    fitColumnsOnFirstFill(table, 0);

    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &TwoFactorUsersTab::rdauSelectionChangedUser);
    QObject::connect(table, &QAbstractItemView::doubleClicked, this, &TwoFactorUsersTab::rdauStartEditUser);

    ui()->serverAuthenticatorUsersDeleteButton->setEnabled(false);
    ui()->serverAuthenticatorUsersEditButton->setEnabled(false);
    QObject::connect(ui()->serverAuthenticatorUsersAddButton, &QPushButton::clicked, this,
                     &TwoFactorUsersTab::rdauStartAddUser);
    QObject::connect(ui()->serverAuthenticatorUsersDeleteButton, &QPushButton::clicked, this,
                     &TwoFactorUsersTab::rdauStartDeleteUser);
    QObject::connect(ui()->serverAuthenticatorUsersEditButton, &QPushButton::clicked, this,
                     &TwoFactorUsersTab::rdauStartEditUser);

    // The menu is a widget: the window holds it.
    m_userMenu = new QMenu(host().dialogParent());
    m_userEditAction = new QAction(tr("Edit"), this);
    m_userAddAction = new QAction(tr("Add"), this);
    m_userDeleteAction = new QAction(tr("Delete"), this);
    rdauUsersCustomMenuInit();
}

void TwoFactorUsersTab::rdauUsersCustomMenuInit()
{
    QObject::connect(m_userEditAction, &QAction::triggered, this, &TwoFactorUsersTab::rdauStartEditUser);
    QObject::connect(m_userAddAction, &QAction::triggered, this, &TwoFactorUsersTab::rdauStartAddUser);
    QObject::connect(m_userDeleteAction, &QAction::triggered, this, &TwoFactorUsersTab::rdauStartDeleteUser);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(ui()->serverAuthenticatorUsersView, m_userEditAction, m_userDeleteAction);
}

void TwoFactorUsersTab::rdauUpdateUserList()
{
    // A tab not built yet fills itself when it is built.
    if (isBuilt())
        fillUserList();
}

void TwoFactorUsersTab::fillUserList()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QList<QAuthenticatorUserPtr> users = ctx->rdauUsers();
    const QList<QTemporaryDisabled2FAForUserPtr> suspensions = ctx->rdauTemporaryDisabled2FAForUsers();
    QTableView* table = ui()->serverAuthenticatorUsersView;

    // The selected users, found again by their records after the refill:
    // a user added or brought back moves the rows below it, and the
    // selection must not move on to another user with them.
    const KeptSelection kept(table, m_userProxyModel, m_userModel, Reselect::ByEntry);
    m_userModel->setList(users, suspensions);

    if (table->model() != m_userProxyModel)
        table->setModel(m_userProxyModel);
    // Rows without unsaved changes first; through the view so that its sort
    // indicator agrees.
    table->sortByColumn(0, Qt::AscendingOrder);

    kept.selectAgain(m_userProxyModel, m_userModel);
    // The reset cleared the selection without telling; the buttons follow
    // what is selected now.
    const bool hasSelection = table->selectionModel() && table->selectionModel()->hasSelection();
    ui()->serverAuthenticatorUsersDeleteButton->setEnabled(hasSelection);
    ui()->serverAuthenticatorUsersEditButton->setEnabled(hasSelection);

    table->horizontalHeader()->setStretchLastSection(true);
}

void TwoFactorUsersTab::rdauSelectionChangedUser(const QItemSelection& p_selected, const QItemSelection&)
{
    const bool enabled = !p_selected.isEmpty();
    ui()->serverAuthenticatorUsersDeleteButton->setEnabled(enabled);
    ui()->serverAuthenticatorUsersEditButton->setEnabled(enabled);
}

void TwoFactorUsersTab::rdauUsersCustomMenuRequested(const QPoint& p_pos)
{
    QTableView* table = ui()->serverAuthenticatorUsersView;
    const bool hasSelection = table->selectionModel() && !table->selectionModel()->selectedRows(0).isEmpty();
    m_userMenu->clear();
    m_userAddAction->setEnabled(true);
    m_userMenu->addAction(m_userAddAction);
    m_userEditAction->setEnabled(hasSelection);
    m_userMenu->addAction(m_userEditAction);
    m_userDeleteAction->setEnabled(hasSelection);
    m_userMenu->addAction(m_userDeleteAction);
    popupListMenu(m_userMenu, table, p_pos);
}

void TwoFactorUsersTab::rdauStartAddUser()
{
    UserGroupSelectionDialog picker(kPickUsers, true, host().dialogParent(), Qt::WindowFlags());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = context();
    for (const auto& picked : picker.selectedUserGroups()) {
        // A name that already has a live record is left as it is.
        ctx->rdauAddUser(picked.nameResolved());
    }
    ctx->rdauRefreshIfModified();
    host().updateSaveEnabled();
}

namespace {

// The user of the table's selected row (selectedRowIndex), or null without one.
QAuthenticatorUserPtr currentUser(QTableView* table, QAuthenticatorUserFilterProxyModel* proxy,
                                  QAuthenticatorUserDataModel* model)
{
    if (!proxy || !model)
        return QAuthenticatorUserPtr();
    const QModelIndex source = proxy->mapToSource(selectedRowIndex(table));
    if (!source.isValid())
        return QAuthenticatorUserPtr();
    const QVariant value = model->data(source, QAuthenticatorUserDataModel::UserRole);
    if (!value.canConvert<QAuthenticatorUserPtr>())
        return QAuthenticatorUserPtr();
    return value.value<QAuthenticatorUserPtr>();
}

} // namespace

void TwoFactorUsersTab::rdauStartDeleteUser()
{
    const QAuthenticatorUserPtr user =
        currentUser(ui()->serverAuthenticatorUsersView, m_userProxyModel, m_userModel);
    if (!user)
        return;
    const SelectionClearedAfterDelete cleared(ui()->serverAuthenticatorUsersView);
    user->setLastUpdated(-1);
    context()->rdauRefreshIfModified();
    host().updateSaveEnabled();
}

void TwoFactorUsersTab::rdauStartEditUser()
{
    const QAuthenticatorUserPtr record =
        currentUser(ui()->serverAuthenticatorUsersView, m_userProxyModel, m_userModel);
    if (!record)
        return;
    AppContextQuorvaneAdmin* ctx = context();

    const QAuthenticatorUserPtr working = QAuthenticatorUser::clone(record);
    const QTemporaryDisabled2FAForUserPtr suspension = ctx->rdauTemporaryDisabled2FAForUser(record->userName());
    QTemporaryDisabled2FAForUserPtr workingSuspension;
    if (suspension)
        workingSuspension = QTemporaryDisabled2FAForUserPtr::create(*suspension);

    AuthenticatorUserDialog editor(working.data(), workingSuspension, nullptr, Qt::WindowFlags());
    // The editor asks for the QR data of a token; the answer (null when the
    // request failed) goes back at once.
    QObject::connect(
        &editor, &AuthenticatorUserDialog::requestNewQRImage, this,
        [&editor, record](const QString& p_token) {
            editor.updateQRImage(context()->rdauGetQRDataForUser(record->userName(), p_token));
        },
        Qt::DirectConnection);

    if (editor.exec() != QDialog::Accepted)
        return;

    bool changed = false;
    if (suspension) {
        if (workingSuspension && *suspension != *workingSuspension) {
            suspension->setUserName(workingSuspension->userName());
            suspension->setLastUpdated(workingSuspension->lastUpdated());
            suspension->setDisabledUntil(workingSuspension->disabledUntil());
            changed = true;
        }
    } else if (workingSuspension) {
        ctx->rdauTemporaryDisabled2FAForUsers().append(workingSuspension);
        changed = true;
    }
    if (*working != *record) {
        *record = *working;
        record->setLastUpdated(0);
        changed = true;
    }
    if (!changed)
        return;
    ctx->rdauRefreshIfModified();
    // The refill sorts edited rows first: the selection follows the edited
    // record, not the row position nor another user of the same name.
    rdauSelectUser(record);
    host().updateSaveEnabled();
}

bool TwoFactorUsersTab::rdauSelectUser(const QAuthenticatorUserPtr& wanted)
{
    QTableView* table = ui()->serverAuthenticatorUsersView;
    for (int row = 0; row < m_userProxyModel->rowCount(); ++row) {
        const QModelIndex index = m_userProxyModel->index(row, 0);
        const QVariant value = m_userProxyModel->data(index, QAuthenticatorUserDataModel::UserRole);
        const QAuthenticatorUserPtr user = value.value<QAuthenticatorUserPtr>();
        if (user && user == wanted) {
            table->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}

} // namespace veltrano::gui::twofactor
