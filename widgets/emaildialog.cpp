#include "emaildialog.h"

#include "ui_emaildialog.h"

EmailDialog::EmailDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(std::make_unique<Ui::email>())
{
    m_ui->setupUi(this);
    setUp(m_ui->emailNameLineEdit, m_ui->emailErrorLabel, m_ui->emailButtonBox,
          QStringLiteral("^.+@.+$"), tr("Please enter a valid email address"));
}

EmailDialog::~EmailDialog() = default;
