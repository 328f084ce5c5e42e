/*
 * Plays a web client administration service from memory: remote calls are answered from seeded
 * sessions, policies, settings and integration tokens, and the hosting program can read or change
 * the same data directly. WebClientHandler takes the remote calls and WebClientStandin offers the
 * direct access; both work on one shared State under the context's mutex. Apart from getVersion
 * and logon, a remote call hands its token to requireToken before it touches State. reset() fills
 * State afresh, and getProxyStatistics is the one call that makes the sessions age.
 */
#include "WebClientStandin.h"

#include "RDWebClientAdminService.h"
#include "common_types.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <thrift/TApplicationException.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <stdexcept>

namespace quorvane::standin {

namespace wc = veltrano::thrift::rdwebclient;
namespace common = veltrano::thrift::common;

namespace {

// Folds byte by byte, for comparing names only. The lambda takes unsigned char because
// std::tolower is undefined for negative values, which a plain char above 0x7f may be.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty expected password matches nothing, not even an empty one given. The sizes must be equal
// before CRYPTO_memcmp runs, since it reads expected.size() bytes from both buffers; its running
// time does not depend on where they differ.
bool samePassword(const std::string& given, const std::string& expected)
{
    return !expected.empty() && given.size() == expected.size()
        && CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

// Gives two lower-case digits per random byte, so the result is twice as long as the number asked
// for. Throws when RAND_bytes reports anything but 1, so that a buffer still full of zeros is
// never used.
std::string randomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random numbers available");
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Reading each byte as unsigned keeps both indexes within 0 to 15: 0xa7 gives digits[10] and
    // digits[7], hence "a7".
    for (unsigned char b : raw) {
        text += digits[b >> 4];
        text += digits[b & 0x0f];
    }
    return text;
}

// 24 random bytes make a token of 48 hex digits.
std::string newIntegrationToken()
{
    return randomHex(24);
}

// Builds one seeded session. Its duration and inactivity are left unset here; State::age fills
// them in at the first poll. The target port is 3389 for all of them.
wc::ProxyStatistic session(int32_t id, const std::string& user, int64_t connectedOn, const std::string& target,
                           const std::string& client, uint16_t clientPort, const std::string& clientCountry,
                           const std::string& targetCountry, int64_t sent, int64_t received)
{
    wc::ProxyStatistic s;
    s.__set_connectionID(id);
    s.__set_userName(user);
    s.__set_connectedOn(connectedOn);
    s.__set_targetComputer(target);
    s.__set_targetComputerPort(3389);
    // For example, client port 51234 is stored as 51234 - 65536 = -14302; a reader gets it back by
    // casting to uint16_t.
    s.__set_clientComputer(client);
    // The wire carries ports as i16: ports above 32767 travel as their bit pattern.
    s.__set_clientComputerPort(static_cast<int16_t>(clientPort));
    s.__set_byteSent(sent);
    s.__set_bytesReceived(received);
    s.__set_countryCodeClient(clientCountry);
    s.__set_countryCodeTarget(targetCountry);
    return s;
}

common::ConnectionAuthorizationPolicy clientPolicy(int32_t uid, const std::string& name, int16_t order, bool enabled,
                                                   std::vector<std::string> groups, int16_t redirection,
                                                   int16_t deviceOptions, int64_t stamp)
{
    common::ConnectionAuthorizationPolicy p;
    p.__set_uid(uid);
    p.__set_policyName(name);
    p.__set_policyOrder(order);
    p.__set_enabled(enabled);
    p.__set_methodes(1);
    p.__set_userGroupMemebership(std::move(groups));
    p.__set_redirection(redirection);
    p.__set_customDeviceOptions(deviceOptions);
    p.__set_lastUpdated(stamp);
    return p;
}

// Policies made here are always enabled, unlike those of clientPolicy, which takes the flag as an
// argument.
common::ResourceAuthorizationPolicy serverPolicy(int32_t uid, const std::string& name, const std::string& description,
                                                 std::vector<std::string> groups, std::vector<std::string> computers,
                                                 const std::string& ports, int64_t stamp)
{
    common::ResourceAuthorizationPolicy p;
    p.__set_uid(uid);
    p.__set_policyName(name);
    p.__set_policyDescription(description);
    p.__set_enabled(true);
    p.__set_userGroups(std::move(groups));
    p.__set_computerIps(std::move(computers));
    p.__set_portList(ports);
    p.__set_lastUpdated(stamp);
    return p;
}

// The token text is drawn at random each time, so it differs after every reset; read it from the
// stored data instead of expecting a fixed value.
wc::CustomIntegrationToken integrationToken(int32_t id, const std::string& description, bool enabled,
                                            std::vector<std::string> allowedIPs, int64_t stamp)
{
    wc::CustomIntegrationToken t;
    t.__set_lastUpdated(stamp);
    t.__set_id(id);
    t.__set_token(newIntegrationToken());
    t.__set_tokenDescription(description);
    t.__set_enabled(enabled);
    t.__set_allowedIPs(std::move(allowedIPs));
    return t;
}

} // namespace

struct WebClientStandin::State {
    wc::AllData data;
    std::vector<wc::ProxyStatistic> sessions;
    // Number of getProxyStatistics calls since the last seed; age() derives its traffic figures
    // from it, so they are repeatable.
    int64_t polls = 0;
    std::vector<int32_t> disconnectedSessions;
    std::vector<std::string> disconnectedUsers;
    std::vector<AdminMessage> adminMessages;
    std::vector<std::string> ssoTokenUsers;
    // Account name to password, in addition to the administrator account, for
    // generateCustomIntegrationSSOToken.
    std::map<std::string, std::string> ssoAccounts;
    bool tokenGenerationRefused = false;

