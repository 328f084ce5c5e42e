#pragma once

// Churn in the answers of the monitoring benchmarks: at each tick a tenth of
// the connections has ended and as many new ones have come, as on a server
// where sessions start and end all the time.
//
// An answer keeps `count` places. At tick 1 the first tenth of the places
// gets new connections, at tick 2 the second tenth, and so on round; the
// place `kept` (the connection a benchmark keeps selected) keeps its own.

#include <algorithm>

namespace quorvane::bench {

// The number of the connection at `place` in the answer of `tick`: `place`
// itself until its tenth is first replaced, then count × n + place for its
// n-th successor (each number one connection's, never given again).
inline int churnedConnection(int place, int tick, int count, int kept)
{
    const int tenth = std::max(1, count / 10);
    const int round = place / tenth; // places beyond ten tenths stay
    if (place == kept || round >= 10 || tick <= round)
        return place;
    return count * ((tick - round - 1) / 10 + 1) + place;
}

} // namespace quorvane::bench
