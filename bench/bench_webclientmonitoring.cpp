// Monitoring tick benchmark of the RD Web Client page, after the pattern of
// the gateway's: the refill of the session table (model, the sort in force,
// the selection kept on its session by connection id, details, scroll
// positions) until the table has repainted, without the remote call, side by
// side with a plain table model over the same records refilled and painted
// the same way (MonitoringBench.h), both from the wire records of the answer
// (the console's clock includes their conversion into its statistics). The
// remote call is timed on its own, and
// so is the whole tick as the timer runs it (call and refill).
//
//   bench_webclientmonitoring [N] [ticks] [churn]   (defaults: 5000, 50)
//
// The window is connected to a stand-in whose web client proxies N
// sessions, shows the Monitoring tab with a session in the middle selected,
// and every tick gets a list in a new order with moved-on counters; with
// "churn" a tenth of the connections of each tick have ended and as many
// are new (Churn.h). The console's clock ends once the worker has let go
// of what the refill handed it (MonitoringBench.h).

#include "AppContextQuorvaneAdmin.h"
#include "Churn.h"
#include "MonitoringBench.h"
#include "StandinServer.h"
#include "mainwindow.h"
#include "webclient/QWebClientStatistics.h"
#include "webclient/WebClientStandin.h"
#include "QSortedConnectionModels.h"
#include "monitoringtab.h"
#include "webclientpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using quorvane::standin::StandinServer;
using quorvane::standin::WebClientStandin;
using veltrano::data::rdwebclient::QProxyStatistic;
using veltrano::data::rdwebclient::QProxyStatisticPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// The connection numbered i: its id i + 1, its texts and counters made from i.
veltrano::thrift::rdwebclient::ProxyStatistic oneSession(int i)
{
    veltrano::thrift::rdwebclient::ProxyStatistic s;
    s.__set_connectionID(i + 1);
    s.__set_userName("EXAMPLE\\user" + std::to_string(i % 700));
    s.__set_connectedOn(1700000000 + i);
    s.__set_targetComputer("rdsh" + std::to_string(i % 40) + ".example.org");
    s.__set_targetComputerPort(3389);
    s.__set_clientComputer("::ffff:198.51.100." + std::to_string(i % 250));
    s.__set_clientComputerPort(static_cast<int16_t>(40000 + i % 20000));
    s.__set_byteSent(int64_t(i) * 65536);
    s.__set_bytesReceived(int64_t(i) * 8192);
    s.__set_countryCodeClient(i % 3 ? "DE" : "SE");
    s.__set_countryCodeTarget("DE");
    return s;
}

