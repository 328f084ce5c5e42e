/*
 * Asks for a new account name and says at once why a typed one is refused. Each change of the
 * field runs checkInput(), which hands one reason, empty for a usable name, to the error label and
 * to the field. OK runs save() and then accept(), so the caller reads newName() once the dialog
 * was accepted.
 */
#include "qvumrename.h"
#include "storedtext.h"

#include "accountnames.h"
#include "refusalline.h"
#include "ui_qvumrename.h"
#include "dialogflags.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace veltrano::gui::qvusermanagement {

qvumRename::qvumRename(const QString& name, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumRenameGui>())
    , m_originalName(name)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumRename::acceptInput);
    connect(m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumRename::cancelInput);
    connect(m_ui->qvumRenameNewName, &QLineEdit::textChanged, this, &qvumRename::checkInput);

    m_refusals = std::make_unique<FieldRefusals>(m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Ok),
                                                 std::initializer_list<QLabel*>{m_ui->qvumRenameNameErrorLabel});
    showStoredText(m_ui->qvumRenameOriginalName, name);
    {
        // Filling the field would otherwise run checkInput(); the opening reason is set directly
        // below instead.
        const QSignalBlocker blocker(m_ui->qvumRenameNewName);
        showStoredText(m_ui->qvumRenameNewName, name);
    }
    // OK stays off until the name is changed.
    m_refusals->show(m_ui->qvumRenameNameErrorLabel, tr("Type the new name."));
    m_fieldReasons.tell(m_ui->qvumRenameNewName, tr("Type the new name."));
    m_ui->qvumRenameNewName->setFocus();
}

// Needs the complete form and FieldRefusals types, which the header only declares.
qvumRename::~qvumRename() = default;

void qvumRename::checkInput(const QString& text)
{
    // The name as it opened is no rename, whatever the checks below say of
    // it: one with blanks around it would pass them as the trimmed name,
    // and OK would store that in its place.
    if (text == m_originalName) {
        // The comparison is exact and case-sensitive: opened on "anna", the text "anna" ends here,
        // while "Anna" goes on to the name checks.
        const QString unchanged = tr("Type the new name.");
        m_refusals->show(m_ui->qvumRenameNameErrorLabel, unchanged);
        m_fieldReasons.tell(m_ui->qvumRenameNewName, unchanged);
        return;
    }
    // Stays empty when no problem is found, and an empty message withdraws the earlier reason.
    QString message;
    switch (accountNameProblem(text)) {
    case AccountNameProblem::None: break;
    case AccountNameProblem::Empty: message = tr("No name!"); break;
    case AccountNameProblem::UserExists:
    case AccountNameProblem::GroupExists: message = tr("Found user with same name!"); break;
    case AccountNameProblem::ForbiddenChar: message = tr("Name contains a forbidden char!"); break;
    case AccountNameProblem::TrailingDot: message = tr("Name cannot end with '.' !"); break;
    }
    m_refusals->show(m_ui->qvumRenameNameErrorLabel, message);
    m_fieldReasons.tell(m_ui->qvumRenameNewName, message);
}

void qvumRename::save()
{
    // Takes the name in its stored form, not as typed. This is the only place that sets m_newName,
    // so Cancel leaves it empty in a dialog used once.
    m_newName = storedAccountName(m_ui->qvumRenameNewName->text());
}

void qvumRename::acceptInput()
{
    // Saved before accept(), so the name is in place when the caller's exec() returns.
    save();
    accept();
}

void qvumRename::cancelInput()
{
    reject();
}

} // namespace veltrano::gui::qvusermanagement
