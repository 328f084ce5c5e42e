/*
 * Fills a dialog once, in its constructor, with the backup names and the directory it was given;
 * the exit button leads to acceptInput(), which ends it as accepted.
 */
#include "backuplistdialog.h"

#include "ui_backuplistdialog.h"
#include "dialogflags.h"
#include "servertext.h"
#include "shownstringlistmodel.h"

BackupListDialog::BackupListDialog(QStringList backups, QString backupDirectory, QWidget* parent,
                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_backups(std::move(backups))
    , m_backupDirectory(std::move(backupDirectory))
    , m_model(new veltrano::gui::ShownStringListModel(this))
    , m_ui(std::make_unique<Ui::BackupList>())
{
    m_ui->setupUi(this);
    setWindowFlags(veltrano::gui::kDialogFlags);
    connect(m_ui->ButtonFrameExitButton, &QPushButton::clicked, this, &BackupListDialog::acceptInput);

    m_model->setStringList(m_backups);
    m_ui->backupListView->setModel(m_model);
    veltrano::gui::setServerText(m_ui->backupDirectoryLabel, tr("Backup directory on the server is '%1'."),
                                 m_backupDirectory);
}

// Defined here, where Ui::BackupList is a complete type: the header only declares it, and the
// unique_ptr needs the whole type to delete it.
BackupListDialog::~BackupListDialog() = default;

void BackupListDialog::acceptInput()
{
    done(QDialog::Accepted);
}
