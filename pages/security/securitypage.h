#pragma once

// The security page (page 4 of the main stack): IP deny and allow lists,
// GeoIP, brute-force protection, blocked clients, logon hours, ACME.
//
// Every tab is a class of its own with its own form, set up when the tab is
// first shown; it shows the application context's current security
// configuration and edits it in place; the window's Save writes it. The page
// is the frame: the banner, the tab widget, and the four polls (the blocked
// clients, the GeoIP database state and the two ACME states), each running
// only while its tab is the shown tab of the shown page.

#include "Page.h"
#include "securitytabhost.h"

#include <memory>

#include <QString>

class QTimer;

namespace Ui {
class SecurityPage;
}

namespace veltrano::gui::security {

class AcmeTab;
class AllowListTab;
class BlockedClientsTab;
class BruteForceTab;
class DenyListTab;
class GeoIPTab;
class LogonHoursTab;

class SecurityPage : public veltrano::gui::Page, public SecurityTabHost
{
    Q_OBJECT

    std::unique_ptr<Ui::SecurityPage> m_ui;

public:
    // Every poll waits this long.
    static constexpr int PollInterval = 2000;
    // Polls after a reset: of a GeoIP database that stays busy, of an HTTP
    // server that does not come up, of a certificate request that runs on.
    static constexpr int GeoIPPollLimit = 10;
    static constexpr int AcmeServerPollLimit = 5;
    static constexpr int AcmePollLimit = 120;

    SecurityPage(PageHost& host, QWidget* parent = nullptr);
    ~SecurityPage() override;

    // The page's form (the frame), set up on the page when it is built.
    Ui::SecurityPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    void activate(bool checked) override;
    void stopTimers() override;
    void sessionStarted() override;
    // A change of the ACME settings that moves the persistent DNS record
    // asks for the new records before anything is written.
    bool prepareSave() override;

    // Fillers: the window forwards the application context's calls here;
    // each reaches the tabs that are built (a tab fills itself when it is).
    // statusOnly refreshes only the status rows; a full fill sets every
    // field from the cache without marking anything modified.
    void rdsecUpdateConfig(bool statusOnly) override;
    void rdsecUpdateDenyIpRangeList();
    void rdsecUpdateAllowIpRangeList();

    // The tabs, created with the page.
    DenyListTab* denyListTab() const { return m_denyListTab; }
    GeoIPTab* geoIPTab() const { return m_geoIPTab; }
    BruteForceTab* bruteForceTab() const { return m_bruteForceTab; }
    BlockedClientsTab* blockedClientsTab() const { return m_blockedClientsTab; }
    AcmeTab* acmeTab() const { return m_acmeTab; }

    // The poll state, for the window's tests.
    QTimer* bfpTimer() const { return m_rdsecBFPTimer; }
    QTimer* geoIPTimer() const { return m_rdsecGeoIPTimer; }
    QTimer* acmeServerTimer() const { return m_rdsecAcmeServerTimer; }
    QTimer* acmeTimer() const { return m_rdsecAcmeTimer; }
    int geoIPCheckCount() const { return m_rdsecGeoIPCheckCount; }
    int acmeCheckCount() const { return m_rdsecAcmeCheckCount; }
    bool acmePersistentDnsAsked() const override { return m_rdsecAcmePersistentDnsAsked; }
    void setAcmePersistentDnsAsked(bool asked) override { m_rdsecAcmePersistentDnsAsked = asked; }

    // For the tabs' status displays (SecurityTabHost).
    void resetPollCount(Poll poll) override;
    PollAgain pollAgain(Poll poll) override;
    void startPollAfterReset(Poll poll) override;
    bool hasUnsavedSecurityEdits() const override;
    void refillAfterReload() override;
    void refreshDetailDialogs() override;
    QMetaObject::Connection onDetailDialogRefresh(QObject* receiver, std::function<void()> refresh) override;

signals:
    // A certificate request check ran: an open ACME log shows the new state.
    void rdsecRefreshDetailDialog();

public slots:
    void rdsecUpdateBFPBlockedClientsList();

private slots:
    void activateBastorin(bool checked);
    void rdsecCurrentTabChanged(int index);
    void rdsecStopTimers();

protected:
    void build() override;
    void refill() override;

private:
    // The page is the shown page and `tab` its shown tab.
    bool isShowing(const QWidget* tab) const;
    // The ACME polls end: both timers stopped, both counters 0.
    void stopAcmePolls();

    DenyListTab* m_denyListTab = nullptr;
    AllowListTab* m_allowListTab = nullptr;
    GeoIPTab* m_geoIPTab = nullptr;
    BruteForceTab* m_bruteForceTab = nullptr;
    BlockedClientsTab* m_blockedClientsTab = nullptr;
    LogonHoursTab* m_logonHoursTab = nullptr;
    AcmeTab* m_acmeTab = nullptr;

    QTimer* m_rdsecBFPTimer = nullptr;
    QTimer* m_rdsecGeoIPTimer = nullptr;
    QTimer* m_rdsecAcmeServerTimer = nullptr;
    QTimer* m_rdsecAcmeTimer = nullptr;
    int m_rdsecGeoIPCheckCount = 0;
    int m_rdsecAcmeServerCheckCount = 0;
    int m_rdsecAcmeCheckCount = 0;
    // The persistent-DNS records were shown since the ACME settings last
    // changed (or the session began).
    bool m_rdsecAcmePersistentDnsAsked = false;
};

} // namespace veltrano::gui::security
