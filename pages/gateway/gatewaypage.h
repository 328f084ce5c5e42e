#pragma once

// The RD Gateway page (page 1 of the main stack): overview, client and server
// policies, monitoring, settings, logon and system messages.
//
// The page is its form, the frame it shares with the RD Web Client page
// (ConnectionPage: its tabs, the refresh timers, where the Overview's
// buttons lead, the fillers) and the sources it hands the shared tabs; the
// slots its widgets call are the tabs' own. The policy tabs and the
// settings work on the application context's cached copies: a change marks
// the cache and re-evaluates Save; nothing reaches the server before Save.

#include "connectionpage.h"

#include <memory>

namespace Ui {
class GatewayPage;
}

namespace veltrano::data::rdgateway {
class QSortedClientStatisticsModel;
}

namespace veltrano::gui {
template <typename Model>
class MonitoringTabOf;
}

namespace veltrano::gui::gateway {

class GatewaySettingsTab;

class GatewayPage : public veltrano::gui::ConnectionPage
{
    Q_OBJECT

    std::unique_ptr<Ui::GatewayPage> m_ui;

public:
    GatewayPage(PageHost& host, QWidget* parent = nullptr);
    ~GatewayPage() override;

    // The page's form, set up on the page when it is built.
    Ui::GatewayPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // The settings and the logon and system messages (built tabs only).
    void updateConfig() override;

    // The Monitoring tab with its table of connections (null before the page
    // is built).
    veltrano::gui::MonitoringTabOf<veltrano::data::rdgateway::QSortedClientStatisticsModel>* monitoringTab() const;

protected:
    void build() override;
    void refill() override;
    bool serviceSupported() const override;

private:
    GatewaySettingsTab* m_settingsTab = nullptr;
};

} // namespace veltrano::gui::gateway
