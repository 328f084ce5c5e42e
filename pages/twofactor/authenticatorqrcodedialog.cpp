/*
 * Makes the text of a registration QR code and runs the dialog that shows it. Choosing a token, or
 * the opener's call for the first one, emits a request with that token; the dialog fetches nothing
 * itself. The answer comes in through updateQRImage, which shows the code with its validity or
 * replaces it with a message. The opener has to connect the request signal before it asks for the
 * first image, or that request reaches nobody.
 */
#include "authenticatorqrcodedialog.h"

#include "qrcodewidget.h"
#include "ui_authenticatorqrcodedialog.h"
#include "dialogflags.h"
#include "servertext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

namespace veltrano::gui::rdauthenticator {

using veltrano::data::rdauthenticator::QQRCodeData;
using veltrano::data::rdauthenticator::QQRCodeDataPtr;

// The port is reduced to an unsigned 16-bit number, so one held as a negative value prints as the
// port it stands for: -15536 becomes 50000.
QString registrationQRText(const QQRCodeData& data)
{
    // Made in one block of its final size: the text holds two tokens, and a
    // text that grew would leave its shorter copies in freed memory.
    const QString parts[] = {QStringLiteral("auth:"), data.shortLivingAuthenticatorAutorizationToken(),
                             QStringLiteral("\ntoken:"), data.usedToken(), QStringLiteral("\nhostname:"),
                             data.quorvaneHostname(), QStringLiteral("\nport:"),
                             QString::number(static_cast<quint16>(data.port())), QStringLiteral("\n")};
    int length = 0;
    for (const QString& part : parts)
        length += part.size();
    QString text;
    text.reserve(length);
    for (const QString& part : parts)
        text += part;
    return text;
}

QString qrValidityText(qint32 timeoutSeconds)
{
    // Worked through: 3725 gives 1 hours, 2 minutes and 5 seconds, and 45 gives only seconds. A
    // negative value turns into a very long validity: -1 reads as 1193046 hours, 28 minutes and 15
    // seconds.
    const quint32 t = static_cast<quint32>(timeoutSeconds);
    const quint32 hours = t / 3600;
    const quint32 minutes = (t / 60) % 60;
    const quint32 seconds = t % 60;
    // From one hour on all three parts are named, even when they are zero: 3600 gives 1 hours, 0
    // minutes and 0 seconds.
    if (t >= 3600)
        return AuthenticatorQRCodeDialog::tr("%1 hours, %2 minutes and %3 seconds.")
            .arg(hours)
            .arg(minutes)
            .arg(seconds);
    if (minutes != 0)
        return AuthenticatorQRCodeDialog::tr("%1 minutes and %2 seconds.").arg(minutes).arg(seconds);
    return AuthenticatorQRCodeDialog::tr("%1 seconds.").arg(seconds);
}

AuthenticatorQRCodeDialog::AuthenticatorQRCodeDialog(veltrano::data::rdauthenticator::QAuthenticatorUser* user,
                                                     QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::AuthenticatorUserQR>())
    , m_user(user)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QDialog::accept);

    const QStringList tokens =
        (m_user && m_user->activeTokens()) ? m_user->activeTokens()->tokens() : QStringList();
    if (!tokens.isEmpty()) {
        for (const QString& token : tokens)
            veltrano::gui::addServerItem(m_ui->tokenComboBox, token, token);
        m_ui->tokenComboBox->setCurrentIndex(0);
        // Connected only after the list is filled and its first entry chosen, so that setting up
        // the dialog sends no request; the first one is left to requestInitialQRImage.
        connect(m_ui->tokenComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &AuthenticatorQRCodeDialog::currentIndexChanged);
    }
}

AuthenticatorQRCodeDialog::~AuthenticatorQRCodeDialog() = default;

QRWidget* AuthenticatorQRCodeDialog::qrWidget() const
{
    // Lent to the caller: the widget is part of this dialog's form and goes with it.
    return m_ui->qrcode;
}

void AuthenticatorQRCodeDialog::requestInitialQRImage()
{
    // Without tokens there is nothing to ask for; the opener does not open
    // the dialog then.
    if (!m_user || !m_user->activeTokens() || m_user->activeTokens()->tokens().isEmpty())
        return;
    emit requestNewQRImage(m_user->activeTokens()->tokens().first());
}

void AuthenticatorQRCodeDialog::currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no current entry, and there is no token to ask for then.
    if (index < 0)
        return;
    emit requestNewQRImage(m_ui->tokenComboBox->itemData(index, Qt::UserRole).toString());
}

void AuthenticatorQRCodeDialog::updateQRImage(QQRCodeDataPtr p_data)
{
    if (!p_data) {
        // The former text is replaced as well, so that the code of the token chosen before does
        // not stay above the message.
        m_ui->qrcode->setText(QString());
        m_ui->infoLabel->setText(tr("The selected token is not available any more!"));
        return;
    }
    m_ui->qrcode->setText(registrationQRText(*p_data));
    m_ui->infoLabel->setText(tr("QR Code will be valid the next ") + qrValidityText(p_data->timeout()));
}

} // namespace veltrano::gui::rdauthenticator
