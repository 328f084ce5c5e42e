// The poll timers of the window: their next run after a slow poll, and the
// rest the window has between polls.

#include "AppContextQuorvaneAdmin.h"
#include "ConnectionTestSupport.h"
#include "PollTimer.h"

#include <QList>
#include <QTimer>
#include <QTest>

using connectiontest::ctx;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
using veltrano::kmqquorvane::PollTimer;
using connectiontest::setLimits;

class TestPollTimers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { session_.start(); }
    void init() { session_.reset(); }
    void cleanup() { session_.disconnect(); }
    void cleanupTestCase() { session_.stop(); }

    void pollTimerRunsAnIntervalAfterThePoll();
    void pollsLeaveTheWindowARest();

private:
    // Every row bounded; the first that fails ends the program. The rows
    // wait for slow replies and for the window's rests, which a busy
    // machine lengthens with the replies (a rest is twice the poll before
    // it): the bound is against a hang, far beyond what the rows take on a
    // loaded machine (the program 17 s beside a load of 17), within CTest's
    // limit of the program.
    connectiontest::Session session_{std::chrono::seconds(240)};
};

// A repeating timer whose timeout ran a poll that outlasted its interval
// runs next an interval after the poll's end, not at once.
void TestPollTimers::pollTimerRunsAnIntervalAfterThePoll()
{
    session_.connectAndLogOn();
    session_.server().faults().delay("qv:ping", std::chrono::milliseconds(600));

    PollTimer timer;
    timer.setInterval(200);
    int runs = 0;
    int remainingAfterPoll = -1;
    connect(&timer, &QTimer::timeout, this, [&] {
        ++runs;
        ctx()->ping();
        // Read once the timeout, and with it the poll, is over.
        QMetaObject::invokeMethod(
            this,
            [&] {
                remainingAfterPoll = timer.remainingTime();
                timer.stop();
            },
            Qt::QueuedConnection);
    });
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(remainingAfterPoll >= 0, 60000);
    QCOMPARE(runs, 1);
    QVERIFY(ctx()->isLoggedIn());
    // Started again by the poll's end: not due at once.
    QVERIFY2(remainingAfterPoll > 0, qPrintable(QString::number(remainingAfterPoll)));
}

// Two polls that come due together (a monitoring refresh and the
// connection check) against a server that answers slowly, a byte at a time:
// the second does not freeze the window again at once, but waits for the
// end of the first timer's interval, while the window handles its events
// (a short heartbeat timer keeps ticking); each timer has its turns. The same
// after a user action that held the window.
void TestPollTimers::pollsLeaveTheWindowARest()
{
    session_.connectAndLogOn();
    session_.server().faults().slowReply("qv:ping", std::chrono::milliseconds(5),
                                          quorvane::standin::Fault::Always);
    int heartbeats = 0;
    QTimer heartbeat;
    heartbeat.setInterval(50);
    connect(&heartbeat, &QTimer::timeout, this, [&heartbeats] { ++heartbeats; });
    struct Poll {
        char timer;
        int heartbeatsBefore;
        int heartbeatsAfter;
    };
    QList<Poll> polls;
    auto poll = [&](char timer) {
        polls.append({timer, heartbeats, 0});
        ctx()->ping();
        polls.last().heartbeatsAfter = heartbeats;
    };
    PollTimer monitoring;
    PollTimer check;
    monitoring.setInterval(1000);
    check.setInterval(1000);
    connect(&monitoring, &QTimer::timeout, this, [&poll] { poll('m'); });
    connect(&check, &QTimer::timeout, this, [&poll] { poll('c'); });
    heartbeat.start();
    monitoring.start();
    check.start();
    // Waits for the outcome; a guard against a hang only.
    QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= 5, 150000);
    monitoring.stop();
    check.stop();

    QVERIFY(ctx()->isLoggedIn());
    QString order;
    for (const Poll& p : polls)
        order += QLatin1Char(p.timer);
    QVERIFY2(order.count(QLatin1Char('m')) >= 2 && order.count(QLatin1Char('c')) >= 2, qPrintable(order));
    for (int i = 1; i < polls.size(); ++i) {
        const int between = polls.at(i).heartbeatsBefore - polls.at(i - 1).heartbeatsAfter;
        QVERIFY2(between >= 3, qPrintable(QStringLiteral("%1: %2 heartbeats before poll %3").arg(order).arg(between).arg(i)));
    }

    // A user action that held the window (a load the server is slow to
    // answer) is followed by a rest as well.
    polls.clear();
    session_.server().faults().clear();
    session_.server().faults().delay("qv:getAllData", std::chrono::milliseconds(1500));
    int afterAction = -1;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(ctx()->loadServerConfig());
        afterAction = heartbeats;
    });
    monitoring.start();
    QTRY_VERIFY_WITH_TIMEOUT(afterAction >= 0 && !polls.isEmpty(), 80000);
    monitoring.stop();
    QVERIFY2(polls.first().heartbeatsBefore - afterAction >= 3,
             qPrintable(QStringLiteral("%1 heartbeats").arg(polls.first().heartbeatsBefore - afterAction)));
}

QTEST_MAIN(TestPollTimers)
#include "tst_polltimers.moc"
