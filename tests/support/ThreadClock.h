#pragma once

// The processor time of a thread: what the window's own work costs, which
// other programs on a busy machine do not lengthen as they lengthen the
// wall time. A preemption, a wait for the server or a timer spends none of
// it; work that grows with the square of the rows spends it all. Every test
// that bounds or prints the window thread's work reads it here.
//
//   const threadclock::ThreadClock clock;   // the calling thread's time from here
//   work();
//   const auto spent = clock.elapsed();     // milliseconds (a double)
//
// threadclock::now() is the calling thread's time so far; a thread's clock
// (clockOf) lets another thread read it, as the watchdog reads the time of
// the thread it watches.

#include <chrono>
#include <ctime>
#include <optional>
#include <utility>

#include <pthread.h>

namespace threadclock {

using Millis = std::chrono::duration<double, std::milli>;

// The time of `clock` so far.
inline std::chrono::nanoseconds read(clockid_t clock)
{
    timespec time{};
    ::clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// The processor time the calling thread has run so far.
inline std::chrono::nanoseconds now()
{
    return read(CLOCK_THREAD_CPUTIME_ID);
}

// The clock of `thread`'s processor time, for another thread to read; none
// when the system gives none.
inline std::optional<clockid_t> clockOf(pthread_t thread)
{
    clockid_t clock{};
    if (::pthread_getcpuclockid(thread, &clock) != 0)
        return std::nullopt;
    return clock;
}

// The calling thread's processor time since the clock was made or
// restarted. Read it on the thread that made it.
class ThreadClock
{
public:
    ThreadClock()
        : m_start(now())
    {
    }

    void restart() { m_start = now(); }

    std::chrono::nanoseconds spent() const { return now() - m_start; }
    Millis elapsed() const { return spent(); }
    std::chrono::milliseconds elapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(spent());
    }

private:
    std::chrono::nanoseconds m_start;
};

// The calling thread's processor time that `work` took.
template <typename Work>
std::chrono::milliseconds timed(Work&& work)
{
    const ThreadClock clock;
    std::forward<Work>(work)();
    return clock.elapsedMs();
}

} // namespace threadclock
