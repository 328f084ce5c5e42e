// The periodic calls (polls and the connection check) and the silence limit
// they have, beside the loads of a user action; every call a timer's run
// makes, whatever it calls, is one poll with the poll's limits.

#include "AppContextQuorvaneAdmin.h"
#include "PollTimer.h"
#include "ConnectionTestSupport.h"
#include "Watchdog.h"
#include "SessionFailure.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using connectiontest::ctx;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
using connectiontest::setLimits;

namespace {

// How long a stalled server keeps a call waiting before it hangs up: well
// beyond the poll's silence limit of the rows (1 s), which should end the
// call, and far short of the call limit (30 s). A call that escapes its poll
// is ended by the server's hang-up instead, and its row fails then with the
// reason the call was given, instead of waiting out the call limit.
constexpr auto kStalledFor = std::chrono::seconds(4);

} // namespace

class TestPeriodicCalls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { session_.start(); }
    void init() { session_.reset(); }
    void cleanup() { session_.disconnect(); }
    void cleanupTestCase() { session_.stop(); }

    void periodicCallsEndOnSilence_data();
    void periodicCallsEndOnSilence();
    void callsOfATimersRunAreOnePoll_data();
    void callsOfATimersRunAreOnePoll();

private:
    // Every row bounded; the first that fails ends the program.
    connectiontest::Session session_{std::chrono::seconds(15)};
};

void TestPeriodicCalls::periodicCallsEndOnSilence_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("wrapper");
    QTest::addColumn<bool>("pollFirst");
    QTest::addColumn<bool>("succeeds");
    // The silence limit is 1 s, the call limit 30 s.
    QTest::newRow("status poll of a stalled server")
        << "stall" << "gw:getServerStatistic" << "rdgwGetServerStatistic" << false << false;
    QTest::newRow("connection check of a stalled server") << "stall" << "qv:ping" << "ping" << false << false;
    QTest::newRow("blocked-clients poll of a stalled server")
        << "stall" << "sec:getBlockedBFPEntries" << "rdsecGetBlockedBFPEntries" << false << false;
    QTest::newRow("security status poll of a stalled server")
        << "stall" << "sec:getAllData" << "loadSecurityStatus" << false << false;
    QTest::newRow("connection check over a slow link") << "slow" << "qv:ping" << "ping" << false << true;
    QTest::newRow("load after 2 s of silence") << "delay" << "qv:getAllData" << "loadServerConfig" << false << true;
    // The security load shares its wrapper with the status poll.
    QTest::newRow("security load after 2 s of silence")
        << "delay" << "sec:getAllData" << "loadSecurityConfig" << false << true;
    QTest::newRow("load after 2 s of silence, after a connection check")
        << "delay" << "qv:getAllData" << "loadServerConfig" << true << true;
    QTest::newRow("security load after 2 s of silence, after a status poll")
        << "delay" << "sec:getAllData" << "loadSecurityConfig" << true << true;
}

// A periodic call fails when the server sends nothing for the silence limit,
// like any failed call; bytes that keep coming, and loads (also those after
// a poll on the same connection), keep the call limit.
void TestPeriodicCalls::periodicCallsEndOnSilence()
{
    QFETCH(QString, fault);
    QFETCH(QString, call);
    QFETCH(QString, wrapper);
    QFETCH(bool, pollFirst);
    QFETCH(bool, succeeds);
    const auto forgetLimits = setLimits({{QStringLiteral("pollSilenceSeconds"), 1},
                                         {QStringLiteral("callTimeoutSeconds"), 30}});
    session_.connectAndLogOn();

    if (pollFirst) {
        // The poll of the same area when there is one, else the connection check.
        if (call.startsWith(QLatin1String("sec:")))
            QVERIFY(ctx()->loadSecurityConfig(true));
        else
            ctx()->ping();
        QVERIFY(ctx()->isLoggedIn());
        QCoreApplication::processEvents();
    }
    session_.server().journal().clear();

    auto& faults = session_.server().faults();
    const std::string method = call.toStdString();
    if (fault == QLatin1String("stall"))
        faults.stall(method, kStalledFor);
    else if (fault == QLatin1String("slow"))
        faults.slowReply(method, std::chrono::milliseconds(40)); // about 4 s in all
    else
        faults.delay(method, std::chrono::seconds(2));

    QElapsedTimer timer;
    timer.start();
    // A stalled call ends on the silence limit, long before the server hangs
    // up (a call that escaped it fails on its reason once the server has hung
    // up); past this bound, far beyond both and the slow reply, the row and
    // the program end.
    std::optional<watchdog::Watchdog> bound;
    bound.emplace(kStalledFor + std::chrono::milliseconds(4000), "the call", watchdog::OnBound::EndProgram);
    if (wrapper == QLatin1String("rdgwGetServerStatistic"))
        QCOMPARE(bool(ctx()->rdgwGetServerStatistic()), succeeds);
    else if (wrapper == QLatin1String("rdsecGetBlockedBFPEntries"))
        ctx()->rdsecGetBlockedBFPEntries();
    else if (wrapper == QLatin1String("ping"))
        ctx()->ping();
    else if (wrapper == QLatin1String("loadSecurityStatus"))
        QCOMPARE(ctx()->loadSecurityConfig(true), succeeds);
    else if (wrapper == QLatin1String("loadSecurityConfig"))
        QCOMPARE(ctx()->loadSecurityConfig(false), succeeds);
    else
        QCOMPARE(ctx()->loadServerConfig(), succeeds);
    const qint64 elapsed = timer.elapsed();
    bound.reset();

    QCOMPARE(ctx()->isLoggedIn(), succeeds);
    QCOMPARE(session_.server().journal().calls(method).size(), size_t(1));
    if (succeeds) {
        QVERIFY2(elapsed > 1500, qPrintable(QString::number(elapsed)));
    } else {
        QVERIFY(ctx()->authToken().empty());
        // Ended by the silence, long before the call limit.
        QVERIFY2(veltrano::kmqquorvane::lastCallFailure().contains(QLatin1String("pollSilenceSeconds")),
                 qPrintable(veltrano::kmqquorvane::lastCallFailure()));
    }
}

