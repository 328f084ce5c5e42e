#pragma once

// The user-management page (page 3 of the main stack): the server's own
// domain, users and groups. Every change goes into the application
// context's cached user database and reaches the server with the window's
// Save; the dialogs work on scratch objects that are adopted on OK.

#include "Page.h"

#include <memory>

#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"

#include <QItemSelection>
#include <QPoint>

class QAction;
class QMenu;

namespace Ui {
class UserManagementPage;
}

namespace veltrano::gui::usermanagement {

class UserManagementPage : public veltrano::gui::Page
{
    Q_OBJECT

    std::unique_ptr<Ui::UserManagementPage> m_ui;

public:
    UserManagementPage(PageHost& host, QWidget* parent = nullptr);
    ~UserManagementPage() override;

    // The page's form, set up on the page when it is built.
    Ui::UserManagementPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // Fillers: the window forwards the application context's calls here.
    void qvumUpdateDomain();
    void qvumUpdateUserList();
    void qvumUpdateGroupList();

    void activate(bool checked) override;
    // The server's domain, users and groups leave the page's widgets.
    void sessionEnded() override;
    void sessionStarted() override;
    // The tabs when the server supports user management, else the note
    // that it does not.
    void showSupportedPage();

    // Ids 0 to 999 (taken as unsigned, so no negative id) belong to the
    // server's own accounts, which cannot be deleted.
    static bool isProtectedAccount(qint32 id) { return static_cast<quint32>(id) <= 999u; }
    // Ids the context gives entries added since the last load.
    static bool isTemporaryId(qint32 id) { return id >= -1001 && id <= -1; }

    // The row object of the view's current row, or null.
    veltrano::user::management::QQVUserPtr currentUser() const;
    veltrano::user::management::QQVGroupPtr currentGroup() const;

    QMenu* userMenu() const { return m_qvumUserMenu; }
    QMenu* groupMenu() const { return m_qvumGroupMenu; }

public slots:
    void activateUsers(bool checked);
    void qvumStartEditDomain();
    void qvumSwitch2Domain();
    void qvumUsersCustomMenuInit();
    void qvumUsersCustomMenuRequested(const QPoint& pos);
    void qvumStartEditUser();
    void qvumStartSetPassword();
    // No widget opens the rename dialogs; they stay available to callers.
    void qvumStartRenameUser();
    void qvumStartAddUser();
    void qvumStartDeleteUser();
    void qvumSelectionChangedUser(const QItemSelection& selected, const QItemSelection& deselected);
    void qvumGroupsCustomMenuInit();
    void qvumGroupsCustomMenuRequested(const QPoint& pos);
    void qvumStartEditGroup();
    void qvumStartAddGroup();
    void qvumStartRenameGroup();
    void qvumStartDeleteGroup();
    void qvumSelectionChangedGroup(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void initUserManagementTab();
    // Edit, Delete and Reset Password act on the selected row: off without
    // one (Delete also for the server's own accounts).
    void updateUserButtons();
    void updateGroupButtons();

    veltrano::user::management::QQVUserModel* m_qvumUserModel = nullptr;
    veltrano::user::management::QQVUserFilterProxyModel* m_qvumUserProxy = nullptr;
    veltrano::user::management::QQVGroupModel* m_qvumGroupModel = nullptr;
    veltrano::user::management::QQVGroupFilterProxyModel* m_qvumGroupProxy = nullptr;

    QMenu* m_qvumUserMenu = nullptr;
    QAction* m_qvumUserEditAction = nullptr;
    QAction* m_qvumUserAddAction = nullptr;
    QAction* m_qvumUserDeleteAction = nullptr;
    QAction* m_qvumUserSetPasswordAction = nullptr;

    QMenu* m_qvumGroupMenu = nullptr;
    QAction* m_qvumGroupEditAction = nullptr;
    QAction* m_qvumGroupAddAction = nullptr;
    QAction* m_qvumGroupDeleteAction = nullptr;
protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::usermanagement
