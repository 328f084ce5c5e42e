#pragma once

// The RD Gateway page (page 1 of the main stack): overview, client and server
// policies, monitoring, settings, logon and system messages.
//
// The page is its form, the frame it shares with the RD Web Client page
// (ConnectionPage: its tabs, the refresh timers, where the Overview's
// buttons lead), the sources it hands the shared tabs, and the slots of the
// gateway's design as forwarders to the frame and the tab that does the
// work. The policy tabs and the settings work on the application context's
// cached copies: a change marks the cache and re-evaluates Save; nothing
// reaches the server before Save.

#include "connectionpage.h"

#include <memory>

#include "QSortedConnectionModels.h"
#include "gateway/QPolicies.h"
#include "gateway/QRDGatewayServerConfigData.h"

#include <QModelIndex>
#include <QString>

class QDate;
class QPoint;
class QTime;

namespace veltrano::gui {
class ClientPoliciesTab;
class LogonMessageTab;
template <typename Model>
class MonitoringTabOf;
class ServerPoliciesTab;
class SystemMessageTab;
} // namespace veltrano::gui

namespace Ui {
class GatewayPage;
}

namespace veltrano::gui::gateway {

class GatewayOverviewTab;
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

    // Fillers: the window forwards the application context's calls here.
    void rdgwUpdateClientPolicyList();
    void rdgwUpdateServerPolicyList();
    void rdgwUpdateServerStatusPage();
    void rdgwUpdateClientStatistics();
    void rdgwUpdateConfig();
    // The load's and Refresh's part of the Overview and Monitoring tabs:
    // their counters and list while they are on the screen, nothing for a
    // tab nobody looks at.
    void rdgwUpdateShownServerStatusPage();
    void rdgwUpdateShownClientStatistics();

    // For tests and the refresh benchmark: the monitoring refill from a list
    // already fetched (what a tick does after the call).
    void rdgwRefillClientStatistics(const QList<veltrano::data::rdgateway::QClientStatisticPtr>& p_list);

public slots:
    void activateGateway(bool p_checked);
    void rdgwCurrentTabChanged(int p_index);
    void rdgwStopTimers();
    void rdgwSwitch2ClientStats();
    void rdgwSwitch2ClientPolicies();
    void rdgwSwitch2ServerPolicies();

    // Client and server policy tabs.
    void rdgwClientPolicySelected(const QModelIndex& p_index);
    void rdgwServerPolicySelected(const QModelIndex& p_index);
    void rdgwUpdateSelectedServerPolicy(const QSharedPointer<veltrano::data::QServerPolicy>& p_data);
    void rdgwCreateNewClientPolicy();
    void rdgwCreateNewServerPolicy();
    void rdgwEditClientPolicySpecific(const QModelIndex& p_index);
    void rdgwEditServerPolicySpecific(const QModelIndex& p_index);
    void rdgwEditClientPolicy();
    void rdgwEditServerPolicy();
    void rdgwDeleteClientPolicy();
    void rdgwDeleteServerPolicy();
    void rdgwMoveUpClientPolicy();
    void rdgwMoveDownClientPolicy();
    void rdgwClientPolicyContextMenu(const QPoint& p_widgetXY);
    void rdgwServerPolicyContextMenu(const QPoint& p_widgetXY);

    // Overview and Monitoring tabs.
    void rdgwStatSelected(const QModelIndex& p_index);
    void rdgwDisconnectSession();
    void rdgwDisconnectUser();
    void rdgwSendAdminMessage();
    void rdgwMonitoringContextMenu(const QPoint& p_widgetXY);

    // Settings, Logon Message and System Message tabs.
    void rdgwMaxConnections(const QString& p_newVal);
    void rdgwConsentCheckbox(int p_state);
    void rdgwConsentForceCheckbox(int p_state);
    void rdgwAccessLogCheckbox(int p_state);
    void rdgwAccessLogWindowsCheckbox(int p_state);
    void rdgwMessagingCheckbox(int p_state);
    void rdgwConsentEnabled(bool p_enabled);
    void rdgwMessagingEnabled(bool p_enabled);
    void rdgwConsentText();
    void rdgwMessagingText();
    void rdgwMessagingDate1Changed(const QDate& p_date);
    void rdgwMessagingDate2Changed(const QDate& p_date);
    void rdgwMessagingTime1Changed(const QTime& p_time);
    void rdgwMessagingTime2Changed(const QTime& p_time);
    void rdgwMessagingUpdateWarning(const veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr& p_data);
    void rdgwPreviewConsentMessage();
    void rdgwMessagingPreview();

protected:
    void build() override;
    void refill() override;
    bool serviceSupported() const override;

private:
    GatewayOverviewTab* m_overviewTab = nullptr;
    ClientPoliciesTab* m_clientPoliciesTab = nullptr;
    ServerPoliciesTab* m_serverPoliciesTab = nullptr;
    MonitoringTabOf<veltrano::data::rdgateway::QSortedClientStatisticsModel>* m_monitoringTab = nullptr;
    GatewaySettingsTab* m_settingsTab = nullptr;
    LogonMessageTab* m_logonMessageTab = nullptr;
    SystemMessageTab* m_systemMessageTab = nullptr;
};

} // namespace veltrano::gui::gateway
