#include "entrydialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const Qt::WindowFlags kDialogFlags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
}

EntryDialogBase::EntryDialogBase(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_result(result)
{
}

void EntryDialogBase::setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
                            const QString& pattern, const QString& errorText)
{
    setWindowFlags(kDialogFlags);
    m_lineEdit = lineEdit;
    m_errorLabel = errorLabel;
    m_buttonBox = buttonBox;
    m_pattern = QRegExp(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    m_errorText = errorText;
    m_errorLabel->hide();
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &EntryDialogBase::acceptInput);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &EntryDialogBase::cancelInput);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &EntryDialogBase::checkInput);
}

void EntryDialogBase::acceptInput()
{
    if (m_result)
        *m_result = m_lineEdit->text();
    done(QDialog::Accepted);
}

void EntryDialogBase::checkInput(const QString& text)
{
    QPushButton* ok = m_buttonBox->button(QDialogButtonBox::Ok);
    if (m_pattern.exactMatch(text)) {
        m_errorLabel->hide();
        ok->setEnabled(true);
    } else {
        m_errorLabel->setText(m_errorText);
        m_errorLabel->show();
        ok->setEnabled(false);
    }
}

void EntryDialogBase::cancelInput()
{
    done(QDialog::Rejected);
}
