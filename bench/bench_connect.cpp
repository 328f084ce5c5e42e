// Connect benchmark: what the administrator waits for from Connect to a
// painted window, against the bare generated clients making the same calls.
//
//   bench_connect [N] [runs] [calls|refresh|console|bare]   (defaults: 10000, 15)
//
// The stand-in is seeded at scale N (seedAtScale, StandinScale.h). The console's side is
// the real window, 1280 x 800 and shown: MainWindow::connectToServer (the TLS
// connect, the version, the logon, the load of every area and every page's
// filler, with the calls the fillers make themselves), then the events the
// fill left behind until the window's own paint of the filled page has
// ended (the clock forces no paint of its own), and on until the window is
// quiet: no layout request, paint or zero-time timer left (both figures are
// printed). The bare side makes a new
// TLS connection and the same calls: getVersion, logon, the load's calls and
// the fillers' calls, keeping the answers, and then shows the page the
// console shows after Connect (the server page, its texts taken from the
// console once) with plain widgets, as bench_firstclick's plain side does
// (PlainPage.h), until painted and quiet. Before timing, one Connect of each
// side is recorded by the stand-in: the run stops unless both made the same
// calls in the same order (a page filled on a Connect, or no longer filled,
// shows here first).
//
// Both sides let go of what the previous run left the same way: the
// console's load hands what it replaces to the worker pool, the bare side
// swaps its previous answers out to the same pool once its calls have
// answered; each side's clock runs until that work has ended (both clocks
// stop at the same event), and each disconnects outside the clock. The sides run
// alternately (SideBySide.h); the per-pair ratio is printed as min, median
// and max. "calls" prints the remote calls of one console Connect, as the
// stand-in received them, and ends. "console" or "bare" times one side only
// (for a profiler). Under callgrind (run it with --instr-atstart=no
// --separate-threads=yes) the timed runs alone are instrumented, on every
// thread of the process: the console's workers are counted with its GUI
// thread, and the set-up runs at full speed. The stand-in's threads, which
// run in the same process, are in files of their own, which
// bench/callgrind-threads leaves out of its sum.
//
// The console uses its default reply limits, so that the run also shows the
// answer of N entries per list loading within them.
//
// "refresh" times Refresh instead (every area loaded again and every page
// refilled while the window cannot answer), with N gateway connections, N
// web-client sessions and N blocked clients, `runs` times: the longest
// freezes and how many passed 500 ms.

#include "BareClient.h"
#include "ConsoleWindow.h"
#include "Painted.h"
#include "Page.h"
#include "PlainPage.h"
#include "SideBySide.h"
#include "TickBench.h"

#include <QApplication>

// The profiler's markers, where its header is installed (the valgrind
// package); without it they do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace quorvane::bench;

namespace {

std::vector<std::string> journalCalls(StandinServer& server)
{
    std::vector<std::string> calls;
    for (const auto& entry : server.journal().entries())
        calls.push_back(entry.serviceMethod());
    return calls;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const bool listCalls = argc > 3 && std::strcmp(argv[3], "calls") == 0;
    const bool refreshes = argc > 3 && std::strcmp(argv[3], "refresh") == 0;
    const bool consoleOnly = argc > 3 && std::strcmp(argv[3], "console") == 0;
    const bool bareOnly = argc > 3 && std::strcmp(argv[3], "bare") == 0;

    useOwnSettings();

    StandinOptions options;
    options.admin = {"admin", "BENCH", ""};
    StandinServer server(options);
    seedAtScale(server, n);
    if (refreshes) {
        server.service<GatewayStandin>("gw").setConnections(sampleGatewayConnections(n));
        server.service<WebClientStandin>("wca").setSessions(sampleWebClientConnections(n));
    }
    server.start();
    const StandinAccount account = server.adminAccount();

    ConsoleWindow console;
    if (!console.open(QString::fromStdString(server.bindAddress()), server.port(),
                      QString::fromStdString(account.domain + "\\" + account.user),
                      QString::fromStdString(account.password))
        || !console.showConnected())
        return 1;
    auto* ctx = console.context();
    auto* window = console.window();
    auto consoleConnect = [&] {
        if (!console.connect()) {
            std::fprintf(stderr, "the console's Connect failed\n");
            std::exit(2);
        }
        // The window's own paint of the filled pages, and no other.
        if (!runUntilPainted(window))
            std::fprintf(stderr, "the window did not paint after Connect\n");
    };
    auto consoleAfter = [&] { console.disconnect(); };
    consoleAfter();

    if (listCalls) {
        server.journal().clear();
        consoleConnect();
        for (const auto& entry : server.journal().entries())
            std::printf("%s\n", entry.serviceMethod().c_str());
        consoleAfter();
        server.stop();
        console.shutdown();
        return 0;
    }

    if (refreshes) {
        consoleConnect();
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            times.push_back(elapsedMs([&] {
                console.refresh();
                QApplication::processEvents();
            }));
            ctx->waitForRetiredData();
        }
        const Spread spread = spreadOf(times);
        const auto frozen = std::count_if(times.begin(), times.end(), [](double ms) { return ms > 500; });
        std::printf("Refresh at N = %d (connections, sessions, blocked clients), %d refreshes (%s)\n", n, runs,
                    qPrintable(QGuiApplication::platformName()));
        printSpreadRow("window frozen", spread, "ms");
        std::printf("  over 500 ms: %ld of %d\n", long(frozen), runs);
        printMachineLoad();
        consoleAfter();
        server.stop();
        console.shutdown();
        return 0;
    }

