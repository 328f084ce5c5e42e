#include "usermanagementpage.h"

namespace veltrano::gui::usermanagement {

UserManagementPage::UserManagementPage(PageHost& host, QObject* parent)
    : Page(host, parent)
{
}

UserManagementPage::~UserManagementPage() = default;

void UserManagementPage::qvumUpdateDomain()
{
}

void UserManagementPage::qvumUpdateUserList()
{
}

void UserManagementPage::qvumUpdateGroupList()
{
}

} // namespace veltrano::gui::usermanagement
