#pragma once

// The Automatic Certificate (ACME) tab of the security page: the switch, the
// challenge type, the host names and contact addresses, the provider, the
// HTTP server on port 80 and the certificate request with their polls (the
// page's timers), and the persistent DNS records.

#include "PageTab.h"

#include <memory>

namespace veltrano::data::security {
class QServerConfig;
}

namespace Ui {
class AcmeTab;
}

class QLabel;

namespace veltrano::gui::security {

class SecurityTabHost;

class AcmeTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::AcmeTab> m_ui;

public:
    AcmeTab(PageHost& host, SecurityTabHost& page, QWidget* parent = nullptr);
    ~AcmeTab() override;

    Ui::AcmeTab* ui() const { return m_ui.get(); }

    // Filler: the three status rows, and unless statusOnly every field.
    void updateConfig(bool statusOnly);
    // A field of the tab holds input that was refused (not stored).
    bool holdsRejectedInput() const;
    void sessionEnded() override;
    // The tab is chosen again: a status the console stopped asking about is
    // asked for now.
    void askAgainIfStopped();

public slots:
    void rdsecAcmeServerCheckForResults();
    void rdsecAcmeCheckForResults();

private slots:
    void rdsecACMESelectAndConfigProvider();
    // True when host names or contact addresses are missing; an edit that
    // leaves them missing holds Save.
    bool rdsecACMEHostEmailsUpdateStatus();
    void rdsecACMEEnabled(bool checked);
    void rdsecACMERequestTypeCurrentIndexChanged(int index);
    void rdsecACMEHostsEdit();
    void rdsecACMEEmailsEdit();
    void rdsecACMERequestNewCert();
    void rdsecACMERestartHTTPServer();
    void rdsecACMEShowDetailLog();
    void rdsecACMESetPeristentDNSStatus();
    void rdsecACMEGotoCert();
    void rdsecACMEHttpServerStatus();
    void rdsecACMEUpdateGuiForType(int type);
    void rdsecACMEUpdateGuiDNSPersistentSupported(bool supported);
    void rdsecAcmeUpdatePersistentDNS(bool installed);
    // The server named the account and CAA identity the records are made of.
    bool acmeDnsRecordsKnown() const;

protected:
    void build() override;
    void refill() override;

private:
    void fillAcmeTab(const veltrano::data::security::QServerConfig& config);
    bool acmeCompleteness(bool blockSave);
    // "Recreate certificate" can be asked for.
    bool acmeRequestAllowed(const veltrano::data::security::QServerConfig& config) const;
    void editAcmeList(int mode);
    void rdsecACMEUpdateHttpServerStatus(bool acmeEnabled);
    void rdsecACMEUpdateCertificateStatus();

    // A status row the console no longer asks the server about says since
    // when; false when the row shows nothing.
    bool markStoppedAsking(QLabel* label);

    SecurityTabHost& m_page;
    // No poll starts from the fill that follows the tab's build.
    bool m_holdPolls = false;
    // The web server's row shows a state the polls stopped asking about.
    bool m_serverStoppedAsking = false;
};

} // namespace veltrano::gui::security
