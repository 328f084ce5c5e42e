#pragma once

// What the monitoring pages' benchmarks share: the console's window logged
// on to a stand-in the benchmark has seeded, the median of a run's times, a
// clock that waits for a table's repaint, and the baseline of a tick: the
// plain table of every tick benchmark (PlainConnectionTable.h) over the same
// records, sorted by id as the pages sort at first, and painted.

#include "AppContextQuorvaneAdmin.h"
#include "Churn.h"
#include "Painted.h"
#include "PlainConnectionTable.h"
#include "SideBySide.h"
#include "StandinServer.h"
#include "mainwindow.h"
#include "monitoringtab.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QList>
#include <QScopedPointer>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QMouseEvent>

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
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::bench {

// The profilers' switch around the side QUORVANE_BENCH_PROFILE names:
// callgrind's markers, and for `perf record --control fifo:CTL,ACK -D -1`
// the same fifos in QUORVANE_BENCH_PERF_CTL and QUORVANE_BENCH_PERF_ACK,
// so that a sampled profile holds that side's clocks alone.
inline void profileSide(bool on)
{
    if (on)
        CALLGRIND_START_INSTRUMENTATION;
    else
        CALLGRIND_STOP_INSTRUMENTATION;
    // Opened once and kept: perf reads its fifo while a writer holds it.
    static std::FILE* const control = [] {
        const QByteArray path = qgetenv("QUORVANE_BENCH_PERF_CTL");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
    }();
    static std::FILE* const ack = [] {
        const QByteArray path = qgetenv("QUORVANE_BENCH_PERF_ACK");
        return path.isEmpty() || !control ? nullptr : std::fopen(path.constData(), "r");
    }();
    if (!control)
        return;
    std::fputs(on ? "enable\n" : "disable\n", control);
    std::fflush(control);
    char answer[16];
    if (ack && !std::fgets(answer, sizeof answer, ack))
        std::fprintf(stderr, "perf did not acknowledge\n");
}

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
            profileSide(true);
        const double ms = elapsedMs([&] {
            consoleRefill(list);
            if (!runUntilPainted(consoleView->viewport()))
                std::fprintf(stderr, "the console's table did not repaint\n");
            ctx->waitForRetiredData();
        });
        if (profileConsole)
            profileSide(false);
        return ms;
    };
    const std::function<double()> baseline = [&] {
        const std::vector<Record>& list = lists[++plainTick % lists.size()];
        settle();
        if (profilePlain)
            profileSide(true);
        const double ms = elapsedMs([&] {
            plain.refill(recordPointers(list), read);
            if (!runUntilPainted(plain.view().viewport()))
                std::fprintf(stderr, "the plain table did not repaint\n");
        });
        if (profilePlain)
            profileSide(false);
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

// Clicks the title of `column` in `view`'s header, as the administrator
// does, and waits until the view has repainted.
inline void clickColumnTitle(QTableView* view, int column)
{
    QHeaderView* header = view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    if (!runUntilPainted(view->viewport()))
        std::fprintf(stderr, "the table did not repaint after the click\n");
}

// What a monitoring page's benchmark gives runMonitoringPage: its page, the
// stand-in's seed, its wire records and what its plain table reads of them.
template <typename Page, typename Record, typename Key>
struct MonitoringPageBench {
    // "RD Gateway", and what a row is: "connections".
    std::string title;
    std::string rows;
    veltrano::gui::MainWindowRoute route;
    QString viewName;
    // The record numbered i.
    std::function<Record(int)> record;
    // Gives the stand-in the records of the first answer.
    std::function<void(quorvane::standin::StandinServer&, std::vector<Record>)> seed;
    // The remote call alone.
    std::function<void()> fetch;
    typename PlainConnectionTable<const Record*, Key>::Cell cell;
    const Key Record::*key;
    std::function<PlainSortFields(const Record* const&)> sortFields;
    // The details the console shows of the selected record, which the plain
    // table shows too: their titles, and the texts of a record into the
    // labels beside them (as many).
    QStringList detailTitles;
    std::function<void(const Record* const&, const QList<QLabel*>&)> showDetails;
};

// The target computer as the details show it: its flag (a country with one)
// before its name.
inline void showPlainTarget(QLabel* label, const std::string& computer, const std::string& country)
{
    const QString name = QString::fromStdString(computer);
    if (country.empty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(name);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<img src=\":/flags/") + QString::fromStdString(country).toLower()
                   + QStringLiteral(".png\"  height=\"10\"> ") + name.toHtmlEscaped());
}

