// Every object of the page's form, looked up in the page as the window
// builds it.

#include "PageObjectsTestSupport.h"
#include "usermanagementpage.h"
#include "usermanagementpage_objects.h"

QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::usermanagement::UserManagementPage, kUserManagementPageObjects)
