#pragma once

// The Overview tab of the RD Web Client page: the shared overview (counters
// of the connections and policies, the buttons to the monitoring and the
// policy tabs) with the web client's names and its server statistic; the
// policy rows name the gateway's policies where the web client uses them.

#include "connectionoverviewtab.h"

namespace veltrano::gui::webclient {

class WebClientOverviewTab : public veltrano::gui::ConnectionOverviewTab
{
    Q_OBJECT

public:
    explicit WebClientOverviewTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientOverviewTab() override;
};

} // namespace veltrano::gui::webclient
