#pragma once

// A new name for a user or group of the server's own user database. Checks
// the name as it will be stored against the cached database and hands it
// back through newName(); changes nothing itself.

#include "RejectedInput.h"
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class qvumRenameGui;
}

namespace veltrano::gui {
class FieldRefusals;
}

namespace veltrano::gui::qvusermanagement {

class qvumRename : public QDialog
{
    Q_OBJECT

public:
    qvumRename(const QString& name, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~qvumRename() override;

    // The name OK stored, without leading and trailing blanks; empty before OK.
    QString newName() const { return m_newName; }

    Ui::qvumRenameGui* form() const { return m_ui.get(); }

private slots:
    void acceptInput();
    void cancelInput();
    void save();

    void checkInput(const QString& text);

private:
    std::unique_ptr<Ui::qvumRenameGui> m_ui;
    // The name the dialog opened on, whole: the field back at it (typed
    // again, or given back by Undo) is no new name.
    QString m_originalName;
    QString m_newName;
    std::unique_ptr<FieldRefusals> m_refusals;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::qvusermanagement
