#include "PollTimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace veltrano::kmqquorvane {

namespace {

using Clock = std::chrono::steady_clock;

// A poll timer whose timeout is running.
struct FiringTimer {
    QPointer<PollTimer> timer;
    // The poll the timeout's calls make together, from its first call to the
    // end of the timeout.
    polls::PollHold poll;
    // The timeout opened a window of its own (the event loop ran within it):
    // its poll is over, and what is called from then on is the
    // administrator's doing.
    bool handedOver = false;
    unsigned number = 0;
};
// The poll timers whose timeout is running, innermost last.
QList<FiringTimer*> g_firingTimers;
unsigned g_firingNumber = 0;
// A user action called the server and the window has not rested since.
bool g_actionHeldTheWindow = false;
// When the running user action made its first call.
std::optional<Clock::time_point> g_actionStart;
// When the running poll made its first call.
std::optional<Clock::time_point> g_pollStart;

// After a poll the window rests at least this many times as long as the poll
// took: a poll of P seconds is followed by at least 2P seconds free, so a
// server that answers every poll slowly (within the poll limit of 30 s)
// holds the window for at most half of any minute.
constexpr int kRestPerPollTime = 2;

// The rest a user action that called the server earned: kRestPerPollTime
// times as long as it held the window.
std::chrono::milliseconds actionRest()
{
    if (!g_actionStart)
        return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *g_actionStart) * kRestPerPollTime;
}

// The running timeout's poll when a call of it is being made, else null.
FiringTimer* pollingTimeout()
{
    if (g_firingTimers.isEmpty())
        return nullptr;
    FiringTimer* firing = g_firingTimers.last();
    return firing->poll && !firing->handedOver ? firing : nullptr;
}

// The Qt timer of a poll timer that waits for its rest stands still: a
// zero-interval one would otherwise come due at every round of events and
// keep the thread busy through the whole rest. To its owner it stays as it
// was (active, with its id and interval); start() and stop() act on it as
// ever, and the release sets it going again.
void holdQtTimer(PollTimer* timer)
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(timer->thread()))
        dispatcher->unregisterTimer(timer->timerId());
}

void resumeQtTimer(PollTimer* timer)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(timer->thread());
    if (!dispatcher || !timer->isActive())
        return;
    const int id = timer->timerId();
    // Started again while it waited: it runs already.
    for (const QAbstractEventDispatcher::TimerInfo& running : dispatcher->registeredTimers(timer)) {
        if (running.timerId == id)
            return;
    }
    dispatcher->registerTimer(id, timer->interval(), timer->timerType(), timer);
}

// A repeating poll timer (PollTimer) starts again when its poll ends: the
// next run comes one interval after the end of this one, not at once
// because the interval ran out while the window waited for the server.
// After a poll, and after a user action that called the server, the window
// rests before the next poll: a poll timer that came due meanwhile (the
// connection check during a slow monitoring refresh) waits until the rest
// is over for it instead of freezing the window again at once. A timer's
// rest is its own interval, or the shortest interval of the timers that ran
// polls when that is shorter (the connection check waits as long as the
// monitoring refresh); after a poll or a user action it is at least
// kRestPerPollTime times as long as that poll or action took, so a slow
// server gets slower polls, not a frozen window. Single-shot poll timers (a
// dialog asking for a deferred result, a status check started again after
// each answer) are held as well, from their first timeout on. Waiting
// timers run one per rest, the one whose rest ends first before the others,
// and in the order they came due where their rests end together, so that
// none is left waiting for good. Every poll timer's timeout comes through
// timeoutDue (PollTimer::timerEvent); other timers are none of its
// business.
class PollTimerRestarter : public QObject {
public:
    explicit PollTimerRestarter(QObject* parent)
        : QObject(parent)
    {
        release_.setSingleShot(true);
        connect(&release_, &QTimer::timeout, this, [this] { releaseNext(); });
    }

