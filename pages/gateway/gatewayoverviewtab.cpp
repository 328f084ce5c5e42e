/*
 * Hands the shared overview tab what is particular to the gateway: its object names, a prefix and
 * a function that reads the counters from the server statistic. The constructor passes them all to
 * the base class, and nothing else is added here.
 */
#include "gatewayoverviewtab.h"

#include "AppContextQuorvaneAdmin.h"
#include "gateway/QGatewayStatistics.h"
#include "gatewaytabnames.h"


namespace veltrano::gui::gateway {

namespace {

OverviewSource gatewayOverview()
{
    OverviewSource source;
    source.prefix = QStringLiteral("rdgw");
    // Without a statistic the result is an empty optional, which keeps that case apart from
    // counters that really are 0.
    source.fetch = []() -> std::optional<OverviewCounts> {
        const auto statistic = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->rdgwGetServerStatistic();
        if (!statistic)
            return std::nullopt;
        OverviewCounts counts;
        counts.users = static_cast<quint32>(statistic->userConnected());
        counts.connections = static_cast<quint32>(statistic->totalConnections());
        counts.clientPolicies = static_cast<quint32>(statistic->connectionAuthPol());
        counts.serverPolicies = static_cast<quint32>(statistic->resourceAuthPol());
        counts.resources = static_cast<quint32>(statistic->resourcenConnected());
        return counts;
    };
    return source;
}

} // namespace

GatewayOverviewTab::GatewayOverviewTab(PageHost& host, QWidget* parent)
    : ConnectionOverviewTab(host, kGatewayOverviewNames, gatewayOverview(), parent)
{
}

GatewayOverviewTab::~GatewayOverviewTab() = default;

} // namespace veltrano::gui::gateway
