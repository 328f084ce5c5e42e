#pragma once

// The RD Web Client page (page 5 of the main stack): overview, policies,
// monitoring, settings, messages and custom-integration tokens.

#include "Page.h"

namespace veltrano::gui::webclient {

class WebClientPage : public veltrano::gui::Page
{
    Q_OBJECT

public:
    WebClientPage(PageHost& host, QObject* parent);
    ~WebClientPage() override;

    // Fillers: the window forwards the application context's calls here.
    void rdwcUpdateConfig();
    void rdwcUpdateClientPolicyList();
    void rdwcUpdateServerPolicyList();
    void rdwcUpdateServerStatusPage();
    void rdwcUpdateClientStatistics();
    void rdwcUpdateCustomIntegrationTokenList();
};

} // namespace veltrano::gui::webclient