    // The page the console shows after Connect (the server's), its texts
    // taken once: the bare side shows them with plain widgets after its
    // calls, in a window of the page's size that is on screen already.
    consoleConnect();
    QWidget* shownPage = nullptr;
    for (int index = 0; !shownPage && index < veltrano::gui::MainWindow::PageCount; ++index) {
        QWidget* page = window->sideBarPage(index);
        if (page && page->isVisible())
            shownPage = page;
    }
    if (!shownPage) {
        std::fprintf(stderr, "the console shows no page after Connect\n");
        return 4;
    }
    const QVector<TableTexts> shownTables = shownTexts(shownPage);
    QWidget plainWindow;
    plainWindow.resize(shownPage->size());
    consoleAfter();
    std::vector<std::unique_ptr<QWidget>> plainPage;

    BareClient bare(server.bindAddress(), server.port(), server.certificateFingerprint());
    auto bareConnect = [&] {
        bare.connect();
        bare.logOn(account.user, account.domain, account.password);
        bare.load(true);
        plainPage = showPlainPage(shownTables, &plainWindow);
    };
    auto bareAfter = [&] {
        plainPage.clear();
        bare.close();
        bare.waitForRetired();
        runUntilIdle();
    };

    // Both sides make the same calls.
    server.journal().clear();
    consoleConnect();
    consoleAfter();
    const std::vector<std::string> consoleCalls = journalCalls(server);
    server.journal().clear();
    bareConnect();
    bareAfter();
    const std::vector<std::string> bareCalls = journalCalls(server);
    if (consoleCalls != bareCalls) {
        std::fprintf(stderr, "the sides make different calls\n  console:");
        for (const auto& call : consoleCalls)
            std::fprintf(stderr, " %s", call.c_str());
        std::fprintf(stderr, "\n  bare:   ");
        for (const auto& call : bareCalls)
            std::fprintf(stderr, " %s", call.c_str());
        std::fprintf(stderr, "\n");
        return 3;
    }

    // Each clock runs until its side is quiet (Painted.h): the console's
    // until its window has painted the filled page and no layout request,
    // paint or zero-time timer is left; the bare side's until the same
    // holds after its calls (it has nothing of the kind, and pays the same
    // round of events that shows it).
    const std::function<Settled()> consoleSide = [&] {
        WorkWatch watch(window);
        CALLGRIND_START_INSTRUMENTATION;
        const auto start = std::chrono::steady_clock::now();
        if (!console.connect()) {
            std::fprintf(stderr, "the console's Connect failed\n");
            std::exit(2);
        }
        // What the load replaced is let go within the clock, as on the
        // bare side.
        ctx->waitForRetiredData();
        const Settled settled = runUntilQuiet(watch, start);
        CALLGRIND_STOP_INSTRUMENTATION;
        if (settled.quietMs < 0)
            std::fprintf(stderr, "the window did not paint or did not come to rest after Connect\n");
        consoleAfter();
        return settled;
    };
    const std::function<Settled()> bareSide = [&] {
        // On screen and painted before the clock (the console's disconnect
        // closes the other windows).
        if (!plainWindow.isVisible()) {
            plainWindow.show();
            runUntilPainted(&plainWindow);
        }
        WorkWatch watch(&plainWindow);
        CALLGRIND_START_INSTRUMENTATION;
        const auto start = std::chrono::steady_clock::now();
        bareConnect();
        bare.waitForRetired();
        const Settled settled = runUntilQuiet(watch, start);
        CALLGRIND_STOP_INSTRUMENTATION;
        bareAfter();
        return settled;
    };
    const std::function<Settled()> nothing = [] { return Settled{1.0, 1.0}; };
    const SettledSideBySide times =
        runSettledSideBySide(runs, 1, bareOnly ? nothing : consoleSide, consoleOnly ? nothing : bareSide);

    std::printf("Connect to a painted window at N = %d, %d pairs (%s), %zu calls on each side\n", n, runs,
                qPrintable(QGuiApplication::platformName()), consoleCalls.size());
    printSettledSideBySide("console Connect + paint", "bare calls", times);
    printMachineLoad();

    server.stop();
    console.shutdown();
    return 0;
}
