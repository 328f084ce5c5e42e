#include "gatewaypage.h"

namespace veltrano::gui::gateway {

GatewayPage::GatewayPage(PageHost& host, QObject* parent)
    : Page(host, parent)
{
}

GatewayPage::~GatewayPage() = default;

void GatewayPage::rdgwUpdateClientPolicyList()
{
}

void GatewayPage::rdgwUpdateServerPolicyList()
{
}

void GatewayPage::rdgwUpdateServerStatusPage()
{
}

void GatewayPage::rdgwUpdateClientStatistics()
{
}

void GatewayPage::rdgwUpdateConfig()
{
}

} // namespace veltrano::gui::gateway
