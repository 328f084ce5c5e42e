/*
 * A dialog that keeps its own list of names and directory and hands both to its widgets when
 * built.
 */
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class BackupList;
}

namespace veltrano::gui {
class ShownStringListModel;
}

// Shows the names of the configuration backups and the server's backup
// directory.
class BackupListDialog : public QDialog
{
    Q_OBJECT
public:
    BackupListDialog(QStringList backups, QString backupDirectory, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~BackupListDialog() override;

    Ui::BackupList* form() const { return m_ui.get(); }

private slots:
    void acceptInput();

private:
    QStringList m_backups;
    QString m_backupDirectory;
    // Has the dialog as its QObject parent, which deletes it; the form below is freed by its
    // unique_ptr.
    veltrano::gui::ShownStringListModel* m_model;
    std::unique_ptr<Ui::BackupList> m_ui;
};
