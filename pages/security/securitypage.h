#pragma once

// The security page (page 4 of the main stack): IP deny and allow lists,
// GeoIP, brute-force protection, blocked clients, logon hours, ACME.
//
// Every tab shows the application context's current security configuration
// and edits it in place; the window's Save writes it. The blocked clients,
// the GeoIP database state and the ACME state are polled by four timers,
// each running only while its tab is the shown tab of the shown page.

#include "Page.h"

#include <memory>

#include "security/QIPorRangeEntry.h"
#include "security/QLogonHours.h"

#include <QItemSelection>
#include <QList>
#include <QString>

class QAction;
class QLineEdit;
class QPoint;
class QSortFilterProxyModel;
class QTimer;
class QCheckBox;

namespace veltrano::data::security {
class QServerConfig;
class QLogonHoursFilterProxyModel;
class QLogonHoursModel;
class QBFPEntryModel;
class QIPorRangeEntryAllowFilterProxyModel;
class QIPorRangeEntryAllowModel;
class QIPorRangeEntryDenyFilterProxyModel;
class QIPorRangeEntryDenyModel;
} // namespace veltrano::data::security

namespace veltrano::gui {
class DeselectingTableView;
class FillWhenShown;
}

namespace Ui {
class SecurityPage;
}

namespace veltrano::gui::security {

class SecurityPage : public veltrano::gui::Page
{
    Q_OBJECT

    std::unique_ptr<Ui::SecurityPage> m_ui;

public:
    // Tabs of bastorinTabWidget, in the form's order.
    enum Tab {
        DenyListTab = 0,
        AllowListTab = 1,
        GeoIPTab = 2,
        BruteForceTab = 3,
        BlockedClientsTab = 4,
        LogonHoursTab = 5,
        AcmeTab = 6,
    };

    // Every poll waits this long.
    static constexpr int PollInterval = 2000;
    // Polls after a reset: of a GeoIP database that stays busy, of an HTTP
    // server that does not come up, of a certificate request that runs on.
    static constexpr int GeoIPPollLimit = 10;
    static constexpr int AcmeServerPollLimit = 5;
    static constexpr int AcmePollLimit = 120;

    SecurityPage(PageHost& host, QWidget* parent = nullptr);
    ~SecurityPage() override;

    // The page's form, set up on the page when it is built.
    Ui::SecurityPage* ui() const { return m_ui.get(); }

    // Opens the tab of a route of this page.
    bool showRoute(veltrano::gui::MainWindowRoute route) override;

    void activate(bool checked) override;
    void stopTimers() override;
    void sessionStarted() override;
    void sessionEnded() override;
    // A change of the ACME settings that moves the persistent DNS record
    // asks for the new records before anything is written.
    bool prepareSave() override;

    // Fillers: the window forwards the application context's calls here.
    // statusOnly refreshes only the status rows; a full fill sets every
    // field from the cache without marking anything modified.
    void rdsecUpdateConfig(bool statusOnly);
    void rdsecUpdateDenyIpRangeList();
    void rdsecUpdateAllowIpRangeList();

    // The poll state, for the window's tests.
    QTimer* bfpTimer() const { return m_rdsecBFPTimer; }
    QTimer* geoIPTimer() const { return m_rdsecGeoIPTimer; }
    QTimer* acmeServerTimer() const { return m_rdsecAcmeServerTimer; }
    QTimer* acmeTimer() const { return m_rdsecAcmeTimer; }
    int geoIPCheckCount() const { return m_rdsecGeoIPCheckCount; }
    int acmeServerCheckCount() const { return m_rdsecAcmeServerCheckCount; }
    int acmeCheckCount() const { return m_rdsecAcmeCheckCount; }
    bool acmePersistentDnsAsked() const { return m_rdsecAcmePersistentDnsAsked; }

signals:
    // A certificate request check ran: an open ACME log shows the new state.
    void rdsecRefreshDetailDialog();

public slots:
    void activateBastorin(bool checked);
    void rdsecCurrentTabChanged(int index);
    void rdsecStopTimers();

    // Deny and allow lists.
    void rdsecDenyIpRangeAdd();
    void rdsecDenyIpRangeRemove();
    void rdsecDenyIpRangeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdsecDenyIpRangeContextMenu(const QPoint& pos);
    void rdsecAllowIpRangeAdd();
    void rdsecAllowIpRangeEdit();
    void rdsecAllowIpRangeRemove();
    void rdsecAllowIpRangeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdsecAllowIpRangeContextMenu(const QPoint& pos);

    // Brute-force protection and the blocked clients.
    void rdsecBFPEnabled(bool state);
    void rdsecBFPMaxRetriesChanged(const QString& text);
    void rdsecBFPTimeDaysChanged(const QString& text);
    void rdsecBFPTimeHoursChanged(const QString& text);
    void rdsecBFPTimeMinutesChanged(const QString& text);
    void rdsecUpdateBFPBlockedClientsList();
    void rdsecBFPBlockedClientsSelectionChanged(const QItemSelection& selection);
    void rdsecBFPBlockedClientsContextMenu(const QPoint& pos);
    void rdsecBFPUnblock();

    // GeoIP protection.
    void rdsecGeoIPEnabled(bool state);
    void rdsecGeoIPAutoUpdateEnabled(int state);
    void rdsecGeoIPLiteSelected();
    void rdsecGeoIPFullSelected();
    void rdsecGeoIPTokenChanged(const QString& text);
    void rdsecGeoIPSelectCountries();
    void rdsecGeoIPUpdateManual();
    void rdsecGeoIPCheckForResults();
    void rdsecUpdateGeoIPMaxMindGroupBox(bool state);

