#pragma once

// The Certificate tab of the server page: the summary of the certificate the
// server presents, the web-feed address derived from it, and the details,
// download, upload and self-signed actions.

#include "PagePart.h"

#include <QByteArray>
#include <QString>

class QSslCertificate;

namespace Ui {
class ServerPage;
}

namespace veltrano::gui::certificates {

// The host of the web-feed address: the overwrite host name when it is set
// and not empty, else the certificate's first common name, else its first
// DNS alternative name, else its first IP-address alternative name; empty
// when none gives one.
QString webFeedHost(bool overwriteHostnameIsSet, const QString& overwriteHostname,
                    const QSslCertificate& certificate);

// "https://" + host (an IPv6 address in brackets), ":" + port unless it is
// 443, then "/RDWeb/Feed/WebFeed.aspx".
QString webFeedUrl(const QString& host, int port);

// Reads a whole file of the upload. False with the message for the
// administrator when it cannot be opened or read.
bool readCertificateUploadFile(const QString& fileName, QByteArray& bytes, QString& message);

class CertificatePage : public veltrano::gui::PagePart
{
    Q_OBJECT

public:
    CertificatePage(PageHost& host, veltrano::gui::Page& serverPage);
    ~CertificatePage() override;

    // The server page's form, which holds this part's tabs.
    Ui::ServerPage* ui() const;

    // Filler: the summary of the server's certificate, the web-feed
    // addresses (here and on the web-access page, and the web client's
    // derived addresses) and the enabled state of upload and self-signed
    // creation.
    void updateCertificateInfo();
    // The certificate summary and the web-feed addresses are emptied.
    void sessionEnded() override;

public slots:
    void showDetailCertificate();
    void downloadCertificate();
    void createSelfsignedCert();
    void uploadCertificate();

private:
    // Trusts, for this server, the certificate downloaded over the session
    // after the console installed it.
    void adoptInstalledCertificate(const QByteArray& pem);
};

} // namespace veltrano::gui::certificates
