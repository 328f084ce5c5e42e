// Every object of the page's form, looked up in the page as the window
// builds it.

#include "PageObjectsTestSupport.h"
#include "webclientpage.h"
#include "webclientpage_objects.h"

QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::webclient::WebClientPage, kWebClientPageObjects)
