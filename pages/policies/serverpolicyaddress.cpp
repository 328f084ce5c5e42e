#include "serverpolicyaddress.h"

#include "ui_serverpolicyaddress.h"

#include <QPushButton>

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

ServerPolicyAddress::ServerPolicyAddress(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::ServerPolicyAddress>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &ServerPolicyAddress::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &ServerPolicyAddress::cancelInput);
    connect(m_ui->address, &QLineEdit::textChanged, this, &ServerPolicyAddress::textChanged);
    // An empty address would reach the gateway as a server entry.
    textChanged(m_ui->address->text());
}

ServerPolicyAddress::~ServerPolicyAddress() = default;

void ServerPolicyAddress::setAddress(const QString& p_address)
{
    m_ui->address->setText(p_address);
}

QString ServerPolicyAddress::address() const
{
    return m_ui->address->text().trimmed();
}

void ServerPolicyAddress::acceptInput()
{
    if (address().isEmpty())
        return;
    done(QDialog::Accepted);
}

void ServerPolicyAddress::cancelInput()
{
    done(QDialog::Rejected);
}

void ServerPolicyAddress::textChanged(const QString& p_text)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!p_text.trimmed().isEmpty());
}
