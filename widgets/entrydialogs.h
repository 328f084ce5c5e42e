#pragma once

// Small dialogs that ask for one entry of a string list: a DNS host name, an
// e-mail address or a web origin. OK is enabled only while the dialog's check
// takes the text, and the dialog says why otherwise; after Accepted the
// caller's string holds the text as typed.

#include "RejectedInput.h"

#include <QDialog>
#include <QRegExp>

#include <functional>
#include <memory>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace veltrano::gui {
class RefusalLine;
}

// Common behaviour of the entry dialogs (HostDialog, EmailDialog, CorsDialog).
class EntryDialogBase : public QDialog
{
    Q_OBJECT
public:
    ~EntryDialogBase() override;

    QLineEdit* lineEdit() const { return m_lineEdit; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

private slots:
    void acceptInput();
    void cancelInput();

    void checkInput(const QString& p_text);

protected:
    EntryDialogBase(QString* result, QWidget* parent, Qt::WindowFlags flags);
    // Takes the form's fields and wires OK, Cancel and the check as the text
    // changes: `problem` tells why a text is refused (empty: it is taken).
    // The error label says it from the opening on.
    void setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
               std::function<QString(const QString&)> problem);
    // The same for a text that must match `pattern` (whole text, ignoring
    // letter case), refused with `errorText`.
    void setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
               const QString& pattern, const QString& errorText);

private:
    QString* m_result;
    QLineEdit* m_lineEdit = nullptr;
    QLabel* m_errorLabel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    std::function<QString(const QString&)> m_problem;
    std::unique_ptr<veltrano::gui::RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    veltrano::gui::RejectedInput m_fieldReasons;
};
