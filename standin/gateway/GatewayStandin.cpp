/*
 * Plays the gateway administration service from memory: policies and server settings, a list of
 * connections, and the directory look-ups, which it passes on to DirectorySample. The object is
 * itself the Thrift handler, and its public calls hold the context's mutex; those that need a
 * session check the token before they read or change anything. Each request for the connection
 * list raises a poll counter, from which the moving figures and the coming and going of one
 * transient connection are worked out. Disconnects, messages and wake-up requests are recorded so
 * that tests can ask for them.
 */
#include "GatewayStandin.h"

#include "gateway/AdminLogon.h"

#include <thrift/TProcessor.h>

#include <algorithm>
#include <cctype>

namespace quorvane::standin {

using namespace veltrano::thrift::rdgateway;
using veltrano::thrift::common::ConnectionAuthorizationPolicy;
using veltrano::thrift::common::DomainInfo;
using veltrano::thrift::common::LoginAuthInfo;
using veltrano::thrift::common::RDGatewayConnectionStatistic;
using veltrano::thrift::common::ResourceAuthorizationPolicy;
using veltrano::thrift::common::UserGroupInfo;
using veltrano::thrift::common::UserGroupInfoResolve;

namespace {

// One day in seconds, the unit of the time stamps here.
constexpr int64_t kDay = 86400;

ConnectionAuthorizationPolicy clientPolicy(int32_t uid, const std::string& name, int16_t order, bool enabled,
    int32_t methods, std::vector<std::string> users, std::vector<std::string> clients, int16_t redirection,
    int16_t deviceOptions, int64_t lastUpdated)
{
    ConnectionAuthorizationPolicy p;
    p.__set_uid(uid);
    p.__set_policyName(name);
    p.__set_policyOrder(order);
    p.__set_enabled(enabled);
    p.__set_methodes(methods);
    p.__set_userGroupMemebership(std::move(users));
    p.__set_clientComputerGroupMembership(std::move(clients));
    p.__set_redirection(redirection);
    p.__set_customDeviceOptions(deviceOptions);
    p.__set_lastUpdated(lastUpdated);
    return p;
}

ResourceAuthorizationPolicy serverPolicy(int32_t uid, const std::string& name, const std::string& description,
    bool enabled, std::vector<std::string> users, std::vector<std::string> computers, const std::string& ports,
    int64_t lastUpdated)
{
    ResourceAuthorizationPolicy p;
    p.__set_uid(uid);
    p.__set_policyName(name);
    p.__set_policyDescription(description);
    p.__set_enabled(enabled);
    p.__set_userGroups(std::move(users));
    p.__set_computerIps(std::move(computers));
    p.__set_portList(ports);
    p.__set_lastUpdated(lastUpdated);
    return p;
}

// Ports travel as i16; ports above 32767 arrive as negative numbers.
int16_t wirePort(int port)
{
    // Going through uint16_t keeps the 16 bits as they are: 40001 travels as 40001 - 65536 =
    // -25535, and a receiver gets the port back by reading it as unsigned.
    return static_cast<int16_t>(static_cast<uint16_t>(port));
}

// Transport mode and country codes are left unset here; the caller adds them where a sample should
// have them.
RDGatewayConnectionStatistic connection(const std::string& cookie, int32_t id, const std::string& user,
    int64_t connectedOn, int64_t duration, int64_t idle, const std::string& target, const std::string& clientIP,
    int port, int64_t sent, int64_t received)
{
    RDGatewayConnectionStatistic c;
    c.__set_connectionCookie(cookie);
    c.__set_connectionID(id);
    c.__set_userName(user);
    c.__set_connectedOn(connectedOn);
    c.__set_connectionDuration(duration);
    c.__set_inactiveDuration(idle);
    c.__set_targetComputer(target);
    c.__set_clientIP(clientIP);
    c.__set_port(wirePort(port));
    c.__set_protocol(1);
    c.__set_byteSent(sent);
    c.__set_bytesReceived(received);
    return c;
}

// Empty text counts as blank too, since all_of is true for an empty range.
bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Twelve hex digits, optionally grouped by ':', '-' or '.'.
bool isMacAddress(const std::string& text)
{
    // Only the number of digits is checked, not where the separators stand, so "00-11-22-33-44-55"
    // and "0011.2233.4455" both pass. Empty text has no digits and fails.
    int digits = 0;
    for (unsigned char c : text) {
        if (std::isxdigit(c))
            ++digits;
        else if (c != ':' && c != '-' && c != '.')
            return false;
    }
    return digits == 12;
}

// Treats a list of policies as the server does on a save; it fits both kinds because they share
// the fields used. It returns false at the first blank name and then leaves the list as it was,
// because the result is built on the side.
template <typename Policy>
bool keepPoliciesLikeServer(std::vector<Policy>& policies, StandinContext& context)
{
    std::vector<Policy> kept;
    for (Policy p : policies) {
        // Deleted policies go first, so one with a blank name does not make the save fail.
        if (p.lastUpdated == -1)
            continue;
        if (isBlank(p.policyName))
            return false;
        // A stamp of 0 marks a new or changed policy; other stamps are kept, so untouched policies
        // keep their date.
        if (p.lastUpdated == 0)
            p.__set_lastUpdated(context.now());
        // A uid of 0 means that the policy has none yet. The number comes from the context's
        // serial counter, which both kinds of policy draw on.
        if (p.uid == 0)
            p.__set_uid(static_cast<int32_t>(context.nextSerial()));
        kept.push_back(std::move(p));
    }
    policies = std::move(kept);
    return true;
}

} // namespace

GatewayStandin::GatewayStandin(StandinContext& context)
    : context_(context)
{
    reset();
}

std::shared_ptr<apache::thrift::TProcessor> GatewayStandin::processor()
{
    // The service outlives its processor; the handle must not delete it.
    std::shared_ptr<RDGatewayServiceIf> handler(static_cast<RDGatewayServiceIf*>(this), [](RDGatewayServiceIf*) {});
    // As the handle does not own the service, a processor must not be used after the service is
    // gone.
    return std::make_shared<RDGatewayServiceProcessor>(handler);
}

// Brings back the complete sample, including the poll counter, the records of past calls and the
// directory. Times are set relative to now, so the sample keeps its apparent age.
void GatewayStandin::reset()
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    const int64_t now = context_.now();

