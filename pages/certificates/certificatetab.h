#pragma once

// The Certificate tab of the server page: the summary of the certificate the
// server presents, the web-feed address derived from it, the host name that
// overrides the certificate's, and the details, download, upload and
// self-signed actions.

#include "PageTab.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSslCertificate;

namespace Ui {
class CertificateTab;
}

namespace veltrano::gui::certificates {

// The host of the web-feed address: the overwrite host name when it is set
// and not empty, else the certificate's first common name, else its first
// DNS alternative name, else its first IP-address alternative name; empty
// when none gives one.
QString webFeedHost(bool overwriteHostnameIsSet, const QString& overwriteHostname,
                    const QSslCertificate& certificate);

// The web-feed address, or in its place the reason there is none.
struct WebFeedAddress {
    QString address;
    QString refusal;
    // What a label shows for it: the address, else the reason.
    const QString& text() const { return address.isEmpty() ? refusal : address; }
};

// "https://" + host (an IPv6 address in brackets), ":" + port unless it is
// 443, then "/RDWeb/Feed/WebFeed.aspx", put together as the links to the
// server's web applications are. A host the host check refuses (none at
// all, a user, path or port in it, a format character) or a port outside 1
// to 65535 gives no address but the check's reason.
WebFeedAddress webFeedAddress(const QString& host, int port);
// webFeedAddress's address alone (empty when refused).
QString webFeedUrl(const QString& host, int port);

// The web-feed address of the connected server, from its certificate, the
// overwrite host name and the port of the loaded configuration.
WebFeedAddress currentWebFeedAddress();

// Reads a whole file of the upload, a regular file of at most `limit`
// bytes (PickedFile). False with the message for the administrator when it
// cannot be opened or read, is no regular file or is larger.
bool readCertificateUploadFile(const QString& fileName, qint64 limit, QByteArray& bytes, QString& message);

class CertificateTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::CertificateTab> m_ui;

public:
    explicit CertificateTab(PageHost& host, QWidget* parent = nullptr);
    ~CertificateTab() override;

    Ui::CertificateTab* ui() const { return m_ui.get(); }

    // Filler: the summary of the server's certificate, the web-feed
    // addresses (here and on the web-access page, and the web client's
    // derived addresses) and the enabled state of upload and self-signed
    // creation. Before the tab is built only the addresses go out.
    void updateCertificateInfo();
    // Filler, with the server settings: the overwrite host name from the
    // loaded server configuration (hidden when the server has none).
    void updateOverwriteHostname();
    // The certificate summary, the host name and the web-feed addresses are
    // emptied.
    void sessionEnded() override;

signals:
    // The web-feed address derived from the certificate, or the reason
    // there is none (both empty: no session).
    void webFeedAddressChanged(const QString& address, const QString& refusal);

private slots:
    void downloadCertificate();
    void createSelfsignedCert();
    void uploadCertificate();
    void overwriteHostnameChanged(const QString& p_text);
    void showDetailCertificate();

protected:
    void build() override;
    // The summary and the overwrite host name from the cache.
    void refill() override;

private:
    // The summary of the certificate and the enabled state of its actions.
    void showCertificateSummary();
    // Trusts, for this server, the certificate downloaded over the session
    // after the console installed it.
    void adoptInstalledCertificate(const QByteArray& pem);
};

} // namespace veltrano::gui::certificates
