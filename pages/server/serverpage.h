#pragma once

// The server page (page 0 of the main stack, its side-bar entry "Server"):
// its tabs Overview, Settings, Certificate, Advanced Settings (with tabs of
// its own), 2FA, 2FA - Users, NPS, Logging and Warnings / Errors. Every tab
// is a class of its own with its own form, which the page puts in when it is
// built; a tab sets its form up when first shown and then fills itself from
// the cache. The fillers reach the tabs built so far.
//
// Edits go into the context's current server configuration in place; Save
// writes them. Every fill blocks the signals of the widgets it sets, so a
// fill never runs a setting slot.

#include "Page.h"
#include "portcheckfailed.h"

#include <memory>

#include <QPalette>
#include <QPoint>
#include <QString>

namespace Ui {
class ServerPage;
}

namespace veltrano::gui::certificates {
class CertificateTab;
}
namespace veltrano::gui::wakeonlan {
class WakeOnLanTab;
}
namespace veltrano::gui::twofactor {
class TwoFactorTab;
class TwoFactorUsersTab;
class NpsTab;
} // namespace veltrano::gui::twofactor

namespace veltrano::gui::server {

class OverviewTab;
class SettingsTab;
class AdvancedSettingsTab;
class LoggingTab;
class WarningsTab;

class ServerPage : public veltrano::gui::Page
{
    Q_OBJECT

    std::unique_ptr<Ui::ServerPage> m_ui;

public:
    ServerPage(PageHost& host, QWidget* parent = nullptr);
    ~ServerPage() override;

    // The page's form (the frame of its tabs), set up when it is built.
    Ui::ServerPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page, built if it was not yet.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    // The side-bar entry "Server" shows page 0 of the main stack.
    void activate(bool checked) override;

    // Fillers of the window, each for the tabs built so far: every setting
    // tab from the loaded server configuration; the overview (asked of the
    // server); the certificate with the addresses derived from it; the
    // findings; the Wake-on-LAN entries; the two-factor users.
    void updateServerSettings();
    void updateOverview();
    void updateCertificateInfo();
    void updateWarningsErrors();
    void updateWOLEntryList();
    void rdauUpdateUserList();
    // Fillers: the "2FA" and "NPS" tabs from the cache; the two-factor tabs
    // shown or hidden (built or not).
    void rdauUpdateConfig();
    void rdauSetTabsVisible(bool visible);
    // The window went to the connected or the disconnected state: the
    // overview or its "Not connected" notice; without a connection the first
    // tab and no release notice.
    void showConnected(bool connected);
    // The release notice on the Settings tab.
    void showUpdateNotice(const QString& text, Qt::TextFormat format, const QPalette& palette, const QString& quoted);

signals:
    // The server's web-access switch was filled or changed: the web-access
    // page's custom web app follows it.
    void webAccessSwitchChanged();
    // A link of the release notice was activated.
    void updateLinkActivated(const QString& link);

private slots:
    void activateServer(bool p_checked);

protected:
    void build() override;
    // The tabs built so far from the cache.
    void refill() override;

private:
    // The advanced settings, built.
    AdvancedSettingsTab* builtAdvancedTab() const;

    // The tabs; children of the page's tab widget.
    OverviewTab* m_overviewTab = nullptr;
    SettingsTab* m_settingsTab = nullptr;
    certificates::CertificateTab* m_certificateTab = nullptr;
    AdvancedSettingsTab* m_advancedTab = nullptr;
    twofactor::TwoFactorTab* m_twoFactorTab = nullptr;
    twofactor::TwoFactorUsersTab* m_twoFactorUsersTab = nullptr;
    twofactor::NpsTab* m_npsTab = nullptr;
    LoggingTab* m_loggingTab = nullptr;
    WarningsTab* m_warningsTab = nullptr;

    // What the window last said: connected or not, and the release notice
    // (shown when the Settings tab is built later).
    bool m_connected = false;
    struct UpdateNotice {
        bool shown = false;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QPalette palette;
        QString quoted;
    } m_updateNotice;
};

} // namespace veltrano::gui::server
