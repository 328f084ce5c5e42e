// Every object of the page's form, looked up in the page as the window
// builds it.

#include "PageObjectsTestSupport.h"
#include "securitypage.h"
#include "securitypage_objects.h"

QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::security::SecurityPage, kSecurityPageObjects)
