#pragma once

// A watchdog for a test row that exists to bound time: while a Watchdog
// lives, the row has `bound` to finish. Once that has passed, the row fails
// with a line that names it, its bound and what it was doing, instead of
// running on until CTest's limit (minutes later) ends the program without a
// word on the row.
//
// The work under test blocks the thread that runs the row, and nothing short
// of ending the process stops it in time. So the rows after the failed one
// run in a fresh run of the same program, started with the rest of the rows
// (`-datatags` tells them): it writes to the same output, and this process
// waits for it with the work held still, then ends with the failure. Where
// no fresh run can carry on (the program was started with a choice of
// functions, or its rows cannot be listed), and for a watchdog made with
// OnBound::EndProgram (rows after which the process is not to be trusted),
// the program ends with the failed row.
//
// An instrumented build (scripts/sanitize) runs several times slower; the
// bound is multiplied by QUORVANE_TEST_TIME_SCALE when that is set. A busy
// machine sets nothing: a bound on work (not on a hang) is set side by side
// with the same work done plainly in the same run (SideBySideBound.h), or
// is a floor far beyond what the work takes under any load. A bound on the
// processor time of the thread that made the watchdog (ThreadTime: the
// window's own work, which a busy machine does not lengthen as it does the
// wall time) fails the row as soon as the thread has spent it; the clock
// still ends a row that outlasts a guard of its own (a hang spends no
// processor time).

#include "ThreadClock.h"

#include <QByteArray>
#include <QTest>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace watchdog {

// The factor of the time bounds in this build (1 unless set).
inline int timeScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}

// What a passed bound does besides failing the row.
enum class OnBound {
    // The rows after it run (in a fresh run of the program).
    RunTheRest,
    // The program ends with the row.
    EndProgram,
};

// A bound on the processor time of the thread that makes the watchdog.
struct ThreadTime {
    std::chrono::milliseconds bound;
};

namespace detail {

// The program's command line as it was started.
inline std::vector<std::string> commandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        arguments.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return arguments;
}

// The options of the command line, without the program; false when it
// names test functions (a fresh run could not tell which of them are left).
inline bool optionsOnly(const std::vector<std::string>& arguments, std::vector<std::string>& options)
{
    static const char* const withValue[] = {"-o",          "-eventdelay", "-keydelay",     "-mousedelay", "-maxwarnings",
                                            "-iterations", "-median",     "-minimumvalue", "-minimumtotal", "-platform",
                                            "-style",      "-qwindowgeometry"};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty() || argument[0] != '-')
            return false;
        options.push_back(argument);
        for (const char* option : withValue) {
            if (argument == option && i + 1 < arguments.size()) {
                options.push_back(arguments[++i]);
                break;
            }
        }
    }
    return true;
}

// Runs `arguments` and gives what it wrote to its output, within `limit`;
// false when it could not run, failed or took longer.
inline bool output(const std::vector<std::string>& arguments, std::chrono::milliseconds limit, std::string& out)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        out.append(buffer, std::size_t(got));
    }
    ::close(pipeEnds[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The test functions and rows that come after `function(tag)`, as the test
// library takes them on its command line ("function", "function:tag"),
// from the program's own list of its rows; false when it cannot tell.
inline bool rowsAfter(const std::string& className, const std::string& function, const std::string& tag,
                      std::vector<std::string>& rest)
{
    std::string listed;
    if (!output({"/proc/self/exe", "-datatags"}, std::chrono::seconds(60), listed))
        return false;
    // "Class function" or "Class function tag", one line a row, in order.
    bool found = false;
    std::string lastFunction;
    std::size_t at = 0;
    while (at < listed.size()) {
        std::size_t end = listed.find('\n', at);
        if (end == std::string::npos)
            end = listed.size();
        const std::string line = listed.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, className.size() + 1, className + " ") != 0)
            continue;
        const std::string rowName = line.substr(className.size() + 1);
        const std::size_t space = rowName.find(' ');
        const std::string rowFunction = rowName.substr(0, space);
        const std::string rowTag = space == std::string::npos ? std::string() : rowName.substr(space + 1);
        if (rowTag.find("__global__") != std::string::npos)
            return false;
        if (!found) {
            found = rowFunction == function && rowTag == tag;
        } else if (rowFunction == function) {
            rest.push_back(rowFunction + ":" + rowTag);
        } else if (rowFunction != lastFunction) {
            rest.push_back(rowFunction);
        }
        lastFunction = rowFunction;
    }
    return found;
}

// Holds the thread that gets it still for good.
inline void holdStill(int)
{
    for (;;)
        ::pause();
}

} // namespace detail

class Watchdog
{
public:
    // `what`: the work the bound is for, as the failure line names it.
    explicit Watchdog(std::chrono::milliseconds bound, const char* what = "the row",
                      OnBound onBound = OnBound::RunTheRest)
        : Watchdog(bound, what, onBound, std::nullopt)
    {
    }