// The main() of a monitoring page's benchmark:
//
//   bench_<page>monitoring [N] [ticks] [churn|scattered|server] [sort=COLUMN[d]] [click]
//   (defaults: 5000, 50, no churn, sorted by id ascending)
//
// The window is connected to a stand-in seeded with N records, shows the
// Monitoring tab with a row in the middle selected, and every tick gets a
// list in a new order with moved-on counters; with "churn" a tenth of the
// connections of each tick have ended (side by side in a table sorted by
// id) and as many are new, with "scattered" the tenth that ended is spread
// over the whole list and the new ids fall between earlier ones (Churn.h),
// with "server" as scattered but as a server gives it: the new ids above
// every id before, every answer by id. "sort=" sorts both tables by that column
// before the ticks (as a click on its title does; "d" descending). "click"
// instead times one pair: the first click onto the user column's title,
// which sorts by a text (under the profiler, QUORVANE_BENCH_PROFILE selects
// the side as for the ticks). The remote call is timed on its own, and so
// is the whole tick as the timer runs it (call and refill).
template <typename Page, typename Record, typename Key>
int runMonitoringPage(int argc, char** argv, const MonitoringPageBench<Page, Record, Key>& bench)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int ticks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    ChurnShape churn = ChurnShape::None;
    int sortColumn = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool click = false;
    for (int i = 3; i < argc; ++i) {
        if (churnShapeNamed(argv[i]) != ChurnShape::None)
            churn = churnShapeNamed(argv[i]);
        click = click || std::strcmp(argv[i], "click") == 0;
        if (std::strncmp(argv[i], "sort=", 5) == 0) {
            sortColumn = std::min(5, std::max(0, std::atoi(argv[i] + 5)));
            if (std::strchr(argv[i] + 5, 'd'))
                order = Qt::DescendingOrder;
        }
    }

    QTemporaryDir settingsDir; // settings of this run only, never the user's
    quorvane::standin::StandinServer server(monitoringStandinOptions());
    {
        std::vector<Record> first;
        first.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            first.push_back(bench.record(i));
        bench.seed(server, std::move(first));
    }
    veltrano::gui::MainWindow* window = logOnMonitoringWindow(server, settingsDir);
    if (!window)
        return 1;
    auto* ctx = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    window->switchToPage(bench.route);
    auto* page = window->findChild<Page*>();
    auto* view = window->findChild<QTableView*>(bench.viewName);
    if (!page || !view) {
        std::fprintf(stderr, "the page or its table is missing\n");
        return 1;
    }
    auto* tab = page->monitoringTab();
    // The ticks are driven here, not by the page's timers: the page's show
    // starts them in the events it leaves, so they are stopped once those
    // have run (a timer left running polls the stand-in inside the clocks).
    runUntilIdle();
    page->stopTimers();
    QApplication::processEvents();
    view->selectRow(n / 2);

    // The remote call alone, and the whole tick as the timer runs it.
    QElapsedTimer clock;
    std::vector<double> fetchTimes;
    std::vector<double> tickTimes;
    for (int i = 0; i < 5; ++i) {
        clock.start();
        bench.fetch();
        fetchTimes.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        tab->updateSessions();
        QApplication::processEvents();
        tickTimes.push_back(clock.nsecsElapsed() / 1e6);
    }

    // The answers of the ticks, as wire records: the stand-in's in a new
    // order with moved-on counters each time; with churn, a tenth of the
    // connections of each tick ended and as many new ones in their places
    // (Churn.h), the selected one kept. A server's churn keeps the order:
    // every answer by id. One answer for every tick, the
    // warm-up ticks too: none comes round twice.
    std::mt19937 random(7);
    std::vector<std::vector<Record>> lists;
    for (int t = 0; t <= ticks + 3; ++t) {
        std::vector<Record> list;
        list.reserve(std::size_t(n));
        for (int place = 0; place < n; ++place) {
            Record record = bench.record(churnedConnection(place, t, n, n / 2, churn));
            record.byteSent += int64_t(t) * 65536;
            record.connectionDuration += 2 * t;
            list.push_back(std::move(record));
        }
        if (churnShuffled(churn))
            std::shuffle(list.begin(), list.end(), random);
        else
            std::sort(list.begin(), list.end(),
                      [](const Record& a, const Record& b) { return a.connectionID < b.connectionID; });
        lists.push_back(std::move(list));
    }
    // The console's tick from the answer: the context's refill of the
    // connections the tab knows (only new ones converted), then the page's
    // refill in place.
    const std::function<void(const std::vector<Record>&)> consoleRefill = [tab](const std::vector<Record>& list) {
        tab->showRefilled(tab->sessionRefill().refill(list, tab->shown()));
    };

    if (!click && (sortColumn != 0 || order != Qt::AscendingOrder))
        view->sortByColumn(sortColumn, order);
    consoleRefill(lists[0]); // warm-up
    runUntilPainted(view->viewport());
    auto shownId = [view] { return view->model()->index(view->currentIndex().row(), 0).data().toString(); };
    const QString selected = shownId();

    // The baseline: the same records in a plain table of the same size.
    PlainConnectionTable<const Record*, Key> plain(view, bench.cell, bench.key, bench.sortFields,
                                                   click ? 0 : sortColumn, click ? Qt::AscendingOrder : order);
    // The selected record's details, shown below the plain table as the
    // console shows them below its own.
    const QList<QLabel*> details = plain.addDetails(bench.detailTitles);
    const std::function<void(const Record* const&)> read = [&bench, &details](const Record* const& record) {
        if (record)
            bench.showDetails(record, details);
    };
    plain.showFirst(recordPointers(lists[0]), n / 2);
    read(plain.selectedRecord());
    // Scrolled as the console's table is: the same rows painted.
    plain.view().verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    plain.view().horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
    // What showing the plain window left for later (a repaint of the
    // console's window, which is no longer the active one) is done before
    // either side's first clock.
    runUntilIdle();

    std::string title = bench.title + " monitoring";
    SideBySideTimes times;
    if (click) {
        // One pair: each side's first click onto the user column, from the
        // table of the first answer sorted by id.
        const QByteArray profile = qgetenv("QUORVANE_BENCH_PROFILE");
        auto clicked = [&profile](const char* side, QTableView* table) {
            runUntilIdle();
            if (profile == side)
                profileSide(true);
            const double ms = elapsedMs([table] { clickColumnTitle(table, 1); });
            if (profile == side)
                profileSide(false);
            return ms;
        };
        times.subject.push_back(clicked("console", view));
        times.baseline.push_back(clicked("plain", &plain.view()));
        times.ratio.push_back(times.subject.back() / times.baseline.back());
        title += ", first click onto the user column";
    } else {
        times = runMonitoringTicks<Record, Key>(ticks, lists, view, consoleRefill, plain, read);
        title += " tick";
    }
    if (page->clientStatisticsTimer()->isActive() || page->serverStatusTimer()->isActive()) {
        std::fprintf(stderr, "the page's timers ran during the ticks: the figures are not its refill's alone\n");
        return 1;
    }
    const bool kept = shownId() == selected;

    char note[160];
    std::snprintf(note, sizeof note, "remote call %.2f ms, whole tick as the timer runs it %.2f ms (medians)",
                  medianMs(fetchTimes), medianMs(tickTimes));
    title += " at " + std::to_string(n) + " " + bench.rows;
    switch (churn) {
    case ChurnShape::None:
        break;
    case ChurnShape::Contiguous:
        title += ", a tenth new each tick";
        break;
    case ChurnShape::Scattered:
        title += ", a tenth new each tick, the ended ones scattered";
        break;
    case ChurnShape::ServerLike:
        title += ", a tenth new each tick as a server gives it (ids rising, the answer by id)";
        break;
    }
    if (!click)
        title += ", sorted by column " + std::to_string(sortColumn) + (order == Qt::DescendingOrder ? " descending" : "");
    printMonitoringTicks(title, times, note, kept);

    ctx->disconnectServer();
    server.stop();
    ctx->shutdown();
    return kept ? 0 : 1;
}

} // namespace quorvane::bench
