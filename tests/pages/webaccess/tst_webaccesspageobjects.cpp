// Every object of the page's form, looked up in the page as the window
// builds it.

#include "PageObjectsTestSupport.h"
#include "webaccesspage.h"
#include "webaccesspage_objects.h"

QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::webaccess::WebAccessPage, kWebAccessPageObjects)
