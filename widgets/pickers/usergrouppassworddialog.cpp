#include "usergrouppassworddialog.h"

#include "ui_usergrouppassworddialog.h"
#include "dialogflags.h"
#include "servertext.h"

#include <QFontMetrics>
#include <QScreen>

namespace veltrano::gui {

UserGroupPasswordDialog::UserGroupPasswordDialog(QString domain, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::UGPDialog>())
    , m_domain(std::move(domain))
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->okButton, &QPushButton::clicked, this, &UserGroupPasswordDialog::ok);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &UserGroupPasswordDialog::cancel);
    connect(m_ui->userLineEdit, &QLineEdit::textChanged, this, &UserGroupPasswordDialog::textChangedEvent);

    // The label repeats what was typed; it must never be read as markup. The
    // domain is the server's: a long one shows its start, and the label
    // notes its length.
    setServerWindowTitle(this, tr("User credentials for  ") + QStringLiteral("%1"), m_domain);
    setServerText(m_ui->userDomainLabel, QStringLiteral("@%1"), m_domain);

    // The title names the domain the credentials are for: the dialog is wide
    // enough to show it whole beside the title bar's buttons (the title bar
    // draws it bold), as far as the screen holds the dialog.
    QFont titleFont = font();
    titleFont.setBold(true);
    int wanted = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 8 * fontMetrics().height();
    if (const QScreen* shown = screen())
        wanted = qMin(wanted, shown->availableGeometry().width());
    setMinimumWidth(qMax(minimumWidth(), wanted));
}

UserGroupPasswordDialog::~UserGroupPasswordDialog()
{
    // Leave no copy of the password in the widget behind.
    m_ui->passwordLineEdit->clear();
}

QString UserGroupPasswordDialog::username() const
{
    return m_ui->userLineEdit->text();
}

QString UserGroupPasswordDialog::password() const
{
    return m_ui->passwordLineEdit->text();
}

void UserGroupPasswordDialog::ok()
{
    accept();
}

void UserGroupPasswordDialog::cancel()
{
    reject();
}

void UserGroupPasswordDialog::textChangedEvent(const QString& text)
{
    m_ui->userDomainLabel->setText(text + QLatin1Char('@') + serverText(m_domain));
}

} // namespace veltrano::gui
