#pragma once

// Side-by-side timing shared by the benchmarks.
//
// A benchmark compares a subject (the console's own code) with a baseline (the
// least a program could do for the same result). Both run in the same process,
// alternately, after the same warm-up, so that both see the same machine: a
// busy machine slows both sides of a pair, and the ratio of each pair is what
// is reported (its minimum, median and maximum), beside the times themselves.
//
// Each side is a function that does one run and answers the milliseconds it
// wants counted, so that a side can leave out work that does not belong to the
// measurement (copying its input, say): time it with elapsedMs().

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace quorvane::bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    spread.min = values.front();
    spread.max = values.back();
    spread.median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    return spread;
}

// Wall-clock milliseconds of one call.
template <typename F>
double elapsedMs(F&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct SideBySideTimes {
    std::vector<double> subject;
    std::vector<double> baseline;
    // subject[i] / baseline[i]
    std::vector<double> ratio;
};

// `warmups` unrecorded pairs, then `runs` recorded ones. The side that goes
// first changes from pair to pair, so neither always finds the caches warm.
inline SideBySideTimes runSideBySide(int runs, int warmups, const std::function<double()>& subject,
                                     const std::function<double()>& baseline)
{
    for (int i = 0; i < warmups; ++i) {
        subject();
        baseline();
    }
    SideBySideTimes times;
    for (int i = 0; i < runs; ++i) {
        double s = 0;
        double b = 0;
        if (i % 2 == 0) {
            s = subject();
            b = baseline();
        } else {
            b = baseline();
            s = subject();
        }
        times.subject.push_back(s);
        times.baseline.push_back(b);
        times.ratio.push_back(b > 0 ? s / b : 0);
    }
    return times;
}

inline void printSpreadRow(const std::string& name, const Spread& spread, const char* unit)
{
    std::printf("  %-26s %10.2f %10.2f %10.2f %s\n", name.c_str(), spread.min, spread.median, spread.max, unit);
}

inline void printSideBySide(const std::string& subjectName, const std::string& baselineName,
                            const SideBySideTimes& times)
{
    std::printf("  %-26s %10s %10s %10s\n", "", "min", "median", "max");
    printSpreadRow(subjectName, spreadOf(times.subject), "ms");
    printSpreadRow(baselineName, spreadOf(times.baseline), "ms");
    printSpreadRow("ratio (per pair)", spreadOf(times.ratio), "x");
}

// The load of the machine while the figures were taken (1, 5, 15 minutes).
inline void printMachineLoad()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load %.2f %.2f %.2f on %ld processors\n", load[0], load[1], load[2],
                    sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace quorvane::bench
