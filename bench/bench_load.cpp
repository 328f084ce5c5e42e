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

#include "SideBySide.h"

#include "AppContextQuorvaneAdmin.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "StandinServer.h"
#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDSecurityAdminService.h"
#include "RDWebAccessAdminService.h"
#include "RDWebClientAdminService.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <thrift/TConfiguration.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/THttpClient.h>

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

namespace {

// Thrift refuses a message above 100 MB by default; larger scales than the
// default N need more. Both sides get the same limit.
constexpr int kMaxMessageSize = 1024 * 1024 * 1024;

// Size of a record on the wire, in bytes.
template <typename Record>
size_t wireSize(const Record& record)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    record.write(&protocol);
    return buffer->available_read();
}

// `count` entries made from the sample list in turn, each made unique by `vary`.
template <typename T, typename Vary>
std::vector<T> scaled(const std::vector<T>& sample, int count, Vary vary)
{
    std::vector<T> out;
    if (sample.empty())
        return out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        T entry = sample[size_t(i) % sample.size()];
        vary(entry, i);
        out.push_back(std::move(entry));
    }
    return out;
}

std::string numbered(const std::string& base, int i)
{
    return base + "-" + std::to_string(i);
}

void seed(StandinServer& server, int n)
{
    auto& qv = server.service<MainStandin>("qv");
    veltrano::thrift::AllData all = qv.allData();
    all.wolEntries = scaled(all.wolEntries, n / 2, [](auto& e, int i) {
        e.id = i + 1;
        e.HostIP = "10." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255);
    });
    qv.setAllData(all);

    veltrano::thrift::common::QVUserDatabase users = qv.userDatabase();
    users.users = scaled(users.users, n, [](auto& u, int i) {
        u.uid = 2000 + i;
        u.name = numbered("user", i);
    });
    users.groups = scaled(users.groups, n / 2, [n](auto& g, int i) {
        g.gid = 5000 + i;
        g.name = numbered("group", i);
        g.groupUsers = {numbered("user", (2 * i) % n), numbered("user", (2 * i + 1) % n)};
    });
    qv.setUserDatabase(users);

    auto& gw = server.service<GatewayStandin>("gw");
    veltrano::thrift::rdgateway::RDGatewayConfig gateway = gw.config();
    gateway.connectionAuthorizations = scaled(gateway.connectionAuthorizations, n / 5, [](auto& p, int i) {
        p.uid = i + 1;
        p.policyOrder = int16_t(i);
        p.policyName = numbered("CAP", i);
    });
    gateway.resourceAuthorizations = scaled(gateway.resourceAuthorizations, n / 5, [](auto& p, int i) {
        p.uid = i + 1;
        p.policyName = numbered("RAP", i);
    });
    gw.setConfig(gateway);

    auto& waa = server.service<WebAccessStandin>("waa");
    veltrano::thrift::rdwebaccess::AllData webAccess = waa.data();
    webAccess.resources = scaled(webAccess.resources, n, [](auto& r, int i) {
        r.id = numbered("resource", i);
        r.title = numbered("Resource", i);
    });
    waa.setData(webAccess);

    auto& sec = server.service<SecurityStandin>("sec");
    veltrano::thrift::security::ServerConfig security = sec.config();
    security.logonHours = scaled(security.logonHours, n, [](auto& h, int i) { h.name = numbered("CORP\\user", i); });
    sec.setConfig(security);
    sec.setBlockedClients(scaled(sec.blockedClients(), n, [](auto& b, int i) {
        b.ip = "192.0." + std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255);
    }));

    auto& wca = server.service<WebClientStandin>("wca");
    veltrano::thrift::rdwebclient::AllData webClient = wca.data();
    webClient.clientPolicies = scaled(webClient.clientPolicies, n / 5, [](auto& p, int i) {
        p.uid = i + 1;
        p.policyOrder = int16_t(i);
        p.policyName = numbered("WCAP", i);
    });
    webClient.serverPolicies = scaled(webClient.serverPolicies, n / 5, [](auto& p, int i) {
        p.uid = i + 1;
        p.policyName = numbered("WRAP", i);
    });
    wca.setData(webClient);
}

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

// The context's load, call for call, with bare generated clients.
class BareLoad {
public:
    BareLoad(const std::string& host, int port, const std::string& fingerprint, const std::string& token,
             const AppContextQuorvaneAdmin& ctx)
        : token_(token), ctx_(ctx)
    {
        using namespace apache::thrift;
        auto store = std::make_shared<transport::InMemoryTrustedFingerprintStore>();
        store->trust(transport::trustedCertificateKey(host, port), fingerprint);
        factory_ = std::make_shared<transport::KmqQuorvaneSSLSocketFactory>(transport::SSLTLS);
        factory_->authenticate(false);
        factory_->setTrustedFingerprintStore(store);
        auto socket = factory_->createSocket(host, port);
        http_ = std::make_shared<transport::THttpClient>(socket, host + ":" + std::to_string(port), "/thrift/binary",
                                                         std::make_shared<TConfiguration>(kMaxMessageSize));
        auto binary = std::make_shared<protocol::TBinaryProtocol>(http_);
        auto mux = [&](const char* name) { return std::make_shared<protocol::TMultiplexedProtocol>(binary, name); };
        qv_ = std::make_shared<veltrano::thrift::QuorvaneServiceClient>(mux("qv"));
        gw_ = std::make_shared<veltrano::thrift::rdgateway::RDGatewayServiceClient>(mux("gw"));
        waa_ = std::make_shared<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient>(mux("waa"));
        aca_ = std::make_shared<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient>(mux("aca"));
        sec_ = std::make_shared<veltrano::thrift::security::RDSecurityAdminServiceClient>(mux("sec"));
        wca_ = std::make_shared<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient>(mux("wca"));
        http_->open();
    }