    // Starting from an empty configuration clears fields that an earlier save or setConfig() had
    // set and the lines below do not.
    config_ = RDGatewayConfig();
    // Orders 1, 2 and 4: the server does not close gaps left by deletions.
    config_.__set_connectionAuthorizations({
        clientPolicy(101, "Alle Mitarbeiter – Passwort", 1, true, 1, {"EXAMPLE\\Domain Users"}, {}, 1, 0,
            now - 30 * kDay),
        clientPolicy(102, "Externe Dienstleister", 2, true, 3, {"EXAMPLE\\Büro Köln", "EXAMPLE\\zoë.ångström"},
            {"192.168.10.0/24", "10.20.30.40-10.20.30.60"}, 3, 1 | 2 | 16, now - 7 * kDay),
        clientPolicy(103, "Smartcard-Administratoren", 4, false, 2, {"QUORVANE\\Administrators"}, {}, 1, 4,
            now - 2 * kDay),
    });
    config_.__set_resourceAuthorizations({
        serverPolicy(201, "Terminalserver Büro", "RDSH-Farm im Rechenzentrum Köln", true, {"EXAMPLE\\Domain Users"},
            {"rdsh01.example.org", "rdsh02.example.org"}, "3389", now - 30 * kDay),
        serverPolicy(202, "Labor-Arbeitsplätze", "", true, {"EXAMPLE\\zoë.ångström"}, {"10.20.0.0/16"},
            "3389;40001", now - 7 * kDay),
        serverPolicy(203, "Alle Ziele (Administratoren)", "Notfallzugang", false, {"QUORVANE\\Administrators"}, {},
            "", now - kDay),
    });

    RDGatewayServerConfig settings;
    settings.__set_consentEnabled(true);
    settings.__set_consentForced(false);
    settings.__set_consentMessage("Hinweis: Die Nutzung dieses Zugangs wird protokolliert.\n"
                                  "Unbefugter Zugriff ist untersagt.");
    settings.__set_serviceMessageEnabled(true);
    settings.__set_serviceMessage("Wartungsfenster am Samstag – bitte rechtzeitig abmelden.");
    // The period of the service message runs from yesterday to three days ahead, so the message is
    // current right after a reset.
    settings.__set_serviceMessageStart(now - kDay);
    settings.__set_serviceMessageEnd(now + 3 * kDay);
    settings.__set_maxConnections(250);
    settings.__set_lastUpdated(now - kDay);
    settings.__set_accessLogEnabled(true);
    settings.__set_accessLogFileName("/var/log/quorvane/rdgateway-access.csv");
    settings.__set_windowsEventLogSupported(true);
    settings.__set_windowsEventLog(false);
    config_.__set_serverConfig(settings);
    config_.__set_lastUpdated(now - kDay);

