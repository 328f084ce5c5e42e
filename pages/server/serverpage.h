#pragma once

// The server page (page 0 of the main stack, its side-bar entry "Server"):
// the Settings tab (port with its check, cookie key, the component switches,
// the release notice), the advanced settings' Allowed Manager,
// Authentication, SSL, Web Application, Reverse Proxy, Backup and KDC Proxy
// tabs, and the Logging tab. The Overview, Certificate, WOL, two-factor, NPS
// and Warnings / Errors tabs are classes of their own with their own forms;
// the page creates them when it is built and puts each at its place among
// its tabs.
//
// Edits go into the context's current server configuration in place; Save
// writes them. Every fill blocks the signals of the widgets it sets, so a
// fill never runs a setting slot.

#include "Page.h"

#include <memory>
#include <vector>

#include <QItemSelection>
#include <QPoint>
#include <QString>

class QAction;
class QModelIndex;
class QPalette;
class QStringListModel;

namespace veltrano::data {
class QReverseProxyModel;
}

namespace Ui {
class ServerPage;
}

namespace veltrano::gui::certificates {
class CertificatePage;
}
namespace veltrano::gui::wakeonlan {
class WakeOnLanPage;
}
namespace veltrano::gui::twofactor {
class TwoFactorPage;
class TwoFactorUsersPage;
class NpsPage;
} // namespace veltrano::gui::twofactor

namespace veltrano::gui::server {

class OverviewTab;
class WarningsTab;

// "Port check failed for port N, please use another port!" with the
// server's reason as details.
void showPortCheckFailed(int port, const QString& errorText);

class ServerPage : public veltrano::gui::Page
{
    Q_OBJECT

    std::unique_ptr<Ui::ServerPage> m_ui;

public:
    ServerPage(PageHost& host, QWidget* parent = nullptr);
    ~ServerPage() override;

    // The page's form, set up on the page when it is built.
    Ui::ServerPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // The side-bar entry "Server" shows page 0 of the main stack.
    void activate(bool checked) override;

    // The tabs of classes of their own, once the page is built (null
    // before): the window's fillers of their areas reach them here.
    OverviewTab* overviewTab() const { return m_overviewTab; }
    certificates::CertificatePage* certificatePage() const { return m_certificatePage; }
    wakeonlan::WakeOnLanPage* wakeOnLanPage() const { return m_wakeOnLanPage; }
    twofactor::TwoFactorUsersPage* twoFactorUsersPage() const { return m_twoFactorUsersPage; }
    WarningsTab* warningsTab() const { return m_warningsTab; }

    // Filler: every tab of this page from the loaded server configuration.
    void updateServerSettings();
    // Fillers: the "2FA" and "NPS" tabs from the cache; the two tabs that
    // need two-factor support shown or hidden.
    void rdauUpdateConfig();
    void rdauSetTabsVisible(bool visible);
    // The window went to the connected or the disconnected state: the
    // overview or its "Not connected" notice; without a connection the first
    // tab and no release notice.
    void showConnected(bool connected);
    // The release notice on the Settings tab.
    void showUpdateNotice(const QString& text, Qt::TextFormat format, const QPalette& palette);
    // Every field, label and list that shows the server's data is emptied.
    void sessionEnded() override;

signals:
    // The server's web-access switch was filled or changed: the web-access
    // page's custom web app follows it.
    void webAccessSwitchChanged();
    // A link of the release notice was activated.
    void updateLinkActivated(const QString& link);

public slots:
    void activateServer(bool p_checked);

    // ---- Settings tab -----------------------------------------------------
    void portChanged(const QString& p_text);
    // Asks the server whether the port in the field is free (only a valid
    // port that differs from the stored one).
    void checkPort();
    void shaChanged(const QString& p_text);
    void shaGenerate();
    void gatewayCheckbox(int p_state);
    void webAccessCheckbox(int p_state);
    void rdWebClientCheckbox(int p_state);

