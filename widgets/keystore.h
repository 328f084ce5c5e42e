#pragma once

// The console's logon entries in the desktop key store, read and written
// without holding up the caller: each read or write of the logon runs the
// store's jobs one after the other from the event loop and says how it
// ended by a signal.
//
// The entries live under the key-store service given to the constructor;
// each key is the service name followed by the entry name ("save", "host",
// "port", "username", "password"). "save" holds "1" (host, port and
// credentials stored), "2" (host and port stored) or "0".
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
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace QKeychain {
class Job;
}

namespace veltrano::gui {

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
        // "save" as a number; 0 when it is no number or was not read.
        int mode = 0;
        // "save" was read: the choice to show follows mode.
        bool modeRead = false;
        // Every entry that mode names was read.
        bool complete = false;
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
    // Carries out at once what a choice says must not stay stored (the
    // password when storing nothing or only host and port; everything when
    // storing nothing); storedMode is "save" as read. forgetEnded tells
    // whether every part of it was done.
    void forget(Keep keep, int storedMode);
    // Whether forget() has anything to do for this choice.
    static bool forgets(Keep keep, int storedMode)
    {
        return keep == Keep::Nothing || (keep == Keep::HostAndPort && storedMode == 1);
    }
    // Stores or removes the entries as keep says; a write that fails takes
    // out again what this save wrote. saveEnded tells whether all of it was
    // stored.
    void save(Keep keep, const QString& username, const QString& password, const QString& host, int port);

    // Ends the wait for the job that runs: the store is not called again.
    void stopWaiting();
    // The same, for a connect that was cancelled: nothing more is said.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isBusy() const { return m_running || !m_queue.isEmpty(); }

    // Why the store is not called any more; empty while it answers.
    QString silence() const { return m_silence; }
    // Why the store did not take the last change: removing (or else
    // storing) the logon information, with the store's own error and what
    // became of a save that failed part way.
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
    void readEnded(const veltrano::gui::KeyStore::Logon& logon);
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
    bool removeOk(const Answer& answer, bool mustExist);

    void readRest(Logon logon);
    void readStep(int index);
    void forgetStep(int index);
    void writeStep(int index);
    void removeStep(int index);
    void undoStep(int index);
    void endSave(bool done);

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

    // The read that runs: what it read so far and the entries it reads.
    Logon m_logon;
    QStringList m_readNames;
    // The removals (and the write of "save") of the forget that runs.
    QList<QPair<QString, QString>> m_steps;
    // The save that runs: the entries in the order they are written, those
    // removed, and what was written so far.
    QList<QPair<QString, QString>> m_writes;
    QStringList m_removals;
    QStringList m_written;
    QStringList m_stays;
    // The entry whose write was under way when the store went silent.
    QString m_underWay;
    // The store's error of the last write or removal that failed, and what
    // became of a save that failed part way.
    QString m_error;
    QString m_partialSaveNote;
    bool m_forgetDone = true;
};

} // namespace veltrano::gui

Q_DECLARE_METATYPE(veltrano::gui::KeyStore::Logon)
