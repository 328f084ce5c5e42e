#pragma once

// The RD Web Client page (page 5 of the main stack): overview, client and
// server policies, monitoring of the proxied sessions, settings, logon and
// system messages and custom-integration tokens.
//
// The page is its form, the frame it shares with the RD Gateway page
// (ConnectionPage: its tabs, the refresh timers, where the Overview's
// buttons lead, the fillers) and the sources it hands the shared tabs; the
// slots its widgets call are the tabs' own.

#include "connectionpage.h"

#include <memory>

namespace Ui {
class WebClientPage;
}

namespace veltrano::data::rdwebclient {
class QSortedProxyStatisticModel;
}

namespace veltrano::gui {
template <typename Model>
class MonitoringTabOf;
}

namespace veltrano::gui::webclient {

class WebClientCustomIntegrationTab;
class WebClientSettingsTab;

class WebClientPage : public veltrano::gui::ConnectionPage
{
    Q_OBJECT

    std::unique_ptr<Ui::WebClientPage> m_ui;

public:
    WebClientPage(PageHost& host, QWidget* parent = nullptr);
    ~WebClientPage() override;

    // The page's form, set up on the page when it is built.
    Ui::WebClientPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // The settings, the messages, the policy switches and the Custom
    // Integration tab's folder and introduction (built tabs only).
    void updateConfig() override;

    // The Monitoring tab with its table of proxied sessions, and the Custom
    // Integration tab (null before the page is built).
    veltrano::gui::MonitoringTabOf<veltrano::data::rdwebclient::QSortedProxyStatisticModel>* monitoringTab() const;
    WebClientCustomIntegrationTab* customIntegrationTab() const { return m_integrationTab; }

protected:
    void build() override;
    void refill() override;
    bool serviceSupported() const override;

private:
    WebClientSettingsTab* m_settingsTab = nullptr;
    WebClientCustomIntegrationTab* m_integrationTab = nullptr;
};

} // namespace veltrano::gui::webclient
