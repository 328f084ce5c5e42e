#pragma once

// Small dialogs that ask for one entry of a string list: a DNS host name, an
// e-mail address or a web origin. OK is enabled only while the text matches
// the dialog's pattern; after Accepted the caller's string holds the text as
// typed.

#include <QDialog>
#include <QRegExp>

namespace Ui {
class hostName;
class email;
class corsOrigin;
}

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Common behaviour of the three entry dialogs.
class EntryDialogBase : public QDialog
{
    Q_OBJECT
public:
    QLineEdit* lineEdit() const { return m_lineEdit; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

protected:
    EntryDialogBase(QString* result, QWidget* parent, Qt::WindowFlags flags);
    void setUp(QLineEdit* lineEdit, QLabel* errorLabel, QDialogButtonBox* buttonBox,
               const QString& pattern, const QString& errorText);

    void storeAndAccept();
    void check(const QString& text);

private:
    QString* m_result;
    QLineEdit* m_lineEdit = nullptr;
    QLabel* m_errorLabel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    QRegExp m_pattern;
    QString m_errorText;
};

class HostDialog : public EntryDialogBase
{
    Q_OBJECT
public:
    explicit HostDialog(QString* result, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HostDialog() override;

public slots:
    void acceptInput();
    void checkInput(const QString& p_text);
    void cancelInput();

private:
    Ui::hostName* m_ui;
};

class EmailDialog : public EntryDialogBase
{
    Q_OBJECT
public:
    explicit EmailDialog(QString* result, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~EmailDialog() override;

public slots:
    void acceptInput();
    void checkInput(const QString& p_text);
    void cancelInput();

private:
    Ui::email* m_ui;
};

class CorsDialog : public EntryDialogBase
{
    Q_OBJECT
public:
    explicit CorsDialog(QString* result, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CorsDialog() override;

public slots:
    void acceptInput();
    void checkInput(const QString& p_text);
    void cancelInput();

private:
    Ui::corsOrigin* m_ui;
};
