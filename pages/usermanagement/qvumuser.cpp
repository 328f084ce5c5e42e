#include "qvumuser.h"

#include "accountnames.h"
#include "ui_qvumuser.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace veltrano::gui::qvusermanagement {

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

qvumUser::qvumUser(veltrano::user::management::QQVUser* user, bool isNew, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::qvumUserGui)
    , m_user(user)
    , m_isNew(isNew)
{
    ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(ui->qvumUserButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumUser::acceptInput);
    connect(ui->qvumUserButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumUser::cancelInput);

    ui->qvumUserNameLineEdit->setText(m_user->name());
    ui->qvumUserDescriptionLineEdit->setText(m_user->description());

    connect(ui->qvumUserNameLineEdit, &QLineEdit::textChanged, this, &qvumUser::checkInputUser);
    connect(ui->qvumUserPasswordLineEdit, &QLineEdit::textChanged, this, &qvumUser::checkInputPassword);
    connect(ui->qvumUserPassword2LineEdit, &QLineEdit::textChanged, this, &qvumUser::checkInputPassword);

    ui->qvumUserNameErrorLabel->hide();
    ui->qvumUserPasswordErrorLabel->hide();

    const bool showPassword = m_isNew;
    ui->qvumUserPasswordLabel->setVisible(showPassword);
    ui->qvumUserPasswordLineEdit->setVisible(showPassword);
    ui->qvumUserPassword2Label->setVisible(showPassword);
    ui->qvumUserPassword2LineEdit->setVisible(showPassword);
    if (m_isNew) {
        ui->qvumUserNameLineEdit->setEnabled(true);
        m_nameValid = false;
        m_passwordValid = false;
    } else {
        ui->qvumUserNameLineEdit->setEnabled(false);
        ui->qvumUserDisabledCheckBox->setChecked(m_user->disabled());
        m_nameValid = true;
        m_passwordValid = true;
    }
    updateOk();
    ui->qvumUserNameLineEdit->setFocus();
}

qvumUser::~qvumUser() = default;

void qvumUser::updateOk()
{
    ui->qvumUserButtonBox->button(QDialogButtonBox::Ok)->setEnabled(m_nameValid && m_passwordValid);
}

void qvumUser::checkInputUser(const QString& text)
{
    const QString message = accountNameMessage(text, {tr("Username cannot be empty!"),
                                                      tr("Username contains a forbidden char!"),
                                                      tr("Username cannot end with '.' !")});
    m_nameValid = message.isEmpty();
    ui->qvumUserNameErrorLabel->setText(message);
    ui->qvumUserNameErrorLabel->setVisible(!m_nameValid);
    updateOk();
}

void qvumUser::checkInputPassword(const QString& text)
{
    m_passwordValid = !text.isEmpty()
        && ui->qvumUserPassword2LineEdit->text() == ui->qvumUserPasswordLineEdit->text();
    if (m_passwordValid) {
        ui->qvumUserPasswordErrorLabel->hide();
    } else {
        ui->qvumUserPasswordErrorLabel->setText(tr("No password or password verification failed!"));
        ui->qvumUserPasswordErrorLabel->show();
    }
    updateOk();
}

void qvumUser::save()
{
    if (m_isNew) {
        m_user->setPassword(ui->qvumUserPasswordLineEdit->text());
        m_user->setName(storedAccountName(ui->qvumUserNameLineEdit->text()));
    }
    m_user->setDescription(ui->qvumUserDescriptionLineEdit->text());
    m_user->setDisabled(ui->qvumUserDisabledCheckBox->isChecked());
}

void qvumUser::acceptInput()
{
    save();
    accept();
}

void qvumUser::cancelInput()
{
    reject();
}

void qvumUser::done(int result)
{
    // The typed password does not outlive the dialog's answer (setText
    // also drops the fields' undo history).
    for (QLineEdit* field : {ui->qvumUserPasswordLineEdit, ui->qvumUserPassword2LineEdit}) {
        const QSignalBlocker blocker(field);
        field->setText(QString());
    }
    QDialog::done(result);
}

} // namespace veltrano::gui::qvusermanagement
