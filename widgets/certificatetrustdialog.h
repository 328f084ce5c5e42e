#pragma once

#include <QDialog>
#include <QSslCertificate>

class QLabel;
class QPushButton;
class QScrollArea;

namespace veltrano {
namespace gui {

// Asks the administrator whether to trust a server certificate that did not
// verify against the trusted roots, and connect. It shows the server, the
// certificate's subject, issuer, validity and SHA-256 fingerprint (scrolling
// when the screen cannot show them whole). A certificate that replaces one
// trusted earlier for the same server gets a clear warning. Cancel is the
// default button: only the trust button itself (Accepted) means trust;
// Enter, closing or Escape refuses.
class CertificateTrustDialog : public QDialog
{
    Q_OBJECT
public:
    // fingerprint: the SHA-256 fingerprint that will be trusted, as the
    // transport computed it; empty to take the certificate's own. A
    // fingerprint that does not belong to the certificate cannot be trusted.
    CertificateTrustDialog(const QSslCertificate& certificate, const QString& host, int port,
                           const QString& fingerprint, bool changed, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    // The same from the certificate as PEM text.
    CertificateTrustDialog(const QByteArray& pem, const QString& host, int port, const QString& fingerprint,
                           bool changed, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Runs the prompt; true only when the administrator chose to trust.
    static bool askTrust(const QSslCertificate& certificate, const QString& host, int port,
                         const QString& fingerprint, bool changed, QWidget* parent = nullptr);
    static bool askTrust(const QByteArray& pem, const QString& host, int port, const QString& fingerprint,
                         bool changed, QWidget* parent = nullptr);

    // Whether the certificate can be trusted at all: it parsed and the
    // fingerprint given belongs to it.
    bool canTrust() const { return m_canTrust; }
    bool isChanged() const { return m_changed; }
    // The fingerprint to store when the prompt was accepted.
    QString fingerprint() const { return m_fingerprint; }

    QLabel* messageLabel() const { return m_messageLabel; }
    QLabel* detailsLabel() const { return m_detailsLabel; }
    // The fingerprint to compare, above the details in the dialog's largest
    // text (null when the server sent no readable certificate).
    QLabel* fingerprintLabel() const { return m_fingerprintLabel; }
    QScrollArea* detailsArea() const { return m_detailsArea; }
    QPushButton* trustButton() const { return m_trustButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build(const QSslCertificate& certificate, const QString& host, int port);

    QString m_fingerprint;
    bool m_changed;
    bool m_canTrust;
    QLabel* m_messageLabel;
    QLabel* m_detailsLabel;
    QLabel* m_fingerprintLabel = nullptr;
    QScrollArea* m_detailsArea = nullptr;
    QPushButton* m_trustButton;
    QPushButton* m_cancelButton;
};

} // namespace gui
} // namespace veltrano
