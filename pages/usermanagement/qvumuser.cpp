/*
 * Edits one user through a form and writes the result into the caller's object when OK is clicked.
 * The field checks keep two flags, one for the name and one for the password pair, and updateOk()
 * turns them into the reasons shown and the state of OK. A new user must pass both checks; for an
 * existing one both flags are set true, as neither value can be changed here. Accepting and
 * cancelling both end in done(), which empties the password fields.
 */
#include "qvumuser.h"

#include "accountnames.h"
#include "refusalline.h"
#include "ui_qvumuser.h"
#include "dialogflags.h"
#include "storedtext.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace veltrano::gui::qvusermanagement {

// The user must not be null and must outlive the dialog: it is read here, written in save() and
// never deleted by the dialog.
qvumUser::qvumUser(veltrano::user::management::QQVUser* user, bool isNew, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumUserGui>())
    , m_user(user)
    , m_isNew(isNew)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumUserButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumUser::acceptInput);
    connect(m_ui->qvumUserButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumUser::cancelInput);

    showStoredText(m_ui->qvumUserNameLineEdit, m_user->name());
    // A stored description longer than the field takes when typed comes back whole.
    showStoredText(m_ui->qvumUserDescriptionLineEdit, m_user->description());

    // Connected only after the name was filled in: checkInputUser() ends in updateOk(), which uses
    // m_refusals, and that is still null at this point.
    connect(m_ui->qvumUserNameLineEdit, &QLineEdit::textChanged, this, &qvumUser::checkInputUser);
    connect(m_ui->qvumUserPasswordLineEdit, &QLineEdit::textChanged, this, &qvumUser::checkInputPassword);
    connect(m_ui->qvumUserPassword2LineEdit, &QLineEdit::textChanged, this, &qvumUser::checkInputPassword);

    // The reasons sit under their fields; their room is kept, so that a
    // reason coming or going moves no field under the pointer.
    m_refusals = std::make_unique<FieldRefusals>(m_ui->qvumUserButtonBox->button(QDialogButtonBox::Ok),
                                                 std::initializer_list<QLabel*>{m_ui->qvumUserNameErrorLabel,
                                                                                m_ui->qvumUserPasswordErrorLabel});

    const bool showPassword = m_isNew;
    m_ui->qvumUserPasswordLabel->setVisible(showPassword);
    m_ui->qvumUserPasswordLineEdit->setVisible(showPassword);
    m_ui->qvumUserPassword2Label->setVisible(showPassword);
    m_ui->qvumUserPassword2LineEdit->setVisible(showPassword);
    if (m_isNew) {
        m_ui->qvumUserNameLineEdit->setEnabled(true);
        // OK is off from the start, and says why.
        checkInputUser(m_ui->qvumUserNameLineEdit->text());
        checkInputPassword(m_ui->qvumUserPasswordLineEdit->text());
    } else {
        m_ui->qvumUserNameLineEdit->setEnabled(false);
        m_ui->qvumUserDisabledCheckBox->setChecked(m_user->disabled());
        // save() leaves name and password of an existing user alone, so both count as valid.
        // Otherwise the hidden, empty password fields would keep OK off for good.
        m_nameValid = true;
        m_passwordValid = true;
    }
    // The checks above have already done this for a new user; the branch for an existing one only
    // set the flags.
    updateOk();
    m_ui->qvumUserNameLineEdit->setFocus();
}

// Defined where the form and FieldRefusals are complete types, as their unique_ptr members need.
qvumUser::~qvumUser() = default;

// Passes on both reasons whichever field changed, so that correcting the name does not lift a
// refusal the passwords still cause. An empty reason stands for a field without a problem.
void qvumUser::updateOk()
{
    const QString nameProblem = m_nameValid ? QString() : m_nameMessage;
    const QString passwordProblem = m_passwordValid ? QString() : tr("No password or password verification failed!");
    m_refusals->show(m_ui->qvumUserNameErrorLabel, nameProblem);
    m_refusals->show(m_ui->qvumUserPasswordErrorLabel, passwordProblem);
    // The reason stands under the first password field and concerns both.
    m_fieldReasons.tell(m_ui->qvumUserNameLineEdit, nameProblem);
    m_fieldReasons.tell(m_ui->qvumUserPasswordLineEdit, passwordProblem);
    m_fieldReasons.tell(m_ui->qvumUserPassword2LineEdit, passwordProblem);
}

void qvumUser::checkInputUser(const QString& text)
{
    const QString message = accountNameMessage(text, {tr("Username cannot be empty!"),
                                                      tr("Username contains a forbidden char!"),
                                                      tr("Username cannot end with '.' !")});
    m_nameValid = message.isEmpty();
    m_nameMessage = message;
    updateOk();
}

// Serves both password fields, so the text is that of the one just changed. As the two must be
// equal, one non-empty text is enough to rule out an empty pair. "abc" in the first field alone is
// refused; "abc" in the second as well is accepted; clearing either refuses again.
void qvumUser::checkInputPassword(const QString& text)
{
    m_passwordValid = !text.isEmpty()
        && m_ui->qvumUserPassword2LineEdit->text() == m_ui->qvumUserPasswordLineEdit->text();
    updateOk();
}

void qvumUser::save()
{
    // For an existing user the password fields are hidden and empty; writing them would replace
    // the password with nothing. The password is taken exactly as typed, the name in its stored
    // form.
    if (m_isNew) {
        m_user->setPassword(m_ui->qvumUserPasswordLineEdit->text());
        m_user->setName(storedAccountName(m_ui->qvumUserNameLineEdit->text()));
    }
    m_user->setDescription(m_ui->qvumUserDescriptionLineEdit->text());
    m_user->setDisabled(m_ui->qvumUserDisabledCheckBox->isChecked());
}

void qvumUser::acceptInput()
{
    // Must come before accept(), which calls done(), and that clears the password fields save()
    // reads.
    save();
    accept();
}

void qvumUser::cancelInput()
{
    reject();
}

// accept() and reject() both come through here, and so does closing the window or pressing Escape,
// which Qt turns into reject().
void qvumUser::done(int result)
{
    // The typed password does not outlive the dialog's answer (setText
    // also drops the fields' undo history).
    for (QLineEdit* field : {m_ui->qvumUserPasswordLineEdit, m_ui->qvumUserPassword2LineEdit}) {
        // Without the blocker, clearing would run checkInputPassword() and put up a password
        // reason on a dialog that is closing.
        const QSignalBlocker blocker(field);
        field->setText(QString());
    }
    QDialog::done(result);
}

} // namespace veltrano::gui::qvusermanagement