    // Logon hours.
    void rdsecLogonHoursEnabled(bool checked);
    void rdsecLogonHoursSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdsecLogonHoursAdd();
    void rdsecLogonHoursEdit();
    void rdsecLogonHoursRemove();
    void rdsecLogonHoursContextMenu(const QPoint& pos);
    void rdsecLogonHoursCheckUser();
    void rdsecUpdateLogonHoursList();

    // Automatic certificates (ACME).
    void rdsecACMEEnabled(bool checked);
    void rdsecACMERequestTypeCurrentIndexChanged(int index);
    void rdsecACMEHostsEdit();
    void rdsecACMEEmailsEdit();
    void rdsecACMESelectAndConfigProvider();
    void rdsecACMERequestNewCert();
    void rdsecACMERestartHTTPServer();
    void rdsecACMEShowDetailLog();
    void rdsecACMESetPeristentDNSStatus();
    void rdsecACMEGotoCert();
    void rdsecAcmeServerCheckForResults();
    void rdsecAcmeCheckForResults();
    void rdsecACMEHttpServerStatus();
    // True when host names or contact addresses are missing; an edit that
    // leaves them missing holds Save.
    bool rdsecACMEHostEmailsUpdateStatus();
    void rdsecACMEUpdateGuiForType(int type);
    void rdsecACMEUpdateGuiDNSPersistentSupported(bool supported);
    void rdsecAcmeUpdatePersistentDNS(bool installed);
    // The server named the account and CAA identity the records are made of.
    bool acmeDnsRecordsKnown() const;

private:
    void initIpListTabs();
    void initBruteForceTabs();
    void initGeoIPTab();
    void initLogonHoursTab();
    void initAcmeTab();

    // The page is the shown page and `tab` its shown tab.
    bool isShowing(Tab tab) const;
    int tabIndex(Tab tab) const;
    // The ACME polls end: both timers stopped, both counters 0.
    void stopAcmePolls();
    // Unsaved security edits, stored or still held by a field, that a full
    // reload of the security configuration would drop.
    bool hasUnsavedSecurityEdits() const;
    // After a full reload of the security area: every view of the page
    // shows the new configuration's objects.
    void refillAfterReload();

    // Deny and allow lists.
    void fillIpList(DeselectingTableView* view, QSortFilterProxyModel* proxy,
                    const QList<veltrano::data::security::QIPorRangeEntryPtr>& list);
    veltrano::data::security::QIPorRangeEntryPtr currentIpEntry(DeselectingTableView* view) const;

    // Brute-force protection.
    void rdsecUpdateBFPTime();
    void rdsecBFPTimeChanged(QLineEdit* changed, const QString& text);
    QList<QLineEdit*> bfpTimeFields() const;

    // GeoIP protection.
    void rdsecUpdateGeoIPStatus(bool enabled);
    void rdsecUpdateGeoIPSelectedCountries();

    // Logon hours.
    veltrano::data::security::QLogonHoursPtr currentLogonHours() const;

    // ACME.
    void fillAcmeTab(const veltrano::data::security::QServerConfig& config);
    bool acmeCompleteness(bool blockSave);
    // "Recreate certificate" can be asked for.
    bool acmeRequestAllowed(const veltrano::data::security::QServerConfig& config) const;
    void editAcmeList(int mode);
    void rdsecACMEUpdateHttpServerStatus(bool acmeEnabled);
    void rdsecACMEUpdateCertificateStatus();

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

    veltrano::data::security::QIPorRangeEntryDenyModel* m_rdsecDenyListModel = nullptr;
    veltrano::data::security::QIPorRangeEntryDenyFilterProxyModel* m_rdsecDenyListProxyModel = nullptr;
    veltrano::data::security::QIPorRangeEntryAllowModel* m_rdsecAllowListModel = nullptr;
    veltrano::data::security::QIPorRangeEntryAllowFilterProxyModel* m_rdsecAllowListProxyModel = nullptr;
    veltrano::data::security::QBFPEntryModel* m_rdsecBFPModel = nullptr;
    QSortFilterProxyModel* m_rdsecBFPProxy = nullptr;
    veltrano::data::security::QLogonHoursModel* m_rdsecLogonHoursModel = nullptr;
    veltrano::data::security::QLogonHoursFilterProxyModel* m_rdsecLogonHoursProxyModel = nullptr;

    QAction* m_rdsecDenyListAddAction = nullptr;
    QAction* m_rdsecDenyListDeleteAction = nullptr;
    QAction* m_rdsecAllowListAddAction = nullptr;
    QAction* m_rdsecAllowListEditAction = nullptr;
    QAction* m_rdsecAllowListDeleteAction = nullptr;
    QAction* m_rdsecBFPUnblockAction = nullptr;
    QAction* m_rdsecLogonHoursAddAction = nullptr;
    QAction* m_rdsecLogonHoursEditAction = nullptr;
    QAction* m_rdsecLogonHoursDeleteAction = nullptr;

    // Shows the GeoIP access token in the clear while checked.
    QCheckBox* m_geoIPTokenShowCheckBox = nullptr;
protected:
    void build() override;
    void refill() override;

private:
    // The logon-hours rules of the hidden tab are filled when it is shown.
    veltrano::gui::FillWhenShown* m_rdsecLogonHoursFillWhenShown = nullptr;
};

} // namespace veltrano::gui::security
