#include "certificatedetaildialog.h"

#include "ui_certificatedetaildialog.h"

#include "certificaterendering.h"

#include <QSslCertificate>

namespace {

constexpr unsigned kIconSize = 32;

} // namespace

// Not the console's dialog frame (kDialogFlags): this dialog only shows, and
// keeps the platform's window menu, with its close entry, beside its title.
CertificateDetailDialog::CertificateDetailDialog(const QSslCertificate& certificate, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_ui(std::make_unique<Ui::CertificateDetailDialog>())
{
    m_ui->setupUi(this);

    if (!certificate.isNull()) {
        m_ui->name_value->setText(certificateSummaryTable(certificate));
        m_ui->details_value->setText(certificateNameTable(certificate, false));
        m_ui->issuer_value->setText(certificateNameTable(certificate, true));
        m_ui->more_value->setText(certificateExtensionsTable(certificate));
    }

    // Drawn for this dialog's screen, so they stay sharp at any scale.
    m_ui->name_icon->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_subject.svg"), this, kIconSize, kIconSize));
    m_ui->details_icon->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_subject_details.svg"), this, kIconSize, kIconSize));
    m_ui->issuer_icon->setPixmap(
        renderSvgToPixmap(QStringLiteral(":/images/cert_issuer_details.svg"), this, kIconSize, kIconSize));

    adjustSize();
    setFixedSize(size());
}

CertificateDetailDialog::~CertificateDetailDialog() = default;
