/*
 * Runs the shared course of a dialog with one line of input. A subclass builds its form and then
 * calls setUp(), which stores the check and applies it to the text already there. From then on
 * each change of the text goes through checkInput(), and m_refusal holds the outcome.
 * acceptInput() relies on that outcome instead of checking again, and it alone writes the caller's
 * string.
 */
#include "entrydialogs.h"

#include "refusalline.h"
#include "dialogflags.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

EntryDialogBase::EntryDialogBase(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_result(result)
{
}

EntryDialogBase::~EntryDialogBase() = default;

void EntryDialogBase::setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
                            const QString& pattern, const QString& errorText)
{
    // exactMatch() wants the whole text to match, so a pattern works without anchors too.
    const QRegExp regExp(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
    setUp(lineEdit, errorLabel, buttonBox, [regExp, errorText](const QString& text) {
        return regExp.exactMatch(text) ? QString() : errorText;
    });
}

void EntryDialogBase::setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
                            std::function<QString(const QString&)> problem)
{
    setWindowFlags(veltrano::gui::kDialogFlags);
    m_lineEdit = lineEdit;
    m_errorLabel = errorLabel;
    m_buttonBox = buttonBox;
    m_problem = std::move(problem);
    // Must exist before checkInput() runs below, which shows its outcome through it.
    m_refusal = std::make_unique<veltrano::gui::RefusalLine>(m_errorLabel, m_buttonBox->button(QDialogButtonBox::Ok));
    connect(m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &EntryDialogBase::acceptInput);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &EntryDialogBase::cancelInput);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &EntryDialogBase::checkInput);
    // textChanged does not report text that was there before the connection.
    checkInput(m_lineEdit->text());
}

void EntryDialogBase::acceptInput()
{
    if (!m_refusal->isClear())
        return;
    // Without a result string the dialog still closes as accepted.
    if (m_result)
        *m_result = m_lineEdit->text();
    done(QDialog::Accepted);
}

void EntryDialogBase::checkInput(const QString& text)
{
    const QString problem = m_problem(text);
    m_refusal->show(problem);
    m_fieldReasons.tell(m_lineEdit, problem);
}

void EntryDialogBase::cancelInput()
{
    done(QDialog::Rejected);
}