std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> sessions(int n)
{
    std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.push_back(oneSession(i));
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int ticks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const bool churn = argc > 3 && std::strcmp(argv[3], "churn") == 0;

    QTemporaryDir settingsDir; // settings of this run only, never the user's
    StandinServer server(quorvane::bench::monitoringStandinOptions());
    server.service<WebClientStandin>("wca").setSessions(sessions(n));
    veltrano::gui::MainWindow* window = quorvane::bench::logOnMonitoringWindow(server, settingsDir);
    if (!window)
        return 1;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    window->switchToPage(veltrano::gui::WebClientMonitoring);
    auto* page = window->findChild<veltrano::gui::webclient::WebClientPage*>();
    auto* view = window->findChild<QTableView*>(QStringLiteral("webclientMonitoringList"));
    // The ticks are driven here, not by the page's timers: the page's show
    // starts them in the events it leaves, so they are stopped once those
    // have run (a timer left running polls the stand-in inside the clocks).
    quorvane::bench::runUntilIdle();
    page->stopTimers();
    QApplication::processEvents();
    view->selectRow(n / 2);
    const qint32 selected = page->monitoringTab()->currentItem() ? page->monitoringTab()->currentItem()->connectionID() : -1;

    // The remote call alone, and the whole tick as the timer runs it.
    QElapsedTimer clock;
    std::vector<double> fetchTimes;
    std::vector<double> tickTimes;
    for (int i = 0; i < 5; ++i) {
        clock.start();
        (void)ctx->rdwcGetProxyStatistics();
        fetchTimes.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        page->monitoringTab()->updateSessions();
        QApplication::processEvents();
        tickTimes.push_back(clock.nsecsElapsed() / 1e6);
    }

    // The answers of the ticks, as wire records: the stand-in's in a new
    // order with moved-on counters each time; with churn, a tenth of the
    // connections of each tick ended and as many new ones in their places
    // (Churn.h), the selected one kept. One answer for every tick, the
    // warm-up ticks too: none comes round twice.
    using Record = veltrano::thrift::rdwebclient::ProxyStatistic;
    std::mt19937 random(7);
    std::vector<std::vector<Record>> lists;
    for (int t = 0; t <= ticks + 3; ++t) {
        std::vector<Record> list;
        list.reserve(n);
        for (int place = 0; place < n; ++place) {
            Record s = oneSession(churn ? quorvane::bench::churnedConnection(place, t, n, n / 2) : place);
            s.byteSent += int64_t(t) * 65536;
            s.connectionDuration += 2 * t;
            list.push_back(std::move(s));
        }
        std::shuffle(list.begin(), list.end(), random);
        lists.push_back(std::move(list));
    }
    // The console's tick from the answer: the context's refill of the
    // connections the tab knows (only new ones converted), then the page's
    // refill in place.
    const std::function<void(const std::vector<Record>&)> consoleRefill = [page](const std::vector<Record>& list) {
        auto* tab = page->monitoringTab();
        tab->showRefilled(tab->sessionRefill().refill(list, tab->shown()));
    };

    consoleRefill(lists[0]); // warm-up
    quorvane::bench::runUntilPainted(view->viewport());

    // The baseline: the same records in a plain table of the same size.
    using Plain = quorvane::bench::PlainConnectionTable<const Record*, qint32>;
    Plain plain(
        view,
        [](const Record* const& s, int column, int role) {
            return veltrano::data::connectionCell(column, role, s->connectionID, QString::fromStdString(s->userName),
                                                  QString::fromStdString(s->clientComputer),
                                                  QString::fromStdString(s->countryCodeClient), s->connectedOn,
                                                  s->connectionDuration, s->inactivityDuration);
        },
        [](const Record* const& s) { return s->connectionID; },
        [](const Record* const& s) {
            return quorvane::bench::PlainSortFields{qint64(uint(s->connectionID)), s->userName.c_str(),
                                                    quorvane::bench::shownAddress(s->clientComputer), s->connectedOn,
                                                    s->connectionDuration, s->inactivityDuration};
        });
    plain.showFirst(quorvane::bench::recordPointers(lists[0]), n / 2);

    volatile qint64 sink = 0;
    const quorvane::bench::SideBySideTimes times = quorvane::bench::runMonitoringTicks<Record, qint32>(
        ticks, lists, view, consoleRefill, plain,
        [&sink](const Record* const& s) { sink = sink + s->byteSent + s->targetComputerPort; });
    if (page->clientStatisticsTimer()->isActive() || page->serverStatusTimer()->isActive()) {
        std::fprintf(stderr, "the page's timers ran during the ticks: the figures are not its refill's alone\n");
        return 1;
    }
    const bool kept = page->monitoringTab()->currentItem() && page->monitoringTab()->currentItem()->connectionID() == selected;

    char note[160];
    std::snprintf(note, sizeof note, "remote call %.2f ms, whole tick as the timer runs it %.2f ms (medians)",
                  quorvane::bench::medianMs(fetchTimes), quorvane::bench::medianMs(tickTimes));
    quorvane::bench::printMonitoringTicks("RD Web Client monitoring tick at " + std::to_string(n) + " sessions"
                                              + (churn ? ", a tenth new each tick" : ""),
                                          times,
                                          note, kept);

    ctx->disconnectServer();
    server.stop();
    ctx->shutdown();
    return kept ? 0 : 1;
}
