/*
 * Lets the user enter one network, reading the text anew at each change and showing the result in
 * a second field. textChanged keeps m_detected in step with the input, and address() returns it
 * after OK. A stored entry bypasses the parser for as long as the field still equals it.
 */
#include "ipaddressdialog.h"
#include "storedtext.h"

#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_ipaddressdialog.h"
#include "dialogflags.h"

#include <QPushButton>

IpAddress::IpAddress(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_detected()
    , m_ui(std::make_unique<Ui::IpAddressDiag>())
{
    m_ui->setupUi(this);
    setWindowFlags(veltrano::gui::kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &IpAddress::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &IpAddress::cancelInput);
    connect(m_ui->ipaddress, &QLineEdit::textChanged, this, &IpAddress::textChanged);
    // Needs the OK button that setupUi made, and must exist before showProblem or textChanged
    // runs, as both use it. The field starts empty, so the reason for an empty entry is shown at
    // once.
    m_refusal = std::make_unique<veltrano::gui::RefusalLine>(this, m_ui->buttonBox->button(QDialogButtonBox::Ok));
    showProblem(veltrano::gui::InputCheck::ipProblem(QString(), true));
}

IpAddress::~IpAddress() = default;

// Folds a prefix of 0 into the unreadable case, so callers need only test for a prefix above 0.
// Ipv4Orv6 uses it as well.
QPair<QHostAddress, int> IpAddress::usableSubnet(const QString& text)
{
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(text);
    if (subnet.second <= 0)
        return qMakePair(QHostAddress(), -1);
    return subnet;
}

QString IpAddress::address() const
{
    return isUnedited() ? m_stored : m_detected.trimmed();
}

void IpAddress::setAddress(const QString& address)
{
    // Both members are set before the field is filled, because textChanged asks isUnedited() which
    // case it has.
    m_stored = address;
    m_hasStored = true;
    veltrano::gui::showStoredText(m_ui->ipaddress, address);
    // The same text again runs no check through the field.
    textChanged(m_ui->ipaddress->text());
}

bool IpAddress::isUnedited() const
{
    // An empty stored entry too: it was given, and goes back as it came.
    return m_hasStored && m_ui->ipaddress->text() == m_stored;
}

void IpAddress::acceptInput()
{
    done(QDialog::Accepted);
}

void IpAddress::cancelInput()
{
    done(QDialog::Rejected);
}

void IpAddress::textChanged(const QString& p_text)
{
    const QPair<QHostAddress, int> subnet = usableSubnet(p_text);
    if (isUnedited()) {
        // A stored entry left as it came goes back as it came, also one the
        // check would write differently or refuse.
        m_detected = m_stored;
        m_ui->ipaddress->setStyleSheet(QString());
        veltrano::gui::showStoredText(m_ui->detectedLineEdit, m_detected);
        showProblem(QString());
        return;
    }
    if (subnet.second <= 0) {
        m_ui->ipaddress->setStyleSheet(veltrano::gui::errorStyleSheet("QLineEdit"));
        m_detected = QStringLiteral("");
    } else {
        m_detected = subnet.first.toString() + QLatin1Char('/') + QString::number(subnet.second);
        m_ui->ipaddress->setStyleSheet(QString());
    }
    m_ui->detectedLineEdit->setText(m_detected);
    // An empty m_detected marks a refused entry; only then is ipProblem asked for the reason.
    showProblem(m_detected.isEmpty() ? veltrano::gui::InputCheck::ipProblem(p_text, true) : QString());
}

void IpAddress::showProblem(const QString& problem)
{
    m_refusal->show(problem);
    m_fieldReasons.tell(m_ui->ipaddress, problem);
}
