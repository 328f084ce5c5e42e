#pragma once

// The "2FA - Users" tab of the server page: the users of the two-factor
// module with their unsaved changes and suspensions; add through the user
// picker, delete, and edit in the per-user dialog.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>
#include <QSharedPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace veltrano::data::rdauthenticator {
class QAuthenticatorUser;
class QAuthenticatorUserDataModel;
class QAuthenticatorUserFilterProxyModel;
} // namespace veltrano::data::rdauthenticator

namespace Ui {
class TwoFactorUsersTab;
}

namespace veltrano::gui::twofactor {

class TwoFactorUsersTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::TwoFactorUsersTab> m_ui;

public:
    explicit TwoFactorUsersTab(PageHost& host, QWidget* parent = nullptr);
    ~TwoFactorUsersTab() override;

    Ui::TwoFactorUsersTab* ui() const { return m_ui.get(); }

    // Filler: the users table from the cache.
    void rdauUpdateUserList();

    // The users of the ended session are dropped.
    void sessionEnded() override;

private slots:
    void rdauStartDeleteUser();
    void rdauStartEditUser();
    void rdauStartAddUser();
    void rdauUsersCustomMenuInit();
    void rdauUsersCustomMenuRequested(const QPoint& p_pos);
    void rdauSelectionChangedUser(const QItemSelection& p_selected, const QItemSelection& p_deselected);

protected:
    void build() override;
    void refill() override;

private:
    void rdauInitUsersTab();
    // The users table from the cache (the filler's work).
    void fillUserList();
    // Selects the row of that user record in the table (not another of the
    // same name); false when it is not shown.
    bool rdauSelectUser(const QSharedPointer<veltrano::data::rdauthenticator::QAuthenticatorUser>& user);

    veltrano::data::rdauthenticator::QAuthenticatorUserDataModel* m_userModel = nullptr;
    veltrano::data::rdauthenticator::QAuthenticatorUserFilterProxyModel* m_userProxyModel = nullptr;
    QMenu* m_userMenu = nullptr;
    QAction* m_userEditAction = nullptr;
    QAction* m_userAddAction = nullptr;
    QAction* m_userDeleteAction = nullptr;
};

} // namespace veltrano::gui::twofactor
