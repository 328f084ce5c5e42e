#pragma once

// Running RapidCheck properties inside QTest functions.
//
// A property runs a bounded number of cases from a fixed seed, so that the
// suite is repeatable and its time bounded; check() runs it, in place of
// rc::check. RC_PARAMS, when set, takes over (a longer run by hand:
// RC_PARAMS="max_success=5000", or another seed, or the "reproduce=..."
// line that a failed run prints; add "noshrink=1" to replay a window
// property's case as it was found). RapidCheck prints the seed it uses and,
// on a failure, the shrunk counterexample.
//
// Shrinking a failed case is bounded in the suite's own runs only: each
// caller names its bound (ShrinkBound: candidates and time, the time
// multiplied by QUORVANE_TEST_TIME_SCALE where that is set), and a failure
// cut short says so, with the RC_PARAMS that shrink it at full length.
// Parameters given by hand are never bounded, unless QUORVANE_SHRINK_SECONDS
// is set: then it bounds the time of every run. QTest ends a test function
// after five minutes: give a longer run of a window property
// QTEST_FUNCTION_TIMEOUT (milliseconds) as well.
//
// The case RapidCheck prints is run once more to print it; a case whose
// outcome depends on the cases before it (one window for all) may pass
// then, and RapidCheck says "no exceptions thrown". check() then prints
// why the smallest failing case failed when it was found.
//
//   void initTestCase() { quorvane::testsupport::setUpPropertyRuns(200); }
//   void conversion() { QVERIFY(quorvane::testsupport::check("...", [](const Record& r) { ... })); }

#include <QByteArray>
#include <QtGlobal>

#include <rapidcheck.h>

#include <thrift/TToString.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quorvane::testsupport {

// How far a failed case is shrunk in the suite's own runs: this many
// candidates or this much time, whichever comes first.
struct ShrinkBound {
    int steps;
    std::chrono::milliseconds time;
};

// Past this bound each step costs as much as a whole case, and the case
// shown is seldom smaller.
constexpr ShrinkBound kSuiteShrinkBound{500, std::chrono::seconds(5)};

namespace detail {

// Where setUpPropertyRuns leaves the parameters it set: a run whose
// RC_PARAMS are the suite's is bounded, one given by hand is not.
constexpr const char kSuiteParamsVariable[] = "QUORVANE_SUITE_RC_PARAMS";

inline bool suiteRun()
{
    const QByteArray params = qgetenv("RC_PARAMS");
    return !params.isEmpty() && params == qgetenv(kSuiteParamsVariable);
}

// The bound of this run (see the top), none when shrinking runs at full
// length.
inline std::optional<ShrinkBound> shrinkBoundOfRun(ShrinkBound suite)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QUORVANE_SHRINK_SECONDS", &ok);
    if (ok && seconds >= 0)
        return ShrinkBound{std::numeric_limits<int>::max(), std::chrono::seconds(seconds)};
    if (!suiteRun())
        return std::nullopt;
    const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
    if (ok && scale > 1)
        suite.time *= scale;
    return suite;
}

// How much shrinking one failed property has left, and why the last case
// that failed did.
//
// The time runs from the first failure. A candidate is only tried when
// there is time left for it (as long as the longest step so far: a case,
// and what RapidCheck does to make the next candidate), for running the
// case found once more, and for writing it out: a window case may take
// seconds, and one started just before the bound, with the run that prints,
// would end well past it. Writing out a sequence of row actions with long
// texts may take longer than running it: the first failure's printed form
// is made once to time it (a smaller case found later prints no slower).
struct ShrinkBudget {
    using Clock = std::chrono::steady_clock;

    std::optional<ShrinkBound> bound;
    int steps = 0;
    std::optional<Clock::time_point> start;
    bool cut = false;
    std::string lastFailure;
    // Where the case running now began (the check, or the end of the case
    // before, or the candidate's take), and the longest case so far.
    Clock::time_point caseStart = Clock::now();
    Clock::duration longestCase{0};
    // From one candidate taken to the next, the longest so far.
    std::optional<Clock::time_point> lastTake;
    Clock::duration longestStep{0};
    // How long the first failure took to print, once timed.
    std::optional<Clock::duration> printing;

    // A case (generated or a candidate) has run.
    void caseEnded()
    {
        const auto now = Clock::now();
        longestCase = std::max(longestCase, now - caseStart);
        caseStart = now;
    }

    // A case failed: the first failure starts the time and has its printed
    // form timed.
    void failed(const rc::detail::CaseDescription& description)
    {
        lastFailure = description.result.description;
        if (!bound || printing)
            return;
        const auto now = Clock::now();
        if (!start)
            start = now;
        if (description.example)
            (void)description.example();
        printing = Clock::now() - now;
    }

    // One more candidate may be tried.
    bool take()
    {
        const auto now = Clock::now();
        caseStart = now;
        if (!bound)
            return true;
        if (!start)
            start = now;
        if (lastTake)
            longestStep = std::max(longestStep, now - *lastTake);
        lastTake = now;
        const auto reserve = std::max(longestStep, longestCase) + longestCase + printing.value_or(Clock::duration{0});
        if (steps >= bound->steps || now - *start + reserve > bound->time) {
            cut = true;
            return false;
        }
        ++steps;
        return true;
    }

