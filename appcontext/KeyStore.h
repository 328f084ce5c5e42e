#pragma once

// The console's stored logon in the desktop key store, read and written
// without holding up the caller: each read or write runs the store's jobs
// one after the other from the event loop and says how it ended by a signal.
// The window makes one for each connect and hands it to the connect dialog,
// which shows what it reads; after the logon the window has it store the
// logon.
//
// The logon is one entry, "logon", under the key-store service given to the
// constructor (its key is the service name followed by the entry name): what
// the administrator chose to keep (host and port, or host, port, user name
// and password) and those values, written and removed in one call to the
// store each. A save cut short, however the program ends, leaves either the
// logon stored before or the new one, whole: never a password beside another
// server.
//
// Earlier versions of the console kept the logon in five entries ("save",
// "host", "port", "username", "password") written one after the other, so
// that a save cut short left parts of two saves side by side. Of those only
// "save" is read (one entry cannot mix two saves): its choice is ticked
// again, nothing is filled in, and the next save or removal takes all five
// out.
//
// Every job (one read, write or removal of an entry: two to four calls to
// the store) gets the limit given to the constructor. A store that lets it
// pass, whose wait is stopped or that the bus gives up on is not called
// again by this object: the calls that follow fail at once. Work asked of
// any object of the same service while another one runs waits behind it, so
// that a read never sees a write half done.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace QKeychain {
class Job;
}

namespace veltrano::kmqquorvane {

class KeyStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultLimitMs = 20000;
    // The setting that gives the limit, in seconds.
    static const char* const kLimitSetting;

    // What the administrator chose to keep.
    enum class Keep { Nothing, HostAndPort, Credentials };

    // The logon as read.
    struct Logon {
        // What is kept: 1 host, port, user name and password; 2 host and
        // port; 0 nothing (also when nothing was read).
        int mode = 0;
        // The store answered: the choice to show follows mode.
        bool modeRead = false;
        // Host and port were read (and with mode 1 user name and password),
        // all of one save.
        bool complete = false;
        // Only the entries of an earlier version are there: mode is their
        // choice, and nothing of them was filled in.
        bool earlierForm = false;
        QString username;
        QString password;
        QString host;
        QString port;
    };

    KeyStore(QString service, int limitMs, QObject* parent = nullptr);
    ~KeyStore() override;

    int limitMs() const { return m_limitMs; }

    // Reads the logon; readEnded tells it.
    void read();
    // Whether forget() has anything to do for this choice, after read():
    // storing nothing takes out whatever is stored; storing only host and
    // port takes out a stored password.
    bool forgets(Keep keep) const;
    // Carries out at once what the choice says must not stay stored, of
    // what read() found. forgetEnded tells whether all of it was done.
    void forget(Keep keep);
    // Stores the logon as keep says (nothing: takes it out). saveEnded tells
    // whether it was stored; when it was not, refusal() says what the store
    // holds now.
    void save(Keep keep, const QString& username, const QString& password, const QString& host, int port);

    // Ends the wait for the job that runs: the store is not called again.
    void stopWaiting();
    // The same, for a connect that was cancelled or a window that closes:
    // nothing more is said but the end of the work that ran.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isBusy() const { return m_running || !m_queue.isEmpty(); }

    // Why the store is not called any more; empty while it answers.
    QString silence() const { return m_silence; }
    // Why the store did not take the last change: removing (or else
    // storing) the logon, with the store's own error, the server the logon
    // was for, and what the store holds now.
    QString refusal(bool removing) const;

signals:
    // A job has run for a while (shown is true), or the work it belonged
    // to ended (false).
    void waitChanged(bool shown);
    // The store cannot be reached at all: nothing can be kept.
    void unavailable();
    // The store is not called again, for the reason given (not sent after
    // cancel()).
    void silent(const QString& reason);
    void readEnded(const veltrano::kmqquorvane::KeyStore::Logon& logon);
    void forgetEnded(bool done);
    void saveEnded(bool done);

private:
    enum class Call { Read, Write, Remove };
    struct Answer {
        // False when the store did not answer (or was not called).
        bool answered = false;
        int error = 0;
        QString errorText;
        QString text;
    };
    using Then = std::function<void(const Answer&)>;
    // One step of a forget or a save: an entry written (with its value) or
    // removed; `must` steps decide whether the work was done.
    struct Step {
        Call kind;
        QString name;
        QString value;
        bool must;
    };

    void enqueue(std::function<void()> work);
    void startNext();
    void endWork();
    static bool serviceBusy(const QString& service);

    void call(Call kind, const QString& name, const QString& value, Then then);
    void jobEnded(QKeychain::Job* job);
    void abandon(const QString& reason);
    void becomeSilent(const QString& reason);

    // The checks of one answer, as read, write and removal take it.
    bool readOk(const Answer& answer);
    bool writeOk(const Answer& answer);
    bool removeOk(const Answer& answer);

    // Reads the logon into m_found, then calls `done`.
    void readLogon(std::function<void()> done);
    void readEarlierForm(std::function<void()> done);
    // The removals of the entries of an earlier version, "save" last (it
    // tells that they are there).
    QList<Step> earlierFormRemovals(bool must) const;
    QList<Step> logonRemoval() const;
    void runSteps(int index, std::function<void(bool)> done);

    QString m_service;
    int m_limitMs;
    bool m_running = false;
    QList<std::function<void()>> m_queue;
    bool m_waitShown = false;
    bool m_cancelled = false;
    QString m_silence;

    // The job that runs, what follows it, and its bounds.
    QKeychain::Job* m_job = nullptr;
    Call m_callKind = Call::Read;
    QString m_callName;
    Then m_then;
    QTimer m_limit;
    QTimer m_showWait;
    QElapsedTimer m_clock;

    // What the last read found; the entries of an earlier version are
    // there.
    Logon m_found;
    bool m_foundEarlier = false;
    // The steps of the forget or save that runs, and whether its `must`
    // steps were done.
    QList<Step> m_steps;
    bool m_stepsDone = true;
    // The store's error of the last change that failed; the server and
    // account of the save; the change under way when the store fell silent
    // (it may still land); what the store held after a save that failed.
    QString m_error;
    QString m_savedServer;
    QString m_savedAccount;
    bool m_changeUnderWay = false;
    bool m_heldRead = false;
    Logon m_held;
};

} // namespace veltrano::kmqquorvane

Q_DECLARE_METATYPE(veltrano::kmqquorvane::KeyStore::Logon)
