#include "wolproxydialog.h"

#include "ui_wolproxydialog.h"

#include <QPushButton>

namespace veltrano::gui {

using veltrano::data::QWOLProxy;

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
const QLatin1String kInvalidLabelStyle("QLabel { color : red; }");

} // namespace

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
    m_ui->wolProxyHostLineEdit->setText(m_proxy ? m_proxy->host() : QString());
    m_ui->wolProxyPortLineEdit->setText(QString::number(port == 0 ? kDefaultPort : port));
    m_ui->wolProxyPortLineEdit->setInputMask(QStringLiteral("00000"));

    connect(m_ui->wolProxyHostLineEdit, &QLineEdit::textChanged, this, &WOLProxyDialog::updateOKButton);
    connect(m_ui->wolProxyPortLineEdit, &QLineEdit::textChanged, this, &WOLProxyDialog::updateOKButton);
    updateOKButton();

    m_ui->wolProxyHostLineEdit->setFocus(Qt::OtherFocusReason);
}

WOLProxyDialog::~WOLProxyDialog() = default;

quint16 WOLProxyDialog::portFromText(const QString& text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 10);
    if (!ok || value < 1 || value > 65535)
        return 0;
    return static_cast<quint16>(value);
}

bool WOLProxyDialog::updateOKButton()
{
    const bool hostValid = !m_ui->wolProxyHostLineEdit->text().trimmed().isEmpty();
    const bool portValid = portFromText(m_ui->wolProxyPortLineEdit->text()) != 0;
    m_ui->wolProxyHostLabel->setStyleSheet(hostValid ? QString() : QString(kInvalidLabelStyle));
    m_ui->wolProxyPortLabel->setStyleSheet(portValid ? QString() : QString(kInvalidLabelStyle));
    const bool valid = hostValid && portValid;
    m_ui->wolProxyButtonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
    return valid;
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
    m_proxy->setHost(m_ui->wolProxyHostLineEdit->text().trimmed());
    m_proxy->setPort(portFromText(m_ui->wolProxyPortLineEdit->text()));
}

} // namespace veltrano::gui