    double seconds() const
    {
        return start ? std::chrono::duration<double>(Clock::now() - *start).count() : 0.0;
    }
};

// `shrinkable` with its shrinks, at every depth, cut off where the budget
// ends (RapidCheck keeps the smallest failing case found so far), each
// failure's reason kept.
inline rc::Shrinkable<rc::detail::CaseDescription> withinBudget(rc::Shrinkable<rc::detail::CaseDescription> shrinkable,
                                                                const std::shared_ptr<ShrinkBudget>& budget)
{
    shrinkable = rc::shrinkable::map(std::move(shrinkable), [budget](rc::detail::CaseDescription&& description) {
        budget->caseEnded();
        if (description.result.type == rc::detail::CaseResult::Type::Failure)
            budget->failed(description);
        return std::move(description);
    });
    return rc::shrinkable::mapShrinks(
        std::move(shrinkable), [budget](rc::Seq<rc::Shrinkable<rc::detail::CaseDescription>>&& shrinks) {
            return rc::seq::map(rc::seq::takeWhile(std::move(shrinks),
                                                   [budget](const rc::Shrinkable<rc::detail::CaseDescription>&) {
                                                       return budget->take();
                                                   }),
                                [budget](rc::Shrinkable<rc::detail::CaseDescription>&& shrink) {
                                    return withinBudget(std::move(shrink), budget);
                                });
        });
}

} // namespace detail

// Must run before the program's first check (RapidCheck reads its
// configuration once). `shrink` false leaves a failing case as it was found:
// for properties whose every case drives the whole window, where shrinking a
// configuration of every area would take many minutes; their failure text
// names the record and field itself.
inline void setUpPropertyRuns(int cases, std::uint64_t seed = 20261215, bool shrink = true)
{
    if (qEnvironmentVariableIsSet("RC_PARAMS"))
        return;
    std::string params = "seed=" + std::to_string(seed) + " max_success=" + std::to_string(cases);
    if (!shrink)
        params += " noshrink=1";
    qputenv("RC_PARAMS", QByteArray::fromStdString(params));
    qputenv(detail::kSuiteParamsVariable, QByteArray::fromStdString(params));
}

// rc::check, with shrinking bounded by `suiteBound` in the suite's own runs
// (see the top).
template <typename Testable>
bool check(const std::string& description, Testable&& testable, ShrinkBound suiteBound = kSuiteShrinkBound)
{
    // Read now, so that RapidCheck's line on it comes before the description.
    rc::detail::configuration();
    if (!description.empty())
        std::cerr << std::endl << "- " << description << std::endl;

    auto budget = std::make_shared<detail::ShrinkBudget>();
    budget->bound = detail::shrinkBoundOfRun(suiteBound);
    const rc::detail::Property unbounded = rc::detail::toProperty(std::forward<Testable>(testable));
    const rc::detail::Property property([unbounded, budget](const rc::Random& random, int size) {
        return detail::withinBudget(unbounded(random, size), budget);
    });

    rc::detail::TestMetadata metadata;
    metadata.id = description;
    metadata.description = description;
    const rc::detail::TestResult result = rc::detail::checkProperty(property, metadata);
    rc::detail::printResultMessage(result, std::cerr);
    std::cerr << std::endl;
    rc::detail::FailureResult failure;
    if (result.match(failure) && !budget->lastFailure.empty() && failure.description != budget->lastFailure) {
        std::cerr << "The case above, run again to print it, did not fail as when it was found (its outcome "
                     "depends on the cases before it); then it failed with:\n"
                  << budget->lastFailure << std::endl;
    }
    if (budget->cut) {
        std::cerr << "Shrinking stopped after " << budget->steps << " steps in " << budget->seconds()
                  << " s (the case printed included), within this run's bound of "
                  << std::chrono::duration<double>(budget->bound->time).count()
                  << " s: the case above may not be the smallest. To shrink it at full length, "
                     "run this function again with RC_PARAMS=\""
                  << qgetenv("RC_PARAMS").constData() << "\" (this run's seed and cases)"
                  << (qEnvironmentVariableIsSet("QUORVANE_SHRINK_SECONDS") ? " and QUORVANE_SHRINK_SECONDS unset" : "")
                  << "." << std::endl;
    }
    return result.template is<rc::detail::SuccessResult>();
}

// The printed form of a wire record or a list of them (the generated code's
// printTo, the wire library's to_string).
template <typename T>
std::string printed(const T& record)
{
    return apache::thrift::to_string(record);
}

// Where two records' printed forms first differ, named by the innermost field
// that holds the difference: "customDeviceOptions: stored 16389, sent 5".
// Empty when the printed forms are equal.
std::string firstDifference(const std::string& stored, const std::string& sent);

template <typename T>
std::string firstDifference(const T& stored, const T& sent)
{
    return firstDifference(printed(stored), printed(sent));
}

} // namespace quorvane::testsupport