    // ---- SSL and Web Application tabs -------------------------------------
    void tlsv10CheckBox(int p_state);
    void tlsv11CheckBox(int p_state);
    void tlsv12CheckBox(int p_state);
    void tlsv13CheckBox(int p_state);
    void webLogonCheckboxCustom(int p_state);
    void weLogonCustomAppPathChanged(const QString& p_text);
    void updateWebLogonCustom();

    // ---- Allowed Manager and Reverse Proxy tabs (serverlists.cpp) ---------
    void addAdminIpRange();
    void editAdminIpRange();
    void editAdminIpRangeIndex(const QModelIndex& p_index);
    void removeAdminIpRange();
    void adminIpRangeSelectionChanged(const QItemSelection& p_selected, const QItemSelection& p_deselected);
    void adminIpRangeContextMenu(const QPoint& p_pos);
    void addReverseProxy();
    void removeReverseProxy();
    void reverseProxySelectionChanged(const QItemSelection& p_selected, const QItemSelection& p_deselected);
    void reverseProxyContextMenu(const QPoint& p_pos);

    // ---- Backup tab (backup.cpp) ------------------------------------------
    void backupEnabledCheckBox(int p_state);
    void automaticBackupEnabledCheckBox(int p_state);
    void automaticBackupIntervalChanged(const QString& p_text);
    void automaticBackupMaxFilesChanged(const QString& p_text);
    void updateBackupComponents();
    void showBackups();
    void doManualBackup();

    // ---- KDC Proxy tab (kdcproxy.cpp) -------------------------------------
    void kdcProxyEnabledCheckBox(int p_state);
    void updateKDCServerInfos();

    // ---- Logging tab (networklogging.cpp) ---------------------------------
    void networkLoggingEnable(bool p_on);
    void networkLoggingLogSuccess(bool p_on);
    void networkLoggingLogError(bool p_on);

private:
    // Set-ups, called by the constructor.
    void initSettingsTab();
    void initAdminIpRangeTab();
    void initReverseProxyTab();
    void initNetworkLoggingTab();
    void initBackupTab();
    void initKDCProxyTab();
    // Fills, called by updateServerSettings; the backup and KDC fills do
    // nothing on a server without that feature.
    void updateAdminIpRangeList();
    void updateReverseProxyList();
    void updateNetworkLogging();
    void updateBackupSettings();
    void updateKDCProxySettings();

    // "Allowed Manager": the administrator IP ranges in configuration order.
    QStringListModel* m_adminIpRangeModel = nullptr;
    // "Reverse Proxy": the stored addresses, IPv4-mapped ones shown as IPv4.
    veltrano::data::QReverseProxyModel* m_reverseProxyModel = nullptr;
    // "KDC Proxy": the proxies the server reported.
    QStringListModel* m_kdcProxyModel = nullptr;

    QAction* m_adminIpRangeAddAction = nullptr;
    QAction* m_adminIpRangeEditAction = nullptr;
    QAction* m_adminIpRangeDeleteAction = nullptr;
    QAction* m_reverseProxyAddAction = nullptr;
    QAction* m_reverseProxyDeleteAction = nullptr;

    // The tabs of classes of their own; children of their tab widgets.
    OverviewTab* m_overviewTab = nullptr;
    certificates::CertificatePage* m_certificatePage = nullptr;
    wakeonlan::WakeOnLanPage* m_wakeOnLanPage = nullptr;
    twofactor::TwoFactorPage* m_twoFactorPage = nullptr;
    twofactor::TwoFactorUsersPage* m_twoFactorUsersPage = nullptr;
    twofactor::NpsPage* m_npsPage = nullptr;
    WarningsTab* m_warningsTab = nullptr;

    // The titles of the form's tab bars with those of the tabs the page
    // inserts (for the window's first width).
    std::vector<veltrano::gui::FormTabBar> m_tabBars;

protected:
    void build() override;
};

} // namespace veltrano::gui::server
