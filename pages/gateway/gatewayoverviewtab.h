#pragma once

// The Overview tab of the RD Gateway page: the shared overview (counters of
// the connections and policies, the buttons to the monitoring and the policy
// tabs) with the gateway's names and its server statistic.

#include "connectionoverviewtab.h"

namespace veltrano::gui::gateway {

class GatewayOverviewTab : public veltrano::gui::ConnectionOverviewTab
{
    Q_OBJECT

public:
    explicit GatewayOverviewTab(PageHost& host, QWidget* parent = nullptr);
    ~GatewayOverviewTab() override;
};

} // namespace veltrano::gui::gateway
