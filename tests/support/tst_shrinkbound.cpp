// The shrink bound of the property runner (RecordProperty.h): a failed
// case whose every candidate takes long, as a window case does, is shrunk
// for no longer than the run's bound, the run that prints the case found
// included. A case's time is the sleep it makes, so the bound is told in
// cases, not in seconds of this machine.

#include "RecordProperty.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <chrono>

using namespace quorvane::testsupport;

namespace {

// Each case sleeps this long (a sleep takes as long on a busy machine).
constexpr int kCaseMs = 150;

} // namespace

class ShrinkBoundTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpPropertyRuns(10, 4242); }

    // A number that fails above 1 000 shrinks step by step towards 1 001:
    // far more candidates than the bound lets run, each a case long.
    void shrinkEndsWithinItsBound_data()
    {
        QTest::addColumn<int>("boundCases");
        QTest::newRow("bound of 8 cases") << 8;
        QTest::newRow("bound of 20 cases") << 20;
    }

    void shrinkEndsWithinItsBound()
    {
        QFETCH(int, boundCases);
        const std::chrono::milliseconds bound(boundCases * kCaseMs);
        int cases = 0;
        QElapsedTimer sinceFirstFailure;
        const bool passed = check(
            "fails above 1000, a case long each",
            [&cases, &sinceFirstFailure] {
                const int n = *rc::gen::resize(100, rc::gen::inRange(0, 1 << 30));
                ++cases;
                QThread::msleep(kCaseMs);
                if (n > 1000 && !sinceFirstFailure.isValid())
                    sinceFirstFailure.start();
                RC_ASSERT(n <= 1000);
            },
            ShrinkBound{1 << 20, bound});
        QVERIFY(!passed);
        const qint64 took = sinceFirstFailure.elapsed();
        // The shrink ran several candidates (the bound is not a stop at
        // once) and ended within the bound: the first failing case itself
        // and half a case of timer slack on top.
        QVERIFY2(cases >= 4, qPrintable(QString::number(cases) + " cases ran"));
        QVERIFY2(took <= bound.count() + kCaseMs + kCaseMs / 2,
                 qPrintable(QStringLiteral("shrinking and printing took %1 ms, bound %2 ms (%3 cases of %4 ms)")
                                .arg(took)
                                .arg(bound.count())
                                .arg(boundCases)
                                .arg(kCaseMs)));
    }
};

QTEST_GUILESS_MAIN(ShrinkBoundTest)
#include "tst_shrinkbound.moc"
