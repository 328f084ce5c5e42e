#pragma once

// The standard RDP settings of the web access: the application context's
// cached list, edited in place (add, edit, delete), and the server's default
// list restored on request. Changes reach the server with the web-access
// area on the main window's Save.

#include <QDialog>
#include <QItemSelection>
#include <QSharedPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class StdValuesDialog;
}

namespace veltrano::data::rdwebaccess {
class QStandardSettingsDataModel;
class QStandardSettingsDataFilterProxyModel;
class QStandardSettingsData;
} // namespace veltrano::data::rdwebaccess

namespace veltrano::gui::rdwebaccess {

class StdValueDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StdValueDialog(QString title, QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~StdValueDialog() override;

private slots:
    void customMenuRequested(QPoint p_pos);
    void startEdit();
    void startAdd();
    void startDelete();
    // Close: Save follows what now differs from the loaded state.
    void closeDiag();
    void startRestoreDefault();
    void selectionChanged(QItemSelection p_selection);

private:
    // The setting of the view's current row; null without one.
    QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData> currentSetting() const;
    void reloadList();

    std::unique_ptr<Ui::StdValuesDialog> m_ui;
    QString m_title;
    veltrano::data::rdwebaccess::QStandardSettingsDataModel* m_model = nullptr;
    veltrano::data::rdwebaccess::QStandardSettingsDataFilterProxyModel* m_proxyModel = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
};

} // namespace veltrano::gui::rdwebaccess
