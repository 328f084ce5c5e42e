#pragma once

// Running RapidCheck properties inside QTest functions.
//
// A property runs a bounded number of cases from a fixed seed, so that the
// suite is repeatable and its time bounded. RC_PARAMS, when set, takes over
// (a longer run by hand: RC_PARAMS="max_success=5000", or another seed, or
// the "reproduce=..." line that a failed run prints). RapidCheck prints the
// seed it uses and, on a failure, the shrunk counterexample.
//
//   void initTestCase() { quorvane::testsupport::setUpPropertyRuns(200); }
//   void conversion() { QVERIFY(rc::check("...", [](const Record& r) { ... })); }

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace quorvane::testsupport {

// Must run before the program's first rc::check (RapidCheck reads its
// configuration once).
inline void setUpPropertyRuns(int cases, std::uint64_t seed = 20261215)
{
    if (qEnvironmentVariableIsSet("RC_PARAMS"))
        return;
    const std::string params = "seed=" + std::to_string(seed) + " max_success=" + std::to_string(cases);
    qputenv("RC_PARAMS", QByteArray::fromStdString(params));
}

// The printed form of a wire record (the generated code's operator<<).
template <typename T>
std::string printed(const T& record)
{
    std::ostringstream out;
    out << record;
    return out.str();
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
