#pragma once

// A watchdog for a test row that exists to bound time: while a Watchdog
// lives, the row has `bound` to finish; once that has passed, the program
// ends at once with a failure line that names the row, its bound and what it
// was doing, instead of running on until CTest's limit (minutes later) ends
// it without a word on the row. The work under test blocks the thread that
// runs the row, so nothing short of ending the program stops it in time.
//
// An instrumented build (scripts/sanitize) runs several times slower; the
// bound is multiplied by QUORVANE_TEST_TIME_SCALE when that is set.

#include <QByteArray>
#include <QTest>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace watchdog {

// The factor of the time bounds in this build (1 unless set).
inline int timeScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}

class Watchdog
{
public:
    // `what`: the work the bound is for, as the failure line names it.
    explicit Watchdog(std::chrono::milliseconds bound, const char* what = "the row")
        : m_bound(bound * timeScale())
        , m_what(what)
    {
        // The row's name, taken here on the test's thread.
        const QObject* test = QTest::testObject();
        m_row = std::string(test ? test->metaObject()->className() : "?") + "::"
                + (QTest::currentTestFunction() ? QTest::currentTestFunction() : "?") + "("
                + (QTest::currentDataTag() ? QTest::currentDataTag() : "") + ")";
        m_thread = std::thread([this] { watch(); });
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
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_woken.wait_for(lock, m_bound, [this] { return m_done; }))
            return;
        std::fprintf(stderr, "FAIL!  : %s %s took longer than its bound of %lld ms: ended by the watchdog\n",
                     m_row.c_str(), m_what.c_str(), static_cast<long long>(m_bound.count()));
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }

    std::chrono::milliseconds m_bound;
    std::string m_what;
    std::string m_row;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace watchdog
