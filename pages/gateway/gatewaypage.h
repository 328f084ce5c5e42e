#pragma once

// The RD Gateway page (page 1 of the main stack): overview, client and server
// policies, monitoring, settings, logon and system messages.

#include "Page.h"

namespace veltrano::gui::gateway {

class GatewayPage : public veltrano::gui::Page
{
    Q_OBJECT

public:
    GatewayPage(PageHost& host, QObject* parent);
    ~GatewayPage() override;

    // Fillers: the window forwards the application context's calls here.
    void rdgwUpdateClientPolicyList();
    void rdgwUpdateServerPolicyList();
    void rdgwUpdateServerStatusPage();
    void rdgwUpdateClientStatistics();
    void rdgwUpdateConfig();
};

} // namespace veltrano::gui::gateway
