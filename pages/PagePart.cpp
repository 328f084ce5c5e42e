/*
 * Ties a part to its page as a Qt child, gives it a session-end hook that does nothing by default,
 * and fetches the context on request.
 */
#include "PagePart.h"

#include "AppContextQuorvaneAdmin.h"
#include "Page.h"

namespace veltrano::gui {

PagePart::PagePart(PageHost& host, Page& page)
    : QObject(&page)
    , m_host(host)
    , m_page(page)
{
}

PagePart::~PagePart() = default;

void PagePart::sessionEnded() {}

veltrano::kmqquorvane::AppContextQuorvaneAdmin* PagePart::context()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

} // namespace veltrano::gui
