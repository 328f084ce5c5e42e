#include "entrydialogs.h"

#include "ui_corsorigin.h"
#include "ui_email.h"
#include "ui_hostname.h"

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
}

void EntryDialogBase::storeAndAccept()
{
    if (m_result)
        *m_result = m_lineEdit->text();
    done(QDialog::Accepted);
}

void EntryDialogBase::check(const QString& text)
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

// --- HostDialog ---

HostDialog::HostDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(new Ui::hostName)
{
    m_ui->setupUi(this);
    connect(m_ui->hostNameButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked,
            this, &HostDialog::acceptInput);
    connect(m_ui->hostNameButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked,
            this, &HostDialog::cancelInput);
    connect(m_ui->hostNameLineEdit, &QLineEdit::textChanged, this, &HostDialog::checkInput);
    setUp(m_ui->hostNameLineEdit, m_ui->hostNameErrorLabel, m_ui->hostNameButtonBox,
          QStringLiteral("^.+\\..+$"), tr("Please enter a valid domain name"));
}

HostDialog::~HostDialog()
{
    delete m_ui;
}

void HostDialog::acceptInput() { storeAndAccept(); }
void HostDialog::checkInput(const QString& p_text) { check(p_text); }
void HostDialog::cancelInput() { done(QDialog::Rejected); }

// --- EmailDialog ---

EmailDialog::EmailDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(new Ui::email)
{
    m_ui->setupUi(this);
    connect(m_ui->emailButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked,
            this, &EmailDialog::acceptInput);
    connect(m_ui->emailButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked,
            this, &EmailDialog::cancelInput);
    connect(m_ui->emailNameLineEdit, &QLineEdit::textChanged, this, &EmailDialog::checkInput);
    setUp(m_ui->emailNameLineEdit, m_ui->emailErrorLabel, m_ui->emailButtonBox,
          QStringLiteral("^.+@.+$"), tr("Please enter a valid email address"));
}

EmailDialog::~EmailDialog()
{
    delete m_ui;
}

void EmailDialog::acceptInput() { storeAndAccept(); }
void EmailDialog::checkInput(const QString& p_text) { check(p_text); }
void EmailDialog::cancelInput() { done(QDialog::Rejected); }

// --- CorsDialog ---

CorsDialog::CorsDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(new Ui::corsOrigin)
{
    m_ui->setupUi(this);
    connect(m_ui->hostNameButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked,
            this, &CorsDialog::acceptInput);
    connect(m_ui->hostNameButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked,
            this, &CorsDialog::cancelInput);
    connect(m_ui->hostNameLineEdit, &QLineEdit::textChanged, this, &CorsDialog::checkInput);
    setUp(m_ui->hostNameLineEdit, m_ui->hostNameErrorLabel, m_ui->hostNameButtonBox,
          QStringLiteral("^(https?:\\/\\/).*$"), tr("Please enter a valid origin"));
}

CorsDialog::~CorsDialog()
{
    delete m_ui;
}

void CorsDialog::acceptInput() { storeAndAccept(); }
void CorsDialog::checkInput(const QString& p_text) { check(p_text); }
void CorsDialog::cancelInput() { done(QDialog::Rejected); }
