// The rest the window gets after a poll against a server that answers every
// poll slowly (within the poll limits): the next poll of any timer, repeating
// or single-shot and started again after each answer, comes no sooner than
// twice the time the slow poll took; a user action in between does not cut
// that rest short; and after a slow user action the first poll of a timer
// started then (a dialog's first poll at 10 ms, a refresh) waits twice the
// action's time as well.

#include "AppContextQuorvaneAdmin.h"
#include "PollTimer.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"
#include "Watchdog.h"
#include "main/MainStandin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::PollTimer;

namespace {

// How far this test's clock around a poll and the context's within it may
// lie apart.
constexpr qint64 kClockSlackMs = 20;

// Counts the timer events that reach the object it watches.
class TimerEvents : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

// How long the thread that made it has waited, ready to run, for a
// processor (in ms): time a busy machine took from it, which what the thread
// ran did not hold. Zero where the system does not tell.
class ProcessorWait {
public:
    ProcessorWait()
        : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
    }
    ~ProcessorWait()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ProcessorWait(const ProcessorWait&) = delete;
    ProcessorWait& operator=(const ProcessorWait&) = delete;

    double ms() const
    {
        char buffer[128];
        const ssize_t got = fd_ >= 0 ? ::pread(fd_, buffer, sizeof buffer - 1, 0) : -1;
        if (got <= 0)
            return 0;
        buffer[got] = '\0';
        unsigned long long ran = 0;
        unsigned long long waited = 0;
        if (std::sscanf(buffer, "%llu %llu", &ran, &waited) != 2)
            return 0;
        return double(waited) / 1e6;
    }

private:
    int fd_;
};

} // namespace

class TestPollRest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void restGrowsWithThePoll_data();
    void restGrowsWithThePoll();
    void actionDoesNotCutTheRestShort();
    void firstPollWaitsForTheActionsRest_data();
    void firstPollWaitsForTheActionsRest();
    void restRunsFromTheEndOfThePollsOwnWork();
    void everyMinuteKeepsMoreThanHalfFree();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    void connectAndLogOn();

    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
    watchdog::RowBound rowBound_{std::chrono::seconds(40)};
};

void TestPollRest::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Corr3ct-Horse"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
}

void TestPollRest::init()
{
    fixture_->server().reset();
    fixture_->server().context().setAdminAccount({"admin", "QUORVANE", "Corr3ct-Horse"});
    rowBound_.start();
}

void TestPollRest::cleanup()
{
    ctx()->setTransportPortForTesting(0);
    ctx()->disconnectServer();
    rowBound_.end();
}

void TestPollRest::cleanupTestCase()
{
    fixture_.reset();
    ctx()->shutdown();
}

void TestPollRest::connectAndLogOn()
{
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    // The window idle again: the connect's action is over.
    QCoreApplication::processEvents();
}

// A poll the server answers after `slowMs` (no byte before: well within the
// silence limit), run by a repeating timer (a monitoring refresh) or by a
// single-shot timer started again after each answer (a dialog waiting for a
// deferred result): each next poll starts at least twice the poll's time
// after its end, although the timer's interval is much shorter.
void TestPollRest::restGrowsWithThePoll_data()
{
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("slowMs");
    QTest::newRow("repeating timer") << false << 1000 << 1200;
    QTest::newRow("single-shot timer started again") << true << 100 << 700;
}

