#pragma once

// Running RapidCheck properties inside QTest functions.
//
// A property runs a bounded number of cases from a fixed seed, so that the
// suite is repeatable and its time bounded; check() runs it, in place of
// rc::check. RC_PARAMS, when set, takes over (a longer run by hand:
// RC_PARAMS="max_success=5000", or another seed, or the "reproduce=..."
// line that a failed run prints; add "noshrink=1" to replay a window
// property's case as it was found). RapidCheck prints the seed it uses and,
// on a failure, the shrunk counterexample. In the suite's own runs shrinking
// is bounded (kShrinkSteps candidates, kShrinkTime): a failure is told in
// seconds, with the line to run to shrink it at full length. QTest ends a
// test function after five minutes: give a longer run of a window property
// QTEST_FUNCTION_TIMEOUT (milliseconds) as well.
//
//   void initTestCase() { quorvane::testsupport::setUpPropertyRuns(200); }
//   void conversion() { QVERIFY(quorvane::testsupport::check("...", [](const Record& r) { ... })); }

#include <QByteArray>
#include <QtGlobal>

#include <rapidcheck.h>

#include <thrift/TToString.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quorvane::testsupport {

// Shrinking a failed case in the suite's own runs stops after this many
// candidates or this much time, whichever comes first (the time multiplied
// by QUORVANE_TEST_TIME_SCALE where that is set): past that, each step
// costs as much as a whole case and the case shown is seldom smaller.
constexpr int kShrinkSteps = 500;
constexpr std::chrono::seconds kShrinkTime{5};

namespace detail {

// Where setUpPropertyRuns leaves the parameters it set: a run whose
// RC_PARAMS are the suite's is bounded, one given by hand is not.
constexpr const char kSuiteParamsVariable[] = "QUORVANE_SUITE_RC_PARAMS";

inline bool suiteRun()
{
    const QByteArray params = qgetenv("RC_PARAMS");
    return !params.isEmpty() && params == qgetenv(kSuiteParamsVariable);
}

// How much shrinking one failed property has left.
struct ShrinkBudget {
    int steps = 0;
    int maxSteps = kShrinkSteps;
    std::chrono::steady_clock::duration maxTime = kShrinkTime;
    std::optional<std::chrono::steady_clock::time_point> start;
    bool cut = false;

    // One more candidate may be tried.
    bool take()
    {
        const auto now = std::chrono::steady_clock::now();
        if (!start)
            start = now;
        if (steps >= maxSteps || now - *start >= maxTime) {
            cut = true;
            return false;
        }
        ++steps;
        return true;
    }

    double seconds() const
    {
        return start ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *start).count() : 0.0;
    }
};

// `shrinkable` with its shrinks, at every depth, cut off where the budget
// ends: RapidCheck keeps the smallest failing case found so far.
inline rc::Shrinkable<rc::detail::CaseDescription> withinBudget(rc::Shrinkable<rc::detail::CaseDescription> shrinkable,
                                                                const std::shared_ptr<ShrinkBudget>& budget)
{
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

// rc::check, with shrinking bounded in the suite's own runs (see above).
template <typename Testable>
bool check(const std::string& description, Testable&& testable)
{
    // Read now, so that RapidCheck's line on it comes before the description.
    rc::detail::configuration();
    if (!description.empty())
        std::cerr << std::endl << "- " << description << std::endl;

    rc::detail::Property property = rc::detail::toProperty(std::forward<Testable>(testable));
    std::shared_ptr<detail::ShrinkBudget> budget;
    if (detail::suiteRun()) {
        budget = std::make_shared<detail::ShrinkBudget>();
        bool ok = false;
        const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
        if (ok && scale > 1)
            budget->maxTime *= scale;
        property = rc::detail::Property([property, budget](const rc::Random& random, int size) {
            return detail::withinBudget(property(random, size), budget);
        });
    }

    rc::detail::TestMetadata metadata;
    metadata.id = description;
    metadata.description = description;
    const rc::detail::TestResult result = rc::detail::checkProperty(property, metadata);
    rc::detail::printResultMessage(result, std::cerr);
    std::cerr << std::endl;
    if (budget && budget->cut) {
        std::cerr << "Shrinking stopped after " << budget->steps << " steps in " << budget->seconds()
                  << " s, the suite's bound: the case above may not be the smallest. To shrink it at full length, "
                     "run this function again with RC_PARAMS=\""
                  << qgetenv("RC_PARAMS").constData() << "\" (the suite's seed and cases)." << std::endl;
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
