#include "serverpolicyaddress.h"
#include "storedtext.h"

#include "inputchecks.h"
#include "refusalline.h"
#include "ui_serverpolicyaddress.h"
#include "dialogflags.h"

#include <QPushButton>

using veltrano::gui::InputCheck;

ServerPolicyAddress::ServerPolicyAddress(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::ServerPolicyAddress>())
{
    m_ui->setupUi(this);
    setWindowFlags(veltrano::gui::kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &ServerPolicyAddress::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &ServerPolicyAddress::cancelInput);
    connect(m_ui->address, &QLineEdit::textChanged, this, &ServerPolicyAddress::textChanged);
    m_refusal = std::make_unique<veltrano::gui::RefusalLine>(this, m_ui->buttonBox->button(QDialogButtonBox::Ok));
    // An empty address would reach the gateway as a server entry.
    textChanged(m_ui->address->text());
}

ServerPolicyAddress::~ServerPolicyAddress() = default;

void ServerPolicyAddress::setAddress(const QString& p_address)
{
    m_stored = p_address;
    m_hasStored = true;
    veltrano::gui::showStoredText(m_ui->address, p_address);
    textChanged(m_ui->address->text());
}

bool ServerPolicyAddress::isUnedited() const
{
    return m_hasStored && !m_stored.trimmed().isEmpty() && m_ui->address->text() == m_stored;
}

QString ServerPolicyAddress::address() const
{
    // A stored entry left as it came goes back as it came.
    return isUnedited() ? m_stored : m_ui->address->text().trimmed();
}

QString ServerPolicyAddress::problem(const QString& p_text)
{
    const QString text = p_text.trimmed();
    if (text.isEmpty())
        return tr("Enter an IP address or network, a NetBIOS name or a DNS name.");
    // A network is an address with "/" and its prefix length; anything else
    // is one host, under the host check every field shares.
    if (text.contains(QLatin1Char('/')))
        return InputCheck::ipProblem(text, true);
    return InputCheck::hostProblem(text);
}

void ServerPolicyAddress::acceptInput()
{
    if (!isUnedited() && !problem(m_ui->address->text()).isEmpty())
        return;
    done(QDialog::Accepted);
}

void ServerPolicyAddress::cancelInput()
{
    done(QDialog::Rejected);
}

void ServerPolicyAddress::textChanged(const QString& p_text)
{
    // The check applies to what is typed.
    const QString reason = isUnedited() ? QString() : problem(p_text);
    m_refusal->show(reason);
    m_fieldReasons.tell(m_ui->address, reason);
}
