#include "StandinScale.h"

#include "StandinServer.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::standin {

namespace {

// Serialises the record into memory and counts the bytes there. That is the record alone, without
// the message header or the HTTP header of a real reply.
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
    // Without a sample there is nothing to copy, and the modulo below would divide by zero.
    if (sample.empty()) {
        return out;
    }
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // With three samples, entry 4 starts as a copy of sample 1 (4 % 3) and is then changed by
        // vary.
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

std::string dotted(int a, int i)
{
    return std::to_string(a) + "." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "."
           + std::to_string(i & 255);
}

} // namespace

void seedAtScale(StandinServer& server, int n)
{
    auto& qv = server.service<MainStandin>("qv");
    // Each block below works in this way: copy the record, replace some of its lists, store it
    // back. Lists not named here keep their content.
    veltrano::thrift::AllData all = qv.allData();
    all.wolEntries = scaled(all.wolEntries, n / 2, [](auto& e, int i) {
        e.id = i + 1;
        e.HostIP = dotted(10, i);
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
        // Members use the names given to the users above: with n = 10, group 4 holds user-8 and
        // user-9. As i stays below n / 2, 2 * i + 1 stays below n and no user is in two groups.
        g.groupUsers = {numbered("user", (2 * i) % n), numbered("user", (2 * i + 1) % n)};
    });
    qv.setUserDatabase(users);

    auto& gw = server.service<GatewayStandin>("gw");
    veltrano::thrift::rdgateway::RDGatewayConfig gateway = gw.config();
    gateway.connectionAuthorizations = scaled(gateway.connectionAuthorizations, n / 5, [](auto& p, int i) {
        p.uid = i + 1;
        // The order has 16 bits, so it counts up to 32767, which is reached at n = 163840.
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
    // The blocked clients are not part of the config record, so they are read and stored on their
    // own.
    sec.setBlockedClients(scaled(sec.blockedClients(), n, [](auto& b, int i) { b.ip = dotted(192, i); }));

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

size_t largestLoadAnswerBytes(StandinServer& server)
{
    // Serialises all six records in full on each call, which takes noticeable time at a large
    // scale. The list of blocked clients is not measured.
    return std::max({wireSize(server.service<MainStandin>("qv").allData()),
                     wireSize(server.service<MainStandin>("qv").userDatabase()),
                     wireSize(server.service<GatewayStandin>("gw").config()),
                     wireSize(server.service<WebAccessStandin>("waa").data()),
                     wireSize(server.service<SecurityStandin>("sec").config()),
                     wireSize(server.service<WebClientStandin>("wca").data())});
}

} // namespace quorvane::standin
