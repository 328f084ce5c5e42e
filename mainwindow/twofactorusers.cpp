// The "2FA - Users" tab of the server page: the users of the two-factor
// module with their unsaved changes and suspensions; add through the user
// picker, delete, and edit in the per-user dialog on a deep copy.

#include "twofactorpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "authenticatoruserdialog.h"
#include "ui_mainwindow.h"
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

namespace veltrano::gui {

namespace {

// The picker's object types.
constexpr int kPickUsers = 1;

} // namespace

void MainWindow::rdauInitUsersTab()
{
    // Null models make the rdauUpdateUserList call below take its creating branch.
    m_rdau->userModel = nullptr;
    m_rdau->userProxyModel = nullptr;

    QTableView* table = ui->serverAuthenticatorUsersView;
    table->setSortingEnabled(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time: the edit and delete slots act on a single user, and
    // rdauSelectionChangedUser relies on it too.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without in-place editing, a double click is free to open the per-user dialog, which is
    // connected below.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setHighlightSections(false);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, this, &MainWindow::rdauUsersCustomMenuRequested);

    // Must come before the selectionModel() connection: the view gets a selection model for the
    // proxy only when rdauUpdateUserList calls setModel.
    rdauUpdateUserList();

    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &MainWindow::rdauSelectionChangedUser);
    QObject::connect(table, &QAbstractItemView::doubleClicked, this, &MainWindow::rdauStartEditUser);

    ui->serverAuthenticatorUsersDeleteButton->setEnabled(false);
    ui->serverAuthenticatorUsersEditButton->setEnabled(false);
    QObject::connect(ui->serverAuthenticatorUsersAddButton, &QPushButton::clicked, this, &MainWindow::rdauStartAddUser);
    QObject::connect(ui->serverAuthenticatorUsersDeleteButton, &QPushButton::clicked, this,
                     &MainWindow::rdauStartDeleteUser);
    QObject::connect(ui->serverAuthenticatorUsersEditButton, &QPushButton::clicked, this,
                     &MainWindow::rdauStartEditUser);

    m_rdau->userMenu = new QMenu(this);
    // Created without a parent, so the menu does not own them. They survive its clear() on every
    // request, and rdauRelease has to delete them.
    m_rdau->userEditAction = new QAction(tr("Edit"), nullptr);
    m_rdau->userAddAction = new QAction(tr("Add"), nullptr);
    m_rdau->userDeleteAction = new QAction(tr("Delete"), nullptr);
    rdauUsersCustomMenuInit();
}

// Connected once, when the page is set up. The menu is refilled with the same action objects each
// time, so connecting there would make one click run a slot several times.
void MainWindow::rdauUsersCustomMenuInit()
{
    QObject::connect(m_rdau->userEditAction, &QAction::triggered, this, &MainWindow::rdauStartEditUser);
    QObject::connect(m_rdau->userAddAction, &QAction::triggered, this, &MainWindow::rdauStartAddUser);
    QObject::connect(m_rdau->userDeleteAction, &QAction::triggered, this, &MainWindow::rdauStartDeleteUser);
}

void MainWindow::rdauUpdateUserList()
{
    // The list can only be filled while the page state exists, that is between
    // initAuthenticatorTab and rdauRelease.
    if (!m_rdau)
        return;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    const QList<QAuthenticatorUserPtr> users = ctx->rdauUsers();
    const QList<QTemporaryDisabled2FAForUserPtr> suspensions = ctx->rdauTemporaryDisabled2FAForUsers();
    QTableView* table = ui->serverAuthenticatorUsersView;

    QList<int> selectedRows;
    if (!m_rdau->userModel) {
        m_rdau->userModel = new QAuthenticatorUserDataModel(users, suspensions, this);
        m_rdau->userProxyModel = new QAuthenticatorUserFilterProxyModel(this);
        m_rdau->userProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    } else {
        if (QItemSelectionModel* selection = table->selectionModel()) {
            // Positions in the sorted view, not in the source model; they are read before setList
            // replaces the rows.
            for (const QModelIndex& index : selection->selectedRows(0))
                selectedRows << index.row();
        }
        m_rdau->userModel->setList(users, suspensions);
    }

    m_rdau->userProxyModel->setSourceModel(m_rdau->userModel);
    // The proxy is set on the view just once, so the selection model that rdauInitUsersTab
    // connected to stays in use through later refills.
    if (table->model() != m_rdau->userProxyModel)
        table->setModel(m_rdau->userProxyModel);
    // Rows without unsaved changes first; through the view so that its sort
    // indicator agrees.
    table->sortByColumn(0, Qt::AscendingOrder);

    // By position: after a deletion the row that took its place is selected.
    for (int row : selectedRows) {
        // A remembered position may now lie past the end. With row 2 remembered and two rows left,
        // 2 < 2 fails, nothing is selected and the buttons go off below.
        if (row >= 0 && row < m_rdau->userProxyModel->rowCount())
            table->selectRow(row);
    }
    // The reset cleared the selection without telling; the buttons follow
    // what is selected now.
    const bool hasSelection = table->selectionModel() && table->selectionModel()->hasSelection();
    ui->serverAuthenticatorUsersDeleteButton->setEnabled(hasSelection);
    ui->serverAuthenticatorUsersEditButton->setEnabled(hasSelection);

    table->horizontalHeader()->setStretchLastSection(true);
}

void MainWindow::rdauSelectionChangedUser(const QItemSelection& p_selected, const QItemSelection&)
{
    // Only the newly selected part is examined. In single selection mode that is enough: moving to
    // another row reports that row, and an empty part means the selection was cleared.
    const bool enabled = !p_selected.isEmpty();
    ui->serverAuthenticatorUsersDeleteButton->setEnabled(enabled);
    ui->serverAuthenticatorUsersEditButton->setEnabled(enabled);
}

void MainWindow::rdauUsersCustomMenuRequested(const QPoint& p_pos)
{
    QTableView* table = ui->serverAuthenticatorUsersView;
    const bool hasSelection = table->selectionModel() && !table->selectionModel()->selectedRows(0).isEmpty();
    // The menu is rebuilt on each request; clear() deletes only actions the menu owns, so the
    // three shared ones stay valid.
    m_rdau->userMenu->clear();
    m_rdau->userAddAction->setEnabled(true);
    m_rdau->userMenu->addAction(m_rdau->userAddAction);
    m_rdau->userEditAction->setEnabled(hasSelection);
    m_rdau->userMenu->addAction(m_rdau->userEditAction);
    m_rdau->userDeleteAction->setEnabled(hasSelection);
    m_rdau->userMenu->addAction(m_rdau->userDeleteAction);
    // The position is relative to the viewport, not to the table with its header, hence the
    // mapping through viewport(). popup() returns at once, and the chosen action's signal starts
    // the work later.
    m_rdau->userMenu->popup(table->viewport()->mapToGlobal(p_pos));
}

void MainWindow::rdauStartAddUser()
{
    UserGroupSelectionDialog picker(kPickUsers, true, this, Qt::WindowFlags());
    picker.init();
    // Cancelling the picker leaves the user list and the Save state untouched.
    if (picker.exec() != QDialog::Accepted)
        return;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    for (const auto& picked : picker.selectedUserGroups()) {
        // A name that already has a live record is left as it is.
        ctx->rdauAddUser(picked.nameResolved());
    }
    // Once after the loop, so that picking many users causes a single refresh; Save is judged
    // last, when all of them have been added.
    ctx->rdauRefreshIfModified();
    rdauReevaluateSave();
}

namespace {

// The user of the table's current row, or null when no row is current.
QAuthenticatorUserPtr currentUser(QTableView* table, QAuthenticatorUserFilterProxyModel* proxy,
                                  QAuthenticatorUserDataModel* model)
{
    if (!proxy || !model)
        return QAuthenticatorUserPtr();
    // The table's index belongs to the sorted proxy: view row 0 may be row 3 of the source model,
    // so using it unmapped would pick another user. No current row gives an invalid index and so
    // null.
    const QModelIndex source = proxy->mapToSource(table->currentIndex());
    if (!source.isValid())
        return QAuthenticatorUserPtr();
    const QVariant value = model->data(source, QAuthenticatorUserDataModel::UserRole);
    if (!value.canConvert<QAuthenticatorUserPtr>())
        return QAuthenticatorUserPtr();
    return value.value<QAuthenticatorUserPtr>();
}

} // namespace

void MainWindow::rdauStartDeleteUser()
{
    const QAuthenticatorUserPtr user =
        currentUser(ui->serverAuthenticatorUsersView, m_rdau->userProxyModel, m_rdau->userModel);
    if (!user)
        return;
    // Deleting only marks the record with -1; it is not taken out of a list here, so the change
    // can be recognised when the list is refreshed and Save is judged.
    user->setLastUpdated(-1);
    AppContextQuorvaneAdmin::instance()->rdauRefreshIfModified();
    rdauReevaluateSave();
}

void MainWindow::rdauStartEditUser()
{
    const QAuthenticatorUserPtr record =
        currentUser(ui->serverAuthenticatorUsersView, m_rdau->userProxyModel, m_rdau->userModel);
    if (!record)
        return;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();

    // The dialog edits the clone, so cancelling needs no undo. `working` has to stay in scope
    // until the dialog is done, because the dialog gets only a raw pointer to it.
    const QAuthenticatorUserPtr working = QAuthenticatorUser::clone(record);
    const QTemporaryDisabled2FAForUserPtr suspension = ctx->rdauTemporaryDisabled2FAForUser(record->userName());
    // Stays null when the user has no suspension; the same kind of copy is made otherwise, so the
    // stored one is not touched before the dialog is accepted.
    QTemporaryDisabled2FAForUserPtr workingSuspension;
    if (suspension)
        workingSuspension = QTemporaryDisabled2FAForUserPtr::create(*suspension);

    AuthenticatorUserDialog editor(working.data(), workingSuspension, nullptr, Qt::WindowFlags());
    // The editor asks for the QR data of a token; the answer (null when the
    // request failed) goes back at once.
    QObject::connect(
        &editor, &AuthenticatorUserDialog::requestNewQRImage, this,
        [&editor, record](const QString& p_token) {
            // Asks with the stored record's name, not the edited copy's. The reference to the
            // local editor stays valid because the connection ends with its sender, the editor
            // itself.
            editor.updateQRImage(
                AppContextQuorvaneAdmin::instance()->rdauGetQRDataForUser(record->userName(), p_token));
        },
        Qt::DirectConnection);

    if (editor.exec() != QDialog::Accepted)
        return;

    bool changed = false;
    if (suspension) {
        // An unchanged suspension is skipped, so that accepting the dialog without edits marks
        // nothing as modified.
        if (workingSuspension && *suspension != *workingSuspension) {
            // Copied field by field into the existing object, so other holders of this pointer see
            // the new values.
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
        // After the assignment, which also copies the clone's own time stamp; set earlier, the 0
        // would be overwritten.
        record->setLastUpdated(0);
        changed = true;
    }
    if (!changed)
        return;
    // Reached only when the suspension or the record really changed, with both already written.
    ctx->rdauRefreshIfModified();
    rdauReevaluateSave();
}

} // namespace veltrano::gui
