#include "wolproxydialog.h"
#include "storedtext.h"

#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"
#include "ui_wolproxydialog.h"
#include "dialogflags.h"

#include <QPushButton>

namespace veltrano::gui {

using veltrano::data::QWOLProxy;

WOLProxyDialog::WOLProxyDialog(QWOLProxy* proxy, QWidget* parent, Qt::WindowFlags flags)
    : WOLProxyDialog(proxy, proxy && (proxy->id() != 0 || proxy->lastUpdated() != 0) ? Kind::Listed : Kind::New,
                     parent, flags)
{
}

WOLProxyDialog::WOLProxyDialog(QWOLProxy* proxy, Kind kind, QWidget* parent, Qt::WindowFlags flags)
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

    // A listed proxy shows its port as it is, 0 included; a new one without
    // a port starts with the default.
    m_stored = m_proxy && kind == Kind::Listed;
    const quint16 port = m_proxy ? m_proxy->port() : 0;
    showStoredText(m_ui->wolProxyHostLineEdit, m_proxy ? m_proxy->host() : QString());
    // What the host field shows of the stored host (a host longer than the
    // field is shown cut): while it shows that, the stored host goes back.
    m_shownHost = m_ui->wolProxyHostLineEdit->text();
    m_ui->wolProxyPortLineEdit->setText(QString::number(port == 0 && !m_stored ? kDefaultPort : port));
    m_ui->wolProxyPortLineEdit->setInputMask(QStringLiteral("00000"));
    // What the port field shows once the mask is laid on.
    m_shownPort = m_ui->wolProxyPortLineEdit->text();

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
    return m_stored && m_ui->wolProxyHostLineEdit->text() == m_shownHost;
}

bool WOLProxyDialog::isPortUnedited() const
{
    return m_stored && m_ui->wolProxyPortLineEdit->text() == m_shownPort;
}

bool WOLProxyDialog::updateOKButton()
{
    // Stored without the blanks around it. A stored host or port left as it
    // came passes, whatever the check says of it (an empty host, port 0).
    const QString host = m_ui->wolProxyHostLineEdit->text().trimmed();
    const QString hostProblem = isHostUnedited() ? QString()
                                : host.isEmpty() ? tr("Enter the proxy's host name or IP address.")
                                                 : InputCheck::hostProblem(host);
    const bool portValid = isPortUnedited() || portFromText(m_ui->wolProxyPortLineEdit->text()) != 0;
    m_ui->wolProxyHostLabel->setStyleSheet(
        hostProblem.isEmpty() ? QString() : statusStyleSheet(m_ui->wolProxyHostLabel, StatusTone::Error));
    m_ui->wolProxyPortLabel->setStyleSheet(
        portValid ? QString() : statusStyleSheet(m_ui->wolProxyPortLabel, StatusTone::Error));
    QStringList reasons;
    if (!hostProblem.isEmpty())
        reasons << hostProblem;
    const QString portProblem = portValid ? QString() : tr("The port must be a number from 1 to 65535.");
    if (!portValid)
        reasons << portProblem;
    m_refusal->show(reasons);
    m_fieldReasons.tell(m_ui->wolProxyHostLineEdit, hostProblem);
    m_fieldReasons.tell(m_ui->wolProxyPortLineEdit, portProblem);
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
    if (!isPortUnedited())
        m_proxy->setPort(portFromText(m_ui->wolProxyPortLineEdit->text()));
}

} // namespace veltrano::gui
