/*
 * Shows one authenticator registration in a dialog that is filled once, in the constructor, and
 * writes nothing back. Without a registration the labels are emptied and the dialog can still be
 * opened and closed.
 */
#include "authenticatordetailsdialog.h"

#include "QDataDisplay.h"
#include "ui_authenticatordetailsdialog.h"
#include "dialogflags.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QPushButton>

namespace veltrano::gui::rdauthenticator {

AuthenticatorDetailsDialog::AuthenticatorDetailsDialog(
    veltrano::data::rdauthenticator::QAuthenticatorRegistration* registration, QWidget* parent,
    Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::AuthDetail>())
    , m_registration(registration)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    // Connected before the early return below, so that Ok also closes a dialog without a
    // registration.
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QDialog::accept);

    if (!m_registration) {
        m_ui->authenticatorIDTextLabel->clear();
        m_ui->tokenUsedTextLabel->clear();
        m_ui->registeredAtTextLabel->clear();
        m_ui->descriptionTextLabel->clear();
        return;
    }
    // Values from the server are shown as plain text, never as markup.
    m_ui->authenticatorIDTextLabel->setTextFormat(Qt::PlainText);
    m_ui->tokenUsedTextLabel->setTextFormat(Qt::PlainText);
    m_ui->descriptionTextLabel->setTextFormat(Qt::PlainText);

    // A text of megabytes is shown by its start, as a cell shows it.
    using veltrano::data::shownInCell;
    m_ui->authenticatorIDTextLabel->setText(shownInCell(m_registration->id()));
    // An empty token is the sign that the app registered itself, so it gets a text of its own
    // instead of a blank label.
    m_ui->tokenUsedTextLabel->setText(m_registration->tokenUsed().isEmpty()
                                          ? tr("Auto Registration")
                                          : shownInCell(m_registration->tokenUsed()));
    m_ui->registeredAtTextLabel->setText(registrationTimeText(m_registration->registredAt()));
    m_ui->descriptionTextLabel->setText(shownInCell(m_registration->description()));
}

AuthenticatorDetailsDialog::~AuthenticatorDetailsDialog() = default;

QString AuthenticatorDetailsDialog::registrationTimeText(qint64 registredAt)
{
    // The cast keeps the low 32 bits and reads them as unsigned: -1 becomes 4294967295, a time in
    // the year 2106, instead of one just before 1970. Widening it again afterwards cannot bring
    // the sign back.
    const quint32 seconds = static_cast<quint32>(registredAt);
    return veltrano::data::formatDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), Qt::LocalTime));
}

} // namespace veltrano::gui::rdauthenticator
