#pragma once

// The "Backup" tab of the server page's advanced settings: configuration
// backups, automatic ones with their interval and count, the backups found
// by the last load and a manual backup.

#include "PageTab.h"

#include <QString>

#include <memory>

namespace Ui {
class BackupTab;
}

namespace veltrano::gui::server {

class BackupTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::BackupTab> m_ui;

public:
    explicit BackupTab(PageHost& host, QWidget* parent = nullptr);
    ~BackupTab() override;

    Ui::BackupTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the tab from the loaded server
    // configuration and backup state; nothing on a server without backups.
    void updateBackupSettings();
    void sessionEnded() override;

private slots:
    void backupEnabledCheckBox(int p_state);
    void automaticBackupEnabledCheckBox(int p_state);
    void automaticBackupIntervalChanged(const QString& p_text);
    void automaticBackupMaxFilesChanged(const QString& p_text);
    void updateBackupComponents();
    void showBackups();
    void doManualBackup();

protected:
    void build() override;
    void refill() override;

private:
    // "Number of backups to keep" once its editing ends: a typed 0 reads as
    // the 1 it was stored as.
    void showStoredBackupsToKeep();
};

} // namespace veltrano::gui::server
