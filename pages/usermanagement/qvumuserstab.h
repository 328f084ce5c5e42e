#pragma once

// The "Users" tab of the user-management page: the users of the server's
// own domain, added, edited, given a new password and deleted (the server's
// own accounts stay), or the note to set the domain up first.

#include "PageTab.h"

#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;
class UsersTabRename;

namespace Ui {
class QvumUsersTab;
}

namespace veltrano::gui::usermanagement {

class QvumUsersTab : public veltrano::gui::PageTab
{
    Q_OBJECT
    // Rename has no widget of its own; the tests open it as a caller would.
    friend class ::UsersTabRename;

    std::unique_ptr<Ui::QvumUsersTab> m_ui;

public:
    explicit QvumUsersTab(PageHost& host, QWidget* parent = nullptr);
    ~QvumUsersTab() override;

    Ui::QvumUsersTab* ui() const { return m_ui.get(); }

    // Fillers: the list from the cache (the same row numbers selected
    // again); the list, or the note while the domain is not set up.
    void qvumUpdateUserList();
    void showDomainState();

    // The row object of the view's current row, or null.
    veltrano::user::management::QQVUserPtr selectedUser() const;

    // The list shows nothing of that server.
    void sessionEnded() override;

signals:
    // "Setup domain first" asks for the Domain tab.
    void domainRequested();

private slots:
    // No widget or menu entry opens the rename dialog.
    void qvumStartRenameUser();
    void qvumStartEditUser();
    void qvumStartSetPassword();
    void qvumStartAddUser();
    void qvumUsersCustomMenuInit();
    void qvumUsersCustomMenuRequested(const QPoint& pos);
    void qvumStartDeleteUser();
    void qvumSelectionChangedUser(const QItemSelection& selected, const QItemSelection& deselected);

protected:
    void build() override;
    void refill() override;

private:
    // Edit, Delete and Reset Password act on the selected row: off without
    // one (Delete also for the server's own accounts).
    void updateUserButtons();

    veltrano::user::management::QQVUserModel* m_qvumUserModel = nullptr;
    veltrano::user::management::QQVUserFilterProxyModel* m_qvumUserProxy = nullptr;
    // The build has just filled the list from the cache, and the refill
    // that follows it while a session is loaded would fill it again alike
    // (a model reset and a sort over every user).
    bool m_listFilledByBuild = false;

    QMenu* m_qvumUserMenu = nullptr;
    QAction* m_qvumUserEditAction = nullptr;
    QAction* m_qvumUserAddAction = nullptr;
    QAction* m_qvumUserDeleteAction = nullptr;
    QAction* m_qvumUserSetPasswordAction = nullptr;
};

} // namespace veltrano::gui::usermanagement
