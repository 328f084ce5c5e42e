// Monitoring tick benchmark of the RD Gateway page: the refill of the
// connection table (model, the sort in force, selection kept on its
// connection, details, scroll position) until the table has
// repainted, without the remote call, side by side with a plain table model
// over the same records refilled and painted the same way; the per-pair
// ratio as min, median and max. Both sides start from the wire records of
// the answer: the console's clock includes their conversion into its
// statistics. The arguments, the churn and the first click onto a text
// column are runMonitoringPage's (MonitoringBench.h):
//
//   bench_gatewaymonitoring [N] [ticks] [churn|scattered] [sort=COLUMN[d]] [click]

#include "AppContextQuorvaneAdmin.h"
#include "MonitoringBench.h"
#include "QSortedConnectionModels.h"
#include "StandinServer.h"
#include "bytestext.h"
#include "gateway/GatewayStandin.h"
#include "gatewaypage.h"

#include <QLabel>
#include <QList>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using quorvane::standin::GatewayStandin;
using quorvane::standin::StandinServer;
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

} // namespace

int main(int argc, char** argv)
{
    using Record = veltrano::thrift::common::RDGatewayConnectionStatistic;
    quorvane::bench::MonitoringPageBench<veltrano::gui::gateway::GatewayPage, Record, std::string> bench;
    bench.title = "RD Gateway";
    bench.rows = "connections";
    bench.route = veltrano::gui::GatewayMonitoring;
    bench.viewName = QStringLiteral("page5_monitoringList");
    bench.record = oneConnection;
    bench.seed = [](StandinServer& server, std::vector<Record> records) {
        server.service<GatewayStandin>("gw").setConnections(std::move(records));
    };
    bench.fetch = [] { (void)AppContextQuorvaneAdmin::instance()->rdgwGetConnectionStatistics(); };
    bench.cell = [](const Record* const& c, int column, int role) {
        return veltrano::data::connectionCell(column, role, c->connectionID, QString::fromStdString(c->userName),
                                                  QString::fromStdString(c->clientIP),
                                                  QString::fromStdString(c->countryCodeClient), c->connectedOn,
                                                  c->connectionDuration, c->inactiveDuration);
    };
    bench.key = &Record::connectionCookie;
    bench.sortFields = [](const Record* const& c) {
        return quorvane::bench::PlainSortFields{qint64(uint(c->connectionID)), c->userName.c_str(),
                                                quorvane::bench::shownAddress(c->clientIP), c->connectedOn,
                                                c->connectionDuration, c->inactiveDuration};
    };
    bench.detailTitles = QStringList{QStringLiteral("Target computer:"), QStringLiteral("Target port:"),
                          QStringLiteral("Connection type:"), QStringLiteral("Sent to server:"),
                          QStringLiteral("Sent to client:")};
    bench.showDetails = [](const Record* const& c, const QList<QLabel*>& labels) {
        quorvane::bench::showPlainTarget(labels.at(0), c->targetComputer, c->countryCodeTarget);
        labels.at(1)->setText(QString::number(c->port));
        labels.at(2)->setText(c->transportMode == 1 ? QStringLiteral("Chunked") : QStringLiteral("WebSocket"));
        labels.at(3)->setText(veltrano::gui::getBytesInText(quint64(std::max<int64_t>(0, c->bytesReceived))));
        labels.at(4)->setText(veltrano::gui::getBytesInText(quint64(std::max<int64_t>(0, c->byteSent))));
    };
    return quorvane::bench::runMonitoringPage(argc, argv, bench);
}