    // The start time and the duration agree: connected 3600 seconds ago and lasting 3600 seconds.
    // Samples should keep this, as liveConnections() adds to the duration only.
    auto first = connection("{6F1C2A4E-93B0-4C55-8E2D-1A7B0C3D9E01}", 1, "EXAMPLE\\jürgen.weiß", now - 3600, 3600,
        120, "rdsh01.example.org", "::ffff:203.0.113.17", 3389, 48'318'720, 3'145'728);
    first.__set_transportMode(1);
    first.__set_countryCodeClient("DE");
    first.__set_countryCodeTarget("DE");
    auto second = connection("{0B8E77D2-5A61-4F0A-B3C4-7D2E9F104A22}", 2, "EXAMPLE\\zoë.ångström", now - 600, 600, 5,
        "10.20.4.17", "198.51.100.23", 40001, 7'340'032, 1'048'576);
    second.__set_transportMode(2);
    second.__set_countryCodeClient("SE");
    // This one gets neither a transport mode nor countries, so the list also holds a connection
    // without these fields.
    auto third = connection("{C3D4E5F6-0718-4293-A4B5-C6D7E8F90A33}", 3, "QUORVANE\\Administrator", now - 60, 60, 60,
        "rdsh02.example.org", "2001:db8::17", 3389, 524'288, 65'536);
    connections_ = {first, second, third};

    // The fourth connection is kept apart from the list, because it appears only in odd polls.
    transient_ = connection("{9A8B7C6D-5E4F-4321-8765-0FEDCBA98744}", 4, "EXAMPLE\\jürgen.weiß", now - 30, 30, 0,
        "ws-labor-02.example.org", "203.0.113.17", 50000, 131'072, 16'384);
    transient_.__set_transportMode(1);
    transient_.__set_countryCodeTarget("AT");
    hasTransient_ = true;

    // The moving figures depend on this counter, so setting it to 0 also takes them back to the
    // sample values.
    polls_ = 0;
    disconnectedSessions_.clear();
    disconnectedUsers_.clear();
    adminMessages_.clear();
    wolRequests_.clear();
    saves_ = 0;
    directory_.reset();
}

// --- scripting ---------------------------------------------------------------

RDGatewayConfig GatewayStandin::config() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return config_;
}

// Stores the configuration as given, without the checks, stamps and new uids of saveConfig(), and
// does not count as a save.
void GatewayStandin::setConfig(const RDGatewayConfig& config)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    config_ = config;
}

// Returns the stored connections with their starting figures, without the transient one and
// without the progress that clients see.
std::vector<RDGatewayConnectionStatistic> GatewayStandin::connections() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return connections_;
}

// Turns the transient connection off as well, so that clients see just the given list. A test that
// wants both has to call setTransientConnection() afterwards. The poll counter runs on, so the
// figures given are raised by the polls made so far.
void GatewayStandin::setConnections(std::vector<RDGatewayConnectionStatistic> connections)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    connections_ = std::move(connections);
    hasTransient_ = false;
}

// The connection shows up in odd polls only. If the counter is even now, the next poll shows it;
// if it is odd, the one after that does.
void GatewayStandin::setTransientConnection(const RDGatewayConnectionStatistic& connection)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    transient_ = connection;
    hasTransient_ = true;
}

// Counts only the calls of getConnectionStatistics() that passed the token check.
int GatewayStandin::connectionPolls() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return polls_;
}

std::vector<std::string> GatewayStandin::disconnectedSessions() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return disconnectedSessions_;
}

std::vector<std::string> GatewayStandin::disconnectedUsers() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return disconnectedUsers_;
}

std::vector<std::pair<std::string, std::string>> GatewayStandin::adminMessages() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return adminMessages_;
}

std::vector<std::pair<std::string, std::string>> GatewayStandin::wakeOnLanRequests() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return wolRequests_;
}

DirectorySample GatewayStandin::directory() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return directory_;
}

// Replaces the whole directory, including its switch for required credentials. Since directory()
// returns a copy, a test changes that copy and hands it back here.
void GatewayStandin::setDirectory(const DirectorySample& directory)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    directory_ = directory;
}

