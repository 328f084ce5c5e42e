#pragma once

// The places of the web-access page's tabs in its tab widget. The page
// carries these names (WebAccessPage::AllowListTab); its overview asks for
// a tab by them.

namespace veltrano::gui::webaccess {

// The names sit in a class: two of them are those of tab classes of this
// namespace.
struct WebAccessTabIndex {
    enum Tab {
        OverviewTab = 0,
        AllowListTab = 1,
        SettingsTab = 2,
        RemoteConnectionsTab = 3,
        RemoteDesktopServersTab = 4,
        GatewayServersTab = 5,
        WorkstationAddonTab = 6,
    };
};

} // namespace veltrano::gui::webaccess
