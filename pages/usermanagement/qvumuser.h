#pragma once

// A user of the server's own user database: name, description, password
// (typed twice) and the "Disabled" flag for a new user; description and flag
// only for an existing one. Writes into the user it is given, on OK only.
// The password fields are cleared whenever the dialog closes.

#include "RejectedInput.h"
#include "usermanagement/QUserDatabase.h"

#include <QDialog>

#include <memory>

namespace Ui {
class qvumUserGui;
}

namespace veltrano::gui {
class FieldRefusals;
}

namespace veltrano::gui::qvusermanagement {

class qvumUser : public QDialog
{
    Q_OBJECT

public:
    qvumUser(veltrano::user::management::QQVUser* user, bool isNew, QWidget* parent = nullptr,
             Qt::WindowFlags flags = Qt::WindowFlags());
    ~qvumUser() override;

    Ui::qvumUserGui* form() const { return m_ui.get(); }

    void done(int result) override;

private slots:
    void acceptInput();
    void cancelInput();
    void save();

    void checkInputUser(const QString& text);
    void checkInputPassword(const QString& text);

private:
    void updateOk();

    std::unique_ptr<Ui::qvumUserGui> m_ui;
    veltrano::user::management::QQVUser* m_user;
    bool m_isNew;
    bool m_nameValid = false;
    bool m_passwordValid = false;
    QString m_nameMessage;
    std::unique_ptr<FieldRefusals> m_refusals;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::qvusermanagement
