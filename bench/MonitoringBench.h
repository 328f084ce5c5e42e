#pragma once

// What the monitoring pages' benchmarks share: the console's window logged
// on to a stand-in the benchmark has seeded, the median of a run's times, a
// clock that waits for a table's repaint, and the baseline of a tick: the
// plain table of every tick benchmark (PlainConnectionTable.h) over the same
// records, sorted by id as the pages sort at first, and painted.

#include "AppContextQuorvaneAdmin.h"
#include "Painted.h"
#include "PlainConnectionTable.h"
#include "SideBySide.h"
#include "StandinServer.h"
#include "mainwindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedPointer>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>

// The profiler's markers, where its header is installed (the valgrind
// package); without it they do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::bench {

inline double medianMs(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The stand-in's options for a benchmark: an administrator of its own.
inline quorvane::standin::StandinOptions monitoringStandinOptions()
{
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "BENCH", ""};
    return options;
}

// Starts the seeded stand-in and returns the console's window logged on to
// it, 1280 x 800 and shown; null (with the reason printed) when that fails.
// Settings are this run's only (kept in `settingsDir`), with an update server
// that answers nothing; the stand-in's certificate is trusted first, so that
// the window asks nothing.
inline veltrano::gui::MainWindow* logOnMonitoringWindow(quorvane::standin::StandinServer& server,
                                                        const QTemporaryDir& settingsDir)
{
    using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    {
        QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
        settings->setValue(QStringLiteral("updateManager/update-server"), QStringLiteral("https://127.0.0.1:9"));
    }

    server.start();
    const quorvane::standin::StandinAccount account = server.adminAccount();

    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    ctx->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!ctx->init()) {
        std::fprintf(stderr, "cannot start the application context\n");
        return nullptr;
    }
    auto* window = static_cast<veltrano::gui::MainWindow*>(ctx->mainWindow());
    const QString host = QString::fromStdString(server.bindAddress());
    auto trial = ctx->connectServer(host, server.port());
    if (!trial && !ctx->trustServerCertificate(trial.certificate)) {
        std::fprintf(stderr, "cannot trust the stand-in's certificate\n");
        return nullptr;
    }
    ctx->disconnectServer();
    if (!window->connectToServer(host, server.port(), QString::fromStdString(account.domain + "\\" + account.user),
                                 QString::fromStdString(account.password))) {
        std::fprintf(stderr, "cannot log on to the stand-in\n");
        return nullptr;
    }
    window->resize(1280, 800);
    window->show();
    return window;
}

// The ticks side by side: each pair gives both sides the next answer as the
// wire records came (`lists`), and each side's clock runs from those records
// until its table's viewport has painted: the console's through
// `consoleRefill` (the context's conversion into the console's statistics
// and the page's own refill), the plain table over the records themselves
// (a list of pointers to them, then its refill). The console's clock ends
// only once the context's worker has let go of what the refill handed it
// (the rows its model replaced, the connections that ended): that work is
// counted in every run, however the threads were scheduled. The plain
// side hands nothing to another thread (its records are the benchmark's).
// Before each side's tick, untimed: the context's worker is idle (as in the
// two seconds between ticks) and pending events have run.
//
// Under callgrind (--instr-atstart=no --separate-threads=yes),
// QUORVANE_BENCH_PROFILE=console or =plain instruments that side's clock
// alone (its warm-up ticks too: three more than `ticks`), on every thread:
// the conversion's workers count with the GUI thread.
template <typename Record, typename Key>
SideBySideTimes runMonitoringTicks(int ticks, const std::vector<std::vector<Record>>& lists, QTableView* consoleView,
                                   const std::function<void(const std::vector<Record>&)>& consoleRefill,
                                   PlainConnectionTable<const Record*, Key>& plain,
                                   const std::function<void(const Record* const&)>& read)
{
    auto* ctx = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    auto settle = [ctx] {
        ctx->waitForRetiredData();
        QApplication::processEvents();
    };
    const QByteArray profile = qgetenv("QUORVANE_BENCH_PROFILE");
    const bool profileConsole = profile == "console";
    const bool profilePlain = profile == "plain";
    size_t consoleTick = 0;
    size_t plainTick = 0;
    const std::function<double()> console = [&] {
        const std::vector<Record>& list = lists[++consoleTick % lists.size()];
        settle();
        if (profileConsole)
            CALLGRIND_START_INSTRUMENTATION;
        const double ms = elapsedMs([&] {
            consoleRefill(list);
            if (!runUntilPainted(consoleView->viewport()))
                std::fprintf(stderr, "the console's table did not repaint\n");
            ctx->waitForRetiredData();
        });
        if (profileConsole)
            CALLGRIND_STOP_INSTRUMENTATION;
        return ms;
    };
    const std::function<double()> baseline = [&] {
        const std::vector<Record>& list = lists[++plainTick % lists.size()];
        settle();
        if (profilePlain)
            CALLGRIND_START_INSTRUMENTATION;
        const double ms = elapsedMs([&] {
            plain.refill(recordPointers(list), read);
            if (!runUntilPainted(plain.view().viewport()))
                std::fprintf(stderr, "the plain table did not repaint\n");
        });
        if (profilePlain)
            CALLGRIND_STOP_INSTRUMENTATION;
        return ms;
    };
    return runSideBySide(ticks, 3, console, baseline);
}

// The figures of runMonitoringTicks, with a line about the remote call
// (`callNote`) and whether the console kept the selected connection.
inline void printMonitoringTicks(const std::string& title, const SideBySideTimes& times, const std::string& callNote,
                                 bool kept)
{
    std::printf("%s, refill until the table has repainted, %zu pairs (%s)\n", title.c_str(), times.ratio.size(),
                qPrintable(QGuiApplication::platformName()));
    printSideBySide("console table", "plain table", times);
    std::printf("  share of the 2000 ms interval: %.2f %% (median)\n", spreadOf(times.subject).median / 20.0);
    std::printf("  %s\n", callNote.c_str());
    std::printf("  selection kept: %s\n", kept ? "yes" : "NO");
    printMachineLoad();
}

} // namespace quorvane::bench
