#pragma once

// The RDP settings a resource carries of its own (its custom settings), as a
// list to add to, edit and delete from. The resource editor hands in the list
// read from the text form and takes the edited list back with stdValues(),
// whether the dialog was closed or escaped.

#include "stdvaluelistdialog.h"
#include "webaccess/QStandardSettingsData.h"

#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class ResourceEditStdValuesDialog;
}

namespace veltrano::gui::rdwebaccess {

class ResourceEditStdValueDialog : public StdValueListDialog
{
    Q_OBJECT

public:
    ResourceEditStdValueDialog(QString title, QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr> stdValues,
                               QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~ResourceEditStdValueDialog() override;

    // The edited list, in the order the text form is built from.
    QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr> stdValues() const { return m_stdValues; }

private slots:
    // Edit changes the list's objects; add and delete change the list.
    void startEdit() override;
    void startAdd() override;
    void startDelete() override;
    void closeDialog();

private:
    // Runs the setting editor until it is cancelled or holds a setting the
    // text form can carry; true when accepted.
    bool editSetting(veltrano::data::rdwebaccess::QStandardSettingsData& setting, bool isEdit);

    std::unique_ptr<Ui::ResourceEditStdValuesDialog> m_ui;
    QString m_title;
    QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr> m_stdValues;
};

} // namespace veltrano::gui::rdwebaccess
