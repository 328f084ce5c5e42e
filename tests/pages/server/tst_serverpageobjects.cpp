// Every object of the page's form, looked up in the page as the window
// builds it.

#include "PageObjectsTestSupport.h"
#include "serverpage.h"
#include "serverpage_objects.h"

QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::server::ServerPage, kServerPageObjects)
