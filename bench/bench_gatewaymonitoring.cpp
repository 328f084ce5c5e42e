// Monitoring tick benchmark of the RD Gateway page: the refill of the
// connection table (model, sort by id, selection kept on its connection,
// details, scroll position) until the table has repainted, without the remote
// call, side by side with a plain table model over the same records refilled
// and painted the same way (MonitoringBench.h); the per-pair ratio as min,
// median and max. Both sides start from the wire records of the answer: the
// console's clock includes their conversion into its statistics. The remote
// call is timed on its own for comparison.
//
//   bench_gatewaymonitoring [N] [ticks] [churn]   (defaults: 5000, 50)
//
// The window is connected to a stand-in whose gateway reports N connections,
// shows the Monitoring tab with a connection in the middle selected, and
// every tick gets a list in a new order with moved-on counters; with
// "churn" a tenth of the connections of each tick have ended and as many
// are new (Churn.h). The console's clock ends once the worker has let go of
// what the refill handed it (MonitoringBench.h).

#include "AppContextQuorvaneAdmin.h"
#include "Churn.h"
#include "MonitoringBench.h"
#include "StandinServer.h"
#include "gateway/GatewayStandin.h"
#include "gatewaypage.h"
#include "QSortedConnectionModels.h"
#include "monitoringtab.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QTabWidget>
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

using quorvane::standin::GatewayStandin;
using quorvane::standin::StandinServer;
using veltrano::data::rdgateway::QClientStatistic;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// The connection numbered i: its id i + 1, its texts and counters made from i.
veltrano::thrift::common::RDGatewayConnectionStatistic oneConnection(int i)
{
    veltrano::thrift::common::RDGatewayConnectionStatistic c;
    c.__set_connectionCookie("{" + std::to_string(100000 + i) + "-BENCH}");
    c.__set_connectionID(i + 1);
    c.__set_userName("EXAMPLE\\user" + std::to_string(i % 700));
    c.__set_connectedOn(1700000000 + i);
    c.__set_connectionDuration(3600 + i);
    c.__set_inactiveDuration(i % 300);
    c.__set_targetComputer("rdsh" + std::to_string(i % 40) + ".example.org");
    c.__set_clientIP("198.51.100." + std::to_string(i % 250));
    c.__set_port(3389);
    c.__set_protocol(1);
    c.__set_byteSent(int64_t(i) * 65536);
    c.__set_bytesReceived(int64_t(i) * 8192);
    c.__set_transportMode(i % 2 ? 1 : 2);
    c.__set_countryCodeClient(i % 3 ? "DE" : "SE");
    c.__set_countryCodeTarget("DE");
    return c;
}

std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> connections(int n)
{
    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.push_back(oneConnection(i));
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
    server.service<GatewayStandin>("gw").setConnections(connections(n));
    veltrano::gui::MainWindow* window = quorvane::bench::logOnMonitoringWindow(server, settingsDir);
    if (!window)
        return 1;
    AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
    window->switchToPage(veltrano::gui::GatewayMonitoring);
    auto* page = window->findChild<veltrano::gui::gateway::GatewayPage*>();
    auto* view = window->findChild<QTableView*>(QStringLiteral("page5_monitoringList"));
    // The ticks are driven here, not by the page's timers: the page's show
    // starts them in the events it leaves, so they are stopped once those
    // have run (a timer left running polls the stand-in inside the clocks).
    quorvane::bench::runUntilIdle();
    page->stopTimers();
    QApplication::processEvents();
    view->selectRow(n / 2);

    // The remote call alone, for comparison.
    QElapsedTimer clock;
    std::vector<double> fetchTimes;
    for (int i = 0; i < 5; ++i) {
        clock.start();
        (void)ctx->rdgwGetConnectionStatistics();
        fetchTimes.push_back(clock.nsecsElapsed() / 1e6);
    }
    // The answers of the ticks, as wire records: the stand-in's in a new
    // order with moved-on counters each time; with churn, a tenth of the
    // connections of each tick ended and as many new ones in their places
    // (Churn.h), the selected one kept. One answer for every tick, the
    // warm-up ticks too: none comes round twice.
    using Record = veltrano::thrift::common::RDGatewayConnectionStatistic;
    std::mt19937 random(7);
    std::vector<std::vector<Record>> lists;
    for (int t = 0; t <= ticks + 3; ++t) {
        std::vector<Record> list;
        list.reserve(n);
        for (int place = 0; place < n; ++place) {
            Record c = oneConnection(churn ? quorvane::bench::churnedConnection(place, t, n, n / 2) : place);
            c.byteSent += int64_t(t) * 65536;
            c.connectionDuration += 2 * t;
            list.push_back(std::move(c));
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
    const QString selected = view->model()->index(view->currentIndex().row(), 0).data().toString();

    // The baseline: the same records in a plain table of the same size.
    using Plain = quorvane::bench::PlainConnectionTable<const Record*, std::string>;
    Plain plain(
        view,
        [](const Record* const& c, int column, int role) {
            return veltrano::data::connectionCell(column, role, c->connectionID, QString::fromStdString(c->userName),
                                                  QString::fromStdString(c->clientIP),
                                                  QString::fromStdString(c->countryCodeClient), c->connectedOn,
                                                  c->connectionDuration, c->inactiveDuration);
        },
        [](const Record* const& c) { return c->connectionCookie; },
        [](const Record* const& c) {
            return quorvane::bench::PlainSortFields{qint64(uint(c->connectionID)), c->userName.c_str(),
                                                    quorvane::bench::shownAddress(c->clientIP), c->connectedOn,
                                                    c->connectionDuration, c->inactiveDuration};
        });
    plain.showFirst(quorvane::bench::recordPointers(lists[0]), n / 2);

    volatile qint64 sink = 0;
    const quorvane::bench::SideBySideTimes times = quorvane::bench::runMonitoringTicks<Record, std::string>(
        ticks, lists, view, consoleRefill, plain,
        [&sink](const Record* const& c) { sink = sink + c->byteSent + c->port; });
    if (page->clientStatisticsTimer()->isActive() || page->serverStatusTimer()->isActive()) {
        std::fprintf(stderr, "the page's timers ran during the ticks: the figures are not its refill's alone\n");
        return 1;
    }
    const bool kept = view->model()->index(view->currentIndex().row(), 0).data().toString() == selected;

    char note[160];
    std::snprintf(note, sizeof note, "remote call %.2f ms (median, not part of the tick)",
                  quorvane::bench::medianMs(fetchTimes));
    quorvane::bench::printMonitoringTicks("RD Gateway monitoring tick at " + std::to_string(n) + " connections"
                                              + (churn ? ", a tenth new each tick" : ""),
                                          times,
                                          note, kept);

    ctx->disconnectServer();
    server.stop();
    ctx->shutdown();
    return kept ? 0 : 1;
}
