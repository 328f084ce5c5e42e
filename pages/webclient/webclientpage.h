#pragma once

// The RD Web Client page (page 5 of the main stack): overview, client and
// server policies, monitoring of the proxied sessions, settings, logon and
// system messages and custom-integration tokens.
//
// The page is its form, the frame it shares with the RD Gateway page
// (ConnectionPage: its tabs, the refresh timers, where the Overview's
// buttons lead), the sources it hands the shared tabs (webclientpage.cpp),
// and the slots of the web client's design as forwarders to the frame and
// the tab that does the work (webclientforwarders.cpp).

#include "connectionpage.h"

#include <memory>

#include <QItemSelection>
#include <QList>
#include <QModelIndex>
#include <QSharedPointer>

class QDate;
class QPoint;
class QTime;

namespace veltrano::data {
class QServerPolicy;
} // namespace veltrano::data

namespace veltrano::data::rdwebclient {
class QProxyStatistic;
class QServerConfig;
class QSortedProxyStatisticModel;
} // namespace veltrano::data::rdwebclient

namespace veltrano::gui {
class ClientPoliciesTab;
class LogonMessageTab;
template <typename Model>
class MonitoringTabOf;
class ServerPoliciesTab;
class SystemMessageTab;
} // namespace veltrano::gui

namespace Ui {
class WebClientPage;
}

namespace veltrano::gui::webclient {

class WebClientCustomIntegrationTab;
class WebClientGeneralTab;
class WebClientLoggingTab;
class WebClientOverviewTab;
class WebClientSecurityTab;
class WebClientSettingsTab;
class WebClientWebAppsTab;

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

    // ---- fillers: the window forwards the application context's calls here
    // Every widget of the settings, message and policy-switch parts from the
    // current configuration, without running a change slot.
    void rdwcUpdateConfig();
    void rdwcUpdateClientPolicyList();
    void rdwcUpdateServerPolicyList();
    void rdwcUpdateServerStatusPage();
    // Fetches the sessions and shows them (built tab only).
    void rdwcUpdateClientStatistics();
    // The load's and Refresh's part of the Overview and Monitoring tabs:
    // their counters and list while they are on the screen, nothing for a
    // tab nobody looks at.
    void rdwcUpdateShownServerStatusPage();
    void rdwcUpdateShownClientStatistics();
    void rdwcUpdateCustomIntegrationTokenList();

    // Refills the session list from `sessions`, keeping the sort the
    // administrator chose, the session that was current (by connectionID)
    // and both scroll positions; then shows its details.
    void rdwcShowClientStatistics(const QList<QSharedPointer<veltrano::data::rdwebclient::QProxyStatistic>>& sessions);
    // The session of the monitoring list's current row, or null.
    QSharedPointer<veltrano::data::rdwebclient::QProxyStatistic> currentSession() const;

public slots:
    // ---- frame and overview ------------------------------------------------
    void activateRDWebClient(bool checked);
    void rdwcCurrentTabChanged(int index);
    void rdwcStopTimers();
    void rdwcSwitch2ClientStats();

    // ---- monitoring (forwarders to the tab) ------------------------------------
    void rdwcStatSelected(const QModelIndex& index = QModelIndex());
    void rdwcMonitoringContextMenu(const QPoint& pos);
    void rdwcDisconnectSession();
    void rdwcDisconnectUser();
    void rdwcSendAdminMessage();

    // ---- settings (forwarders to the settings' tabs, each built first) ----------
    void rdwcClientDisabledCheckBox(int state);
    void rdwcPortalDisabledCheckBox(int state);
    void rdwcCustomIntegrationDisabledCheckBox(int state);
    void rdwcMaxConnections(const QString& text);
    void rdwcWebAppIdleTimeoutChanged(const QString& text);
    void rdwcCustomCoreWebAppCheckbox(int state);
    void rdwcCustomClientWebAppCheckbox(int state);
    void rdwcCustomPortalWebAppCheckbox(int state);
    void rdwcCustomCustomIntegrationWebAppCheckbox(int state);
    void rdwcCustomCoreWebAppPathChanged(const QString& text);
    void rdwcCustomClientWebAppPathChanged(const QString& text);
    void rdwcCustomPortalWebAppPathChanged(const QString& text);
    void rdwcCustomCustomIntegrationWebAppPathChanged(const QString& text);
    void rdwcUpdateCustomCoreWebApp();
    void rdwcUpdateCustomClientWebApp();
    void rdwcUpdateCustomPortalWebApp();
    void rdwcUpdateCustomCustomIntegrationWebApp();
    void rdwcStrictCertificateCheckingCheckBox(int state);
    void rdwcStrictUserAuthenticationCheckBox(int state);
    void rdwcUpdateSettingsOrigins();
    void rdwcSettingsConfigureOrigins();
    void rdwcAccessLogCheckbox(int state);
    void rdwcAccessLogWindowsCheckbox(int state);
    void rdwcCustomIntegrationExtraServerChanged(const QString& text);

