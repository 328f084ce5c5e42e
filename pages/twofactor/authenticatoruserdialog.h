#pragma once

// Editor of one user of the two-factor module: the user's registered
// authenticator apps (details, remove), the current set of registration
// tokens (ask for a new set, copy, show one as a QR code) and a temporary
// suspension of the user's second factor with its countdown.
//
// Every control writes at once into the objects the caller hands over; the
// caller gives working copies and adopts them only on Accepted. The QR data
// is asked of the caller (requestNewQRImage) and comes back through
// updateQRImage.

#include "authenticator/QAuthenticatorModels.h"
#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QQRCodeData.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"

#include <QDateTime>
#include <QDialog>
#include <QItemSelection>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TwoFactorDialogsTest;
namespace Ui {
class AuthenticatorUser;
}

namespace veltrano::gui::rdauthenticator {

class AuthenticatorQRCodeDialog;

class AuthenticatorUserDialog : public QDialog
{
    Q_OBJECT
    // Runs the countdown's tick against its own clock.
    friend class ::TwoFactorDialogsTest;

public:
    AuthenticatorUserDialog(veltrano::data::rdauthenticator::QAuthenticatorUser* user,
                            veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr& tempDisabled,
                            QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AuthenticatorUserDialog() override;

    // The token text, as Copy to Clipboard copies it: two tokens per line,
    // separated by a tab.
    static QString tokenText(const QStringList& tokens);
    // "7:5:9" for seven hours, five minutes and nine seconds.
    static QString remainingTimeText(qint64 remainingSeconds);

    // The QR-code dialog opened last, null before the first.
    AuthenticatorQRCodeDialog* qrDialog() const { return m_qrDialog; }
    bool isCountdownRunning() const { return m_timer.isActive(); }

    // The time the suspension is measured against (UTC; the system clock
    // unless replaced, e.g. by a test that moves time itself). Setting it
    // decides the suspension area again against the new clock.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);

signals:
    void requestNewQRImage(QString p_token);

public slots:
    void updateQRImage(dataauth::QQRCodeDataPtr p_data);

private slots:
    void deleteEntry();
    void requestNewTokens();
    void save();
    void cancelInput();
    void showQRCode();
    void updateTempDisabled2FATextUntil();
    void selectionChanged(const QItemSelection& p_selection, const QItemSelection& p_deselected);
    void copyToClipboard();
    void authContextMenuRequested(const QPoint& p_pos);
    void startShowEntry();
    void temp2FASliderValueChanged(int p_newValue);
    void tempDisable2FAButton();
    void enable2FAButton();

private:
    // Now in seconds since the epoch, from m_clock.
    qint64 now() const;
    void updateTempDisabled2FAState();
    void updateAuthenticatorList();
    // The registration of the table's current row, or null.
    veltrano::data::rdauthenticator::QAuthenticatorRegistrationPtr currentRegistration() const;
    void showTokensPendingSave();

    veltrano::data::rdauthenticator::QAuthenticatorUser* m_user = nullptr;
    veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr& m_tempDisabled;
    AuthenticatorQRCodeDialog* m_qrDialog = nullptr;
    // The token view shows the note that a new set follows the save.
    bool m_tokensPending = false;
    QTimer m_timer;
    Clock m_clock = &QDateTime::currentDateTimeUtc;
    QMenu* m_contextMenu = nullptr;
    QAction* m_showAction = nullptr;
    QAction* m_deleteAction = nullptr;
    veltrano::data::rdauthenticator::QAuthenticatorRegistrationModel* m_model = nullptr;
    veltrano::data::rdauthenticator::QAuthenticatorRegistrationFilterProxyModel* m_proxyModel = nullptr;
    std::unique_ptr<Ui::AuthenticatorUser> m_ui;
};

} // namespace veltrano::gui::rdauthenticator