    // At the end of a poll that took `took`, run by `timer` (null when no
    // timer ran it); `repeating` when the timer runs it again by itself.
    void pollEnded(QTimer* timer, bool repeating, std::chrono::milliseconds took)
    {
        polled_ = true;
        if (timer && repeating)
            shortestPollMs_ = shortestPollMs_ > 0 ? std::min(shortestPollMs_, timer->interval()) : timer->interval();
        startRest(took * kRestPerPollTime);
        // What the poll left the window to do (the views it refilled laying
        // out and painting, the work it queued) is the poll's own work too:
        // once the window has done it, the rest is measured again from
        // there, as long again as the whole poll took. A low-priority event
        // comes after everything the poll queued.
        const auto now = Clock::now();
        if (!pollStartedAt_)
            pollStartedAt_ = now - took;
        if (!settlePosted_) {
            settlePosted_ = true;
            QCoreApplication::postEvent(this, new QEvent(pollWorkDone()), Qt::LowEventPriority);
        }
    }

    // The window rests from now on, at least `atLeast`; a rest still
    // running after an earlier poll is not cut short.
    void startRest(std::chrono::milliseconds atLeast = std::chrono::milliseconds(0))
    {
        const auto now = Clock::now();
        restStart_ = now;
        if (!restUntil_ || *restUntil_ < now + atLeast)
            restUntil_ = now + atLeast;
        armRelease();
    }

    // The timeout of `timer` came due: false while it waits for its rest
    // (it runs when the rest is over), else true once it has run.
    bool timeoutDue(PollTimer* timer)
    {
        if (timer == releasing_)
            return true;
        // A timer due when the action's calls are over, before the event
        // loop has ended the action.
        if (g_actionHeldTheWindow) {
            g_actionHeldTheWindow = false;
            startRest(actionRest());
            g_actionStart.reset();
        }
        if (!waiting_.isEmpty() || restLeftMs(timer) > 0) {
            // A timer started again while it waits comes due again: the
            // release stays armed as it was, or it would never come.
            const bool joins = !waiting_.contains(timer);
            if (joins)
                waiting_.append(timer);
            if (joins || !release_.isActive())
                armRelease();
            holdQtTimer(timer);
            return false;
        }
        return true;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != pollWorkDone())
            return QObject::event(event);
        settlePosted_ = false;
        if (pollStartedAt_) {
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *pollStartedAt_);
            pollStartedAt_.reset();
            startRest(took * kRestPerPollTime);
        }
        return true;
    }

private:
    int restLeftMs(const QTimer* timer) const
    {
        if (!restStart_)
            return 0;
        const int rest = shortestPollMs_ > 0 ? std::min(shortestPollMs_, timer->interval()) : timer->interval();
        auto end = *restStart_ + std::chrono::milliseconds(rest);
        if (restUntil_ && *restUntil_ > end)
            end = *restUntil_;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        return int(std::clamp<qint64>(left.count(), 0, std::numeric_limits<int>::max()));
    }

    // The waiting timer to run next: the one whose rest ends first (the
    // earliest come where several end together); null when none waits.
    PollTimer* nextWaiting()
    {
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                      [](const QPointer<PollTimer>& timer) { return timer.isNull(); }),
                       waiting_.end());
        PollTimer* next = nullptr;
        for (const QPointer<PollTimer>& timer : qAsConst(waiting_)) {
            if (!next || restLeftMs(timer) < restLeftMs(next))
                next = timer;
        }
        return next;
    }

    void armRelease()
    {
        if (PollTimer* next = nextWaiting())
            release_.start(restLeftMs(next));
    }

    // A rest is over: the timer it was for runs (a poll starts the next
    // rest); one that polls nothing lets the next whose rest is over run.
    void releaseNext()
    {
        while (PollTimer* timer = nextWaiting()) {
            if (restLeftMs(timer) > 0) {
                armRelease();
                return;
            }
            waiting_.removeOne(timer);
            // Stopped by its owner while it waited: it runs no more.
            if (!timer->isActive())
                continue;
            resumeQtTimer(timer);
            polled_ = false;
            QTimerEvent due(timer->timerId());
            releasing_ = timer;
            const auto released = qScopeGuard([this] { releasing_.clear(); });
            QCoreApplication::sendEvent(timer, &due);
            if (polled_)
                return;
        }
    }

    // Comes once the window has done what the last poll left it to do.
    static QEvent::Type pollWorkDone()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    QTimer release_;
    QList<QPointer<PollTimer>> waiting_;
    // The waiting timer whose rest is over, while its timeout runs.
    QPointer<PollTimer> releasing_;
    std::optional<Clock::time_point> restStart_;
    // The end of the rest after the last slow poll (kRestPerPollTime times
    // its length).
    std::optional<Clock::time_point> restUntil_;
    int shortestPollMs_ = 0;
    bool polled_ = false;
    // The start of the last poll whose own work the window is still doing.
    std::optional<Clock::time_point> pollStartedAt_;
    bool settlePosted_ = false;
};