void TestPollRest::restGrowsWithThePoll()
{
    QFETCH(bool, singleShot);
    QFETCH(int, intervalMs);
    QFETCH(int, slowMs);
    connectAndLogOn();
    fixture_->server().faults().delay("qv:ping", std::chrono::milliseconds(slowMs),
                                      quorvane::standin::Fault::Always);

    QElapsedTimer clock;
    clock.start();
    struct Poll {
        qint64 start;
        qint64 end;
    };
    QList<Poll> polls;
    PollTimer timer;
    timer.setSingleShot(singleShot);
    timer.setInterval(intervalMs);
    connect(&timer, &QTimer::timeout, this, [&] {
        const qint64 start = clock.elapsed();
        ctx()->ping();
        polls.append({start, clock.elapsed()});
        if (singleShot && polls.size() < 3)
            timer.start();
    });
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= 3, 30000);
    timer.stop();
    QVERIFY(ctx()->isLoggedIn());

    for (int i = 1; i < polls.size(); ++i) {
        const qint64 took = polls.at(i - 1).end - polls.at(i - 1).start;
        const qint64 rest = polls.at(i).start - polls.at(i - 1).end;
        QVERIFY2(took >= slowMs - 5, qPrintable(QString::number(took)));
        // The context times the poll from within the call, this test around
        // it: on a busy machine the two apart by a few milliseconds (of a
        // rest of seconds).
        QVERIFY2(rest >= 2 * took - kClockSlackMs,
                 qPrintable(QStringLiteral("poll %1 took %2 ms, the rest after it was %3 ms").arg(i).arg(took).arg(rest)));
    }
}

// A user action right after a slow poll (the administrator clicks during
// the rest) gets the window, and the poll still waits for the rest the slow
// poll earned.
void TestPollRest::actionDoesNotCutTheRestShort()
{
    connectAndLogOn();
    const int slowMs = 1200;
    fixture_->server().faults().delay("qv:ping", std::chrono::milliseconds(slowMs), 1);

    QElapsedTimer clock;
    clock.start();
    QList<qint64> starts;
    qint64 firstEnd = -1;
    PollTimer timer;
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, [&] {
        starts.append(clock.elapsed());
        ctx()->ping();
        if (firstEnd < 0) {
            firstEnd = clock.elapsed();
            // The action comes once the poll is over, with the window free.
            QTimer::singleShot(100, this, [this] { QVERIFY(ctx()->loadServerConfig()); });
        }
    });
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(starts.size() >= 2, 30000);
    timer.stop();
    QVERIFY(ctx()->isLoggedIn());
    const qint64 took = firstEnd - starts.at(0);
    QVERIFY2(starts.at(1) - firstEnd >= 2 * took - kClockSlackMs,
             qPrintable(QStringLiteral("the poll took %1 ms, the next came %2 ms after it")
                            .arg(took)
                            .arg(starts.at(1) - firstEnd)));
}

// A user action the server answers after 700 ms (a connection test that
// opens a dialog waiting for its result), then a timer started at once: its
// first poll comes no sooner than twice the action's time after it, however
// short the timer's interval, and as soon as that rest is over. While it
// waits, its Qt timer stands still: it comes due once, and once more when
// the rest releases it (a zero-interval one would otherwise come due at
// every round of events, and keep the thread busy through the rest).
void TestPollRest::firstPollWaitsForTheActionsRest_data()
{
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<int>("intervalMs");
    QTest::newRow("single-shot first poll") << true << 10;
    QTest::newRow("repeating timer") << false << 1000;
    QTest::newRow("single-shot, no interval") << true << 0;
    QTest::newRow("repeating, no interval") << false << 0;
}