    // Assigning a fresh State first drops the recorded calls, the poll count, the SSO accounts and
    // the refusal flag as well as the data. The object itself stays in place, so handlers that
    // already share it see the new content. Times are set relative to now, in seconds.
    void seed(int64_t now)
    {
        const int64_t day = 86400;
        *this = State();

        wc::ServerConfig& c = data.serverConfig;
        c.__set_lastUpdated(now - day);
        c.__set_coreWebAppDisabled(0);
        c.__set_customCoreWebApp(false);
        c.__set_clientWebAppDisabled(false);
        c.__set_customClientWebApp(false);
        c.__set_portalWebAppDisabled(false);
        c.__set_customPortalWebApp(true);
        c.__set_customPortalWebAppPath("/opt/quorvane/webapps/portal-branded");
        c.__set_customIntegrationDisabled(false);
        c.__set_customCustomIntegrationWebApp(false);
        c.__set_webAppIdleTimeout(900);
        c.__set_maxConnections(100);
        c.__set_useGatewayClientPolicies(false);
        c.__set_useGatewayServerPolicies(true);
        c.__set_useGatewayConsentMessage(true);
        c.__set_useGatewayServiceMessage(false);
        c.__set_consentMessageEnabled(true);
        c.__set_consentMessage("By connecting you accept the acceptable use policy of Example Ltd.");
        c.__set_serviceMessageEnabled(true);
        c.__set_serviceMessage("Maintenance window on Saturday from 22:00 to 23:00.");
        // Starting a day ago and ending in six days, the message period includes the moment of
        // seeding whatever the clock says.
        c.__set_serviceMessageStart(now - day);
        c.__set_serviceMessageEnd(now + 6 * day);
        c.__set_accessLogEnabled(true);
        c.__set_accessLogFileName("/var/log/quorvane/webclient-access.csv");
        c.__set_windowsEventLogSupported(false);
        c.__set_windowsEventLog(false);
        c.__set_strictCertificateChecking(true);
        c.__set_strictUserAuthentication(false);
        c.__set_extraCORSOrigins({"https://intranet.example.com", "https://portal.example.com"});
        c.__set_customIntegrationExtraServerPath("/opt/quorvane/custom-integration");

        data.__set_clientPolicies(
            {clientPolicy(1, "Web client users", 1, true, {"QUORVANE\\Domain Users"}, 1, 0, now - 40 * day),
             clientPolicy(2, "Contractors without drives and clipboard", 2, false, {"QUORVANE\\Contractors"}, 3, 3,
                          now - 8 * day)});
        data.__set_serverPolicies(
            {serverPolicy(1, "Terminal servers", "Session hosts of the head office", {"QUORVANE\\Domain Users"},
                          {"10.10.1.0/24"}, "3389", now - 40 * day),
             serverPolicy(2, "Administrators anywhere", "", {"QUORVANE\\Administrators"}, {}, "", now - 60 * day)});
        data.__set_customIntegrationTokens(
            {integrationToken(1, "Intranet portal", true, {"10.10.0.0/16"}, now - 14 * day),
             integrationToken(2, "Helpdesk tool (retired)", false, {}, now - 90 * day)});

        // The set covers several cases: alice has two sessions, two hosts are shared by four
        // sessions, one client has a plain IPv6 address and the others IPv4-mapped ones, and one
        // country code is empty. Session 103 has been open for over two days.
        sessions = {session(101, "QUORVANE\\alice", now - 5400, "ts01.quorvane.local", "::ffff:192.168.10.23", 51234,
                            "", "", 48'211'904, 3'120'556),
                    session(102, "QUORVANE\\bob", now - 1260, "ts02.quorvane.local", "::ffff:203.0.113.80", 61020,
                            "US", "", 9'802'113, 802'554),
                    session(103, "QUORVANE\\carol", now - 2 * day - 3700, "ts01.quorvane.local", "2001:db8:55::12",
                            40112, "FR", "", 512'334'870, 45'009'112),
                    session(104, "QUORVANE\\alice", now - 300, "ts02.quorvane.local", "::ffff:198.51.100.4", 55001,
                            "AT", "", 1'204'332, 98'201)};
    }

    // One poll: time passes for every session.
    void age(int64_t now)
    {
        ++polls;
        for (auto& s : sessions) {
            // A session without a start time keeps the duration it was given. The clamp to 0
            // covers a start that lies after now.
            if (s.connectedOn > 0)
                s.__set_connectionDuration(std::max<int64_t>(0, now - s.connectedOn));
            // Mixing the id with the poll count gives each session its own figures that change
            // from poll to poll without random numbers. Session 101 at the first poll has 101 + 1
            // = 102.
            const int64_t seed = s.connectionID + polls;
            // Ids divisible by 3 look idle for a quarter of their duration, which is why the
            // duration is set first: 102, open for 1260 seconds, shows 315. The others stay below
            // 45 seconds: 101 at the first poll gives 102 * 7 % 45 = 39.
            s.__set_inactivityDuration(s.connectionID % 3 == 0 ? s.connectionDuration / 4 : seed * 7 % 45);
            // The counters only grow. The remainder is taken before the addition, so one poll adds
            // 20,000 to 269,999 bytes here; session 101 gains 20,000 + 136,374 = 156,374 at its
            // first poll.
            s.__set_byteSent(s.byteSent + 20'000 + seed * 1'337 % 250'000);
            s.__set_bytesReceived(s.bytesReceived + 1'500 + seed * 733 % 20'000);
        }
    }
};

namespace {

// Turns a list sent by the console into the one to store, keeping its order. lastUpdated steers
// it: -1 leaves the entry out, 0 stamps it with now, and any other value is kept. The member
// pointer is needed because policies name their id uid and tokens name it id.
template <typename Entry>
std::vector<Entry> commitEntries(const std::vector<Entry>& entries, int64_t now, StandinContext& context,
                                 int32_t Entry::*id)
{
    std::vector<Entry> kept;
    for (const auto& entry : entries) {
        if (entry.lastUpdated == -1)
            continue;
        kept.push_back(entry);
        Entry& e = kept.back();
        if (e.lastUpdated == 0)
            e.lastUpdated = now;
        // Entries arriving with id 0 or below get the next serial of the context, while positive
        // ids stay, so an edited entry keeps its identity.
        if (e.*id <= 0)
            e.*id = static_cast<int32_t>(context.nextSerial());
    }
    return kept;
}

class WebClientHandler : public wc::RDWebClientAdminServiceIf {
public:
    WebClientHandler(StandinContext& context, std::shared_ptr<WebClientStandin::State> state)
        : context_(context), state_(std::move(state))
    {
    }

    void getVersion(wc::VersionInfo& _return) override { _return.__set_version(1); }

    // The console logs on through the main service; this logon accepts the
    // same administrator account and shares its sessions.
    void logon(std::string& _return, const common::LoginAuthInfo& authinfo) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        const StandinAccount admin = context_.adminAccount();
        // User and domain match in any case, the password only exactly. Logons that set
        // useOtherAuthInfo are refused before anything is compared.
        if (authinfo.useOtherAuthInfo || !samePassword(authinfo.password, admin.password)
            || lower(authinfo.userName) != lower(admin.user) || lower(authinfo.domain) != lower(admin.domain))
            throw common::Unauthorized();
        _return = context_.issueToken();
    }

    void getProxyStatistics(std::vector<wc::ProxyStatistic>& _return, const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        // Asking has a side effect: each call counts as one poll and moves the figures on before
        // they are copied. WebClientStandin::sessions() reads them without that.
        state_->age(context_.now());
        _return = state_->sessions;
    }

    void disconnectSession(const std::string& authToken, const int32_t connectionID) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        auto& sessions = state_->sessions;
        sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                      [&](const wc::ProxyStatistic& s) { return s.connectionID == connectionID; }),
                       sessions.end());
        // Recorded even when no session had this id, so the list shows the requests received, not
        // the sessions closed.
        state_->disconnectedSessions.push_back(connectionID);
    }

    void disconnectUser(const std::string& authToken, const std::string& userName) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        // The whole name must match, domain included: "quorvane\ALICE" ends both of alice's seeded
        // sessions, while "alice" alone ends none.
        const std::string key = lower(userName);
        auto& sessions = state_->sessions;
        sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                      [&](const wc::ProxyStatistic& s) { return lower(s.userName) == key; }),
                       sessions.end());
        state_->disconnectedUsers.push_back(userName);
    }

    void sendAdminMessage(const std::string& authToken, const int32_t connectionID, const std::string& message) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        const auto& sessions = state_->sessions;
        WebClientStandin::AdminMessage sent;
        sent.connectionID = connectionID;
        sent.message = message;
        // A message to an unknown id raises no error; it is recorded with delivered set to false.
        sent.delivered = std::any_of(sessions.begin(), sessions.end(),
                                     [&](const wc::ProxyStatistic& s) { return s.connectionID == connectionID; });
        state_->adminMessages.push_back(sent);
    }

    void getServerStatistic(wc::ServerStatistic& _return, const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        // Told apart in any case, without a copy of the texts.
        const auto lowerLess = [](const std::string* a, const std::string* b) {
            return std::lexicographical_compare(a->begin(), a->end(), b->begin(), b->end(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
            });
        };
        // The sets hold pointers into state_->sessions, so the list must not change while they are
        // in use; the lock sees to that. Without lowerLess they would compare addresses and count
        // every session separately.
        std::set<const std::string*, decltype(lowerLess)> users(lowerLess);
        std::set<const std::string*, decltype(lowerLess)> targets(lowerLess);
        for (const auto& s : state_->sessions) {
            users.insert(&s.userName);
            targets.insert(&s.targetComputer);
        }
        _return = wc::ServerStatistic();
        // With the seeded data this gives 4 connections, 3 users and 2 targets. The policy counts
        // below include disabled policies.
        _return.__set_totalConnections(static_cast<int32_t>(state_->sessions.size()));
        _return.__set_userConnected(static_cast<int32_t>(users.size()));
        _return.__set_resourcenConnected(static_cast<int32_t>(targets.size()));
        _return.__set_clientPolicies(static_cast<int32_t>(state_->data.clientPolicies.size()));
        _return.__set_serverPolicies(static_cast<int32_t>(state_->data.serverPolicies.size()));
    }

    void getAllData(wc::AllData& _return, const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        _return = state_->data;
    }

    // Replaces the stored data as a whole, so an entry missing from the lists sent is gone, just
    // like one marked -1.
    void saveAllData(const std::string& authToken, const wc::AllData& data) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        const int64_t now = context_.now();
        wc::AllData& stored = state_->data;

        wc::ServerConfig config = data.serverConfig;
        config.__set_lastUpdated(now);
        // Reported by the server, not set by the console.
        config.__set_windowsEventLogSupported(stored.serverConfig.windowsEventLogSupported);
        // Event logging cannot be switched on while the server reports it as unsupported; the
        // request is turned off silently.
        if (!config.windowsEventLogSupported)
            config.__set_windowsEventLog(false);

        // The tokens are completed before the first write to stored, because newIntegrationToken
        // can throw; the old data then stays untouched.
        auto tokens = commitEntries(data.customIntegrationTokens, now, context_, &wc::CustomIntegrationToken::id);
        // Only entries that arrive without a token text get a new one; existing texts survive the
        // save.
        for (auto& t : tokens)
            if (t.token.empty())
                t.__set_token(newIntegrationToken());

        stored.__set_serverConfig(config);
        stored.__set_clientPolicies(
            commitEntries(data.clientPolicies, now, context_, &common::ConnectionAuthorizationPolicy::uid));
        stored.__set_serverPolicies(
            commitEntries(data.serverPolicies, now, context_, &common::ResourceAuthorizationPolicy::uid));
        stored.__set_customIntegrationTokens(tokens);
    }

    void generateCustomIntegrationToken(std::string& _return, const std::string& authToken,
                                        const std::string&) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        // The token is handed out but not stored; it becomes part of the data only when
        // saveAllData brings it back. A refusal is an empty answer, not an exception.
        _return = state_->tokenGenerationRefused ? std::string() : newIntegrationToken();
    }

    // Issued only for an account whose password checks out; anything else
    // gets an empty answer.
    void generateCustomIntegrationSSOToken(std::string& _return, const std::string& authToken,
                                           const std::string& username, const std::string& password) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        _return.clear();
        if (!accountPasswordMatches(username, password))
            return;
        // The result is "sso." followed by 64 hex digits. The user is recorded only here, after
        // the password check, with the name spelled as given.
        _return = "sso." + randomHex(32);
        state_->ssoTokenUsers.push_back(username);
    }

