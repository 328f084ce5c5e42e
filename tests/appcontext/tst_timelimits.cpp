// The time limits of a call and of a user action, and the words that name
// them when they end the session.

#include "AppContextQuorvaneAdmin.h"
#include "ConnectionTestSupport.h"
#include "SessionFailure.h"

#include <QTest>

using connectiontest::ctx;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
using connectiontest::setLimits;

class TestTimeLimits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { session_.start(); }
    void init() { session_.reset(); }
    void cleanup() { session_.disconnect(); }
    void cleanupTestCase() { session_.stop(); }

    void timeLimitsNameTheLimit_data();
    void timeLimitsNameTheLimit();
    void oneBudgetPerAction();

private:
    // Every row bounded; the first that fails ends the program.
    connectiontest::Session session_{std::chrono::seconds(15)};
};

void TestTimeLimits::timeLimitsNameTheLimit_data()
{
    QTest::addColumn<QVariantMap>("limits");
    QTest::addColumn<QString>("call");
    // "slow": one byte every 20 ms; "steady <n>": n bytes every 100 ms.
    QTest::addColumn<QString>("pace");
    // Empty: the call succeeds; else what the failure names.
    QTest::addColumn<QStringList>("failure");

    const QStringList arrivingPoll{QStringLiteral("still arriving"), QStringLiteral("pollTimeoutSeconds")};
    QTest::newRow("status poll answered steadily past the poll limit")
        << QVariantMap{{QStringLiteral("pollTimeoutSeconds"), 1}} << "gw:getServerStatistic" << "steady 8"
        << arrivingPoll;
    QTest::newRow("connection check answered steadily past the poll limit")
        << QVariantMap{{QStringLiteral("pollTimeoutSeconds"), 1}} << "qv:ping" << "steady 4" << arrivingPoll;
    QTest::newRow("load answered steadily past the call limit")
        << QVariantMap{{QStringLiteral("callTimeoutSeconds"), 1}} << "qv:getAllData" << "steady 64"
        << QStringList{QStringLiteral("still arriving"), QStringLiteral("callTimeoutSeconds")};
    QTest::newRow("load trickling below the minimum rate")
        << QVariantMap{{QStringLiteral("minimumRateSeconds"), 1}} << "qv:getAllData" << "slow"
        << QStringList{QStringLiteral("minimumRateBytes")};
    QTest::newRow("load over a slow but steady link")
        << QVariantMap{{QStringLiteral("minimumRateSeconds"), 1}} << "qv:getAllData" << "steady 300"
        << QStringList();
}

// A call that meets a time limit ends the session with words that name the
// limit and its setting; an answer that keeps a steady pace is served.
void TestTimeLimits::timeLimitsNameTheLimit()
{
    QFETCH(QVariantMap, limits);
    QFETCH(QString, call);
    QFETCH(QString, pace);
    QFETCH(QStringList, failure);
    const auto forgetLimits = setLimits(limits);
    session_.connectAndLogOn();

    auto& faults = session_.server().faults();
    const std::string method = call.toStdString();
    if (pace == QLatin1String("slow"))
        faults.slowReply(method, std::chrono::milliseconds(20));
    else
        faults.steadyReply(method, pace.section(QLatin1Char(' '), 1).toUInt(), std::chrono::milliseconds(100));

    bool answered = false;
    if (call == QLatin1String("gw:getServerStatistic"))
        answered = bool(ctx()->rdgwGetServerStatistic());
    else if (call == QLatin1String("qv:ping"))
        ctx()->ping();
    else
        answered = ctx()->loadServerConfig();

    QCOMPARE(session_.server().journal().calls(method).size(), size_t(1));
    QCOMPARE(ctx()->isLoggedIn(), failure.isEmpty());
    const QString reason = veltrano::kmqquorvane::lastCallFailure();
    if (failure.isEmpty()) {
        QVERIFY(answered);
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    }
    for (const QString& part : failure)
        QVERIFY2(reason.contains(part), qPrintable(reason));
}

// The calls of one user action share the call limit; the next action, once
// the event loop has run, has it anew.
void TestTimeLimits::oneBudgetPerAction()
{
    const auto forgetLimits = setLimits({{QStringLiteral("callTimeoutSeconds"), 2}});
    auto& faults = session_.server().faults();

    // Two loads of 1.2 s each, in two actions: both are served.
    session_.connectAndLogOn();
    faults.delay("qv:getAllData", std::chrono::milliseconds(1200));
    faults.delay("sec:getAllData", std::chrono::milliseconds(1200));
    QVERIFY(ctx()->loadServerConfig());
    QCoreApplication::processEvents();
    QVERIFY(ctx()->loadSecurityConfig(false));
    QVERIFY(ctx()->isLoggedIn());

    // The same in one action: the second meets the action's limit.
    QCoreApplication::processEvents();
    faults.delay("qv:getAllData", std::chrono::milliseconds(1200));
    faults.delay("sec:getAllData", std::chrono::milliseconds(1200));
    QVERIFY(ctx()->loadServerConfig());
    QVERIFY(!ctx()->loadSecurityConfig(false));
    QVERIFY(!ctx()->isLoggedIn());
    const QString reason = veltrano::kmqquorvane::lastCallFailure();
    QVERIFY2(reason.contains(QLatin1String("one action")) && reason.contains(QLatin1String("callTimeoutSeconds")),
             qPrintable(reason));
}

QTEST_MAIN(TestTimeLimits)
#include "tst_timelimits.moc"
