#pragma once

// The refresh tick of a monitoring table, measured against a plain table model
// over the same wire records. Shared by the benchmarks of the monitoring
// tables (bench_tick and the pages' own).
//
// A tick is what the GUI thread does every 2000 ms while a monitoring tab is
// shown, once the remote call has answered: turn the answer into the model's
// rows, refill the model, sort the view, select the remembered row again and
// read the selected connection. The call itself is left out: both sides get
// the same fresh copy of the wire records before each tick, untimed.
//
//     TickSide subject{prepare, tick, after};      // the console's refill
//     TickSide baseline{prepare, tick, after};     // e.g. PlainConnectionTable.h
//     return runTickBench("gateway connections", rows, runs, subject, baseline);

#include "Churn.h"
#include "SideBySide.h"

#include "common_types.h"
#include "webclient_types.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QCoreApplication>

// The profiler's markers, where its header is installed (the valgrind
// package); without it they do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::bench {

// One side of a tick benchmark: `prepare` is not timed (it hands the side its
// fresh wire records and lets pending events run), `tick` is, and `after`
// is not again: what a tick left to another thread (the rows it let go of)
// is handed over and done there, outside every clock, so that no side's
// clock counts it in one run and not in the next as the threads happen to
// be scheduled, nor runs into the other side's clock.
struct TickSide {
    std::function<void()> prepare;
    std::function<void()> tick;
    std::function<void()> after;
};

// Runs both sides side by side and prints the times, the ratio and the
// subject's share of the refresh interval. Answers 0.
//
// Under callgrind (--instr-atstart=no), QUORVANE_BENCH_PROFILE=console or
// =plain instruments that side's ticks alone (the warm-up ticks too: three
// more than the runs), on every thread.
inline int runTickBench(const std::string& title, int rows, int runs, const TickSide& subject,
                        const TickSide& baseline, int intervalMs = 2000)
{
    const QByteArray profile = qgetenv("QUORVANE_BENCH_PROFILE");
    auto timed = [](const TickSide& side, bool profiled) {
        return [&side, profiled]() {
            if (side.prepare)
                side.prepare();
            QCoreApplication::processEvents();
            if (profiled)
                CALLGRIND_START_INSTRUMENTATION;
            const double ms = elapsedMs(side.tick);
            if (profiled)
                CALLGRIND_STOP_INSTRUMENTATION;
            if (side.after)
                side.after();
            return ms;
        };
    };
    const SideBySideTimes times =
        runSideBySide(runs, 3, timed(subject, profile == "console"), timed(baseline, profile == "plain"));
    std::printf("%s: refresh tick at %d rows, %d pairs\n", title.c_str(), rows, runs);
    printSideBySide("console model", "plain model", times);
    const Spread spread = spreadOf(times.subject);
    std::printf("  share of the %d ms interval: %.2f %% (median)\n", intervalMs, 100.0 * spread.median / intervalMs);
    printMachineLoad();
    return 0;
}

// ---- sample answers -------------------------------------------------------
// Realistic connection lists: distinct ids in no particular order, a few
// hundred users, IPv4 in mapped and plain form, some without a country, times
// spread over the last days. `tick` moves the durations on as a later answer
// would; with `churn`, a tenth of the connections of each tick are new ones
// in the places of a tenth that ended (Churn.h), the place `kept` excepted.

inline std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic>
sampleGatewayConnections(int count, int tick = 0, bool churn = false, int kept = -1)
{
    static const char* const countries[] = {"de", "at", "ch", "fr", "us", "", "nl", "gb"};
    const std::int64_t now = 1767225600 + std::int64_t(tick) * 2;
    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> list;
    list.reserve(size_t(count));
    for (int place = 0; place < count; ++place) {
        const int i = churn ? churnedConnection(place, tick, count, kept) : place;
        veltrano::thrift::common::RDGatewayConnectionStatistic r;
        // Distinct and shuffled; those that came later after all of them.
        const int id = i < count ? (i * 7919) % (count * 2) + 1 : count + i + 1;
        r.connectionCookie = "{" + std::to_string(0x5f3a0000 + id) + "-cookie-" + std::to_string(i) + "}";
        r.connectionID = id;
        r.userName = "CORP\\user" + std::to_string(i % 400);
        r.connectionDuration = std::int64_t(i) * 37 % 400000 + tick * 2;
        r.connectedOn = now - r.connectionDuration;
        r.inactiveDuration = std::int64_t(i) * 13 % 3600;
        r.targetComputer = "ws-" + std::to_string(i % 900) + ".corp.example";
        const std::string v4 = "10." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "."
            + std::to_string(i & 255);
        r.clientIP = i % 3 ? v4 : "::ffff:" + v4;
        r.port = 3389;
        r.protocol = 3;
        r.byteSent = std::int64_t(i) * 104729 + tick * 4096;
        r.bytesReceived = std::int64_t(i) * 7211 + tick * 1024;
        r.__set_transportMode(int8_t(i % 2 ? 1 : 2));
        const char* country = countries[i % 8];
        if (*country) {
            r.__set_countryCodeClient(country);
            r.__set_countryCodeTarget("de");
        }
        list.push_back(std::move(r));
    }
    return list;
}

inline std::vector<veltrano::thrift::rdwebclient::ProxyStatistic>
sampleWebClientConnections(int count, int tick = 0, bool churn = false, int kept = -1)
{
    std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> list;
    list.reserve(size_t(count));
    for (const auto& g : sampleGatewayConnections(count, tick, churn, kept)) {
        veltrano::thrift::rdwebclient::ProxyStatistic r;
        r.connectionID = g.connectionID;
        r.userName = g.userName;
        r.connectedOn = g.connectedOn;
        r.connectionDuration = g.connectionDuration;
        r.inactivityDuration = g.inactiveDuration;
        r.targetComputer = g.targetComputer;
        r.targetComputerPort = g.port;
        r.clientComputer = g.clientIP;
        r.clientComputerPort = int16_t(49152 + g.connectionID % 16000);
        r.byteSent = g.byteSent;
        r.bytesReceived = g.bytesReceived;
        r.countryCodeClient = g.countryCodeClient;
        r.countryCodeTarget = g.countryCodeTarget;
        list.push_back(std::move(r));
    }
    return list;
}

} // namespace quorvane::bench
