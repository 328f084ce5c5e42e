#pragma once

// Churn in the answers of the monitoring benchmarks: at each tick a tenth of
// the connections has ended and as many new ones have come, as on a server
// where sessions start and end all the time.
//
// An answer keeps `count` places, each in one of ten tenths; at tick 1 the
// places of the first tenth get new connections, at tick 2 those of the
// second, and so on round; the place `kept` (the connection a benchmark
// keeps selected) keeps its own. In a contiguous churn a tenth is a block of
// places, so the connections that end at a tick sit side by side in a table
// sorted by id; in a scattered one (as a server's sessions end) a tenth is
// places chosen across the whole answer, so they sit all over it. Either
// way a new connection's id was never given before, but it may fall between
// ids of earlier ticks, and the benchmark shuffles every answer: the hard
// case. A server's churn (ServerLike) ends a scattered tenth too, but as a
// server does: every new connection's id is above every id given before
// (the ids rise tick by tick), and the answer lists the connections in the
// same order each time, by id.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace quorvane::bench {

enum class ChurnShape { None, Contiguous, Scattered, ServerLike };

// The tenth (0..9) the place belongs to; 10 for places beyond ten tenths of
// a contiguous churn, which stay.
inline int churnTenth(int place, int count, ChurnShape shape)
{
    if (shape == ChurnShape::Scattered || shape == ChurnShape::ServerLike) {
        // A fixed mix of the place's bits: neighbours fall in unrelated tenths.
        std::uint32_t x = std::uint32_t(place) * 0x9E3779B1u;
        x ^= x >> 15;
        return int((std::uint64_t(x) * 10u) >> 32);
    }
    return std::min(10, place / std::max(1, count / 10));
}

// The number of the connection at `place` in the answer of `tick`: `place`
// itself until its tenth is first replaced, then count × n + place for its
// n-th successor (each number one connection's, never given again); in a
// server's churn count × t + place for the successor that came at tick t,
// above every number of the ticks before.
inline int churnedConnection(int place, int tick, int count, int kept, ChurnShape shape = ChurnShape::Contiguous)
{
    if (shape == ChurnShape::None)
        return place;
    const int round = churnTenth(place, count, shape);
    if (place == kept || round >= 10 || tick <= round)
        return place;
    if (shape == ChurnShape::ServerLike)
        return count * (round + 1 + (tick - round - 1) / 10 * 10) + place;
    return count * ((tick - round - 1) / 10 + 1) + place;
}

// Whether the answers of a churn come in a new order each tick (the
// benchmark's shuffle), not in the server's own order.
inline bool churnShuffled(ChurnShape shape)
{
    return shape != ChurnShape::ServerLike;
}

// The shape a benchmark's argument names: "churn" (contiguous), "scattered",
// "server" (ServerLike), anything else none.
inline ChurnShape churnShapeNamed(const char* name)
{
    const std::string_view text(name);
    if (text == "churn")
        return ChurnShape::Contiguous;
    if (text == "scattered")
        return ChurnShape::Scattered;
    if (text == "server")
        return ChurnShape::ServerLike;
    return ChurnShape::None;
}

} // namespace quorvane::bench
