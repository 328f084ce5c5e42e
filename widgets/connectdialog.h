#pragma once

#include <QDialog>

#include <memory>

#include <qt5keychain/keychain.h>

class QEventLoop;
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
// store. The entries live under the key-store service given to the
// constructor; each key is the service name followed by the entry name
// ("save", "host", "port", "username", "password"). "save" holds "1" (host,
// port and credentials stored), "2" (host and port stored) or "0".
//
// A stored password belongs to the host and port it was stored with: the
// password field holds it only while host and port name that server, and it
// is taken out again as soon as either names another one.
class ConnectDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDefaultKeyStoreLimitMs = 20000;

    // The key store gets keyStoreLimitMs for each call; a store that lets
    // that pass is not called again by this dialog.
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
    // the focus goes to the password when it is still to be typed.
    void restoreTyped(const QString& host, int port, const QString& username, bool saveHost,
                      bool saveCredentials);

    // Stores or deletes the key-store entries as the two check boxes say;
    // false when a write failed.
    bool saveLogonInformation(const QString& username, const QString& password, const QString& host, int port);
    // Why the key store did not take the last change: removing (or else
    // storing) the logon information, with the store's own error.
    QString keyStoreRefusal(bool removing) const;
    // False once the dialog said in its own line, while it was open, that
    // the key store cannot be used (not there, or not answering).
    bool keyStoreReachable() const;
    // Cancel was pressed, also while the dialog read the key store before
    // it was opened: the connect ends, nothing is sent.
    bool cancelled() const { return m_cancelled; }

    Ui::ConnectDialog* form() const { return m_ui.get(); }

public slots:
    void reject() override;

private slots:
    void save();
    void saveHostStateChanged(int);
    void saveCredentialsStateChanged(int);
    // Connect is enabled while host, user name and password are filled in.
    void updateConnectButton();

private:
    bool loadLogonInformation(QString& username, QString& password, QString& host, QString& port);
    bool readValue(const QString& name, QString& value);
    bool writeValue(const QString& name, const QString& value);
    bool deleteValue(const QString& name, bool mustExist = false);
    // Runs a key-store job until it ends, the limit passes, the wait is
    // stopped or the dialog is cancelled; false unless it ended. The job is
    // left to end on its own and delete itself.
    bool runJob(QKeychain::Job* job);
    void showWaiting(bool waiting);
    // The store let its time pass, or the wait for it was stopped: it is not
    // called again in this connect, and the dialog says why.
    void keyStoreSilent(const QString& reason);
    void keyStoreUnavailable();
    // After a write that failed: takes out again what this save stored, and
    // names what stays.
    QString undoPartialSave(const QStringList& written);
    // The first field still to fill gets the focus.
    void focusFirstEmptyField();
    // Carries out at once what Connect's choice says must not stay stored;
    // false when the key store refused a part of it.
    bool forgetUnwantedEntries();
    bool namesStoredServer() const;
    // Puts the stored password into the field, or takes it out, as host and
    // port now say.
    void followServerFields();

    std::unique_ptr<Ui::ConnectDialog> m_ui;
    QString m_keychainService;
    QString m_applicationName;
    QString m_presetHost;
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
    // The key store's error of the last write or removal that failed.
    QString m_keyStoreError;
    // What became of a save that failed part way: what was taken out again
    // or stays stored.
    QString m_partialSaveNote;
    int m_keyStoreLimitMs = kDefaultKeyStoreLimitMs;
    // Why the key store is not called any more in this connect; empty while
    // it answers.
    QString m_keyStoreSilence;
    bool m_cancelled = false;
    bool m_toldInDialog = false;
    // The wait for the key store that runs, to be ended by Stop Waiting or
    // Cancel.
    QEventLoop* m_waitLoop = nullptr;
    bool m_waitStopped = false;
    QWidget* m_waitRow = nullptr;
    QLabel* m_waitLabel = nullptr;
    // The last job that ended: its error and the text it read.
    QKeychain::Error m_jobError = QKeychain::NoError;
    QString m_jobErrorText;
    QString m_jobText;
};

} // namespace gui
} // namespace veltrano
