#pragma once

// Running RapidCheck properties inside QTest functions.
//
// A property runs a bounded number of cases from a fixed seed, so that the
// suite is repeatable and its time bounded. RC_PARAMS, when set, takes over
// (a longer run by hand: RC_PARAMS="max_success=5000", or another seed, or
// the "reproduce=..." line that a failed run prints; add "noshrink=1" to
// replay a window property's case as it was found). RapidCheck prints the
// seed it uses and, on a failure, the shrunk counterexample. QTest ends a
// test function after five minutes: give a longer run of a window property
// QTEST_FUNCTION_TIMEOUT (milliseconds) as well.
//
//   void initTestCase() { quorvane::testsupport::setUpPropertyRuns(200); }
//   void conversion() { QVERIFY(rc::check("...", [](const Record& r) { ... })); }

#include <QByteArray>
#include <QtGlobal>

#include <thrift/TToString.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace quorvane::testsupport {

// Must run before the program's first rc::check (RapidCheck reads its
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