private:
    // Reads shared state without locking, so the caller must hold the mutex.
    bool accountPasswordMatches(const std::string& username, const std::string& password) const
    {
        if (username.empty() || password.empty())
            return false;
        const StandinAccount admin = context_.adminAccount();
        const std::string given = lower(username);
        // The administrator may be named with or without the domain. A wrong password does not end
        // the search: the same name may still match an SSO account below.
        if ((given == lower(admin.user) || given == lower(admin.domain + "\\" + admin.user))
            && samePassword(password, admin.password))
            return true;
        // Names are compared as whole strings, so an account listed with a domain must be given
        // with it. The scan goes on after a failed password, since the map can hold keys that
        // differ only in case.
        for (const auto& [name, expected] : state_->ssoAccounts)
            if (lower(name) == given && samePassword(password, expected))
                return true;
        return false;
    }

    StandinContext& context_;
    std::shared_ptr<WebClientStandin::State> state_;
};

} // namespace

WebClientStandin::WebClientStandin(StandinContext& context)
    : context_(context), state_(std::make_shared<State>())
{
    reset();
}

WebClientStandin::~WebClientStandin() = default;

std::string WebClientStandin::name() const
{
    return "wca";
}

std::shared_ptr<apache::thrift::TProcessor> WebClientStandin::processor()
{
    return std::make_shared<wc::RDWebClientAdminServiceProcessor>(std::make_shared<WebClientHandler>(context_, state_));
}

