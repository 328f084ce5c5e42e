/*
 * Supplies the shared overview tab with what is particular to the web client: its texts, its
 * margins and a function that fetches the counters. The class adds no behaviour of its own; the
 * base tab gets it all through the OverviewSource passed to its constructor.
 */
#include "webclientoverviewtab.h"

#include "AppContextQuorvaneAdmin.h"
#include "webclient/QWebClientStatistics.h"
#include "webclientfields.h"
#include "webclienttabnames.h"


namespace veltrano::gui::webclient {

namespace {

veltrano::kmqquorvane::AppContextQuorvaneAdmin* overviewContext()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

OverviewSource webClientOverview()
{
    OverviewSource source;
    source.prefix = QStringLiteral("rdwc");
    source.title = WebClientOverviewTab::tr("RD WebClient Server Status");
    source.resourcesLabel = WebClientOverviewTab::tr("Number of servers that users are connected to");
    source.margins = QMargins(9, 11, 11, 0);
    source.fetch = []() -> std::optional<OverviewCounts> {
        const auto statistic = overviewContext()->rdwcGetServerStatistic();
        // Without a statistic the result is empty, which is different from counters that are all
        // zero.
        if (!statistic)
            return std::nullopt;
        OverviewCounts counts;
        counts.users = static_cast<quint32>(statistic->userConnected());
        counts.connections = static_cast<quint32>(statistic->totalConnections());
        counts.clientPolicies = static_cast<quint32>(statistic->clientPolicies());
        counts.serverPolicies = static_cast<quint32>(statistic->serverPolicies());
        counts.resources = static_cast<quint32>(statistic->resourcenConnected());
        return counts;
    };
    source.ownClientPolicies = ownClientPolicies;
    source.ownServerPolicies = ownServerPolicies;
    return source;
}

} // namespace

// The source is put together before the base class is constructed, so webClientOverview() is a
// free function and must not depend on the tab object.
WebClientOverviewTab::WebClientOverviewTab(PageHost& host, QWidget* parent)
    : ConnectionOverviewTab(host, kWebClientOverviewNames, webClientOverview(), parent)
{
}

WebClientOverviewTab::~WebClientOverviewTab() = default;

} // namespace veltrano::gui::webclient
