#include "certificatedetaildialog.h"

#include "ui_certificatedetaildialog.h"

#include "certificaterendering.h"

#include <QSslCertificate>

namespace {

constexpr unsigned kIconSize = 32;

} // namespace

CertificateDetailDialog::CertificateDetailDialog(const QSslCertificate& certificate, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , ui(new Ui_CertificateDetailDialog)
{
    ui->setupUi(this);

    if (!certificate.isNull()) {
        ui->name_value->setText(certificateSummaryTable(certificate));
        ui->details_value->setText(certificateNameTable(certificate, false));
        ui->issuer_value->setText(certificateNameTable(certificate, true));
        ui->more_value->setText(certificateExtensionsTable(certificate));
    }

    // Drawn for this dialog's screen, so they stay sharp at any scale.
    ui->name_icon->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_subject.svg"), this, kIconSize, kIconSize));
    ui->details_icon->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_subject_details.svg"), this, kIconSize, kIconSize));
    ui->issuer_icon->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_issuer_details.svg"), this, kIconSize, kIconSize));

    adjustSize();
    setFixedSize(size());
}

CertificateDetailDialog::~CertificateDetailDialog()
{
    delete ui;
}
