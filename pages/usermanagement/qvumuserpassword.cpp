#include "qvumuserpassword.h"

#include "ui_qvumuserpassword.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace veltrano::gui::qvusermanagement {

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

qvumUserPassword::qvumUserPassword(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::qvumUserPasswordGui)
{
    ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumUserPassword::acceptInput);
    connect(ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumUserPassword::cancelInput);
    connect(ui->qvumUserPasswordLineEdit, &QLineEdit::textChanged, this, &qvumUserPassword::checkInputPassword);
    connect(ui->qvumUserPassword2LineEdit, &QLineEdit::textChanged, this, &qvumUserPassword::checkInputPassword);

    ui->qvumUserPasswordErrorLabel->hide();
    ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    ui->qvumUserPasswordLineEdit->setFocus();
}

qvumUserPassword::~qvumUserPassword() = default;

void qvumUserPassword::checkInputPassword(const QString& text)
{
    const bool valid = !text.isEmpty()
        && ui->qvumUserPassword2LineEdit->text() == ui->qvumUserPasswordLineEdit->text();
    if (valid) {
        ui->qvumUserPasswordErrorLabel->hide();
    } else {
        ui->qvumUserPasswordErrorLabel->setText(tr("No password or password verification failed!"));
        ui->qvumUserPasswordErrorLabel->show();
    }
    ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

void qvumUserPassword::save()
{
    m_password = ui->qvumUserPasswordLineEdit->text();
}

void qvumUserPassword::acceptInput()
{
    save();
    accept();
}

void qvumUserPassword::cancelInput()
{
    reject();
}

void qvumUserPassword::done(int result)
{
    // What was typed does not stay in the fields (setText also drops their
    // undo history); only an accepted password is kept, for the caller.
    for (QLineEdit* field : {ui->qvumUserPasswordLineEdit, ui->qvumUserPassword2LineEdit}) {
        const QSignalBlocker blocker(field);
        field->setText(QString());
    }
    if (result != QDialog::Accepted)
        m_password.clear();
    QDialog::done(result);
}

} // namespace veltrano::gui::qvusermanagement
