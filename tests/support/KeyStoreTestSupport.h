#pragma once

// A private desktop key store for one test program: its own D-Bus session
// bus and a gnome-keyring Secret Service on it, unlocked with a test-only
// password, with HOME and the XDG folders in a temporary directory. start()
// points this process at them, so call it before anything touches D-Bus.

#include <QProcess>
#include <QtGlobal>
#include <QString>
#include <QTemporaryDir>

#include <memory>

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
    // The address of the bus the store is on.
    QByteArray address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QByteArray m_address;
    QProcess m_keyring;
};

// A key-store service on a private session bus that takes every call and
// never answers: each caller waits until its own limit (the bus's is 25 s).
// start() points this process at the bus, so call it before anything
// touches D-Bus.
class SilentKeyStore
{
public:
    SilentKeyStore();
    ~SilentKeyStore();
    SilentKeyStore(const SilentKeyStore&) = delete;
    SilentKeyStore& operator=(const SilentKeyStore&) = delete;

    // Empty on success, else what went wrong. Without claimNow the bus has
    // no key store on it until claim().
    QString start(bool claimNow = true);
    bool claim();
    // The calls the service took, none of them answered.
    int calls() const;
    void stop();

private:
    class NeverAnswers;
    QTemporaryDir m_dir;
    QProcess m_bus;
    QByteArray m_address;
    std::unique_ptr<NeverAnswers> m_object;
};

// A real desktop key store (as KeyStoreSession) reached through a go-between
// on a second private bus that answers each call only after `delay` ms (or
// when the store answers, if that is later). start() points this process at
// the go-between's bus. The delay may change at any time; it holds for the
// calls that arrive after it.
class SlowKeyStore
{
public:
    SlowKeyStore();
    ~SlowKeyStore();
    SlowKeyStore(const SlowKeyStore&) = delete;
    SlowKeyStore& operator=(const SlowKeyStore&) = delete;

    QString start();
    void stop();
    void setDelay(int ms);
    // Refuses every change (a new entry, a new secret, a removal) as a
    // locked store does, at once; reads go on.
    void setRefusing(bool refusing);
    // The calls taken so far, and those answered (or let go).
    int calls() const;
    int answered() const;
    // The program that calls ends at the `at`-th call from now: that call
    // and every later one get no answer; the `at`-th reaches the store when
    // `lands` (sent just before the end), none after it does. cutReached()
    // tells that the `at`-th came. clearCut() lets calls through again.
    void cutAt(int at, bool lands);
    void clearCut();
    bool cutReached() const;
    KeyStoreSession& store() { return m_store; }

private:
    class Relay;
    KeyStoreSession m_store;
    QTemporaryDir m_dir;
    QProcess m_bus;
    QByteArray m_address;
    std::unique_ptr<Relay> m_relay;
};

// The factor of the time bounds in this build (QUORVANE_TEST_TIME_SCALE, 1
// unless set): the waits on a silent store are measured against it.
inline int keyStoreTimeScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}

// Points HOME, the XDG folders and the runtime directory of this process at
// fresh folders under base, so nothing of the real user is reached.
void useTemporaryHome(const QString& base);
