// Monitoring tick benchmark of the RD Web Client page: the refill of the
// session table (model, the sort in force, selection kept on its session by
// connection id, details, scroll positions) until the table has
// repainted, without the remote call, side by side with a plain table model
// over the same records refilled and painted the same way; the per-pair
// ratio as min, median and max. Both sides start from the wire records of
// the answer: the console's clock includes their conversion into its
// statistics. The arguments, the churn and the first click onto a text
// column are runMonitoringPage's (MonitoringBench.h):
//
//   bench_webclientmonitoring [N] [ticks] [churn|scattered] [sort=COLUMN[d]] [click]

#include "AppContextQuorvaneAdmin.h"
#include "MonitoringBench.h"
#include "QSortedConnectionModels.h"
#include "StandinServer.h"
#include "bytestext.h"
#include "webclient/WebClientStandin.h"
#include "webclientpage.h"

#include <QLabel>
#include <QList>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using quorvane::standin::StandinServer;
using quorvane::standin::WebClientStandin;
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

} // namespace

int main(int argc, char** argv)
{
    using Record = veltrano::thrift::rdwebclient::ProxyStatistic;
    quorvane::bench::MonitoringPageBench<veltrano::gui::webclient::WebClientPage, Record, qint32> bench;
    bench.title = "RD Web Client";
    bench.rows = "sessions";
    bench.route = veltrano::gui::WebClientMonitoring;
    bench.viewName = QStringLiteral("webclientMonitoringList");
    bench.record = oneSession;
    bench.seed = [](StandinServer& server, std::vector<Record> records) {
        server.service<WebClientStandin>("wca").setSessions(std::move(records));
    };
    bench.fetch = [] { (void)AppContextQuorvaneAdmin::instance()->rdwcGetProxyStatistics(); };
    bench.cell = [](const Record* const& c, int column, int role) {
        return veltrano::data::connectionCell(column, role, c->connectionID, QString::fromStdString(c->userName),
                                                  QString::fromStdString(c->clientComputer),
                                                  QString::fromStdString(c->countryCodeClient), c->connectedOn,
                                                  c->connectionDuration, c->inactivityDuration);
    };
    bench.key = &Record::connectionID;
    bench.sortFields = [](const Record* const& c) {
        return quorvane::bench::PlainSortFields{qint64(uint(c->connectionID)), c->userName.c_str(),
                                                quorvane::bench::shownAddress(c->clientComputer), c->connectedOn,
                                                c->connectionDuration, c->inactivityDuration};
    };
    bench.detailTitles = QStringList{QStringLiteral("Target computer:"), QStringLiteral("Target port:"),
                          QStringLiteral("Sent to server:"), QStringLiteral("Sent to client:")};
    bench.showDetails = [](const Record* const& c, const QList<QLabel*>& labels) {
        quorvane::bench::showPlainTarget(labels.at(0), c->targetComputer, c->countryCodeTarget);
        labels.at(1)->setText(QString::number(c->targetComputerPort));
        labels.at(2)->setText(veltrano::gui::getBytesInText(quint64(std::max<int64_t>(0, c->bytesReceived))));
        labels.at(3)->setText(veltrano::gui::getBytesInText(quint64(std::max<int64_t>(0, c->byteSent))));
    };
    return quorvane::bench::runMonitoringPage(argc, argv, bench);
}
