// Every object of the page's form, looked up in the page as the window
// builds it.

#include "PageObjectsTestSupport.h"
#include "gatewaypage.h"
#include "gatewaypage_objects.h"

QUORVANE_PAGE_OBJECTS_TEST(veltrano::gui::gateway::GatewayPage, kGatewayPageObjects)
