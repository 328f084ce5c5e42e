/*
 * Lists one record row per host, in the order given, and notes whether the confirmation box is
 * ticked. Continue accepts the dialog whatever the box says, so the caller has to read
 * isConfirmed() as well as the result.
 */
#include "acmepersistentdnsdialog.h"

#include "ui_acmepersistentdnsdialog.h"
#include "dialogflags.h"

namespace veltrano::gui::security {

AcmePersistentDNSDialog::AcmePersistentDNSDialog(const QStringList& hosts, const QString& accountURL,
                                                 const QString& caaIdentity, bool installed, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ACMEPersistentDNS>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    for (const QString& host : hosts)
        m_ui->domainsLayout->addWidget(new AcmeDomainRow(host, accountURL, caaIdentity, m_ui->domainsContainer));
    // Takes up the spare height below the last row.
    m_ui->domainsLayout->addStretch();
    connect(m_ui->continuePushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->acmeConfirmCheckBox, &QCheckBox::stateChanged, this, &AcmePersistentDNSDialog::confirmCheckbox);
    // Nothing here sets m_confirmed for installed records, so isConfirmed() does not stand for
    // them.
    if (installed)
        m_ui->confirmFrame->hide();
}

AcmePersistentDNSDialog::~AcmePersistentDNSDialog() = default;

void AcmePersistentDNSDialog::confirmCheckbox(int state)
{
    m_confirmed = state != Qt::Unchecked;
}

} // namespace veltrano::gui::security