// Counts the saves that were accepted; a refused one leaves the number alone.
int GatewayStandin::saveCount() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return saves_;
}

// Works out the figures from the stored values and the poll counter and changes neither. In poll 3
// the first sample connection has lasted 3600 + 2 * 3 = 3606 seconds and been idle for 126. It
// takes no lock, so the caller must hold the mutex.
std::vector<RDGatewayConnectionStatistic> GatewayStandin::liveConnections() const
{
    // Counters move on with every poll: two seconds of time and some traffic.
    std::vector<RDGatewayConnectionStatistic> live = connections_;
    // Odd polls include the transient connection and even ones do not, so a client sees it come
    // and go from one poll to the next.
    if (hasTransient_ && polls_ % 2 == 1)
        live.push_back(transient_);
    for (RDGatewayConnectionStatistic& c : live) {
        c.__set_connectionDuration(c.connectionDuration + 2 * polls_);
        c.__set_inactiveDuration(c.inactiveDuration + 2 * polls_);
        // The counter is widened before multiplying, because 32768 * 65536 is 2^31 and no longer
        // fits a 32-bit int.
        c.__set_byteSent(c.byteSent + int64_t(polls_) * 65'536);
        c.__set_bytesReceived(c.bytesReceived + int64_t(polls_) * 8'192);
    }
    return live;
}

// --- service -----------------------------------------------------------------

void GatewayStandin::getVersion(VersionInfo& _return)
{
    // No token is asked for, so a client can read the version before it logs on.
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    _return = VersionInfo();
    _return.__set_version(2);
}

void GatewayStandin::logon(std::string& _return, const LoginAuthInfo& authinfo, bool AdminAccess)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    // adminLogon() takes no lock itself and throws on a refusal, in which case _return stays
    // unchanged.
    _return = adminLogon(context_, authinfo, AdminAccess);
}

void GatewayStandin::getConfig(RDGatewayConfig& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = config_;
}

// Works on a copy and replaces the stored configuration only at the end. A false result therefore
// means that nothing was saved, although serial numbers may already have been used up.
bool GatewayStandin::saveConfig(const std::string& authToken, const RDGatewayConfig& config)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);

    RDGatewayConfig saved = config;
    // Either list can refuse the save, and a blank name in the first means that the second is not
    // looked at.
    if (!keepPoliciesLikeServer(saved.connectionAuthorizations, context_)
        || !keepPoliciesLikeServer(saved.resourceAuthorizations, context_))
        return false;

    // This refers into config_ itself, so the old settings have to be read before config_ is
    // assigned below.
    const RDGatewayServerConfig& before = config_.serverConfig;
    RDGatewayServerConfig settings = config.serverConfig;
    settings.__set_lastUpdated(context_.now());
    // The log file name is the server's choice, whatever the console sends back.
    settings.__set_accessLogFileName(before.accessLogFileName);
    // The event-log switch exists only where the server supports it.
    settings.__isset.windowsEventLogSupported = before.__isset.windowsEventLogSupported;
    // Flag and value both come from the stored settings, so a client cannot change whether the
    // event log is supported.
    settings.windowsEventLogSupported = before.windowsEventLogSupported;
    // What decides here is whether the stored settings hold the switch at all, not whether it is
    // on. If they do not, a switch that was sent is dropped.
    const bool supported = before.__isset.windowsEventLog;
    settings.__isset.windowsEventLog = supported;
    // Three cases: the value sent counts if the switch exists and was sent; if it was left out,
    // the stored value stays; if there is no switch, the old value is carried along with its flag
    // off.
    settings.windowsEventLog = supported && config.serverConfig.__isset.windowsEventLog
        ? config.serverConfig.windowsEventLog
        : before.windowsEventLog;
    saved.__set_serverConfig(settings);
    saved.__set_lastUpdated(context_.now());

    config_ = saved;
    ++saves_;
    return true;
}