    // Fails the row once this thread has spent `threadTime` on a processor,
    // or once `clockGuard` has passed by the clock.
    Watchdog(ThreadTime threadTime, std::chrono::milliseconds clockGuard, const char* what = "the row",
             OnBound onBound = OnBound::RunTheRest)
        : Watchdog(clockGuard, what, onBound, threadTime.bound * timeScale())
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_woken.notify_one();
        m_thread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    Watchdog(std::chrono::milliseconds bound, const char* what, OnBound onBound,
             std::optional<std::chrono::milliseconds> threadBound)
        : m_bound(bound * timeScale())
        , m_threadBound(threadBound)
        , m_what(what)
        , m_onBound(onBound)
        , m_worker(::pthread_self())
    {
        if (const auto clock = threadclock::clockOf(m_worker); m_threadBound && clock) {
            m_workerClock = *clock;
            m_threadStart = processorTime();
        } else {
            m_threadBound.reset();
        }
        // The row's name, taken here on the test's thread.
        const QObject* test = QTest::testObject();
        m_class = test ? test->metaObject()->className() : "?";
        m_function = QTest::currentTestFunction() ? QTest::currentTestFunction() : "?";
        m_tag = QTest::currentDataTag() ? QTest::currentDataTag() : "";
        m_row = m_class + "::" + m_function + "(" + m_tag + ")";
        m_thread = std::thread([this] { watch(); });
    }

    // The processor time of the watched thread so far.
    std::chrono::nanoseconds processorTime() const { return threadclock::read(m_workerClock); }

    void watch()
    {
        bool spent = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_threadBound) {
                if (m_woken.wait_for(lock, m_bound, [this] { return m_done; }))
                    return;
            } else {
                // The thread's time is looked at every few milliseconds.
                const auto guard = std::chrono::steady_clock::now() + m_bound;
                while (!spent && std::chrono::steady_clock::now() < guard) {
                    if (m_woken.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; }))
                        return;
                    spent = processorTime() - m_threadStart >= *m_threadBound;
                }
            }
        }
        if (spent) {
            std::fprintf(stderr,
                         "FAIL!  : %s %s took more of its thread's processor time than its bound of %lld ms: failed "
                         "by the watchdog\n",
                         m_row.c_str(), m_what.c_str(), static_cast<long long>(m_threadBound->count()));
        } else {
            std::fprintf(stderr, "FAIL!  : %s %s took longer than its bound of %lld ms: failed by the watchdog\n",
                         m_row.c_str(), m_what.c_str(), static_cast<long long>(m_bound.count()));
        }
        // A fresh run starts with the limits the program started with, not
        // with the address-space limit of the row (AddressSpaceLimit.h).
        rlimit space{};
        if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != space.rlim_max) {
            space.rlim_cur = space.rlim_max;
            ::setrlimit(RLIMIT_AS, &space);
        }
        std::vector<std::string> arguments = detail::commandLine();
        std::vector<std::string> options;
        std::vector<std::string> rest;
        const bool canRunTheRest = m_onBound == OnBound::RunTheRest && !arguments.empty()
            && detail::optionsOnly(arguments, options) && detail::rowsAfter(m_class, m_function, m_tag, rest);
        if (!canRunTheRest || rest.empty()) {
            std::fprintf(stderr, "         %s\n",
                         m_onBound == OnBound::EndProgram ? "The program ends with the row."
                         : canRunTheRest                  ? "No row comes after it: the program ends."
                                                          : "The rows after it cannot be told: the program ends.");
            endProgram();
        }

        std::vector<std::string> restArguments{arguments.front()};
        restArguments.insert(restArguments.end(), options.begin(), options.end());
        restArguments.insert(restArguments.end(), rest.begin(), rest.end());
        std::fprintf(stderr, "         The rows after it run in a fresh run of the program (%zu functions and rows).\n",
                     rest.size());
        std::fflush(stderr);
        std::fflush(stdout);
        std::vector<char*> argv;
        for (const std::string& argument : restArguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
            endProgram();

        // The runaway work holds still while the rest runs: from here on
        // this thread only waits and ends the process.
        struct sigaction hold {};
        hold.sa_handler = detail::holdStill;
        sigemptyset(&hold.sa_mask);
        ::sigaction(SIGRTMIN + 4, &hold, nullptr);
        ::pthread_kill(m_worker, SIGRTMIN + 4);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::_Exit(EXIT_FAILURE);
    }

    [[noreturn]] static void endProgram()
    {
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }

    std::chrono::milliseconds m_bound;
    std::optional<std::chrono::milliseconds> m_threadBound;
    clockid_t m_workerClock{};
    std::chrono::nanoseconds m_threadStart{};
    std::string m_what;
    OnBound m_onBound;
    pthread_t m_worker;
    std::string m_class;
    std::string m_function;
    std::string m_tag;
    std::string m_row;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_done = false;
    std::thread m_thread;
};

// A bound on every row of a program whose rows share what a failed row
// leaves behind (the poll timers' waiting list, the window's rest, a call
// still held by a stalled server): a row that outlasts `bound` ends there,
// and a row that fails ends the program with it, instead of the rows after
// it running on into their own limits one after another.
//   init:    m_rowBound.start();
//   cleanup: m_rowBound.end();   (after the rest of the clean-up)
class RowBound
{
public:
    explicit RowBound(std::chrono::milliseconds bound)
        : m_bound(bound)
    {
    }

    void start() { m_watchdog.emplace(m_bound, "the row", OnBound::EndProgram); }

    void end()
    {
        m_watchdog.reset();
        if (!QTest::currentTestFailed())
            return;
        std::fprintf(stderr, "         The program ends with the failed row: the rows after it would run on what "
                             "it left behind.\n");
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }

private:
    std::chrono::milliseconds m_bound;
    std::optional<Watchdog> m_watchdog;
};

} // namespace watchdog