void TestPollRest::firstPollWaitsForTheActionsRest()
{
    QFETCH(bool, singleShot);
    QFETCH(int, intervalMs);
    connectAndLogOn();
    const int slowMs = 700;
    fixture_->server().faults().delay("qv:getAllData", std::chrono::milliseconds(slowMs), 1);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(ctx()->loadServerConfig());
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= slowMs - 5, qPrintable(QString::number(took)));

    qint64 firstPoll = -1;
    int timerEventsBefore = -1;
    PollTimer timer;
    TimerEvents timerEvents;
    timer.installEventFilter(&timerEvents);
    timer.setSingleShot(singleShot);
    connect(&timer, &QTimer::timeout, this, [&] {
        if (firstPoll < 0) {
            firstPoll = clock.elapsed();
            timerEventsBefore = timerEvents.count;
        }
        ctx()->ping();
    });
    timer.start(intervalMs);
    // Released as soon as the rest is over, whatever the interval.
    const qint64 rest = std::max<qint64>(2 * took, intervalMs);
    QTRY_VERIFY_WITH_TIMEOUT(firstPoll >= 0, int(rest + 3000));
    timer.stop();
    QVERIFY(ctx()->isLoggedIn());
    QVERIFY2(firstPoll - took >= 2 * took - kClockSlackMs,
             qPrintable(QStringLiteral("the action took %1 ms, the first poll came %2 ms after it")
                            .arg(took)
                            .arg(firstPoll - took)));
    QVERIFY2(timerEventsBefore <= 3,
             qPrintable(QStringLiteral("the timer came due %1 times before its first poll").arg(timerEventsBefore)));
}

namespace {

// The window busy for `ms` (a view refilled by a poll painting its rows).
void busyFor(int ms)
{
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < ms) {
    }
}

} // namespace

// A poll whose answer leaves the window work to do after the timeout (the
// refilled view laying out and painting, queued behind the poll): that work
// is part of the poll. The next poll comes no sooner than twice the whole
// poll's time after the end of that work, not after the end of the call.
void TestPollRest::restRunsFromTheEndOfThePollsOwnWork()
{
    connectAndLogOn();
    const int slowMs = 400;
    const int workMs = 200;
    fixture_->server().faults().delay("qv:ping", std::chrono::milliseconds(slowMs),
                                      quorvane::standin::Fault::Always);

    QElapsedTimer clock;
    clock.start();
    struct Poll {
        qint64 start;
        qint64 workDone;
    };
    QList<Poll> polls;
    PollTimer timer;
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, [&] {
        polls.append({clock.elapsed(), -1});
        ctx()->ping();
        QMetaObject::invokeMethod(
            this,
            [&] {
                busyFor(workMs);
                polls.last().workDone = clock.elapsed();
            },
            Qt::QueuedConnection);
    });
    timer.start();
    // Until the last poll's work is done: nothing queued outlives the test.
    QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= 3 && polls.last().workDone >= 0, 30000);
    timer.stop();
    QVERIFY(ctx()->isLoggedIn());

    for (int i = 1; i < polls.size(); ++i) {
        const Poll& last = polls.at(i - 1);
        QVERIFY(last.workDone >= 0);
        const qint64 took = last.workDone - last.start;
        const qint64 rest = polls.at(i).start - last.workDone;
        QVERIFY2(rest >= 2 * took - kClockSlackMs,
                 qPrintable(QStringLiteral("poll %1 and its work took %2 ms, the rest after the work was %3 ms")
                                .arg(i)
                                .arg(took)
                                .arg(rest)));
    }
}

