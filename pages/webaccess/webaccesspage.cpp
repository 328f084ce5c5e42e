#include "webaccesspage.h"

#include "resourcestab.h"

namespace veltrano::gui::webaccess {

WebAccessPage::WebAccessPage(PageHost& host, QObject* parent)
    : Page(host, parent)
    , m_resources(new ResourcesTab(host, this))
{
}

WebAccessPage::~WebAccessPage() = default;

void WebAccessPage::rdwaUpdateOverview()
{
}

void WebAccessPage::rdwaUpdateResourceList()
{
    m_resources->rdwaUpdateResourceList();
}

void WebAccessPage::rdwaUpdateTerminalServerList()
{
}

void WebAccessPage::rdwaUpdateGatewayServerList()
{
}

void WebAccessPage::rdwaUpdateVLWSAgentList()
{
}

void WebAccessPage::rdwaUpdateAllowList()
{
}

void WebAccessPage::rdwaUpdateAllowListButtons()
{
}

void WebAccessPage::rdwaUpdateWebFeedSettings()
{
}

} // namespace veltrano::gui::webaccess
