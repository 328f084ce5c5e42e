#pragma once

// The RD Web Access page (page 2 of the main stack): overview, resources,
// remote desktop and gateway servers, standard settings, web feed settings,
// allow-list and workstation add-on.

#include "Page.h"

namespace veltrano::gui::webaccess {

class ResourcesTab;

class WebAccessPage : public veltrano::gui::Page
{
    Q_OBJECT

public:
    WebAccessPage(PageHost& host, QObject* parent);
    ~WebAccessPage() override;

    // Fillers: the window forwards the application context's calls here.
    void rdwaUpdateOverview();
    void rdwaUpdateResourceList();
    void rdwaUpdateTerminalServerList();
    void rdwaUpdateGatewayServerList();
    void rdwaUpdateVLWSAgentList();
    void rdwaUpdateAllowList();
    void rdwaUpdateAllowListButtons();
    void rdwaUpdateWebFeedSettings();

private:
    // The Remote Connections tab (its own class and files).
    ResourcesTab* m_resources = nullptr;
};

} // namespace veltrano::gui::webaccess
