#pragma once

// Time bounds that tell a fault from a busy machine.
//
// A bound in milliseconds fails a correct console on a loaded machine and
// lets a fault through on a fast one. A bound here is side by side: the
// same work done plainly (on a short text, by a plain model and view, on
// ordinary keys, a load of valid data) is timed in the same run, and the
// work under test may take `factor` times that, plus a floor for timer and
// scheduler noise. A busy machine slows both sides alike, so the bound grows
// with it; work that grows with the square of the rows, or lays out a whole
// huge text, outgrows any factor.
//
//   const auto plain = sidebyside::timed([&] { plainView.deleteSelected(); });
//   const watchdog::Watchdog bound(sidebyside::bound(plain, kAllowance), "the Delete");
//
// Short work (a few milliseconds) is timed as the least of several runs of
// each, the two taking turns, on the processor time of the thread that runs
// them (ThreadClock.h): a preemption, which on a loaded machine is longer
// than the work, is no one's, and the longer side is not the one that
// always meets it:
//
//   const auto [plain, crafted] = sidebyside::leastOfTurns(5, plainWork, craftedWork);
//   QVERIFY2(crafted <= sidebyside::bound(plain, kAllowance), ...);
//
// An instrumented build slows both sides as well; a watchdog's own factor
// (QUORVANE_TEST_TIME_SCALE, Watchdog.h) widens only what it is given.

#include "ThreadClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace sidebyside {

using Millis = threadclock::Millis;

// How much the work under test may cost beside the plain work.
struct Allowance {
    int factor;
    std::chrono::milliseconds floor;
};

// How long `work` and the events it posted took.
template <typename Work>
std::chrono::milliseconds timed(Work&& work)
{
    QElapsedTimer clock;
    clock.start();
    std::forward<Work>(work)();
    QCoreApplication::processEvents();
    return std::chrono::milliseconds(clock.elapsed());
}

// How long `work` and the events it posted kept this thread on a processor:
// the console's own work, which other programs on a busy machine do not
// lengthen as they lengthen the wall time.
template <typename Work>
std::chrono::milliseconds threadTimed(Work&& work)
{
    return threadclock::timed([&work] {
        std::forward<Work>(work)();
        QCoreApplication::processEvents();
    });
}

// The least processor time of this thread of `runs` runs of each, the two
// taking turns. Both sides run on this thread and wait for no other.
template <typename Plain, typename UnderTest>
std::pair<Millis, Millis> leastOfTurns(int runs, Plain&& plain, UnderTest&& underTest)
{
    Millis leastPlain(std::numeric_limits<double>::max());
    Millis leastUnderTest(std::numeric_limits<double>::max());
    for (int i = 0; i < runs; ++i) {
        threadclock::ThreadClock clock;
        plain();
        leastPlain = std::min(leastPlain, clock.elapsed());
        clock.restart();
        underTest();
        leastUnderTest = std::min(leastUnderTest, clock.elapsed());
    }
    return {leastPlain, leastUnderTest};
}

// The bound of the work under test beside `plain`.
inline std::chrono::milliseconds bound(std::chrono::milliseconds plain, Allowance allowance)
{
    return allowance.factor * plain + allowance.floor;
}
inline Millis bound(Millis plain, Allowance allowance)
{
    return allowance.factor * plain + Millis(allowance.floor);
}

// Both sides and the bound, for a failure message or the log.
inline QString sides(const char* what, Millis plain, Millis underTest, Millis limit)
{
    return QStringLiteral("%1: plain %2 ms, under test %3 ms, bound %4 ms")
        .arg(QString::fromUtf8(what))
        .arg(plain.count(), 0, 'f', 1)
        .arg(underTest.count(), 0, 'f', 1)
        .arg(limit.count(), 0, 'f', 1);
}

} // namespace sidebyside
