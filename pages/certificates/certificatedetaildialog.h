#pragma once

// Shows one TLS certificate in full: the summary above three tabs with the
// subject's and the issuer's name attributes and the certificate's
// extensions. Display only; the dialog always ends rejected (Close).

#include <QDialog>

#include <memory>

class QSslCertificate;
namespace Ui {
class CertificateDetailDialog;
}

class CertificateDetailDialog : public QDialog
{
    Q_OBJECT

public:
    // A null certificate leaves the four texts empty.
    explicit CertificateDetailDialog(const QSslCertificate& certificate, QWidget* parent = nullptr);
    ~CertificateDetailDialog() override;

private:
    std::unique_ptr<Ui::CertificateDetailDialog> m_ui;
};
