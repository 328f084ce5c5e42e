#include "qvumdomain.h"

#include "ui_qvumdomain.h"

#include <QPushButton>

namespace veltrano::gui::qvusermanagement {

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

qvumDomain::qvumDomain(veltrano::user::management::QQVDomain* domain, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumDomainGui>())
    , m_domain(domain)
    // None of \ / : * ? " < > . |
    , m_netBiosPattern(QStringLiteral("^[^\\\\/:*?\"<>.|]*$"), Qt::CaseSensitive, QRegExp::RegExp)
    // Labels of letters, digits and hyphens joined by single full stops; no
    // label begins or ends with a hyphen.
    , m_dnsPattern(QStringLiteral("^(([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9\\-]*[a-zA-Z0-9])\\.)*"
                                  "([A-Za-z0-9]|[A-Za-z0-9][A-Za-z0-9\\-]*[A-Za-z0-9])$"),
                   Qt::CaseSensitive, QRegExp::RegExp)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumDomainButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumDomain::acceptInput);
    connect(m_ui->qvumDomainButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumDomain::cancelInput);
    connect(m_ui->qvumDomainDNS, &QLineEdit::textChanged, this, &qvumDomain::textChanged);
    connect(m_ui->qvumDomainNetBIOS, &QLineEdit::textChanged, this, &qvumDomain::textChanged);

    m_ui->qvumDomainNetBIOS->setText(m_domain->netBiosName());
    m_ui->qvumDomainDNS->setText(m_domain->dnsName());
    // The check also runs for a domain without names, so that OK starts
    // disabled until both names are there.
    textChanged(m_ui->qvumDomainDNS->text());

    m_domain->setResetAllData(false);
    m_ui->qvumDomainResetAllCheckBox->setChecked(false);
    m_ui->qvumDomainErrorLabel->hide();
}

qvumDomain::~qvumDomain() = default;

void qvumDomain::textChanged(const QString& text)
{
    QPushButton* ok = m_ui->qvumDomainButtonBox->button(QDialogButtonBox::Ok);
    const QString netBios = m_ui->qvumDomainNetBIOS->text();
    const QString dns = m_ui->qvumDomainDNS->text();
    if (text.isEmpty() || netBios.isEmpty() || dns.isEmpty()) {
        m_ui->qvumDomainErrorLabel->hide();
        ok->setEnabled(false);
        return;
    }
    if (!m_netBiosPattern.exactMatch(netBios)) {
        m_ui->qvumDomainErrorLabel->setText(tr("Not allowed characters for the NetBIOS name are '\\/:*?\"<>|.'"));
        m_ui->qvumDomainErrorLabel->show();
        ok->setEnabled(false);
        return;
    }
    if (!m_dnsPattern.exactMatch(dns)) {
        m_ui->qvumDomainErrorLabel->setText(tr("Not a valid DNS name!"));
        m_ui->qvumDomainErrorLabel->show();
        ok->setEnabled(false);
        return;
    }
    m_ui->qvumDomainErrorLabel->hide();
    ok->setEnabled(true);
}

void qvumDomain::acceptInput()
{
    m_domain->setDnsName(m_ui->qvumDomainDNS->text());
    m_domain->setNetBiosName(m_ui->qvumDomainNetBIOS->text());
    m_domain->setResetAllData(m_ui->qvumDomainResetAllCheckBox->isChecked());
    accept();
}

void qvumDomain::cancelInput()
{
    reject();
}

} // namespace veltrano::gui::qvusermanagement
