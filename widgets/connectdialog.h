#pragma once

#include <QDialog>

#include "KeyStore.h"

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
// store once the dialog is open: the window gives it the store of this
// connect (KeyStore), which it reads and shows. While the store is read the
// fields wait, and a store that takes its time shows the wait with a way to
// stop it. Cancel is final, also during such a wait. A choice at Connect to
// keep less than is stored takes the rest out at once; what a logon stores
// is the window's to write.
//
// A stored password belongs to the host and port it was stored with: the
// password field holds it only while host and port name that server, and it
// is taken out again as soon as either names another one.
class ConnectDialog : public QDialog
{
    Q_OBJECT
public:
    using KeyStore = veltrano::kmqquorvane::KeyStore;

    // The dialog reads `store` when it is shown; the store outlives it.
    ConnectDialog(KeyStore* store, QString applicationName, QString presetHost, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~ConnectDialog() override;

    QString host() const;
    int port() const;
    QString username() const;
    QString password() const;
    // The store choice of the two boxes.
    bool savesHost() const;
    bool savesCredentials() const;
    KeyStore::Keep keep() const;

    // Fills host (unless preset), port and user name with what was typed
    // before (a connect that failed), never a password; the stored password
    // follows as for typing. The two boxes take the choice made then (the
    // "credentials" box only while the key store can take credentials), and
    // the focus goes to the password when it is still to be typed. What the
    // key store holds does not overwrite it when it is read later.
    void restoreTyped(const QString& host, int port, const QString& username, bool saveHost,
                      bool saveCredentials);

    // Shows nothing more of the store: its work after the dialog (the save
    // of the logon) is the window's.
    void letGoOfKeyStore();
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
    // Says that a logon kept by an earlier version was not filled in.
    QString m_earlierFormNote;
    // What "save" held when the dialog opened (0 when nothing was read).
    int m_storedMode = 0;
    bool m_readStarted = false;
    // The store is being read, or asked to forget, and the fields wait.
    bool m_asking = false;
    bool m_cancelled = false;
    bool m_letGo = false;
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
