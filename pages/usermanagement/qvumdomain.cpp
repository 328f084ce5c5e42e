#include "qvumdomain.h"

#include "refusalline.h"
#include "storedtext.h"
#include "ui_qvumdomain.h"
#include "dialogflags.h"

#include <QPushButton>

namespace veltrano::gui::qvusermanagement {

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
    m_refusal = std::make_unique<RefusalLine>(m_ui->qvumDomainErrorLabel,
                                              m_ui->qvumDomainButtonBox->button(QDialogButtonBox::Ok));

    connect(m_ui->qvumDomainButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumDomain::acceptInput);
    connect(m_ui->qvumDomainButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumDomain::cancelInput);
    connect(m_ui->qvumDomainDNS, &QLineEdit::textChanged, this, &qvumDomain::textChanged);
    connect(m_ui->qvumDomainNetBIOS, &QLineEdit::textChanged, this, &qvumDomain::textChanged);
    // Wide enough for a usual domain name whole, whatever the font.
    for (QLineEdit* field : {m_ui->qvumDomainNetBIOS, m_ui->qvumDomainDNS})
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 28);

    // Stored names longer than the fields take when typed come back whole.
    showStoredText(m_ui->qvumDomainNetBIOS, m_domain->netBiosName());
    showStoredText(m_ui->qvumDomainDNS, m_domain->dnsName());
    // The check also runs for a domain without names, so that OK starts
    // disabled, saying why, until both names are there.
    textChanged(m_ui->qvumDomainDNS->text());

    m_domain->setResetAllData(false);
    m_ui->qvumDomainResetAllCheckBox->setChecked(false);
}

qvumDomain::~qvumDomain() = default;

QString qvumDomain::problem(QWidget** field) const
{
    const QString netBios = m_ui->qvumDomainNetBIOS->text();
    const QString dns = m_ui->qvumDomainDNS->text();
    // A stored name left as it came passes: the checks apply to what is
    // typed.
    if (field)
        *field = m_ui->qvumDomainNetBIOS;
    if (netBios.isEmpty())
        return tr("Enter the NetBIOS domain name.");
    if (netBios != m_domain->netBiosName() && !m_netBiosPattern.exactMatch(netBios))
        return tr("Not allowed characters for the NetBIOS name are '\\/:*?\"<>|.'");
    if (field)
        *field = m_ui->qvumDomainDNS;
    if (dns.isEmpty())
        return tr("Enter the DNS domain name.");
    if (dns != m_domain->dnsName() && !m_dnsPattern.exactMatch(dns))
        return tr("Not a valid DNS name!");
    return QString();
}

void qvumDomain::textChanged(const QString&)
{
    QWidget* field = nullptr;
    const QString reason = problem(&field);
    m_refusal->show(reason);
    for (QWidget* name : {static_cast<QWidget*>(m_ui->qvumDomainNetBIOS), static_cast<QWidget*>(m_ui->qvumDomainDNS)})
        m_fieldReasons.tell(name, name == field ? reason : QString());
}

void qvumDomain::acceptInput()
{
    if (!m_refusal->isClear())
        return;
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
