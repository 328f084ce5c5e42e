#pragma once

// A clock's end for the benchmarks that time what the administrator sees:
// the paint that shows the result, which the event loop brings a round or two
// after the work that caused it, and the moment the window is quiet after it.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>

#include "SideBySide.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>

// Whether the program runs under valgrind, where its clocks are slowed some
// fifty-fold; without valgrind's header it never does.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace quorvane::bench {

// The time a clock's end is given, in milliseconds: as asked, or a hundred
// times that under valgrind, so that a profile ends where the run does.
inline int allowedMs(int timeoutMs)
{
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND)
        return timeoutMs * 100;
#endif
    return timeoutMs;
}

// Runs events until `widget` has been painted once more (its paint event, or
// for a window the update request that paints it) and answers true; the paint
// is complete when this returns. False when no paint came within timeoutMs.
inline bool runUntilPainted(QWidget* widget, int timeoutMs = 5000)
{
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
                painted = true;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    while (!watch.painted && clock.elapsed() < allowedMs(timeoutMs))
        QApplication::processEvents(QEventLoop::AllEvents);
    widget->removeEventFilter(&watch);
    return watch.painted;
}

// Watches every event the GUI thread delivers (it filters the application)
// for work a window still has to do: a layout request, a paint or the update
// request that brings one, a queued call, a timer of zero time, a polish
// request or a deferred delete. A round of events that delivers none of them
// leaves the window quiet: nothing of that kind was pending.
class WorkWatch : public QObject {
public:
    // `target`: the widget whose paint (its own or a child's, or for a
    // window the update request that paints it) counts as painted; none for
    // a side that paints nothing (it is painted from the start).
    explicit WorkWatch(QWidget* target = nullptr)
        : target_(target)
        , painted_(target == nullptr)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WorkWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Whether work was delivered since the last call; clears it.
    bool takeWork()
    {
        const bool work = work_;
        work_ = false;
        return work;
    }
    bool painted() const { return painted_; }
    bool tracing() const { return trace_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (note(watched, event)) {
            work_ = true;
            if (trace_ && event->type() != QEvent::Paint)
                std::fprintf(stderr, "  work: event %d to %s \"%s\"\n", int(event->type()),
                             watched->metaObject()->className(), qPrintable(watched->objectName()));
        }
        return false;
    }

private:
    // Whether the event is work; notes a paint of the target.
    bool note(QObject* watched, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
            if (target_ && watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (widget == target_ || (event->type() == QEvent::Paint && target_->isAncestorOf(widget)))
                    painted_ = true;
            }
            return true;
        case QEvent::LayoutRequest:
        case QEvent::UpdateLater:
        case QEvent::MetaCall:
        case QEvent::PolishRequest:
        case QEvent::DeferredDelete:
            return true;
        case QEvent::Timer:
            return zeroTimeTimer(watched, static_cast<QTimerEvent*>(event)->timerId());
        default:
            return false;
        }
    }

    static bool zeroTimeTimer(QObject* object, int id)
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(object->thread());
        if (!dispatcher)
            return false;
        const auto timers = dispatcher->registeredTimers(object);
        for (const auto& timer : timers) {
            if (timer.timerId == id)
                return timer.interval == 0;
        }
        return false;
    }

    QPointer<QWidget> target_;
    // QUORVANE_BENCH_TRACE set: each work event and the end of each round,
    // on standard error (what kept the window from being quiet).
    const bool trace_ = qEnvironmentVariableIsSet("QUORVANE_BENCH_TRACE");
    bool work_ = false;
    bool painted_ = false;
};

// The two ends of a clock that runs until the window shows a result:
// milliseconds from its start to the end of the round of events that
// painted the target first, and to the end of the last round that did work
// before a round that did none. -1 where that did not come within the time
// allowed.
struct Settled {
    double paintedMs = -1;
    double quietMs = -1;
};

