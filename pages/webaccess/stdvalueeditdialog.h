#pragma once

// The editor of one standard RDP setting: its name, its kind (Number or
// String; fixed once the setting exists) and its value. It writes into the
// object it is given only when Save passes the checks; of an existing
// setting, a value or name left as it came goes back as stored, whatever the
// checks say of it. The standard-settings
// list and the resource custom-settings editor use it.

#include "editorsupport.h"

#include "RejectedInput.h"

#include <QDialog>

#include <memory>

namespace Ui {
class StdValueEditDialog;
}

namespace veltrano::data::rdwebaccess {
class QStandardSettingsData;
}

namespace veltrano::gui::rdwebaccess {

class StdValueEditDialog : public QDialog
{
    Q_OBJECT

public:
    // isEdit: an existing setting, whose kind is shown and not offered.
    StdValueEditDialog(veltrano::data::rdwebaccess::QStandardSettingsData* data, bool isEdit,
                       QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~StdValueEditDialog() override;

private slots:
    // Checks the input; when it passes, writes kind, value and name and
    // accepts.
    void save();

private:
    // Value filled (a signed 32-bit number for Number) and name not blank,
    // neither holding control characters; every failing label turns red and
    // the dialog says why.
    bool checkInput();
    // An existing setting's field still shows what was stored.
    bool isValueUnedited() const;
    bool isNameUnedited() const;

    std::unique_ptr<Ui::StdValueEditDialog> m_ui;
    veltrano::data::rdwebaccess::QStandardSettingsData* m_data;
    bool m_isEdit;
    QString m_shownValue;
    QString m_shownName;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::rdwebaccess
