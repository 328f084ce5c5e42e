#pragma once

// A private desktop key store for one test program: its own D-Bus session
// bus and a gnome-keyring Secret Service on it, unlocked with a test-only
// password, with HOME and the XDG folders in a temporary directory. start()
// points this process at them, so call it before anything touches D-Bus.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class KeyStoreSession
{
public:
    KeyStoreSession() = default;
    ~KeyStoreSession();
    KeyStoreSession(const KeyStoreSession&) = delete;
    KeyStoreSession& operator=(const KeyStoreSession&) = delete;

    // Empty on success, else what went wrong.
    QString start();
    void stop();
    // Locks and unlocks the collection that holds the entries.
    bool lock();
    bool unlock();

    QString home() const { return m_dir.path() + QStringLiteral("/home"); }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QByteArray m_address;
    QProcess m_keyring;
};

// Points HOME, the XDG folders and the runtime directory of this process at
// fresh folders under base, so nothing of the real user is reached.
void useTemporaryHome(const QString& base);
