/*
 * Asks the application context for a token for the typed user name and password, shows the answer
 * in a line edit and copies it on request. Two text-change handlers keep the buttons in step with
 * the fields: the user name decides whether a token can be generated, the shown token whether
 * there is something to copy. The server call can end with the dialog gone, so what follows it
 * depends on a guarded pointer.
 */
#include "ssotokendialog.h"
#include "storedtext.h"

#include "AppContextQuorvaneAdmin.h"
#include "ui_ssotokendialog.h"
#include "secretclipboard.h"
#include "dialogflags.h"

#include <QPointer>
#include <QPushButton>

namespace veltrano::gui::webclient {

SSOTokenDialog::SSOTokenDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::SSOUserToken>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    QPushButton* ok = m_ui->userButtonBox->button(QDialogButtonBox::Ok);
    connect(ok, &QPushButton::clicked, this, &SSOTokenDialog::acceptInput);
    connect(m_ui->generatePushButton, &QPushButton::clicked, this, &SSOTokenDialog::generate);
    connect(m_ui->copyToClipboardPushButton, &QPushButton::clicked, this, &SSOTokenDialog::copyToClipboard);
    connect(m_ui->userNameLineEdit, &QLineEdit::textChanged, this, &SSOTokenDialog::usernameChanged);
    // Nothing to copy before a token was issued: the button is off and says so.
    connect(m_ui->SSOTokenLineEdit, &QLineEdit::textChanged, this, &SSOTokenDialog::tokenChanged);

    // Return in either field generates; only the OK button closes.
    ok->setAutoDefault(false);
    ok->setDefault(false);
    m_ui->generatePushButton->setAutoDefault(true);
    m_ui->generatePushButton->setDefault(true);
    // textChanged fires only on a change after the connection, so the first state of both buttons
    // has to be set by calling the handlers directly.
    usernameChanged(m_ui->userNameLineEdit->text());
    tokenChanged();
}

SSOTokenDialog::~SSOTokenDialog() = default;

void SSOTokenDialog::acceptInput()
{
    accept();
}

void SSOTokenDialog::generate()
{
    // Repeats the test behind the button's enabled state, so an empty name never reaches the
    // server call. An empty password does pass.
    if (m_ui->userNameLineEdit->text().isEmpty())
        return;
    // A failing call ends the session, which closes this dialog too.
    QPointer<SSOTokenDialog> self(this);
    const QString token = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->rdwcGenerateCustomIntegrationSSOToken(
        m_ui->userNameLineEdit->text(), m_ui->userPasswordLineEdit->text());
    // The pointer is null once the dialog was destroyed during the call; touching m_ui then would
    // use freed memory.
    if (!self)
        return;
    showStoredText(m_ui->SSOTokenLineEdit, token);
    // A placeholder is visible only while the field is empty, so the message takes the place of
    // the missing token and is reset after a success.
    m_ui->SSOTokenLineEdit->setPlaceholderText(token.isEmpty() ? tr("No token was issued for this user.") : QString());
    // Brings the copy button up to date whether or not setting the text emitted a signal.
    tokenChanged();
}

void SSOTokenDialog::tokenChanged()
{
    const bool issued = !m_ui->SSOTokenLineEdit->text().isEmpty();
    m_ui->copyToClipboardPushButton->setEnabled(issued);
    m_ui->copyToClipboardPushButton->setToolTip(issued ? QString() : tr("Generate a token first."));
}

void SSOTokenDialog::copyToClipboard()
{
    copySecretToClipboard(m_ui->SSOTokenLineEdit->text());
}

void SSOTokenDialog::usernameChanged(const QString& text)
{
    // The button says why it is off.
    m_ui->generatePushButton->setEnabled(!text.isEmpty());
    m_ui->generatePushButton->setToolTip(text.isEmpty() ? tr("Type the user name to generate a token for.") : QString());
}

} // namespace veltrano::gui::webclient
