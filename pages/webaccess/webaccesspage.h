#pragma once

// The RD Web Access page (page 2 of the main stack): overview, allow-list,
// web feed settings, remote connections (ResourcesTab, its own class), remote
// desktop servers, RD Gateway servers and the workstation add-on.
//
// The page wires the "Standard Settings" button of the Remote Connections
// tab (rdwaEditStandardSettings); the resources tab leaves it alone.

#include "Page.h"

#include <memory>

#include <QItemSelection>
#include <QPoint>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QTimer;

namespace veltrano::data::rdwebaccess {
class QAllowListDataModel;
class QGatewayServerDataModel;
class QGatewayServerFilterProxyModel;
class QTerminalServerDataModel;
class QTerminalServerFilterProxyModel;
class QVLWSAgentDataModel;
class QVLWSAgentDataFilterProxyModel;
} // namespace veltrano::data::rdwebaccess

namespace Ui {
class WebAccessPage;
}

namespace veltrano::gui::webaccess {

class ResourcesTab;

class WebAccessPage : public veltrano::gui::Page
{
    Q_OBJECT

    std::unique_ptr<Ui::WebAccessPage> m_ui;

public:
    // Tabs of webAccessTabWidget.
    enum Tab {
        OverviewTab = 0,
        AllowListTab = 1,
        SettingsTab = 2,
        RemoteConnectionsTab = 3,
        RemoteDesktopServersTab = 4,
        GatewayServersTab = 5,
        WorkstationAddonTab = 6,
    };
    // The workstation agents' errors are asked for this often while their
    // tab is shown.
    static constexpr int kAgentRefreshMs = 10000;

    WebAccessPage(PageHost& host, QWidget* parent = nullptr);
    ~WebAccessPage() override;

    // The page's form, set up on the page when it is built.
    Ui::WebAccessPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // Fillers: the window forwards the application context's calls here.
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
    // The web-feed address on the overview, from the certificate and the
    // server's host name and port.
    void rdwaUpdateWebFeedAddress();

    // The page hooks: the agents' refresh runs only while the page shows the
    // add-on tab.
    void activate(bool checked) override;
    void stopTimers() override;
    // Empties every widget of the page that shows the server's data, also
    // those of tabs not shown.
    void sessionEnded() override;

    // Alias of activate for the side-bar toggle.
    void activateWebAccess(bool checked) { activate(checked); }
    void rdwaStopTimer() { stopTimers(); }

    // The feed name with the characters a file or folder name cannot carry
    // replaced ("/", "\", ":", "*", "?", '"', "<", ">", "|" become "_") and
    // line feeds, carriage returns and tabs removed.
    static QString getFeedNameNormalized(QString text);

    bool isAgentRefreshRunning() const;

private slots:
    void rdwaCurrentTabChanged(int index);

    // Overview.
    void rdwaSwitch2AllowList();
    void rdwaSwitch2RemoteConnections();
    void rdwaSwitch2RemoteDesktopServers();
    void rdwaSwitch2RDGatewayServers();
    void rdwaSwitch2WorkstationAddon();

    // Remote desktop servers.
    void rdwaSelectionChangedTerminalServer(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaTerminalServerCustomMenuInit();
    void rdwaTerminalServerCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddTerminalServer();
    void rdwaStartEditTerminalServer();
    void rdwaStartDeleteTerminalServer();

    // RD Gateway servers.
    void rdwaSelectionChangedGatewayServer(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaGatewayServerCustomMenuInit();
    void rdwaGatewayServerCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddGatewayServer();
    void rdwaStartEditGatewayServer();
    void rdwaStartDeleteGatewayServer();

    // Settings.
    void rdwaWebFeedNameChanged(const QString& text);
    void rdwaCustomWebAppCheckbox(int state);
    void rdwaCustomWebAppPathChanged(const QString& text);
    void rdwaWebFeedDescriptionChanged(const QString& text);
    void rdwaWebAppIdleTimeoutChanged(const QString& text);
    void rdwaSignRdpFilesCheckbox(int state);
    void rdwaWebAppDisabledCheckBox(int state);
    void rdwaCopyWebFeedURL();
    void rdwaEditStandardSettings();

    // Allow-list.
    void rdwaAllowListDisableCheckbox(int state);
    void rdwaSelectionChangedAllowList(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaAllowListCustomMenuInit();
    void rdwaAllowListCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddAllowListEntry();
    void rdwaStartDeleteAllowListEntry();

    // Workstation add-on.
    void rdwaVLWSAgentUpdate();
    void rdwaVLWSPluginCheckbox(int p_state);
    void rdwaVLWSPluginEnabled(bool p_enabled);
    void rdwaVLWSAgentCustomMenuInit();
    void rdwaVLWSAgentCustomMenuRequested(const QPoint& p_pos);
    void rdwaSelectionChangedVLWSAgent(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaStartAddVLWSAgent();
    void rdwaStartEditVLWSAgent();
    void rdwaStartDeleteVLWSAgent();

private:
    void initTerminalServerTab();
    void initGatewayServerTab();
    void initWorkstationTab();
    void initOverview();
    void initSettingsTab();
    void initAllowListTab();
    QMenu* newMenu();
    // Runs the agents' refresh now and every kAgentRefreshMs.
    void startAgentRefresh();

    // The Remote Connections tab (its own class and files).
    ResourcesTab* m_resources = nullptr;

    veltrano::data::rdwebaccess::QTerminalServerDataModel* m_rdwaTerminalServerModel = nullptr;
    veltrano::data::rdwebaccess::QTerminalServerFilterProxyModel* m_rdwaTerminalServerProxyModel = nullptr;
    veltrano::data::rdwebaccess::QGatewayServerDataModel* m_rdwaGatewayServerModel = nullptr;
    veltrano::data::rdwebaccess::QGatewayServerFilterProxyModel* m_rdwaGatewayServerProxyModel = nullptr;
    veltrano::data::rdwebaccess::QVLWSAgentDataModel* m_rdwaVLWSAgentModel = nullptr;
    veltrano::data::rdwebaccess::QVLWSAgentDataFilterProxyModel* m_rdwaVLWSAgentProxyModel = nullptr;
    veltrano::data::rdwebaccess::QAllowListDataModel* m_rdwaAllowListModel = nullptr;

    // Context menus: children of the window (a menu needs a widget parent),
    // their actions children of the page.
    QMenu* m_rdwaTerminalServerMenu = nullptr;
    QAction* m_rdwaTerminalServerEditAction = nullptr;
    QAction* m_rdwaTerminalServerAddAction = nullptr;
    QAction* m_rdwaTerminalServerDeleteAction = nullptr;
    QMenu* m_rdwaGatewayServerMenu = nullptr;
    QAction* m_rdwaGatewayServerEditAction = nullptr;
    QAction* m_rdwaGatewayServerAddAction = nullptr;
    QAction* m_rdwaGatewayServerDeleteAction = nullptr;
    QMenu* m_rdwaVLWSAgentMenu = nullptr;
    QAction* m_rdwaVLWSAgentEditAction = nullptr;
    QAction* m_rdwaVLWSAgentAddAction = nullptr;
    QAction* m_rdwaVLWSAgentDeleteAction = nullptr;
    QMenu* m_rdwaAllowListMenu = nullptr;
    QAction* m_rdwaAllowListAddAction = nullptr;
    QAction* m_rdwaAllowListDeleteAction = nullptr;

    QTimer* m_rdwaRefreshTimer = nullptr;
protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::webaccess
