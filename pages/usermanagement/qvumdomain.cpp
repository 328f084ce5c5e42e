#include "qvumdomain.h"

#include "ui_qvumdomain.h"

#include <QPushButton>

namespace veltrano::gui::qvusermanagement {

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

qvumDomain::qvumDomain(veltrano::user::management::QQVDomain* domain, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::qvumDomainGui)
    , m_domain(domain)
    // None of \ / : * ? " < > . |
    , m_netBiosPattern(QStringLiteral("^[^\\\\/:*?\"<>.|]*$"), Qt::CaseSensitive, QRegExp::RegExp)
    // Labels of letters, digits and hyphens joined by single full stops; no
    // label begins or ends with a hyphen.
    , m_dnsPattern(QStringLiteral("^(([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9\\-]*[a-zA-Z0-9])\\.)*"
                                  "([A-Za-z0-9]|[A-Za-z0-9][A-Za-z0-9\\-]*[A-Za-z0-9])$"),
                   Qt::CaseSensitive, QRegExp::RegExp)
{
    ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(ui->qvumDomainButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumDomain::acceptInput);
    connect(ui->qvumDomainButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumDomain::cancelInput);
    connect(ui->qvumDomainDNS, &QLineEdit::textChanged, this, &qvumDomain::textChanged);
    connect(ui->qvumDomainNetBIOS, &QLineEdit::textChanged, this, &qvumDomain::textChanged);

    ui->qvumDomainNetBIOS->setText(m_domain->netBiosName());
    ui->qvumDomainDNS->setText(m_domain->dnsName());
    // The check also runs for a domain without names, so that OK starts
    // disabled until both names are there.
    textChanged(ui->qvumDomainDNS->text());

    m_domain->setResetAllData(false);
    ui->qvumDomainResetAllCheckBox->setChecked(false);
    ui->qvumDomainErrorLabel->hide();
}

qvumDomain::~qvumDomain() = default;

void qvumDomain::textChanged(const QString& text)
{
    QPushButton* ok = ui->qvumDomainButtonBox->button(QDialogButtonBox::Ok);
    const QString netBios = ui->qvumDomainNetBIOS->text();
    const QString dns = ui->qvumDomainDNS->text();
    if (text.isEmpty() || netBios.isEmpty() || dns.isEmpty()) {
        ui->qvumDomainErrorLabel->hide();
        ok->setEnabled(false);
        return;
    }
    if (!m_netBiosPattern.exactMatch(netBios)) {
        ui->qvumDomainErrorLabel->setText(tr("Not allowed characters for the NetBIOS name are '\\/:*?\"<>|.'"));
        ui->qvumDomainErrorLabel->show();
        ok->setEnabled(false);
        return;
    }
    if (!m_dnsPattern.exactMatch(dns)) {
        ui->qvumDomainErrorLabel->setText(tr("Not a valid DNS name!"));
        ui->qvumDomainErrorLabel->show();
        ok->setEnabled(false);
        return;
    }
    ui->qvumDomainErrorLabel->hide();
    ok->setEnabled(true);
}

void qvumDomain::acceptInput()
{
    m_domain->setDnsName(ui->qvumDomainDNS->text());
    m_domain->setNetBiosName(ui->qvumDomainNetBIOS->text());
    m_domain->setResetAllData(ui->qvumDomainResetAllCheckBox->isChecked());
    accept();
}

void qvumDomain::cancelInput()
{
    reject();
}

} // namespace veltrano::gui::qvusermanagement
