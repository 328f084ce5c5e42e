#include "qvumrename.h"

#include "accountnames.h"
#include "ui_qvumrename.h"

#include <QPushButton>

namespace veltrano::gui::qvusermanagement {

namespace {

const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

qvumRename::qvumRename(const QString& name, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::qvumRenameGui>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &qvumRename::acceptInput);
    connect(m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &qvumRename::cancelInput);
    connect(m_ui->qvumRenameNewName, &QLineEdit::textChanged, this, &qvumRename::checkInput);

    m_ui->qvumRenameOriginalName->setText(name);
    m_ui->qvumRenameNewName->setText(name);
    checkInput(name);
    // Opens quiet, with OK off until the name is changed.
    m_ui->qvumRenameNameErrorLabel->hide();
    m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_ui->qvumRenameNewName->setFocus();
}

qvumRename::~qvumRename() = default;

void qvumRename::checkInput(const QString& text)
{
    QString message;
    switch (accountNameProblem(text)) {
    case AccountNameProblem::None: break;
    case AccountNameProblem::Empty: message = tr("No name!"); break;
    case AccountNameProblem::UserExists:
    case AccountNameProblem::GroupExists: message = tr("Found user with same name!"); break;
    case AccountNameProblem::ForbiddenChar: message = tr("Name contains a forbidden char!"); break;
    case AccountNameProblem::TrailingDot: message = tr("Name cannot end with '.' !"); break;
    }
    m_ui->qvumRenameNameErrorLabel->setText(message);
    m_ui->qvumRenameNameErrorLabel->setVisible(!message.isEmpty());
    m_ui->qvumRenameButtonBox->button(QDialogButtonBox::Ok)->setEnabled(message.isEmpty());
}

void qvumRename::save()
{
    m_newName = storedAccountName(m_ui->qvumRenameNewName->text());
}

void qvumRename::acceptInput()
{
    save();
    accept();
}

void qvumRename::cancelInput()
{
    reject();
}

} // namespace veltrano::gui::qvusermanagement
