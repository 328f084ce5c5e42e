#pragma once

#include <QDialog>

#include "keystore.h"

#include <memory>

class QLabel;

namespace veltrano::gui {
class RefusalLine;
}

namespace Ui {
class ConnectDialog;
}

namespace veltrano {
namespace gui {

// Asks for host, port, user name and password, preset from the desktop key
// store (see KeyStore) once the dialog is open: while the store is read the
// fields wait, and a store that takes its time shows the wait with a way to
// stop it. Cancel is final, also during such a wait.
//
// A stored password belongs to the host and port it was stored with: the
// password field holds it only while host and port name that server, and it
// is taken out again as soon as either names another one.
class ConnectDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultKeyStoreLimitMs = KeyStore::kDefaultLimitMs;

    // The key store gets keyStoreLimitMs for each read or write of an
    // entry; a store that lets that pass is not called again by this dialog.
    ConnectDialog(QString keychainService, QString applicationName, QString presetHost,
                  QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                  int keyStoreLimitMs = kDefaultKeyStoreLimitMs);
    ~ConnectDialog() override;

    QString host() const;
    int port() const;
    QString username() const;
    QString password() const;
    // The store choice of the two boxes.
    bool savesHost() const;
    bool savesCredentials() const;

    // Fills host (unless preset), port and user name with what was typed
    // before (a connect that failed), never a password; the stored password
    // follows as for typing. The two boxes take the choice made then (the
    // "credentials" box only while the key store can take credentials), and
    // the focus goes to the password when it is still to be typed. What the
    // key store holds does not overwrite it when it is read later.
    void restoreTyped(const QString& host, int port, const QString& username, bool saveHost,
                      bool saveCredentials);

    // Stores or removes the key-store entries as the two check boxes say,
    // after the logon worked: the store, with the save started, goes to
    // keeper (when given) so that it outlives the dialog, and tells the end
    // by KeyStore::saveEnded. The dialog shows nothing of it any more.
    KeyStore* saveLogonInformation(const QString& username, const QString& password, const QString& host, int port,
                                   QObject* keeper = nullptr);
    // Why the key store did not take the last change: removing (or else
    // storing) the logon information, with the store's own error.
    QString keyStoreRefusal(bool removing) const;
    // False once the dialog said in its own line, while it was open, that
    // the key store cannot be used (not there, or not answering).
    bool keyStoreReachable() const;
    // Cancel was pressed, also while the dialog waited for the key store:
    // the connect ends, nothing is sent.
    bool cancelled() const { return m_cancelled; }

    Ui::ConnectDialog* form() const { return m_ui.get(); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void save();
    void saveHostStateChanged(int);
    void saveCredentialsStateChanged(int);
    // Connect is enabled while host, user name and password are filled in
    // and the key store is not being asked.
    void updateConnectButton();

private:
    KeyStore::Keep keep() const;
    // What the store held, into the fields.
    void logonRead(const KeyStore::Logon& logon);
    void forgetEnded(bool done);
    // The fields wait while the store is asked.
    void setAsking(bool asking);
    void showWaiting(bool waiting);
    // The store let its time pass, or the wait for it was stopped: it is not
    // called again in this connect, and the dialog says why.
    void keyStoreSilent(const QString& reason);
    void keyStoreUnavailable();
    // The line under the fields says why the store cannot be used, to a
    // screen reader too.
    void tellKeyStoreLine();
    void applyTyped();
    // The first field still to fill gets the focus.
    void focusFirstEmptyField();
    bool namesStoredServer() const;
    // Puts the stored password into the field, or takes it out, as host and
    // port now say.
    void followServerFields();

    std::unique_ptr<Ui::ConnectDialog> m_ui;
    QString m_keychainService;
    QString m_applicationName;
    QString m_presetHost;
    KeyStore* m_store = nullptr;
    // The server the stored password belongs to, and the password; empty
    // when no password is stored.
    QString m_storedHost;
    int m_storedPort = 0;
    QString m_storedPassword;
    // Says why the password field was emptied (the stored password belongs
    // to another server) until a password is typed or comes back.
    std::unique_ptr<RefusalLine> m_passwordNote;
    QString m_passwordNoteText;
    // What "save" held when the dialog opened (0 when nothing was read).
    int m_storedMode = 0;
    bool m_readStarted = false;
    // The store is being read, or asked to forget, and the fields wait.
    bool m_asking = false;
    bool m_cancelled = false;
    bool m_toldInDialog = false;
    // The line as it was last read out.
    QString m_announcedLine;
    // What restoreTyped() was given, for after the read.
    struct Typed {
        QString host;
        int port = 0;
        QString username;
        bool saveHost = false;
        bool saveCredentials = false;
    };
    std::unique_ptr<Typed> m_typed;
    QWidget* m_waitRow = nullptr;
    QLabel* m_waitLabel = nullptr;
};

} // namespace gui
} // namespace veltrano
