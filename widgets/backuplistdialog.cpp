#include "backuplistdialog.h"

#include "ui_backuplistdialog.h"
#include "dialogflags.h"

#include <QStringListModel>

BackupListDialog::BackupListDialog(QStringList backups, QString backupDirectory, QWidget* parent,
                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_backups(std::move(backups))
    , m_backupDirectory(std::move(backupDirectory))
    , m_model(new QStringListModel(this))
    , m_ui(std::make_unique<Ui::BackupList>())
{
    m_ui->setupUi(this);
    setWindowFlags(veltrano::gui::kDialogFlags);
    connect(m_ui->ButtonFrameExitButton, &QPushButton::clicked, this, &BackupListDialog::acceptInput);

    m_model->setStringList(m_backups);
    m_ui->backupListView->setModel(m_model);
    m_ui->backupDirectoryLabel->setTextFormat(Qt::PlainText);
    m_ui->backupDirectoryLabel->setText(tr("Backup directory on the server is '%1'.").arg(m_backupDirectory));
}

BackupListDialog::~BackupListDialog() = default;

void BackupListDialog::acceptInput()
{
    done(QDialog::Accepted);
}
