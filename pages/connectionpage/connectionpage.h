#pragma once

// The frame the RD Gateway and the RD Web Client pages share: their tabs in
// their order (each a class of its own, most shared between the two pages),
// the side-bar activation, the refresh timers of the Overview and
// Monitoring tabs and which tab runs them, and where the Overview's buttons
// lead; and the fillers the window calls for these tabs. A page of this
// kind is its form and the sources it hands its tabs: the slots its widgets
// call are the tabs' own.

#include "Page.h"

#include <optional>

class QTabWidget;
class QTimer;

namespace veltrano::gui {

class ClientPoliciesTab;
class ConnectionOverviewTab;
class LogonMessageTab;
class MonitoringTab;
class PageTab;
class ServerPoliciesTab;
class SystemMessageTab;

// The tabs both pages have, each a class shared between them.
struct ConnectionTabs {
    ConnectionOverviewTab* overview = nullptr;
    ClientPoliciesTab* clientPolicies = nullptr;
    ServerPoliciesTab* serverPolicies = nullptr;
    MonitoringTab* monitoring = nullptr;
    LogonMessageTab* logonMessage = nullptr;
    SystemMessageTab* systemMessage = nullptr;
};

class ConnectionPage : public Page
{
    Q_OBJECT

public:
    ~ConnectionPage() override;

    // The side-bar entry: checked, the page shows and, once painted, the
    // current tab asks the server for what it shows; unchecked (or without
    // the service) the refresh timers stop.
    void activate(bool checked) override;
    void stopTimers() override;
    void sessionEnded() override;

    // Fillers: the window calls them on a built page; each reaches the built
    // tabs only (a tab built later fills itself).
    void updateClientPolicyList();
    void updateServerPolicyList();
    // The load's and Refresh's part of the Overview and Monitoring tabs:
    // their counters and list while they are on the screen, nothing for a
    // tab nobody looks at.
    void updateShownServerStatus();
    void updateShownSessions();
    // Every widget of the settings, message and policy-switch parts from the
    // current configuration, without running a change slot.
    virtual void updateConfig() = 0;

    // The shared tabs (null before the page is built).
    const ConnectionTabs& tabs() const { return m_tabs; }

    // For tests and the refresh benchmarks: the timers of the Monitoring and
    // Overview tabs.
    QTimer* clientStatisticsTimer() const;
    QTimer* serverStatusTimer() const;

protected:
    explicit ConnectionPage(PageHost& host, QWidget* parent = nullptr);

    // For build(): inserts the tabs into `tabWidget` in their order (the
    // page's own Settings tab after Monitoring, and `last`, a tab only one
    // page has, at the end) with the titles of `bar` (translated in
    // `context`), and wires the tab changes and the Overview's buttons.
    void setUpTabs(QTabWidget* tabWidget, const char* context, const FormTabBar& bar, const ConnectionTabs& tabs,
                   PageTab* settings, PageTab* last = nullptr);

    // The connected server provides the page's service.
    virtual bool serviceSupported() const = 0;

private:
    // The current tab changed: each refreshing tab starts or stops its timer
    // as it is on the screen or not; only the tab on the screen asks the
    // server.
    void currentTabChanged();
    void stopRefreshTimers();
    // The Overview's buttons: the Monitoring tab, and the page's own client
    // or server policies, or the gateway's on the RD Gateway page where the
    // page uses those (nothing before a configuration is loaded).
    void showSessionsTab();
    void showClientPoliciesTab();
    void showServerPoliciesTab();

    QTabWidget* m_tabWidget = nullptr;
    ConnectionTabs m_tabs;
};

} // namespace veltrano::gui
