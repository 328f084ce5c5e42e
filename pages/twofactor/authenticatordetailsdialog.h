#pragma once

// One authenticator app registered for a user, read-only: its id, the
// registration token it used (or that it registered itself), when it was
// registered and its description.

#include "authenticator/QAuthenticatorUser.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class AuthDetail;
}

namespace veltrano::gui::rdauthenticator {

class AuthenticatorDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    AuthenticatorDetailsDialog(veltrano::data::rdauthenticator::QAuthenticatorRegistration* registration,
                               QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AuthenticatorDetailsDialog() override;

    // The registration time (seconds since 1970, as an unsigned 32-bit
    // count) as local date and time in the toolkit's text format.
    static QString registrationTimeText(qint64 registredAt);

private:
    std::unique_ptr<Ui::AuthDetail> m_ui;
    veltrano::data::rdauthenticator::QAuthenticatorRegistration* m_registration = nullptr;
};

} // namespace veltrano::gui::rdauthenticator
