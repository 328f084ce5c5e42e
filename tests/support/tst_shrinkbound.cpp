// The shrink bound of the property runner (RecordProperty.h): a failed
// case whose every candidate takes long, as a window case does, is shrunk
// for no longer than the run's bound, the run that prints the case found
// included. A case's time is the sleep it makes, so the bound is told in
// cases, not in seconds of this machine. Printing the case found may take
// longer than running it (a sequence of row actions shows every text it
// typed): that time is the bound's too.

#include "RecordProperty.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>

using namespace quorvane::testsupport;

namespace {

// Each case sleeps this long (a sleep takes as long on a busy machine).
constexpr int kCaseMs = 150;

// A number whose printed form takes `showMs` to write, as a long sequence
// of actions does.
struct SlowlyShown {
    int n = 0;
};

int gShowMs = 0;

// How much longer than asked the sleeps took since the first failure: on a
// busy machine a sleep ends when the thread gets a processor again, and
// the shrink can only go by the cases it has seen.
std::chrono::nanoseconds gLateness{0};
bool gCountLateness = false;

// Sleeps `ms`, counting how late it ends once counting has begun.
void sleepFor(int ms)
{
    QElapsedTimer slept;
    slept.start();
    QThread::msleep(static_cast<unsigned long>(ms));
    if (gCountLateness)
        gLateness += std::max(std::chrono::nanoseconds(slept.nsecsElapsed()) - std::chrono::milliseconds(ms),
                              std::chrono::nanoseconds(0));
}

void showValue(const SlowlyShown& value, std::ostream& os)
{
    sleepFor(gShowMs);
    os << value.n;
}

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
        QTest::addColumn<int>("showMs");
        QTest::newRow("bound of 8 cases") << 8 << 0;
        QTest::newRow("bound of 20 cases") << 20 << 0;
        QTest::newRow("printing takes three cases") << 20 << 3 * kCaseMs;
    }

    void shrinkEndsWithinItsBound()
    {
        QFETCH(int, boundCases);
        QFETCH(int, showMs);
        gShowMs = showMs;
        gLateness = std::chrono::nanoseconds(0);
        gCountLateness = false;
        const std::chrono::milliseconds bound(boundCases * kCaseMs);
        int cases = 0;
        QElapsedTimer sinceFirstFailure;
        // The bound this run applies: a slower build's time scale widens it.
        const std::optional<ShrinkBound> ofRun = detail::shrinkBoundOfRun(ShrinkBound{1 << 20, bound});
        QVERIFY(ofRun);
        const bool passed = check(
            "fails above 1000, a case long each",
            [&cases, &sinceFirstFailure] {
                const int n = (*rc::gen::map(rc::gen::resize(100, rc::gen::inRange(0, 1 << 30)),
                                             [](int drawn) { return SlowlyShown{drawn}; }))
                                  .n;
                ++cases;
                sleepFor(kCaseMs);
                if (n > 1000 && !sinceFirstFailure.isValid()) {
                    sinceFirstFailure.start();
                    gCountLateness = true;
                }
                RC_ASSERT(n <= 1000);
            },
            ShrinkBound{1 << 20, bound});
        QVERIFY(!passed);
        gCountLateness = false;
        const qint64 took = sinceFirstFailure.elapsed();
        const qint64 late = std::chrono::duration_cast<std::chrono::milliseconds>(gLateness).count();
        // The shrink ran several candidates (the bound is not a stop at
        // once) and ended within the bound: the first failing case itself
        // and half a case of timer slack on top, and as much as the sleeps
        // ran late together (nothing on a quiet machine; a shrink that
        // outruns its bound by cases does so however late they are).
        QVERIFY2(cases >= 4, qPrintable(QString::number(cases) + " cases ran"));
        QVERIFY2(took <= ofRun->time.count() + kCaseMs + kCaseMs / 2 + late,
                 qPrintable(QStringLiteral("shrinking and printing took %1 ms, bound %2 ms (%3 cases of %4 ms), "
                                           "the sleeps %5 ms late together")
                                .arg(took)
                                .arg(ofRun->time.count())
                                .arg(boundCases)
                                .arg(kCaseMs)
                                .arg(late)));
    }
};

QTEST_GUILESS_MAIN(ShrinkBoundTest)
#include "tst_shrinkbound.moc"