// Steady polls that each take 28 s of a minute, scaled down (a "minute" of
// 3000 ms, polls of 1400 ms), each with a little work of the window after
// it: in every minute, wherever it starts, the window is free more than
// half of the time. The window's freedom is read from a short timer that
// the rest never holds back: a long gap in its ticks while a poll runs is
// time the poll froze the window. A busy machine makes each poll longer
// than the server's delay, and the console rests longer after it: the
// minute is then this run's, as long against its longest poll as 60 s
// against 28 s; a gap in the ticks during the rest, where no poll runs, is
// the machine's, not the console's; and of a gap while a poll runs, the
// time the window's thread stood ready to run but waited for a processor
// is the machine's as well: the poll held the rest of it.
void TestPollRest::everyMinuteKeepsMoreThanHalfFree()
{
    connectAndLogOn();
    const int nominalMinuteMs = 3000;
    const int slowMs = nominalMinuteMs * 28 / 60;
    fixture_->server().faults().delay("qv:ping", std::chrono::milliseconds(slowMs),
                                      quorvane::standin::Fault::Always);

    QElapsedTimer clock;
    clock.start();
    struct Tick {
        qint64 at;
        // The thread's wait for a processor so far.
        double waited;
    };
    const ProcessorWait processorWait;
    QVector<Tick> ticks;
    QTimer heartbeat;
    heartbeat.setInterval(2);
    connect(&heartbeat, &QTimer::timeout, this, [&] { ticks.append({clock.elapsed(), processorWait.ms()}); });
    int polls = 0;
    // Where each poll's call ran, on the window's thread.
    QVector<QPair<qint64, qint64>> calls;
    PollTimer timer;
    timer.setInterval(100);
    connect(&timer, &QTimer::timeout, this, [&] {
        ++polls;
        const qint64 start = clock.elapsed();
        ctx()->ping();
        calls.append({start, clock.elapsed()});
        QMetaObject::invokeMethod(this, [] { busyFor(10); }, Qt::QueuedConnection);
    });
    heartbeat.start();
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(polls >= 3, 60000);
    timer.stop();
    // The last poll's rest is part of the last minute.
    QTest::qWait(nominalMinuteMs);
    heartbeat.stop();
    QVERIFY(ctx()->isLoggedIn());

    // Frozen: every gap between ticks that holds a poll's call and of
    // which the poll held the thread longer than a busy machine stalls it
    // on its own (gaps of 100 ms and a little more come from the test
    // programs run beside this one); a slow poll's gap is ten times that.
    // A gap counts in a minute by the share of it the poll held.
    const auto duringACall = [&calls](qint64 from, qint64 to) {
        return std::any_of(calls.cbegin(), calls.cend(),
                           [from, to](const QPair<qint64, qint64>& call) { return call.first < to && from < call.second; });
    };
    struct Freeze {
        qint64 first;
        qint64 second;
        // Of the gap, the time the thread did not wait for a processor.
        double held;
    };
    QVector<Freeze> frozen;
    for (int i = 1; i < ticks.size(); ++i) {
        const Tick& from = ticks.at(i - 1);
        const Tick& to = ticks.at(i);
        const double held = std::max(0.0, double(to.at - from.at) - (to.waited - from.waited));
        if (held > 250 && duringACall(from.at, to.at))
            frozen.append({from.at, to.at, held});
    }
    QVERIFY(frozen.size() >= 3);
    qint64 longestCall = 0;
    for (const auto& call : qAsConst(calls))
        longestCall = std::max(longestCall, call.second - call.first);
    const qint64 minuteMs = std::max<qint64>(nominalMinuteMs, longestCall * 60 / 28);
    // The worst minute starts where a freeze starts or ends where one ends.
    qint64 worst = 0;
    QString where;
    for (const auto& freeze : qAsConst(frozen)) {
        for (const qint64 start : {freeze.first, freeze.second - minuteMs}) {
            double sum = 0;
            for (const auto& other : qAsConst(frozen)) {
                const qint64 overlap =
                    std::max<qint64>(0, std::min(other.second, start + minuteMs) - std::max(other.first, start));
                sum += double(overlap) * other.held / double(other.second - other.first);
            }
            if (qint64(sum) > worst) {
                worst = qint64(sum);
                where = QString::number(start);
            }
        }
    }
    QString freezes;
    for (const auto& freeze : qAsConst(frozen))
        freezes += QStringLiteral(" %1..%2 (held %3)").arg(freeze.first).arg(freeze.second).arg(qint64(freeze.held));
    QVERIFY2(2 * worst < minuteMs,
             qPrintable(QStringLiteral("the minute from %1 ms was frozen %2 of %3 ms; frozen:%4")
                            .arg(where)
                            .arg(worst)
                            .arg(minuteMs)
                            .arg(freezes)));
    qInfo("longest poll %lld ms, a minute of %lld ms; frozen:%s", static_cast<long long>(longestCall),
          static_cast<long long>(minuteMs), qPrintable(freezes));
}

QTEST_MAIN(TestPollRest)
#include "tst_pollrest.moc"
