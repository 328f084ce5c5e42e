#include "emaildialog.h"

#include "ui_emaildialog.h"

EmailDialog::EmailDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(std::make_unique<Ui::email>())
{
    m_ui->setupUi(this);
    // The list takes the address without the blanks around it: the "@" must
    // not be its first or last character there.
    const QRegExp pattern(QStringLiteral("^.+@.+$"), Qt::CaseInsensitive, QRegExp::RegExp);
    const QString errorText = tr("Please enter a valid email address");
    setUp(m_ui->emailNameLineEdit, m_ui->emailErrorLabel, m_ui->emailButtonBox,
          [pattern, errorText](const QString& text) {
              return pattern.exactMatch(text.trimmed()) ? QString() : errorText;
          });
}

EmailDialog::~EmailDialog() = default;
