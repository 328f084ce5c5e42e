/*
 * Shows a notice with an information icon and reports the choice as the dialog's result: Accepted
 * from one button, Rejected from the other.
 */
#include "acmeinfodialog.h"

#include "ui_acmeinfodialog.h"
#include "dialogflags.h"

#include <QStyle>

namespace veltrano::gui::security {

AcmeInfoDialog::AcmeInfoDialog(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::infoDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->acceptPushButton, &QPushButton::clicked, this, &AcmeInfoDialog::acceptInput);
    connect(m_ui->declinePushButton, &QPushButton::clicked, this, &AcmeInfoDialog::cancelInput);
    m_ui->iconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
}

// Defined here, where the included ui header makes Ui::infoDialog complete, as unique_ptr needs to
// delete it.
AcmeInfoDialog::~AcmeInfoDialog() = default;

void AcmeInfoDialog::acceptInput()
{
    done(QDialog::Accepted);
}

void AcmeInfoDialog::cancelInput()
{
    done(QDialog::Rejected);
}

} // namespace veltrano::gui::security
