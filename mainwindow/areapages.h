#pragma once

// The area pages of the window and the application context's fillers, each
// answered by the page that owns it. The window is the frame; this is the one
// place that knows which page refills what. It holds no page state: the
// slots and their data are the pages' own, in pages/<area>/.

#include "MainWindowInterface.h"

#include <functional>

class QObject;

namespace veltrano::gui {
class Page;
class PageHost;
namespace server {
class ServerPage;
}
namespace gateway {
class GatewayPage;
}
namespace webaccess {
class WebAccessPage;
}
namespace usermanagement {
class UserManagementPage;
}
namespace security {
class SecurityPage;
}
namespace webclient {
class WebClientPage;
}

class AreaPages : public MainWindowInterface
{
public:
    // Indexes of the side-bar entries, which are also the pages of the main
    // stack.
    enum SideBarIndex {
        ServerPage = 0,
        GatewayPage = 1,
        WebAccessPage = 2,
        UsersPage = 3,
        BastorinPage = 4,
        WebClientPage = 5,
        PageCount = 6,
    };

    // The fillers the context runs, forwarded to the owning page.
    void updateServerSettings() override;
    void updateOverview() override;
    void updateWarningsErrors() override;
    void updateWOLEntryList() override;
    void updateCertificateInfo() override;
    void rdauUpdateConfig() override;
    void rdauUpdateUserList() override;
    void rdauSetTabsVisible(bool visible) override;
    void rdgwUpdateClientPolicyList() override;
    void rdgwUpdateServerPolicyList() override;
    void rdgwUpdateServerStatusPage() override;
    void rdgwUpdateClientStatistics() override;
    void rdgwUpdateConfig() override;
    void rdwaUpdateOverview() override;
    void rdwaUpdateResourceList() override;
    void rdwaUpdateTerminalServerList() override;
    void rdwaUpdateGatewayServerList() override;
    void rdwaUpdateVLWSAgentList() override;
    void rdwaUpdateAllowList() override;
    void rdwaUpdateAllowListButtons() override;
    void rdwaUpdateWebFeedSettings() override;
    void qvumUpdateDomain() override;
    void qvumUpdateUserList() override;
    void qvumUpdateGroupList() override;
    void rdsecUpdateConfig(bool statusOnly) override;
    void rdsecUpdateDenyIpRangeList() override;
    void rdsecUpdateAllowIpRangeList() override;
    void rdsecUpdateBFPBlockedClientsList() override;
    void rdwcUpdateConfig() override;
    void rdwcUpdateClientPolicyList() override;
    void rdwcUpdateServerPolicyList() override;
    void rdwcUpdateServerStatusPage() override;
    void rdwcUpdateClientStatistics() override;
    void rdwcUpdateCustomIntegrationTokenList() override;

protected:
    // Creates the side-bar pages, seeing the window through `host`, and hands
    // each to `add` with its side-bar index, in the page order. The server
    // page's tabs of other areas (certificate, Wake-on-LAN, two-factor) are
    // its own, created when it is built.
    void createAreaPages(PageHost& host, const std::function<void(Page*, int)>& add);
    server::ServerPage* serverPage() const { return m_serverPage; }

private:
    server::ServerPage* m_serverPage = nullptr;
    gateway::GatewayPage* m_gatewayPage = nullptr;
    webaccess::WebAccessPage* m_webAccessPage = nullptr;
    usermanagement::UserManagementPage* m_userManagementPage = nullptr;
    security::SecurityPage* m_securityPage = nullptr;
    webclient::WebClientPage* m_webClientPage = nullptr;
};

} // namespace veltrano::gui
