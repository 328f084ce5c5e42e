#pragma once

// The standard RDP settings of the web access: the application context's
// cached list, edited in place (add, edit, delete), and the server's default
// list restored on request. Changes reach the server with the web-access
// area on the main window's Save.

#include "stdvaluelistdialog.h"

#include <QString>

#include <memory>

namespace Ui {
class StdValuesDialog;
}

namespace veltrano::gui::rdwebaccess {

class StdValueDialog : public StdValueListDialog
{
    Q_OBJECT

public:
    explicit StdValueDialog(QString title, QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~StdValueDialog() override;

private slots:
    // Edit and delete change the context's objects in place; an added
    // setting joins the context's list.
    void startEdit() override;
    void startAdd() override;
    void startDelete() override;
    // Close: Save follows what now differs from the loaded state.
    void closeDiag();
    void startRestoreDefault();

private:
    void reloadList();

    std::unique_ptr<Ui::StdValuesDialog> m_ui;
    QString m_title;
};

} // namespace veltrano::gui::rdwebaccess
