#pragma once

class QWidget;

namespace veltrano::gui {

// What the application context needs of the main window. The main window
// implements it; tests plug in a recording fake, so the context runs headless.
//
// The page fillers rebuild one view from the context's cache. A window that
// does not have a page yet keeps the empty default for its fillers.
class MainWindowInterface {
public:
    virtual ~MainWindowInterface() = default;

    // The top-level widget of the window (shown by showMainWindow).
    virtual QWidget* widget() = 0;

    // Connected or disconnected state of the whole window.
    virtual void setConnected(bool connected) = 0;
    // Enabled state of the Save button.
    virtual void setSaveEnabled(bool enabled) = 0;

    // Server and two-factor pages.
    virtual void updateServerSettings() {}
    virtual void updateOverview() {}
    virtual void updateWOLEntryList() {}
    virtual void updateCertificateInfo() {}
    virtual void rdauUpdateConfig() {}
    virtual void rdauUpdateUserList() {}
    // Shows or hides the two two-factor tabs of the server page.
    virtual void rdauSetTabsVisible(bool visible) { (void)visible; }

    // Gateway pages.
    virtual void rdgwUpdateClientPolicyList() {}
    virtual void rdgwUpdateServerPolicyList() {}
    virtual void rdgwUpdateServerStatusPage() {}
    virtual void rdgwUpdateClientStatistics() {}
    virtual void rdgwUpdateConfig() {}

    // Web-access pages.
    virtual void rdwaUpdateOverview() {}
    virtual void rdwaUpdateResourceList() {}
    virtual void rdwaUpdateTerminalServerList() {}
    virtual void rdwaUpdateGatewayServerList() {}
    virtual void rdwaUpdateVLWSAgentList() {}
    virtual void rdwaUpdateAllowList() {}
    virtual void rdwaUpdateAllowListButtons() {}
    virtual void rdwaUpdateWebFeedSettings() {}

    // User-management page.
    virtual void qvumUpdateDomain() {}
    virtual void qvumUpdateUserList() {}
    virtual void qvumUpdateGroupList() {}

    // Security pages; statusOnly true refreshes only the status labels.
    virtual void rdsecUpdateConfig(bool statusOnly) { (void)statusOnly; }
    virtual void rdsecUpdateDenyIpRangeList() {}
    virtual void rdsecUpdateAllowIpRangeList() {}
    virtual void rdsecUpdateBFPBlockedClientsList() {}

    // Web-client pages.
    virtual void rdwcUpdateConfig() {}
    virtual void rdwcUpdateClientPolicyList() {}
    virtual void rdwcUpdateServerPolicyList() {}
    virtual void rdwcUpdateServerStatusPage() {}
    virtual void rdwcUpdateClientStatistics() {}
    virtual void rdwcUpdateCustomIntegrationTokenList() {}

    // Warnings and errors: derive them from the loaded configuration, then show them.
    virtual void detectWarningsErrors() {}
    virtual void updateWarningsErrors() {}
};

} // namespace veltrano::gui