void WebClientStandin::reset()
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->seed(context_.now());
}

wc::AllData WebClientStandin::data() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->data;
}

// Stores the data exactly as given: no stamps, ids or tokens are filled in and entries marked -1
// stay, unlike in saveAllData.
void WebClientStandin::setData(const wc::AllData& data)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->data = data;
}

// Leaves the poll count and the recorded disconnects alone. Later polls age the new sessions from
// the values given here.
void WebClientStandin::setSessions(const std::vector<wc::ProxyStatistic>& sessions)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->sessions = sessions;
}

std::vector<wc::ProxyStatistic> WebClientStandin::sessions() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->sessions;
}

std::vector<int32_t> WebClientStandin::disconnectedSessions() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->disconnectedSessions;
}

std::vector<std::string> WebClientStandin::disconnectedUsers() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->disconnectedUsers;
}

// Includes messages to unknown sessions; check delivered to tell them apart.
std::vector<WebClientStandin::AdminMessage> WebClientStandin::adminMessages() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->adminMessages;
}

std::vector<std::string> WebClientStandin::ssoTokenUsers() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->ssoTokenUsers;
}

// Replaces the whole list. An account with an empty password can never obtain a token.
void WebClientStandin::setSSOAccounts(const std::map<std::string, std::string>& accounts)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->ssoAccounts = accounts;
}

// Affects generateCustomIntegrationToken only, until changed or reset; saveAllData still creates
// missing tokens.
void WebClientStandin::setTokenGenerationRefused(bool refused)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->tokenGenerationRefused = refused;
}

// Changes just the reported capability. A windowsEventLog setting that is already on stays so
// until the next saveAllData.
void WebClientStandin::setWindowsEventLogSupported(bool supported)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->data.serverConfig.__set_windowsEventLogSupported(supported);
}

std::unique_ptr<StandinService> makeWebClientStandin(StandinContext& context)
{
    return std::make_unique<WebClientStandin>(context);
}

} // namespace quorvane::standin