    // Every call of the context's load; the answers are kept until the next
    // run replaces them, as a client that uses them would.
    bool run()
    {
        Answers answers;
        qv_->getAllData(answers.all, token_);
        qv_->downloadCertificate(answers.pem, token_);
        if (ctx_.isGatewaySupported())
            gw_->getConfig(answers.gateway, token_);
        if (ctx_.isWebAccessSupported())
            waa_->getAllData(answers.webAccess, token_, veltrano::thrift::common::ResourceType::TYPE_ICON);
        if (ctx_.isUserManagementSupported())
            qv_->getUserDatabase(answers.users, token_);
        if (ctx_.isMFASupported())
            aca_->getAllData(answers.authenticator, token_);
        if (ctx_.isBastorinSupported())
            sec_->getAllData(answers.security, token_);
        if (ctx_.isRDWebClientSupported())
            wca_->getAllData(answers.webClient, token_);
        // The previous answers go here, with the local.
        swapAnswers(answers_, answers);
        return true;
    }

private:
    struct Answers {
        veltrano::thrift::AllData all;
        std::string pem;
        veltrano::thrift::rdgateway::RDGatewayConfig gateway;
        veltrano::thrift::rdwebaccess::AllData webAccess;
        veltrano::thrift::common::QVUserDatabase users;
        veltrano::thrift::rdauthenticator::AllData authenticator;
        veltrano::thrift::security::AllData security;
        veltrano::thrift::rdwebclient::AllData webClient;
    };

    // The generated records have no move operations (an assignment would
    // copy them): their own swap exchanges the contents.
    static void swapAnswers(Answers& a, Answers& b)
    {
        using std::swap;
        swap(a.all, b.all);
        swap(a.pem, b.pem);
        swap(a.gateway, b.gateway);
        swap(a.webAccess, b.webAccess);
        swap(a.users, b.users);
        swap(a.authenticator, b.authenticator);
        swap(a.security, b.security);
        swap(a.webClient, b.webClient);
    }

    std::string token_;
    const AppContextQuorvaneAdmin& ctx_;
    Answers answers_;
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> factory_;
    std::shared_ptr<apache::thrift::transport::THttpClient> http_;
    std::shared_ptr<veltrano::thrift::QuorvaneServiceClient> qv_;
    std::shared_ptr<veltrano::thrift::rdgateway::RDGatewayServiceClient> gw_;
    std::shared_ptr<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient> waa_;
    std::shared_ptr<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient> aca_;
    std::shared_ptr<veltrano::thrift::security::RDSecurityAdminServiceClient> sec_;
    std::shared_ptr<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient> wca_;
};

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
    seed(server, n);
    server.start();
    const size_t largestReply = std::max({wireSize(server.service<MainStandin>("qv").allData()),
                                          wireSize(server.service<MainStandin>("qv").userDatabase()),
                                          wireSize(server.service<WebAccessStandin>("waa").data()),
                                          wireSize(server.service<SecurityStandin>("sec").config()),
                                          wireSize(server.service<WebClientStandin>("wca").data())});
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

    BareLoad bare(server.bindAddress(), server.port(), server.certificateFingerprint(), ctx->authToken(), *ctx);

    // What each side's loaded data takes: the heap in use across its first
    // load (once the context has let go of the answers it converted).
    const size_t beforeContext = heapInUse();
    timeMs([&] { return ctx->loadAllAreas(); });
    ctx->waitForRetiredData();
    const size_t contextHeap = heapInUse() - beforeContext;
    const size_t beforeBare = heapInUse();
    timeMs([&] { return bare.run(); });
    const size_t bareHeap = heapInUse() - beforeBare;

    using namespace quorvane::bench;
    // The context lets go of the previous load on a worker thread after the
    // load has answered; that work is waited for outside the time, so that
    // it overlaps neither side's next run.
    const std::function<double()> contextSide = [&] {
        const double ms = timeMs([&] { return ctx->loadAllAreas(); });
        ctx->waitForRetiredData();
        return ms;
    };
    const std::function<double()> bareSide = [&] { return timeMs([&] { return bare.run(); }); };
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

    ctx->disconnectServer();
    server.stop();
    ctx->shutdown();
    return 0;
}