void GatewayStandin::getServerStatistic(RDGatewayServerStatistic& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The connections liveConnections() reports, counted where they are kept:
    // no copy of their texts.
    std::vector<const std::string*> users;
    std::vector<const std::string*> targets;
    // Pointers are enough because the lock is held and neither the list nor the transient
    // connection changes until the counts are done.
    const auto count = [&](const RDGatewayConnectionStatistic& c) {
        users.push_back(&c.userName);
        targets.push_back(&c.targetComputer);
    };
    for (const auto& c : connections_)
        count(c);
    // This is the same condition as in liveConnections(), and the two have to change together. The
    // call does not raise the counter itself, so the totals fit the latest poll.
    if (hasTransient_ && polls_ % 2 == 1)
        count(transient_);
    // std::unique drops only equal neighbours, so the texts are sorted first. The vector keeps its
    // length; the number of different texts is the distance to the new end.
    const auto distinct = [](std::vector<const std::string*>& texts) {
        std::sort(texts.begin(), texts.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        return std::unique(texts.begin(), texts.end(), [](const std::string* a, const std::string* b) { return *a == *b; })
            - texts.begin();
    };
    _return = RDGatewayServerStatistic();
    // After a reset and one poll there are 4 connections but only 3 users, as one user has two of
    // them, and 4 targets.
    _return.__set_totalConnections(static_cast<int32_t>(users.size()));
    _return.__set_userConnected(static_cast<int32_t>(distinct(users)));
    _return.__set_resourcenConnected(static_cast<int32_t>(distinct(targets)));
    // Disabled policies are counted too.
    _return.__set_connectionAuthPol(static_cast<int32_t>(config_.connectionAuthorizations.size()));
    _return.__set_resourceAuthPol(static_cast<int32_t>(config_.resourceAuthorizations.size()));
}

void GatewayStandin::getConnectionStatistics(std::vector<RDGatewayConnectionStatistic>& _return,
    const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The counter goes up before the list is made, so the first answer after a reset already has
    // raised figures and shows the transient connection.
    ++polls_;
    _return = liveConnections();
}

void GatewayStandin::disconnectSession(const std::string& authToken, const std::string& conGUID)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The request is recorded even if no connection has this cookie; an unknown one is not an
    // error.
    disconnectedSessions_.push_back(conGUID);
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                           [&](const RDGatewayConnectionStatistic& c) { return c.connectionCookie == conGUID; }),
        connections_.end());
    // This works in even polls too, when the transient connection is not shown, and it then stays
    // away in later ones.
    if (hasTransient_ && transient_.connectionCookie == conGUID)
        hasTransient_ = false;
}

// Ends all connections of the user, the transient one included. In the sample,
// "EXAMPLE\jürgen.weiß" loses both the first and the transient connection.
void GatewayStandin::disconnectUser(const std::string& authToken, const std::string& userName)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    disconnectedUsers_.push_back(userName);
    // Only ASCII letters are folded: "example\JüRGEN.weiß" still matches, but a capital "Ü" does
    // not.
    const std::string wanted = asciiLower(userName);
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                           [&](const RDGatewayConnectionStatistic& c) { return asciiLower(c.userName) == wanted; }),
        connections_.end());
    if (hasTransient_ && asciiLower(transient_.userName) == wanted)
        hasTransient_ = false;
}

// The message is only recorded; whether the connection exists is not checked.
void GatewayStandin::sendAdminMessage(const std::string& authToken, const std::string& conGUID,
    const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    adminMessages_.emplace_back(conGUID, message);
}

bool GatewayStandin::testWoL(const std::string& authToken, const std::string& mac, const std::string& secureOn)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The request is recorded before it is checked, so tests also see those that are answered with
    // false.
    wolRequests_.emplace_back(mac, secureOn);
    // The packet goes out only for a usable MAC address and SecureOn password.
    return isMacAddress(mac) && (secureOn.empty() || isMacAddress(secureOn));
}

void GatewayStandin::getDomainsInfo(std::vector<DomainInfo>& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = directory_.domains();
}

void GatewayStandin::getUserGroupsInfo(std::vector<UserGroupInfo>& _return, const std::string& authToken,
    const std::string& domain, const std::string& username, const std::string& password, const std::string& filter,
    int32_t filteroptions, int32_t objectType)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The exceptions of search() for bad values or missing credentials pass straight on, and the
    // lock is released on the way out.
    _return = directory_.search(domain, username, password, filter, filteroptions, objectType);
}

void GatewayStandin::checkUserName(std::vector<UserGroupInfoResolve>& _return, const std::string& authToken,
    const std::vector<std::string>& username)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Gives one answer per name in the order sent, so a client can match them by position.
    _return = directory_.resolve(username);
}

// The service keeps a reference to the context, which therefore has to live longer than the object
// returned.
std::unique_ptr<StandinService> makeGatewayStandin(StandinContext& context)
{
    return std::make_unique<GatewayStandin>(context);
}

} // namespace quorvane::standin
