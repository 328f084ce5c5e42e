/*
 * Asks for a new password, typed twice, and keeps OK off until both entries agree and are not
 * empty. Each change in either field runs checkInputPassword(). On OK, save() copies the text
 * before accept() leads into done(), which empties the fields and drops the copy unless the dialog
 * was accepted.
 */
#include "qvumuserpassword.h"

#include "refusalline.h"
#include "ui_qvumuserpassword.h"
#include "dialogflags.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace veltrano::gui::qvusermanagement {

qvumUserPassword::qvumUserPassword(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumUserPasswordGui>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumUserPassword::acceptInput);
    connect(m_ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumUserPassword::cancelInput);
    connect(m_ui->qvumUserPasswordLineEdit, &QLineEdit::textChanged, this, &qvumUserPassword::checkInputPassword);
    connect(m_ui->qvumUserPassword2LineEdit, &QLineEdit::textChanged, this, &qvumUserPassword::checkInputPassword);

    m_refusals = std::make_unique<FieldRefusals>(m_ui->qvumUserPasswordButtonBox->button(QDialogButtonBox::Ok),
                                                 std::initializer_list<QLabel*>{m_ui->qvumUserPasswordErrorLabel});
    // Run once by hand, after m_refusals exists, so that the empty dialog opens with its reason
    // shown.
    checkInputPassword(m_ui->qvumUserPasswordLineEdit->text());
    m_ui->qvumUserPasswordLineEdit->setFocus();
}

// The form's type is complete here, as its unique_ptr member needs for the deletion.
qvumUserPassword::~qvumUserPassword() = default;

void qvumUserPassword::checkInputPassword(const QString& text)
{
    // The text comes from whichever field changed; being equal, the two are either both empty or
    // both filled. "abc" against "abd" is refused, "abc" twice is accepted.
    const bool valid = !text.isEmpty()
        && m_ui->qvumUserPassword2LineEdit->text() == m_ui->qvumUserPasswordLineEdit->text();
    const QString reason = valid ? QString() : tr("No password or password verification failed!");
    m_refusals->show(m_ui->qvumUserPasswordErrorLabel, reason);
    // The reason concerns both fields.
    m_fieldReasons.tell(m_ui->qvumUserPasswordLineEdit, reason);
    m_fieldReasons.tell(m_ui->qvumUserPassword2LineEdit, reason);
}

void qvumUserPassword::save()
{
    m_password = m_ui->qvumUserPasswordLineEdit->text();
}

void qvumUserPassword::acceptInput()
{
    // The order matters: accept() ends in done(), and after that the field holds no text to save.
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
    for (QLineEdit* field : {m_ui->qvumUserPasswordLineEdit, m_ui->qvumUserPassword2LineEdit}) {
        // Blocked so that clearing does not run checkInputPassword() and show a refusal while the
        // dialog closes.
        const QSignalBlocker blocker(field);
        field->setText(QString());
    }
    // Matters when the same dialog is shown again: a password accepted the first time does not
    // survive a later Cancel.
    if (result != QDialog::Accepted)
        m_password.clear();
    QDialog::done(result);
}

} // namespace veltrano::gui::qvusermanagement
