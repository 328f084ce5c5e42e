// A poll inside a user action: the calls after it in the same action keep
// the action's limits, not the poll's.

#include "AppContextQuorvaneAdmin.h"
#include "ConnectionTestSupport.h"
#include "SessionFailure.h"

#include <QTest>

#include <chrono>

using connectiontest::ctx;
using connectiontest::setLimits;

class TestPollInsideAnAction : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { session_.start(); }
    void init() { session_.reset(); }
    void cleanup() { session_.disconnect(); }
    void cleanupTestCase() { session_.stop(); }

    void loadAfterAPollInTheSameAction_data();
    void loadAfterAPollInTheSameAction();

private:
    // Every row bounded; the first that fails ends the program.
    connectiontest::Session session_{std::chrono::seconds(10)};
};

void TestPollInsideAnAction::loadAfterAPollInTheSameAction_data()
{
    QTest::addColumn<QString>("poll");
    QTest::newRow("gateway status poll") << "gateway status";
    QTest::newRow("blocked-clients poll") << "blocked clients";
    QTest::newRow("security status poll") << "security status";
    QTest::newRow("web-client status poll") << "web-client status";
    QTest::newRow("connection check") << "connection check";
}

// A poll inside a user action (a page built during a load polls once as it
// fills) gives the rest of that action back to the call limit: a later load
// of the same action whose answer starts after the silence limit is served,
// and the session goes on.
void TestPollInsideAnAction::loadAfterAPollInTheSameAction()
{
    QFETCH(QString, poll);
    const auto forgetLimits = setLimits({{QStringLiteral("pollSilenceSeconds"), 1},
                                         {QStringLiteral("callTimeoutSeconds"), 30}});
    session_.connectAndLogOn();

    // One action: the event loop does not run between its calls.
    QVERIFY(ctx()->loadServerConfig());
    if (poll == QLatin1String("gateway status"))
        QVERIFY(ctx()->rdgwGetServerStatistic());
    else if (poll == QLatin1String("blocked clients"))
        ctx()->rdsecGetBlockedBFPEntries();
    else if (poll == QLatin1String("security status"))
        QVERIFY(ctx()->loadSecurityConfig(true));
    else if (poll == QLatin1String("web-client status"))
        QVERIFY(ctx()->rdwcGetServerStatistic());
    else
        ctx()->ping();
    QVERIFY(ctx()->isLoggedIn());

    session_.server().faults().delay("waa:getAllData", std::chrono::seconds(2));
    const bool loaded = ctx()->loadWebAccessConfig();
    QVERIFY2(loaded, qPrintable(veltrano::kmqquorvane::lastCallFailure()));
    QVERIFY(ctx()->isLoggedIn());
    QCOMPARE(session_.server().journal().calls("waa:getAllData").size(), size_t(1));
}

QTEST_MAIN(TestPollInsideAnAction)
#include "tst_pollinsideanaction.moc"