    // ---- logon and system messages (forwarders to the tabs) --------------------
    void rdwcConsentMessageUseGatewayCheckbox(int state);
    void rdwcConsentMessageUseGateway(bool custom);
    void rdwcConsentCheckbox(int state);
    void rdwcConsentEnabled(bool enabled);
    void rdwcConsentText();
    void rdwcPreviewConsentMessage();
    void rdwcMessagingUseGatewayCheckbox(int state);
    void rdwcMessagingUseGateway(bool custom);
    void rdwcMessagingCheckbox(int state);
    void rdwcMessagingEnabled(bool enabled);
    void rdwcMessagingText();
    void rdwcMessagingDate1Changed(const QDate& date);
    void rdwcMessagingDate2Changed(const QDate& date);
    void rdwcMessagingTime1Changed(const QTime& time);
    void rdwcMessagingTime2Changed(const QTime& time);
    void rdwcMessagingUpdateWarning(const QSharedPointer<veltrano::data::rdwebclient::QServerConfig>& config);
    void rdwcMessagingPreview();

    // ---- client and server policies (forwarders to the tabs) -------------------
    void rdwcClientPoliciesUseGatewayCheckbox(int state);
    void rdwcServerPoliciesUseGatewayCheckbox(int state);
    void rdwcClientPoliciesUseGateway(bool enabled);
    void rdwcServerPoliciesUseGateway(bool enabled);
    void rdwcClientPolicySelected(const QModelIndex& index = QModelIndex());
    void rdwcServerPolicySelected(const QModelIndex& index = QModelIndex());
    void rdwcUpdateSelectedServerPolicy(const QSharedPointer<veltrano::data::QServerPolicy>& policy);
    void rdwcCreateNewClientPolicy();
    void rdwcCreateNewServerPolicy();
    void rdwcEditClientPolicySpecific(const QModelIndex& index);
    void rdwcEditClientPolicy();
    void rdwcEditServerPolicySpecific(const QModelIndex& index);
    void rdwcEditServerPolicy();
    void rdwcMoveUpClientPolicy();
    void rdwcMoveDownClientPolicy();
    void rdwcDeleteClientPolicy();
    void rdwcDeleteServerPolicy();
    void rdwcClientPolicyContextMenu(const QPoint& pos);
    void rdwcServerPolicyContextMenu(const QPoint& pos);
    void rdwcSwitch2ClientPolicies();
    void rdwcSwitch2ServerPolicies();

    // ---- custom-integration tokens (forwarders to the tab, built first) --------
    void rdwcCustomIntegrationTokenSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwcAddCustomIntegrationToken();
    void rdwcEditCustomIntegrationTokenSpecific(const QModelIndex& index);
    void rdwcEditCustomIntegrationToken();
    void rdwcDeleteCustomIntegrationToken();
    void rdwcCopyCustomIntegrationTokenSpecific(const QModelIndex& index);
    void rdwcCopyCustomIntegrationToken();
    void rdwcCustomIntegrationTokenContextMenu(const QPoint& pos);
    void rdwcCustomIntegrationSSOToken();

protected:
    void build() override;
    void refill() override;
    bool serviceSupported() const override;

private:
    // The settings' tabs and the Custom Integration tab, built first: their
    // forwarders reach them as a click on their widgets does.
    WebClientGeneralTab* builtGeneralTab() const;
    WebClientWebAppsTab* builtWebAppsTab() const;
    WebClientSecurityTab* builtSecurityTab() const;
    WebClientLoggingTab* builtLoggingTab() const;
    WebClientCustomIntegrationTab* builtIntegrationTab() const;

    WebClientOverviewTab* m_overviewTab = nullptr;
    veltrano::gui::ClientPoliciesTab* m_clientPoliciesTab = nullptr;
    veltrano::gui::ServerPoliciesTab* m_serverPoliciesTab = nullptr;
    veltrano::gui::MonitoringTabOf<veltrano::data::rdwebclient::QSortedProxyStatisticModel>* m_monitoringTab = nullptr;
    WebClientSettingsTab* m_settingsTab = nullptr;
    veltrano::gui::LogonMessageTab* m_logonMessageTab = nullptr;
    veltrano::gui::SystemMessageTab* m_systemMessageTab = nullptr;
    WebClientCustomIntegrationTab* m_integrationTab = nullptr;
};

} // namespace veltrano::gui::webclient
