/*
 * Lets the user enter a single address, IPv4 or IPv6, and shows it as read after each change.
 * Parsing is shared with IpAddress through usableSubnet. m_detected holds the plain address while
 * typing, and accepting rewrites an IPv4 one as IPv6 text, so address() has its final form only
 * after OK.
 */
#include "ipv4orv6dialog.h"

#include "ipaddressdialog.h"
#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_ipv4orv6dialog.h"
#include "dialogflags.h"

#include <QPushButton>

Ipv4Orv6::Ipv4Orv6(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_detected()
    , m_ui(std::make_unique<Ui::Ipv4Orv6Diag>())
{
    m_ui->setupUi(this);
    setWindowFlags(veltrano::gui::kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &Ipv4Orv6::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &Ipv4Orv6::cancelInput);
    connect(m_ui->ipaddress, &QLineEdit::textChanged, this, &Ipv4Orv6::textChanged);
    m_refusal = std::make_unique<veltrano::gui::RefusalLine>(this, m_ui->buttonBox->button(QDialogButtonBox::Ok));
    showProblem(veltrano::gui::InputCheck::ipProblem(QString(), false));
}

Ipv4Orv6::~Ipv4Orv6() = default;

QString Ipv4Orv6::address() const
{
    return m_detected.trimmed();
}

void Ipv4Orv6::acceptInput()
{
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(m_detected);
    if (subnet.first.protocol() == QAbstractSocket::IPv4Protocol)
        m_detected = QStringLiteral("::ffff:") + m_detected;
    done(QDialog::Accepted);
}

void Ipv4Orv6::cancelInput()
{
    done(QDialog::Rejected);
}

void Ipv4Orv6::textChanged(const QString& p_text)
{
    const QPair<QHostAddress, int> subnet = IpAddress::usableSubnet(p_text);
    if (subnet.second <= 0) {
        m_ui->ipaddress->setStyleSheet(veltrano::gui::errorStyleSheet("QLineEdit"));
        m_detected = QStringLiteral("");
    } else {
        // Only the address is kept: a prefix typed with it is read but dropped.
        m_detected = subnet.first.toString();
        m_ui->ipaddress->setStyleSheet(QString());
    }
    m_ui->detectedLineEdit->setText(m_detected);
    // An empty m_detected means the entry was refused.
    showProblem(m_detected.isEmpty() ? veltrano::gui::InputCheck::ipProblem(p_text, false) : QString());
}

void Ipv4Orv6::showProblem(const QString& problem)
{
    m_refusal->show(problem);
    m_fieldReasons.tell(m_ui->ipaddress, problem);
}
