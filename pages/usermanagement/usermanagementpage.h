#pragma once

// The user-management page (page 3 of the main stack): the server's own
// domain, users and groups.

#include "Page.h"

namespace veltrano::gui::usermanagement {

class UserManagementPage : public veltrano::gui::Page
{
    Q_OBJECT

public:
    UserManagementPage(PageHost& host, QObject* parent);
    ~UserManagementPage() override;

    // Fillers: the window forwards the application context's calls here.
    void qvumUpdateDomain();
    void qvumUpdateUserList();
    void qvumUpdateGroupList();
};

} // namespace veltrano::gui::usermanagement
