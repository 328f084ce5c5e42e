#pragma once

// The user-management page (page 3 of the main stack): the server's own
// domain, users and groups, each tab a class of its own built the first
// time it is shown, or the note that the server has no user management.
// Every change goes into the application context's cached user database and
// reaches the server with the window's Save; the dialogs work on scratch
// objects that are adopted on OK.

#include "Page.h"

#include <QPoint>
#include <QtGlobal>

#include <memory>

class QMenu;

namespace Ui {
class UserManagementPage;
}

namespace veltrano::gui::usermanagement {

class QvumDomainTab;
class QvumGroupsTab;
class QvumUsersTab;

class UserManagementPage : public veltrano::gui::Page
{
    Q_OBJECT

    std::unique_ptr<Ui::UserManagementPage> m_ui;

public:
    UserManagementPage(PageHost& host, QWidget* parent = nullptr);
    ~UserManagementPage() override;

    // The page's form (the frame), set up on the page when it is built.
    Ui::UserManagementPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // Fillers: the window forwards the application context's calls here;
    // each reaches the built tabs (a tab not built yet fills itself from the
    // cache when it is).
    void qvumUpdateDomain();
    void qvumUpdateUserList();
    void qvumUpdateGroupList();

    void activate(bool checked) override;
    void sessionStarted() override;
    // The tabs when the server supports user management, else the note
    // that it does not.
    void showSupportedPage();

    // The groups tab's context menu (the tab is built for it).
    QMenu* groupMenu();

private slots:
    void activateUsers(bool checked);
    void qvumSwitch2Domain();

protected:
    void build() override;
    void refill() override;

private:
    QvumUsersTab* m_users = nullptr;
    QvumGroupsTab* m_groups = nullptr;
    QvumDomainTab* m_domain = nullptr;
};

} // namespace veltrano::gui::usermanagement