// What a timer's run calls is a poll however it calls it: an ordinary load,
// or the certificate download that a status check makes when it finds a
// request finished, ends on the poll's silence limit, not the call limit;
// and all calls of the run share the poll limit.
void TestPeriodicCalls::callsOfATimersRunAreOnePoll_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("stalled");
    QTest::addColumn<QStringList>("delayed");
    QTest::addColumn<int>("pollSeconds");
    QTest::addColumn<QString>("limit");
    // The run's timer is a poll timer; else a timer of 1 s that is not one.
    QTest::addColumn<bool>("pollTimer");
    // The silence limit is 1 s, the call limit 30 s; a delayed call answers
    // after 800 ms.
    QTest::newRow("a load, stalled") << "load" << "qv:getAllData" << QStringList() << 5 << "pollSilenceSeconds"
                                     << true;
    QTest::newRow("the certificate after a status check, stalled")
        << "status and certificate" << "qv:downloadCertificate" << QStringList() << 5 << "pollSilenceSeconds"
        << true;
    QTest::newRow("a status check and the certificate, slow together")
        << "status and certificate" << "" << QStringList{"sec:getAllData", "qv:downloadCertificate"} << 1
        << "pollTimeoutSeconds" << true;
    // Its calls are the administrator's: the poll's silence limit is not
    // theirs, and the stalled load waits until the server hangs up.
    QTest::newRow("a load by a timer that is no poll timer, stalled")
        << "load" << "qv:getAllData" << QStringList() << 5 << "" << false;
}

void TestPeriodicCalls::callsOfATimersRunAreOnePoll()
{
    QFETCH(QString, run);
    QFETCH(QString, stalled);
    QFETCH(QStringList, delayed);
    QFETCH(int, pollSeconds);
    QFETCH(QString, limit);
    QFETCH(bool, pollTimer);
    const auto forgetLimits = setLimits({{QStringLiteral("pollSilenceSeconds"), 1},
                                         {QStringLiteral("pollTimeoutSeconds"), pollSeconds},
                                         {QStringLiteral("callTimeoutSeconds"), 30}});
    session_.connectAndLogOn();
    QCoreApplication::processEvents();
    auto& faults = session_.server().faults();
    if (!stalled.isEmpty())
        faults.stall(stalled.toStdString(), kStalledFor);
    for (const QString& method : qAsConst(delayed))
        faults.delay(method.toStdString(), std::chrono::milliseconds(800));

    const std::unique_ptr<QTimer> timer =
        pollTimer ? std::make_unique<veltrano::kmqquorvane::PollTimer>() : std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // The run ends on the poll's limits (the other timer's on the server's
    // hang-up); past that the row and the program end.
    const auto runLimit = pollTimer ? std::chrono::milliseconds(pollSeconds * 1000 + 2000)
                                    : kStalledFor + std::chrono::milliseconds(3000);
    std::optional<watchdog::Watchdog> bound;
    bool ran = false;
    connect(timer.get(), &QTimer::timeout, this, [&] {
        bound.emplace(runLimit, "the timer's run", watchdog::OnBound::EndProgram);
        if (run == QLatin1String("load")) {
            ctx()->loadServerConfig();
        } else if (ctx()->loadSecurityConfig(true)) {
            ctx()->downloadCertificate();
        }
        bound.reset();
        ran = true;
    });
    QElapsedTimer clock;
    clock.start();
    timer->start(pollTimer ? 0 : 1000);
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
    const QString failure = veltrano::kmqquorvane::lastCallFailure();
    if (!pollTimer) {
        QVERIFY2(!failure.contains(QLatin1String("poll")), qPrintable(failure));
        const auto stalledFor = std::chrono::duration_cast<std::chrono::milliseconds>(kStalledFor).count();
        QVERIFY2(clock.elapsed() >= 1000 + stalledFor - 100, qPrintable(QString::number(clock.elapsed())));
        return;
    }
    QVERIFY2(!ctx()->isLoggedIn(), qPrintable(QStringLiteral("still logged on after %1 ms").arg(clock.elapsed())));
    QVERIFY2(failure.contains(limit), qPrintable(QStringLiteral("after %1 ms: %2").arg(clock.elapsed()).arg(failure)));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestPeriodicCalls)
#include "tst_periodiccalls.moc"
