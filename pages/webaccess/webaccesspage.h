#pragma once

// The RD Web Access page (page 2 of the main stack): the frame with its
// banner and the tab widget, whose tabs are classes of their own, each
// built the first time it is shown: overview, allow-list, web feed settings,
// remote connections, remote desktop servers, RD Gateway servers and the
// workstation add-on. The page forwards the fillers to its built tabs and
// runs the workstation agents' refresh while the add-on tab is current.

#include "Page.h"
#include "webaccesstabindex.h"

#include <QString>

#include <memory>

namespace Ui {
class WebAccessPage;
}

namespace veltrano::gui::webaccess {

class GatewayServersTab;
class ResourcesTab;
class TerminalServersTab;
class WebAccessAllowListTab;
class WebAccessOverviewTab;
class WebAccessSettingsTab;
class WorkstationAddonTab;

// Tabs of webAccessTabWidget: WebAccessTabIndex::Tab.
class WebAccessPage : public veltrano::gui::Page, public WebAccessTabIndex
{
    Q_OBJECT

    std::unique_ptr<Ui::WebAccessPage> m_ui;

public:
    WebAccessPage(PageHost& host, QWidget* parent = nullptr);
    ~WebAccessPage() override;

    // The page's form (the frame), set up on the page when it is built.
    Ui::WebAccessPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // Fillers: the window forwards the application context's calls here;
    // each reaches its tab when that is built (a tab not built yet fills
    // itself from the cache when it is).
    void rdwaUpdateOverview();
    void rdwaUpdateResourceList();
    void rdwaUpdateTerminalServerList();
    void rdwaUpdateGatewayServerList();
    void rdwaUpdateVLWSAgentList();
    void rdwaUpdateAllowList();
    void rdwaUpdateAllowListButtons();
    void rdwaUpdateWebFeedSettings();
    // The custom web app's fields, enabled as the server's web-access switch
    // and the custom switch say.
    void rdwaUpdateCustomWebApp();

    // The page hooks: the agents' refresh runs only while the page shows the
    // add-on tab.
    void activate(bool checked) override;
    void stopTimers() override;

    // Alias of activate for the side-bar toggle.
    void activateWebAccess(bool checked) { activate(checked); }
    void rdwaStopTimer() { stopTimers(); }

    bool isAgentRefreshRunning() const;

protected:
    void build() override;
    void refill() override;

private slots:
    void rdwaCurrentTabChanged(int index);

private:
    // The tabs' classes are named webaccess::GatewayServersTab and
    // webaccess::WorkstationAddonTab here: the Tab values of those names
    // hide them inside the class.

    // Fills the list of a built tab, else recounts the overview only.
    template <typename TabClass>
    void fillList(TabClass* tab, void (TabClass::*fill)());

    WebAccessOverviewTab* m_overview = nullptr;
    WebAccessAllowListTab* m_allowList = nullptr;
    WebAccessSettingsTab* m_settings = nullptr;
    ResourcesTab* m_resources = nullptr;
    TerminalServersTab* m_terminalServers = nullptr;
    webaccess::GatewayServersTab* m_gatewayServers = nullptr;
    webaccess::WorkstationAddonTab* m_workstation = nullptr;
};

} // namespace veltrano::gui::webaccess
