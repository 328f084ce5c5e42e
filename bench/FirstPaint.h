#pragma once

// For the start-up benchmark's child programs: reports the moment the first
// frame of a window has been painted, as CLOCK_MONOTONIC nanoseconds on
// standard output ("first-frame-ns <n>"), with the processor time the
// process had used by then, every thread ("first-frame-cpu-ns <n>"), and
// ends the process at once.
//
// The first paint event of the top-level widget starts the frame; its
// children are painted in the same pass, so the frame is complete when the
// event loop next gets control.
//
// With QUORVANE_BENCH_GRAB=<file.png> the window's picture is saved there
// after the moment is taken, to compare the two sides by eye.

#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

namespace quorvane::bench {

inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstFrameReporter : public QObject {
public:
    explicit FirstFrameReporter(QWidget* window, std::function<void()> before = {})
        : QObject(window)
        , window_(window)
        , before_(std::move(before))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] {
                if (before_)
                    before_();
                const long long painted = monotonicNs();
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("first-frame-ns %lld\nfirst-frame-cpu-ns %lld\n", painted,
                            static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
                std::fflush(stdout);
                const QString grab = qEnvironmentVariable("QUORVANE_BENCH_GRAB");
                if (!grab.isEmpty())
                    window_->grab().save(grab);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    std::function<void()> before_;
    bool seen_ = false;
};

} // namespace quorvane::bench
