#pragma once

// The "Advanced Settings" tab of the server page: a tab widget of its own
// whose tabs (Allowed Manager, Authentication, SSL, Web Application, Reverse
// Proxy, WOL, Backup, KDC Proxy) are classes of their own, put in when this
// tab is built and each built when first shown.

#include "PageTab.h"

#include <memory>

class QTabWidget;

namespace Ui {
class AdvancedSettingsTab;
}

namespace veltrano::gui::wakeonlan {
class WakeOnLanTab;
}

namespace veltrano::gui::server {

class AllowedManagerTab;
class AuthenticationTab;
class SslTab;
class WebAppTab;
class ReverseProxyTab;
class BackupTab;
class KdcProxyTab;

class AdvancedSettingsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::AdvancedSettingsTab> m_ui;

public:
    explicit AdvancedSettingsTab(PageHost& host, QWidget* parent = nullptr);
    ~AdvancedSettingsTab() override;

    Ui::AdvancedSettingsTab* ui() const { return m_ui.get(); }
    QTabWidget* tabWidget() const;

    // The tabs, once this tab is built (null before).
    AllowedManagerTab* allowedManagerTab() const { return m_allowedManagerTab; }
    AuthenticationTab* authenticationTab() const { return m_authenticationTab; }
    SslTab* sslTab() const { return m_sslTab; }
    WebAppTab* webAppTab() const { return m_webAppTab; }
    ReverseProxyTab* reverseProxyTab() const { return m_reverseProxyTab; }
    wakeonlan::WakeOnLanTab* wakeOnLanTab() const { return m_wakeOnLanTab; }
    BackupTab* backupTab() const { return m_backupTab; }
    KdcProxyTab* kdcProxyTab() const { return m_kdcProxyTab; }

    // Filler, with the server settings: which tabs the server supports, and
    // the built tabs from the loaded server configuration.
    void updateServerSettings();

protected:
    void build() override;
    // Which tabs the server supports; each built tab fills itself.
    void refill() override;

private:
    // The WOL and Backup tabs are off, the KDC Proxy tab hidden, on a server
    // without that feature.
    void showSupportedTabs();

    AllowedManagerTab* m_allowedManagerTab = nullptr;
    AuthenticationTab* m_authenticationTab = nullptr;
    SslTab* m_sslTab = nullptr;
    WebAppTab* m_webAppTab = nullptr;
    ReverseProxyTab* m_reverseProxyTab = nullptr;
    wakeonlan::WakeOnLanTab* m_wakeOnLanTab = nullptr;
    BackupTab* m_backupTab = nullptr;
    KdcProxyTab* m_kdcProxyTab = nullptr;
};

} // namespace veltrano::gui::server
