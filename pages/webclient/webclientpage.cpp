#include "webclientpage.h"

namespace veltrano::gui::webclient {

WebClientPage::WebClientPage(PageHost& host, QObject* parent)
    : Page(host, parent)
{
}

WebClientPage::~WebClientPage() = default;

void WebClientPage::rdwcUpdateConfig()
{
}

void WebClientPage::rdwcUpdateClientPolicyList()
{
}

void WebClientPage::rdwcUpdateServerPolicyList()
{
}

void WebClientPage::rdwcUpdateServerStatusPage()
{
}

void WebClientPage::rdwcUpdateClientStatistics()
{
}

void WebClientPage::rdwcUpdateCustomIntegrationTokenList()
{
}

} // namespace veltrano::gui::webclient
