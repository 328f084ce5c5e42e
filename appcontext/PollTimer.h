#pragma once

// The timer of a poll: a refresh of a monitoring list or a status, the
// connection check, a dialog asking again for a result the server works on.
// The calls its timeouts make are periodic (with the poll's limits), a
// repeating one starts again one interval after its poll has ended, and its
// timeouts wait for the window's rest after a poll or a user action that
// called the server. Any other timer is not a poll, whatever its interval:
// the calls of its timeouts are the administrator's doing.
//
// The application context tells the poll timers what its calls are through
// the functions of `polls` below, and learns from them which poll a call
// belongs to; the timers know nothing else of it.

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QTimerEvent;

namespace veltrano::kmqquorvane {

class PollTimer : public QTimer
{
    Q_OBJECT

public:
    // `pollInWords` names the poll for the line that tells why a session
    // ended ("a check of the GeoIP database status"); empty: the call's own
    // words.
    explicit PollTimer(QObject* parent = nullptr, QString pollInWords = QString());

    const QString& pollInWords() const { return m_pollInWords; }

protected:
    // The timeout runs unless it waits for the window's rest (then it runs
    // when the rest is over); the poll its calls made ends with it.
    void timerEvent(QTimerEvent* event) override;

private:
    QString m_pollInWords;
};

// Polls and user actions, as the application context reports its calls.
// A call made while a poll timer's timeout runs, however deep in what the
// timeout calls, belongs to that timeout's poll, until the timeout ends or
// opens a window of its own (from then on the calls are the administrator's
// doing). Any other call belongs to a user action, which lasts until the
// event loop runs again. After a poll, and after a user action that called
// the server, the window rests before the next poll runs: at least the
// interval of the timer that comes due (or the shortest interval of the
// timers that ran polls, when that is shorter), and at least twice as long
// as the poll or the action took, so that a slow server gets slower polls,
// not a frozen window.
namespace polls {

// What the caller holds while a poll runs (the context's periodic limits).
using PollHold = std::shared_ptr<void>;

// Sets up the window's rest between polls (once there is an application).
void setUpRest();

// Before every remote call. The first call of a running timeout's poll gets
// the hold `beginPoll` makes; the timeout keeps it until its poll is over.
void callStarting(const std::function<PollHold()>& beginPoll);

// The first call of a poll begins: its time runs from the answer.
std::chrono::steady_clock::time_point pollBegins();
// The poll's last call has ended: the repeating timer whose timeout ran it
// starts again, and the window rests.
void pollEnds();

// A user action makes its first call.
void actionBegins(std::chrono::steady_clock::time_point at);
// The user action is over (the event loop ran, the session ended, or a
// connect starts another): the window rests as long as it earned.
void actionEnds();

// The words of the poll whose call is being made, from its timer; empty
// outside a poll or where its timer gives none.
QString runningPollInWords();

} // namespace polls

} // namespace veltrano::kmqquorvane
