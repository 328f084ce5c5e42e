#pragma once

// Helpers of the certificate tab of the server page (the tab's slots are
// MainWindow members in certificatepage.cpp).

#include <QByteArray>
#include <QString>

class QSslCertificate;

namespace veltrano::gui {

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

} // namespace veltrano::gui
