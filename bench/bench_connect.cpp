// Connect benchmark: what the administrator waits for from Connect to a
// painted window, against the bare generated clients making the same calls.
//
//   bench_connect [N] [runs] [calls|refresh|console|bare]   (defaults: 10000, 15)
//
// The stand-in is seeded at scale N (seedAtScale, StandinScale.h). The console's side is
// the real window, 1280 x 800 and shown: MainWindow::connectToServer (the TLS
// connect, the version, the logon, the load of every area and every page's
// filler, with the calls the fillers make themselves), then the events the
// fill left behind and one paint of the shown page. The bare side makes a new
// TLS connection and the same calls: getVersion, logon, the load's calls and
// the fillers' calls, keeping the answers.
//
// Both sides let go of what the previous run left the same way: the
// console's load hands what it replaces to a worker thread, the bare side
// swaps its previous answers out to the same kind of worker; each side waits
// for its worker and disconnects outside the clock. The sides run
// alternately (SideBySide.h); the per-pair ratio is printed as min, median
// and max. "calls" prints the remote calls of one console Connect, as the
// stand-in received them, and ends. "console" or "bare" times one side only
// (for a profiler).
//
// The console uses its default reply limits, so that the run also shows the
// answer of N entries per list loading within them.
//
// "refresh" times Refresh instead (every area loaded again and every page
// refilled while the window cannot answer), with N gateway connections, N
// web-client sessions and N blocked clients, `runs` times: the longest
// freezes and how many passed 500 ms.

#include "BareClient.h"
#include "SideBySide.h"
#include "TickBench.h"

#include "AppContextQuorvaneAdmin.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopedPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

using namespace quorvane::bench;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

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

    // Settings of this run only, never the user's, with an update server
    // that answers nothing.
    QTemporaryDir settingsDir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    {
        QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("updateManager/update-server"), QStringLiteral("https://127.0.0.1:9"));
    }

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

    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    ctx->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!ctx->init())
        return 1;
    auto* window = static_cast<veltrano::gui::MainWindow*>(ctx->mainWindow());
    const QString host = QString::fromStdString(server.bindAddress());
    // The stand-in's certificate is trusted first, so that Connect asks
    // nothing.
    auto trial = ctx->connectServer(host, server.port());
    if (!trial && !ctx->trustServerCertificate(trial.certificate)) {
        std::fprintf(stderr, "cannot trust the stand-in's certificate\n");
        return 1;
    }
    ctx->disconnectServer();

    const QString logonName = QString::fromStdString(account.domain + "\\" + account.user);
    const QString password = QString::fromStdString(account.password);
    auto consoleConnect = [&] {
        if (!window->connectToServer(host, server.port(), logonName, password)) {
            std::fprintf(stderr, "the console's Connect failed\n");
            std::exit(2);
        }
        QApplication::processEvents();
        window->repaint();
    };
    auto consoleAfter = [&] {
        window->disconnect();
        ctx->waitForRetiredData();
        QApplication::processEvents();
    };

    // The window asks for a server by itself once, shortly after it is first
    // shown, unless it is connected by then: it is shown connected, and
    // left to run its first events.
    window->resize(1280, 800);
    if (!window->connectToServer(host, server.port(), logonName, password)) {
        std::fprintf(stderr, "cannot log on to the stand-in\n");
        return 1;
    }
    window->show();
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    consoleAfter();

    if (listCalls) {
        server.journal().clear();
        consoleConnect();
        for (const auto& entry : server.journal().entries())
            std::printf("%s\n", entry.serviceMethod().c_str());
        consoleAfter();
        server.stop();
        ctx->shutdown();
        return 0;
    }

    if (refreshes) {
        consoleConnect();
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            times.push_back(elapsedMs([&] {
                window->refresh();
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
        ctx->shutdown();
        return 0;
    }

    BareClient bare(server.bindAddress(), server.port(), server.certificateFingerprint());
    auto bareConnect = [&] {
        bare.connect();
        bare.logOn(account.user, account.domain, account.password);
        bare.load();
        bare.fill();
    };
    auto bareAfter = [&] {
        bare.close();
        bare.waitForRetired();
    };

    const std::function<double()> consoleSide = [&] {
        const double ms = elapsedMs(consoleConnect);
        consoleAfter();
        return ms;
    };
    const std::function<double()> bareSide = [&] {
        const double ms = elapsedMs(bareConnect);
        bareAfter();
        return ms;
    };
    const std::function<double()> nothing = [] { return 1.0; };
    const SideBySideTimes times =
        runSideBySide(runs, 1, bareOnly ? nothing : consoleSide, consoleOnly ? nothing : bareSide);

    std::printf("Connect to a painted window at N = %d, %d pairs (%s)\n", n, runs,
                qPrintable(QGuiApplication::platformName()));
    printSideBySide("console Connect + paint", "bare calls", times);
    printMachineLoad();

    server.stop();
    ctx->shutdown();
    return 0;
}
