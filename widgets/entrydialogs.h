#pragma once

// Small dialogs that ask for one entry of a string list: a DNS host name, an
// e-mail address or a web origin. OK is enabled only while the text matches
// the dialog's pattern; after Accepted the caller's string holds the text as
// typed.

#include <QDialog>
#include <QRegExp>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Common behaviour of the entry dialogs (HostDialog, EmailDialog, CorsDialog).
class EntryDialogBase : public QDialog
{
    Q_OBJECT
public:
    QLineEdit* lineEdit() const { return m_lineEdit; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public slots:
    void acceptInput();
    void checkInput(const QString& p_text);
    void cancelInput();

protected:
    EntryDialogBase(QString* result, QWidget* parent, Qt::WindowFlags flags);
    // Takes the form's fields and wires OK, Cancel and the check as the text
    // changes.
    void setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
               const QString& pattern, const QString& errorText);

private:
    QString* m_result;
    QLineEdit* m_lineEdit = nullptr;
    QLabel* m_errorLabel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    QRegExp m_pattern;
    QString m_errorText;
};
