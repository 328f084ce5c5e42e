#include "wolproxydialog.h"

#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_wolproxydialog.h"
#include "dialogflags.h"

#include <QPushButton>

namespace veltrano::gui {

using veltrano::data::QWOLProxy;

WOLProxyDialog::WOLProxyDialog(QWOLProxy* proxy, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::WOLProxyGUI>())
    , m_proxy(proxy)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->wolProxyButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &WOLProxyDialog::acceptInput);
    connect(m_ui->wolProxyButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &WOLProxyDialog::cancelInput);

    const quint16 port = m_proxy ? m_proxy->port() : 0;
    m_storedHost = m_proxy ? m_proxy->host() : QString();
    m_ui->wolProxyHostLineEdit->setText(m_storedHost);
    m_ui->wolProxyPortLineEdit->setText(QString::number(port == 0 ? kDefaultPort : port));
    m_ui->wolProxyPortLineEdit->setInputMask(QStringLiteral("00000"));

    m_refusal = std::make_unique<RefusalLine>(this, m_ui->wolProxyButtonBox->button(QDialogButtonBox::Ok));
    connect(m_ui->wolProxyHostLineEdit, &QLineEdit::textChanged, this, &WOLProxyDialog::updateOKButton);
    connect(m_ui->wolProxyPortLineEdit, &QLineEdit::textChanged, this, &WOLProxyDialog::updateOKButton);
    updateOKButton();

    m_ui->wolProxyHostLineEdit->setFocus(Qt::OtherFocusReason);
}

WOLProxyDialog::~WOLProxyDialog() = default;

quint16 WOLProxyDialog::portFromText(const QString& text)
{
    quint64 value = 0;
    if (!InputCheck::readNumber(text.trimmed(), 1, 65535, &value))
        return 0;
    return static_cast<quint16>(value);
}

bool WOLProxyDialog::isHostUnedited() const
{
    return m_ui->wolProxyHostLineEdit->text() == m_storedHost;
}

bool WOLProxyDialog::updateOKButton()
{
    // Stored without the blanks around it. A stored host left as it came
    // passes, whatever the check says of it.
    const QString host = m_ui->wolProxyHostLineEdit->text().trimmed();
    const QString hostProblem = host.isEmpty()  ? tr("Enter the proxy's host name or IP address.")
                                : isHostUnedited() ? QString()
                                                   : InputCheck::hostProblem(host);
    const bool portValid = portFromText(m_ui->wolProxyPortLineEdit->text()) != 0;
    m_ui->wolProxyHostLabel->setStyleSheet(
        hostProblem.isEmpty() ? QString() : statusStyleSheet(m_ui->wolProxyHostLabel, StatusTone::Error));
    m_ui->wolProxyPortLabel->setStyleSheet(
        portValid ? QString() : statusStyleSheet(m_ui->wolProxyPortLabel, StatusTone::Error));
    QStringList reasons;
    if (!hostProblem.isEmpty())
        reasons << hostProblem;
    if (!portValid)
        reasons << tr("The port must be a number from 1 to 65535.");
    m_refusal->show(reasons);
    return reasons.isEmpty();
}

void WOLProxyDialog::acceptInput()
{
    if (!updateOKButton())
        return;
    save();
    done(QDialog::Accepted);
}

void WOLProxyDialog::cancelInput()
{
    done(QDialog::Rejected);
}

void WOLProxyDialog::save()
{
    if (!m_proxy)
        return;
    if (!isHostUnedited())
        m_proxy->setHost(m_ui->wolProxyHostLineEdit->text().trimmed());
    m_proxy->setPort(portFromText(m_ui->wolProxyPortLineEdit->text()));
}

} // namespace veltrano::gui
