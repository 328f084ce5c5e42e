// Load benchmark: the full load through the application context against the
// same remote calls made with bare generated clients over one connection of
// the same kind (no conversion, no cache).
//
//   bench_load [N] [runs] [both|context|bare]   (defaults: 10000, 15, both)
//
// "context" or "bare" times one side only (for a profiler).
//
// The stand-in is seeded at scale N: N resources, N users, N/2 groups, N/5
// policies of each kind, N blocked clients, N/2 Wake-on-LAN entries and N
// logon-hours rules. Both sides run alternately (see SideBySide.h); prints the
// time of each side and the ratio of each pair (min, median, max), the heap
// each side's loaded data takes (the context's cache against the bare
// client's wire records, both measured across their first load) and the
// peak resident memory of the process.
//
// Both sides let go of what a run replaces the same way: on a worker thread
// once the run's calls have answered, waited for outside the clock.

#include "BareClient.h"
#include "SideBySide.h"

#include "AppContextQuorvaneAdmin.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace quorvane::standin;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

using namespace quorvane::bench;

namespace {

// Bytes of heap in use, over every arena.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double timeMs(const std::function<bool()>& run)
{
    return quorvane::bench::elapsedMs([&] {
        if (!run()) {
            std::fprintf(stderr, "a load failed\n");
            std::exit(2);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const std::string mode = argc > 3 ? argv[3] : "both";
    const bool timeContext = mode != "bare";
    const bool timeBare = mode != "context";

    // Settings of this run only, never the user's.
    QTemporaryDir settingsDir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());

    StandinOptions options;
    options.admin = {"admin", "BENCH", ""};
    StandinServer server(options);
    seedAtScale(server, n);
    server.start();
    const size_t largestReply = largestLoadAnswerBytes(server);
    const StandinAccount account = server.adminAccount();

    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    if (!ctx->init())
        return 1;
    ctx->setMaxMessageSize(kMaxMessageSize);
    const QString host = QString::fromStdString(server.bindAddress());
    auto result = ctx->connectServer(host, server.port());
    if (!result && !ctx->trustServerCertificate(result.certificate))
        return 1;
    result = ctx->connectServer(host, server.port());
    bool noValidAnswer = false;
    if (!result || !ctx->checkVersion(noValidAnswer)
        || !ctx->logon(QString::fromStdString(account.user), QString::fromStdString(account.domain),
                       QString::fromStdString(account.password))) {
        std::fprintf(stderr, "cannot log on to the stand-in\n");
        return 1;
    }

    BareClient bare(server.bindAddress(), server.port(), server.certificateFingerprint());
    bare.connect();
    bare.logOn(account.user, account.domain, account.password);
    auto bareLoad = [&] {
        bare.load();
        return true;
    };

    // What each side's loaded data takes: the heap in use across its first
    // load (once the context has let go of the answers it converted).
    const size_t beforeContext = heapInUse();
    timeMs([&] { return ctx->loadAllAreas(); });
    ctx->waitForRetiredData();
    const size_t contextHeap = heapInUse() - beforeContext;
    const size_t beforeBare = heapInUse();
    timeMs(bareLoad);
    bare.waitForRetired();
    const size_t bareHeap = heapInUse() - beforeBare;

    // Each side lets go of the previous load on a worker thread after the
    // load has answered; that work is waited for outside the time, so that
    // it overlaps neither side's next run.
    const std::function<double()> contextSide = [&] {
        const double ms = timeMs([&] { return ctx->loadAllAreas(); });
        ctx->waitForRetiredData();
        return ms;
    };
    const std::function<double()> bareSide = [&] {
        const double ms = timeMs(bareLoad);
        bare.waitForRetired();
        return ms;
    };
    const std::function<double()> nothing = [] { return 1.0; };
    const SideBySideTimes times =
        runSideBySide(runs, 1, timeContext ? contextSide : nothing, timeBare ? bareSide : nothing);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("load at N = %d, %d pairs\n", n, runs);
    printSideBySide("context load", "bare remote calls", times);
    std::printf("  loaded data: context %.1f MiB, bare records %.1f MiB, ratio %.2f\n",
                double(contextHeap) / (1024.0 * 1024.0), double(bareHeap) / (1024.0 * 1024.0),
                bareHeap ? double(contextHeap) / double(bareHeap) : 0.0);
    std::printf("  peak resident %.1f MiB, largest reply %.1f MiB\n", double(usage.ru_maxrss) / 1024.0,
                double(largestReply) / (1024.0 * 1024.0));
    printMachineLoad();

    bare.close();
    ctx->disconnectServer();
    server.stop();
    ctx->shutdown();
    return 0;
}