QPointer<PollTimerRestarter> g_restarter;

// At the end of a poll that took `took`: the repeating timer whose timeout
// ran it starts again, and the window rests.
void restartFiringTimer(std::chrono::milliseconds took)
{
    PollTimer* timer = g_firingTimers.isEmpty() ? nullptr : g_firingTimers.last()->timer.data();
    const bool repeating = timer && timer->isActive() && !timer->isSingleShot();
    if (repeating)
        timer->start();
    if (g_restarter)
        g_restarter->pollEnded(timer && (repeating || timer->isSingleShot()) ? timer : nullptr, repeating, took);
}

} // namespace

PollTimer::PollTimer(QObject* parent, QString pollInWords)
    : QTimer(parent)
    , m_pollInWords(std::move(pollInWords))
{
}

void PollTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId()) {
        QTimer::timerEvent(event);
        return;
    }
    if (g_restarter && !g_restarter->timeoutDue(this))
        return;
    FiringTimer firing;
    firing.timer = this;
    firing.number = ++g_firingNumber;
    g_firingTimers.append(&firing);
    const auto done = qScopeGuard([&firing] {
        firing.poll.reset();
        g_firingTimers.removeLast();
    });
    QTimer::timerEvent(event);
}

namespace polls {

void setUpRest()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (g_restarter || !application)
        return;
    g_restarter = new PollTimerRestarter(application);
}

void callStarting(const std::function<PollHold()>& beginPoll)
{
    if (g_firingTimers.isEmpty())
        return;
    FiringTimer* firing = g_firingTimers.last();
    if (firing->poll || firing->handedOver)
        return;
    firing->poll = beginPoll();
    // The event loop running again within the timeout (a window it opened)
    // ends its poll.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        const unsigned number = firing->number;
        QMetaObject::invokeMethod(
            application,
            [number] {
                for (FiringTimer* running : qAsConst(g_firingTimers)) {
                    if (running->number == number) {
                        running->handedOver = true;
                        running->poll.reset();
                    }
                }
            },
            Qt::QueuedConnection);
    }
}

Clock::time_point pollBegins()
{
    g_pollStart = Clock::now();
    return *g_pollStart;
}

void pollEnds()
{
    const auto took = g_pollStart
        ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *g_pollStart)
        : std::chrono::milliseconds(0);
    g_pollStart.reset();
    restartFiringTimer(took);
}

void actionBegins(Clock::time_point at)
{
    g_actionHeldTheWindow = true;
    g_actionStart = at;
}

void actionEnds()
{
    // A user action that called the server held the window: it rests now,
    // the longer the longer the action took.
    if (g_actionHeldTheWindow && g_restarter)
        g_restarter->startRest(actionRest());
    g_actionHeldTheWindow = false;
    g_actionStart.reset();
}

QString runningPollInWords()
{
    const FiringTimer* poll = pollingTimeout();
    return poll && poll->timer ? poll->timer->pollInWords() : QString();
}

} // namespace polls

} // namespace veltrano::kmqquorvane
