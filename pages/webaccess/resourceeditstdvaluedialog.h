#pragma once

// The RDP settings a resource carries of its own (its custom settings), as a
// list to add to, edit and delete from. The resource editor hands in the list
// read from the text form and takes the edited list back with stdValues(),
// whether the dialog was closed or escaped.

#include "webaccess/QStandardSettingsData.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QAction;
class QItemSelection;
class QMenu;
namespace Ui {
class ResourceEditStdValuesDialog;
}

namespace veltrano::data::rdwebaccess {
class QStandardSettingsDataModel;
class QStandardSettingsDataFilterProxyModel;
}

namespace veltrano::gui::rdwebaccess {

class ResourceEditStdValueDialog : public QDialog
{
    Q_OBJECT

public:
    ResourceEditStdValueDialog(QString title, QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr> stdValues,
                               QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~ResourceEditStdValueDialog() override;

    // The edited list, in the order the text form is built from.
    QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr> stdValues() const { return m_stdValues; }

private slots:
    void customMenuRequested(QPoint p_pos);
    void startEdit();
    void startAdd();
    void startDelete();
    void closeDialog();
    void selectionChanged(const QItemSelection& p_selection);

private:
    veltrano::data::rdwebaccess::QStandardSettingsDataPtr currentSetting() const;
    // Runs the setting editor until it is cancelled or holds a setting the
    // text form can carry; true when accepted.
    bool editSetting(veltrano::data::rdwebaccess::QStandardSettingsData& setting, bool isEdit);

    std::unique_ptr<Ui::ResourceEditStdValuesDialog> m_ui;
    QString m_title;
    veltrano::data::rdwebaccess::QStandardSettingsDataModel* m_model = nullptr;
    veltrano::data::rdwebaccess::QStandardSettingsDataFilterProxyModel* m_proxyModel = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr> m_stdValues;
};

} // namespace veltrano::gui::rdwebaccess
