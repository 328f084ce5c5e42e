#pragma once

// The registration QR code of one user: the administrator picks one of the
// user's registration tokens, the dialog asks its opener for the code's data
// (requestNewQRImage) and shows what comes back (updateQRImage) with how long
// the code stays valid.

#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QQRCodeData.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class AuthenticatorUserQR;
}
class QRWidget;

namespace veltrano::gui::rdauthenticator {

// The text an authenticator app scans: four "key:value" lines, each ending in
// a line feed, values inserted as they are.
QString registrationQRText(const veltrano::data::rdauthenticator::QQRCodeData& data);

// "20 minutes and 0 seconds." and the like, for a validity in seconds (taken
// as an unsigned 32-bit count).
QString qrValidityText(qint32 timeoutSeconds);

class AuthenticatorQRCodeDialog : public QDialog
{
    Q_OBJECT

public:
    AuthenticatorQRCodeDialog(veltrano::data::rdauthenticator::QAuthenticatorUser* user, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~AuthenticatorQRCodeDialog() override;

    // Asks for the data of the user's first token.
    void requestInitialQRImage();

    QRWidget* qrWidget() const;

signals:
    void requestNewQRImage(QString p_token);

public slots:
    // Null data: the request failed.
    void updateQRImage(dataauth::QQRCodeDataPtr p_data);

private slots:
    void currentIndexChanged(int index);

private:
    std::unique_ptr<Ui::AuthenticatorUserQR> m_ui;
    veltrano::data::rdauthenticator::QAuthenticatorUser* m_user = nullptr;
};

} // namespace veltrano::gui::rdauthenticator