// Runs rounds of events after the work that `watch` has watched since
// `start` until the target was painted and a round delivered no work.
inline Settled runUntilQuiet(WorkWatch& watch, std::chrono::steady_clock::time_point start, int timeoutMs = 10000)
{
    using Clock = std::chrono::steady_clock;
    auto since = [start](Clock::time_point end) {
        return std::chrono::duration<double, std::milli>(end - start).count();
    };
    Settled settled;
    // The work before the first round (the click, the Connect) ends here.
    Clock::time_point lastWork = Clock::now();
    if (watch.tracing()) {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        std::fprintf(stderr, " the work before the first round ended at %.3f ms (window thread's processor time %.3f ms)\n",
                     since(lastWork), double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
    }
    watch.takeWork();
    if (watch.painted())
        settled.paintedMs = since(lastWork);
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents);
        const Clock::time_point end = Clock::now();
        if (watch.tracing()) {
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            std::fprintf(stderr, " round ended at %.3f ms (window thread's processor time %.3f ms)\n", since(end),
                         double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
        }
        const bool worked = watch.takeWork();
        if (worked)
            lastWork = end;
        if (settled.paintedMs < 0 && watch.painted())
            settled.paintedMs = since(end);
        if (settled.paintedMs >= 0 && !worked)
            break;
        if (since(end) > allowedMs(timeoutMs))
            return settled;
    }
    settled.quietMs = since(lastWork);
    return settled;
}

// Runs rounds of events until one delivers no work: what a side left for
// later (a disconnect's relayout and repaint, a deferred delete) is done
// here, on no clock, before the other side starts.
inline void runUntilIdle(int timeoutMs = 10000)
{
    WorkWatch watch;
    if (watch.tracing())
        std::fprintf(stderr, "off the clock\n");
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents);
    } while (watch.takeWork() && clock.elapsed() < allowedMs(timeoutMs));
}

// Side by side as runSideBySide(), for sides that answer both ends of
// their clock: the pairs of first-paint times and of quiet times.
struct SettledSideBySide {
    SideBySideTimes painted;
    SideBySideTimes quiet;
};

inline SettledSideBySide runSettledSideBySide(int runs, int warmups, const std::function<Settled()>& subject,
                                              const std::function<Settled()>& baseline)
{
    SettledSideBySide times;
    auto add = [](SideBySideTimes& to, double s, double b) {
        to.subject.push_back(s);
        to.baseline.push_back(b);
        to.ratio.push_back(b > 0 ? s / b : 0);
    };
    (void)runSideBySide(runs, warmups,
                        [&] {
                            const Settled s = subject();
                            times.painted.subject.push_back(s.paintedMs);
                            times.quiet.subject.push_back(s.quietMs);
                            return s.quietMs;
                        },
                        [&] {
                            const Settled b = baseline();
                            times.painted.baseline.push_back(b.paintedMs);
                            times.quiet.baseline.push_back(b.quietMs);
                            return b.quietMs;
                        });
    // The warm-up pairs were recorded too: only the last `runs` count.
    SettledSideBySide recorded;
    for (SideBySideTimes* figure : {&times.painted, &times.quiet}) {
        SideBySideTimes& out = figure == &times.painted ? recorded.painted : recorded.quiet;
        const size_t first = figure->subject.size() - size_t(runs);
        for (size_t i = first; i < figure->subject.size(); ++i)
            add(out, figure->subject[i], figure->baseline[i]);
    }
    return recorded;
}

// Prints both figures of a settled side-by-side run.
inline void printSettledSideBySide(const std::string& subjectName, const std::string& baselineName,
                                   const SettledSideBySide& times)
{
    std::printf(" to the first paint\n");
    printSideBySide(subjectName, baselineName, times.painted);
    std::printf(" to quiet (no layout request, paint or zero-time timer left)\n");
    printSideBySide(subjectName, baselineName, times.quiet);
}

} // namespace quorvane::bench
