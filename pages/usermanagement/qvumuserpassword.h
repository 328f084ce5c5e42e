#pragma once

// A new password for a user of the server's own user database, typed twice.
// Knows nothing of the user; the caller reads password() after Accepted. The
// fields are cleared whenever the dialog closes.

#include "RejectedInput.h"
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class qvumUserPasswordGui;
}

namespace veltrano::gui {
class FieldRefusals;
}

namespace veltrano::gui::qvusermanagement {

class qvumUserPassword : public QDialog
{
    Q_OBJECT

public:
    explicit qvumUserPassword(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~qvumUserPassword() override;

    // The password OK stored, as typed; empty before OK.
    QString password() const { return m_password; }

    Ui::qvumUserPasswordGui* form() const { return m_ui.get(); }

    void done(int result) override;

private slots:
    void acceptInput();
    void cancelInput();
    void save();

    void checkInputPassword(const QString& text);

private:
    std::unique_ptr<Ui::qvumUserPasswordGui> m_ui;
    QString m_password;
    std::unique_ptr<FieldRefusals> m_refusals;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::qvusermanagement
