/*
 * Plays the security administration service in memory, for a console or a test that talks to it
 * over Thrift. The handler that serves client calls and the accessors that tests use work on one
 * shared State, and both hold the context's mutex while they touch it. Updates, restarts and
 * certificate requests need no threads or timers: starting one only queues a list of steps, and
 * each getAllData call plays the next step before it answers. A client therefore has to keep
 * polling to see an action finish. Tests can replace the queued steps with their own, and reset
 * puts the sample data back.
 */
#include "SecurityStandin.h"

#include "RDSecurityAdminService.h"
#include "common_types.h"

#include <openssl/crypto.h>
#include <thrift/TApplicationException.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace quorvane::standin {

namespace sec = veltrano::thrift::security;

namespace {

// Two of the GeoIP states have an effect in advance: reaching 5 stamps geoipLastChanged, and 6
// publishes the error text. The states in between are only passed on to the client.
constexpr int8_t kGeoIPUpToDate = 5;
constexpr int8_t kGeoIPError = 6;
constexpr int8_t kHttpNotRunning = 1;
constexpr int8_t kHttpRunning = 2;
constexpr int8_t kLogInfo = 0;
constexpr int8_t kLogSuccess = 1;
constexpr int8_t kLogWarning = 2;
constexpr int8_t kLogError = -1;
// Only kLogonCustom makes mergeGroupRules read the weekday fields; the other two types decide on
// their own.
constexpr int8_t kLogonAllowed = 1;
constexpr int8_t kLogonDenied = 2;
constexpr int8_t kLogonCustom = 3;
constexpr int kDays = 7;

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "DOMAIN\name" and "name" name the same account.
std::string accountKey(const std::string& name)
{
    // Cuts after the last backslash: "QUORVANE\Sales" becomes "sales", and so does
    // "EXAMPLE\sales", as the domain plays no part. "QUORVANE\" gives an empty key, which
    // checkLogonHoursForUser turns down.
    const auto slash = name.rfind('\\');
    return lower(slash == std::string::npos ? name : name.substr(slash + 1));
}

// The administrator account of the stand-in, as the main service's logon
// checks it.
bool adminAccountMatches(const StandinAccount& admin, const veltrano::thrift::common::LoginAuthInfo& info)
{
    // The sizes are compared first because CRYPTO_memcmp reads the given number of bytes from both
    // buffers. An empty stored password matches nothing, so no logon works until an account with a
    // password is set.
    const bool samePassword = !admin.password.empty() && info.password.size() == admin.password.size()
        && CRYPTO_memcmp(info.password.data(), admin.password.data(), admin.password.size()) == 0;
    // User and domain ignore case, the password does not. A logon that asks for the other
    // authentication info is refused whatever it holds.
    return !info.useOtherAuthInfo && samePassword && lower(info.userName) == lower(admin.user)
        && lower(info.domain) == lower(admin.domain);
}

std::string withoutMappedPrefix(const std::string& ip)
{
    static const std::string prefix = "::ffff:";
    if (ip.size() > prefix.size() && lower(ip.substr(0, prefix.size())) == prefix)
        return ip.substr(prefix.size());
    return ip;
}

// Accessors for the weekday triples of a logon-hours rule (Monday 0 .. Sunday 6).
struct DayFields {
    // Pointers to members, so that one loop can serve all seven days although the generated struct
    // has separately named fields for each.
    bool sec::LogonHours::*enabled;
    int32_t sec::LogonHours::*from;
    int32_t sec::LogonHours::*to;
};

// The order is the day index that setDays takes, so Monday must stay first and Sunday last.
const DayFields kDayFields[kDays] = {
    {&sec::LogonHours::mondayEnabled, &sec::LogonHours::mondayFromTime, &sec::LogonHours::mondayToTime},
    {&sec::LogonHours::tuesdayEnabled, &sec::LogonHours::tuesdayFromTime, &sec::LogonHours::tuesdayToTime},
    {&sec::LogonHours::wednesdayEnabled, &sec::LogonHours::wednesdayFromTime, &sec::LogonHours::wednesdayToTime},
    {&sec::LogonHours::thursdayEnabled, &sec::LogonHours::thursdayFromTime, &sec::LogonHours::thursdayToTime},
    {&sec::LogonHours::fridayEnabled, &sec::LogonHours::fridayFromTime, &sec::LogonHours::fridayToTime},
    {&sec::LogonHours::saturdayEnabled, &sec::LogonHours::saturdayFromTime, &sec::LogonHours::saturdayToTime},
    {&sec::LogonHours::sundayEnabled, &sec::LogonHours::sundayFromTime, &sec::LogonHours::sundayToTime},
};

// The generated __set_ calls also mark optional fields as present, which a plain assignment would
// not do. The stamp should be a real time, since commitEntries gives 0 and -1 a meaning of their
// own.
sec::IpOrRangeEntry ipEntry(const std::string& ipOrRange, int32_t mask, int64_t stamp)
{
    sec::IpOrRangeEntry entry;
    entry.__set_ipOrRange(ipOrRange);
    entry.__set_optionsMask(mask);
    entry.__set_lastUpdated(stamp);
    return entry;
}

// Builds a rule without touching the weekday fields; a custom rule gets its hours from setDays
// afterwards. mergeGroupRules passes a stamp of 0 because its result is computed and not stored.
sec::LogonHours rule(const std::string& name, bool isGroup, int8_t type, int64_t stamp)
{
    sec::LogonHours hours;
    hours.__set_lastUpdated(stamp);
    hours.__set_name(name);
    hours.__set_isGroup(isGroup);
    hours.__set_logonType(type);
    return hours;
}

// Both day numbers are inclusive and must lie within 0 to 6, as they index kDayFields directly.
// Times are seconds since midnight: days 0 to 4 with 8 * 3600 and 18 * 3600 enable Monday to
// Friday from 28800 to 64800, that is 08:00 to 18:00.
void setDays(sec::LogonHours& hours, int firstDay, int lastDay, int32_t from, int32_t to)
{
    for (int day = firstDay; day <= lastDay; ++day) {
        hours.*kDayFields[day].enabled = true;
        hours.*kDayFields[day].from = from;
        hours.*kDayFields[day].to = to;
    }
}

// Renewal starts out at 30 days before expiry for each provider; seed lowers it for the staging
// entry.
sec::ACMEProvider provider(int32_t id, const std::string& description, const std::string& directory,
                           bool eab, const std::string& docs, int64_t stamp)
{
    sec::ACMEProvider p;
    p.__set_lastUpdated(stamp);
    p.__set_id(id);
    p.__set_description(description);
    p.__set_direcotryUrl(directory);
    p.__set_externalAccountBinding(eab);
    p.__set_documentationLink(docs);
    p.__set_renewDaysBeforeExpiry(30);
    return p;
}

// Leaves the ID and the time unset, as appendLog assigns both when the line enters the log.
sec::ACMELogEntry logLine(int8_t type, const std::string& message, const std::string& details)
{
    sec::ACMELogEntry line;
    line.__set_type(type);
    line.__set_message(message);
    line.__set_details(details);
    return line;
}

sec::ServerStatus httpStatus(int8_t status, const std::string& message = std::string())
{
    sec::ServerStatus s;
    s.__set_status(status);
    s.__set_message(message);
    return s;
}

// The separator depends on whether any text has been gathered yet, so {"a", "b"} gives "a, b" with
// no comma at either end, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

} // namespace

struct SecurityStandin::State {
    sec::ServerConfig config;
    // When false, getAllData leaves the two optional ACME fields out of its answer and saveAllData
    // ignores them in what it receives.
    bool requestTypeSupported = true;

    // Blocked clients with blockedUntil holding the absolute end of the block.
    std::vector<sec::BFPEntry> blocked;

    int8_t geoipStatus = kGeoIPUpToDate;
    std::string geoipError;
    std::vector<int8_t> geoipScript;                // set by tests
    std::string geoipScriptError;
    std::vector<int8_t> geoipSequence;              // states still to come
    std::string geoipSequenceError;
    // Index of the state that the next poll will publish, not of the one showing now.
    size_t geoipStep = 0;
    bool geoipUpdating = false;
    int geoipManualUpdates = 0;

    sec::ServerStatus http;
    std::vector<sec::ServerStatus> httpScript;      // set by tests
    std::vector<sec::ServerStatus> httpSequence;    // states still to come
    size_t httpStep = 0;
    bool httpRestarting = false;
    // False makes tryRestartHttpServer refuse and leave the status and any running restart alone.
    bool httpRestartAnswer = true;

    std::vector<sec::ACMELogEntry> acmeLog;
    // Tells the client whether more lines may follow; it turns true in the same poll that delivers
    // the last line.
    bool acmeLogFinished = true;
    std::vector<sec::ACMELogEntry> acmeScript;      // set by tests
    std::vector<sec::ACMELogEntry> acmePending;     // lines still to come
    size_t acmeStep = 0;
    bool acmeRunning = false;
    // Goes on counting across certificate requests although each one clears the log, so a line of
    // a new run never repeats an earlier ID. Only seed takes it back to 1.
    int32_t nextLogId = 1;
    std::string acmeAccountURL;
    std::string acmeCAAIdentity;
    std::vector<std::string> lastHosts;
    std::vector<std::string> lastContacts;
    int acmeRequests = 0;

    std::map<std::string, std::vector<std::string>> directory; // account key -> groups

    void seed(int64_t now);
    void advance(int64_t now);
    std::vector<sec::ACMELogEntry> defaultAcmeScript(const std::vector<std::string>& hosts) const;
    // Every log line goes through here, which keeps the IDs rising without gaps. The line is taken
    // by value, so a script's own copy keeps its fields.
    void appendLog(sec::ACMELogEntry line, int64_t now)
    {
        line.__set_logID(nextLogId++);
        line.__set_timestamp(now);
        acmeLog.push_back(line);
    }
};

// Sample times are offsets from now, so the data has the same age whenever it is seeded. The order
// matters near the end: the sample log is built from the configuration and the HTTP status set
// before it.
void SecurityStandin::State::seed(int64_t now)
{
    // Assigning a fresh State also drops scripts, counters and running actions left by a test. The
    // object itself stays in place, so handlers that already hold it see the new data.
    const int64_t day = 86400;
    *this = State();

    sec::ServerConfig& c = config;
    c.__set_geoipEnabled(true);
    // updateGeoIPDBManual plays its successful sequence only while a token is stored; with an
    // empty one it ends in the error state.
    c.__set_geoipToken("QVDEMO-GEO-7F3K22LM");
    c.__set_geoipAutoUpdate(true);
    c.__set_geoipLastChanged(now - 3 * day);
    c.__set_geoipLite(true);
    c.__set_geoipAllowedIsos("private,loopback,DE,AT,CH,FR,US");
    c.__set_bfpEnabled(true);
    c.__set_bfpMaxFailedLogins(10);
    c.__set_bfpWatchingTimeSpan(28800);
    c.__set_allowList({ipEntry("192.168.0.0/16", 3, now - 40 * day),
                       ipEntry("10.20.30.40", 2, now - 12 * day),
                       ipEntry("2001:db8:100::/48", 1, now - 5 * day)});
    c.__set_denyList({ipEntry("203.0.113.0/24", 3, now - 30 * day),
                      ipEntry("198.51.100.17", 1, now - 2 * day)});

    c.__set_logonHoursEnabled(true);
    sec::LogonHours sales = rule("QUORVANE\\Sales", true, kLogonCustom, now - 20 * day);
    sales.__set_disconnectAfterHours(true);
    setDays(sales, 0, 4, 8 * 3600, 18 * 3600);
    sec::LogonHours support = rule("QUORVANE\\Support", true, kLogonCustom, now - 20 * day);
    setDays(support, 0, 5, 6 * 3600, 22 * 3600);
    sec::LogonHours admins = rule("QUORVANE\\Administrators", true, kLogonAllowed, now - 60 * day);
    // This account is also in Sales, which has a custom rule. Its own rule comes first in
    // checkLogonHoursForUser, so with this list the answer is denied.
    sec::LogonHours bob = rule("QUORVANE\\bob", false, kLogonDenied, now - 7 * day);
    sec::LogonHours carol = rule("QUORVANE\\carol", false, kLogonCustom, now - 4 * day);
    // Monday to Thursday, 25200 to 55800 seconds, that is 07:00 to 15:30.
    setDays(carol, 0, 3, 7 * 3600, 15 * 3600 + 1800);
    // The part after the backslash has to match the group name given in the directory below byte
    // for byte, apart from the case of A to Z.
    sec::LogonHours cologne = rule("EXAMPLE\\B\u00fcro K\u00f6ln", true, kLogonCustom, now - 15 * day);
    setDays(cologne, 0, 4, 7 * 3600 + 1800, 19 * 3600);
    cologne.__set_disconnectAfterHours(true);
    c.__set_logonHours({sales, support, admins, bob, carol, cologne});

    c.__set_lastUpdated(now - 2 * day);
    c.__set_acmeEnabled(true);
    c.__set_acmeHosts({"rdp.example.com", "remote.example.com"});
    c.__set_acmeContactEmails({"it-admin@example.com"});
    sec::ACMEProvider staging = provider(11, "Brightline CA (staging)",
                                         "https://acme-staging.brightline.example/directory", false,
                                         "https://docs.brightline.example/acme/staging", now - 90 * day);
    staging.__set_renewDaysBeforeExpiry(10);
    sec::ACMEProvider corvalis = provider(20, "Corvalis Trust", "https://acme.corvalis.example/v2/directory",
                                          true, "https://corvalis.example/help/acme", now - 90 * day);
    corvalis.__set_eccCertificate(true);
    // Starts without a directory URL. This ID is the one for which mergeProviders accepts a URL,
    // renewal days and the account binding flag from the client.
    sec::ACMEProvider custom = provider(kCustomAcmeProviderId, "Custom ACME provider", "", false,
                                        "https://docs.quorvane.example/acme/custom", now - 90 * day);
    c.__set_acmeProviders({provider(10, "Brightline CA", "https://acme.brightline.example/directory", false,
                                    "https://docs.brightline.example/acme", now - 90 * day),
                           staging, corvalis, custom});
    // Refers to a provider by its ID in the list above, not by its position.
    c.__set_selectedAcmeProvider(10);
    // defaultAcmeScript takes 2 as the DNS challenge and any other value, like this one, as the
    // HTTP challenge.
    c.__set_acmeRequestType(1);
    c.__set_acmePersistentChallengeInstalled(false);

    // Turns the seconds left into an absolute end time, the form in which State keeps blocks. An
    // entry with 28500 seconds left reads as 28500 right after seeding and as 28400 a hundred
    // seconds later.
    auto blockedEntry = [now](const std::string& ip, const std::string& country, std::vector<int64_t> events,
                              int64_t secondsLeft) {
        sec::BFPEntry e;
        e.__set_ip(ip);
        e.__set_countryCode(country);
        e.__set_events(std::move(events));
        e.__set_blockedUntil(now + secondsLeft);
        return e;
    };
    // Event stamps come as the server recorded them, not necessarily sorted.
    blocked = {blockedEntry("::ffff:203.0.113.45", "CN", {now - 310, now - 420, now - 365, now - 300}, 28500),
               blockedEntry("198.51.100.23", "US", {now - 7200, now - 7100, now - 7000}, 21600),
               blockedEntry("::ffff:192.0.2.77", "BR", {now - 90000, now - 89990}, 2 * day + 3600),
               blockedEntry("2001:db8:7::1f", "", {now - 60}, 600)};

    geoipStatus = kGeoIPUpToDate;
    // Has to be set before the sample log is built: with any other status defaultAcmeScript would
    // return a failed HTTP challenge.
    http = httpStatus(kHttpRunning);

    // Two hosts give six lines, which take the IDs 1 to 6. The account URL is still empty at this
    // point, so the sample log reports a newly registered account.
    for (const auto& line : defaultAcmeScript(c.acmeHosts))
        appendLog(line, now - day);
    acmeLogFinished = true;
    acmeAccountURL = "https://acme.brightline.example/acme/acct/4711";
    acmeCAAIdentity = "brightline.example";

    // Keys must be in the form accountKey produces, lower case and without a domain, or the lookup
    // will not find them. Group names keep their domain because they are sent to the client as
    // they stand.
    directory = {{"alice", {"QUORVANE\\Sales", "QUORVANE\\Domain Users"}},
                 {"bob", {"QUORVANE\\Sales", "QUORVANE\\Domain Users"}},
                 {"carol", {"QUORVANE\\Support", "QUORVANE\\Sales", "QUORVANE\\Domain Users"}},
                 {"dave", {"QUORVANE\\Support", "QUORVANE\\Domain Users"}},
                 {"erin", {"QUORVANE\\Domain Users"}},
                 {"frank", {"QUORVANE\\Sales", "QUORVANE\\Support", "QUORVANE\\Domain Users"}},
                 {"administrator", {"QUORVANE\\Administrators", "QUORVANE\\Users"}},
                 {"j\u00fcrgen.wei\u00df", {"EXAMPLE\\Domain Users", "EXAMPLE\\B\u00fcro K\u00f6ln",
                                          "EXAMPLE\\Remote Desktop Users"}},
                 {"zo\u00eb.\u00e5ngstr\u00f6m", {"EXAMPLE\\Domain Users", "EXAMPLE\\Remote Desktop Users"}}};
}

// Composes the whole log of a run in advance from the state at that moment. A change of HTTP
// status or account while the run is being polled no longer alters its lines.
std::vector<sec::ACMELogEntry> SecurityStandin::State::defaultAcmeScript(const std::vector<std::string>& hosts) const
{
    // An unset request type counts as the HTTP challenge.
    const bool dns = config.__isset.acmeRequestType && config.acmeRequestType == 2;
    std::vector<sec::ACMELogEntry> lines;
    lines.push_back(logLine(kLogInfo, "Certificate request started",
                            "Host names: " + joined(hosts)));
    lines.push_back(logLine(kLogInfo, "ACME account ready",
                            acmeAccountURL.empty() ? "New account registered" : "Account " + acmeAccountURL));
    // Only the HTTP challenge needs the server. The script stops after this error, so it has no
    // success line and advance fills in no account details.
    if (!dns && http.status != kHttpRunning) {
        lines.push_back(logLine(kLogError, "HTTP challenge failed",
                                "The HTTP server for ACME challenges on port 80 is not running"));
        return lines;
    }
    for (const auto& host : hosts)
        lines.push_back(logLine(kLogInfo, "Challenge validated for " + host,
                                dns ? "Persistent DNS challenge" : "HTTP challenge on port 80"));
    lines.push_back(logLine(kLogWarning, "Certificate chain has an intermediate that expires within 90 days",
                            "The chain is installed as delivered"));
    // Must stay the last line, since advance judges the run by the type of the line at the end of
    // the log.
    lines.push_back(logLine(kLogSuccess, "Certificate issued and installed",
                            "Valid for 90 days; renewal is automatic"));
    return lines;
}

// One poll of the server's status: actions in progress move one step on.
void SecurityStandin::State::advance(int64_t now)
{
    // With the sequence {2, 3, 4, 4, 5} five polls show one state each. The fifth one shows 5,
    // stamps geoipLastChanged and ends the update.
    if (geoipUpdating) {
        geoipStatus = geoipSequence[geoipStep++];
        // The text is shown only together with the error state, so an old message disappears as
        // soon as an update moves on.
        geoipError = geoipStatus == kGeoIPError ? geoipSequenceError : std::string();
        if (geoipStatus == kGeoIPUpToDate)
            config.__set_geoipLastChanged(now);
        // Cleared in the poll that shows the last state, which keeps the index from running past
        // the end on the next one.
        geoipUpdating = geoipStep < geoipSequence.size();
    }
    // The last status of the sequence stays in place once the restart is over.
    if (httpRestarting) {
        http = httpSequence[httpStep++];
        httpRestarting = httpStep < httpSequence.size();
    }
    // One line per poll. requestNewAcmeCert raises the flag only when there are pending lines, so
    // the first access is within range.
    if (acmeRunning) {
        appendLog(acmePending[acmeStep++], now);
        if (acmeStep >= acmePending.size()) {
            acmeRunning = false;
            acmeLogFinished = true;
            // A run that ends in anything but success leaves the account as it was. After a
            // success only empty values are filled, so those set through setAcmeAccount are kept.
            if (acmeLog.back().type == kLogSuccess) {
                // appendLog has already counted up by now. If the account is emptied after seeding
                // and one host is requested, the five lines take IDs 7 to 11, nextLogId is 12 and
                // the URL ends in 4712.
                if (acmeAccountURL.empty())
                    acmeAccountURL = "https://acme.brightline.example/acme/acct/" + std::to_string(4700 + nextLogId);
                if (acmeCAAIdentity.empty())
                    acmeCAAIdentity = "brightline.example";
            }
        }
    }
}

namespace {

// Applies the console's change markers to a saved list as the server does:
// entries marked -1 go, entries marked 0 get the time of the save.
template <typename Entry>
std::vector<Entry> commitEntries(const std::vector<Entry>& entries, int64_t now)
{
    // Stamps of -1, 0 and 500 saved at time 1000 leave two entries, stamped 1000 and 500. Order
    // and duplicates are kept, and the stamp goes to the copy because the input is const.
    std::vector<Entry> kept;
    for (const auto& entry : entries) {
        if (entry.lastUpdated == -1)
            continue;
        kept.push_back(entry);
        if (entry.lastUpdated == 0)
            kept.back().__set_lastUpdated(now);
    }
    return kept;
}

// Keeps no data of its own, so any number of handlers can serve the same State. It holds the
// context by reference, which must therefore outlive it.
class SecurityHandler : public sec::RDSecurityAdminServiceIf {
public:
    SecurityHandler(StandinContext& context, std::shared_ptr<SecurityStandin::State> state)
        : context_(context), state_(std::move(state))
    {
    }

    // Needs neither a token nor the lock, as it reads nothing shared.
    void getVersion(sec::VersionInfo& _return) override { _return.__set_version(1); }

    // The console logs on through the main service; this logon accepts the
    // same administrator account and shares its sessions.
    void logon(std::string& _return, const veltrano::thrift::common::LoginAuthInfo& authinfo,
               const bool AdminAccess) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        // A call without admin access and one with a wrong account end in the same exception, so
        // the client is not told which check failed.
        if (!AdminAccess || !adminAccountMatches(context_.adminAccount(), authinfo))
            throw veltrano::thrift::common::Unauthorized();
        _return = context_.issueToken();
    }

    void getAllData(sec::AllData& _return, const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        State& s = *state_;
        // Runs after the token check, so a call ended there moves nothing, and before the answer
        // is filled, so the answer already shows the new step.
        s.advance(context_.now());

        _return.__set_serverconfig(s.config);
        // Clearing the flags on the answer keeps Thrift from writing these optional fields. The
        // stored configuration still has them and shows them again once support is switched back
        // on.
        if (!s.requestTypeSupported) {
            _return.serverconfig.__isset.acmeRequestType = false;
            _return.serverconfig.__isset.acmePersistentChallengeInstalled = false;
        }
        _return.__set_geoipUpdateStatus(s.geoipStatus);
        // Empty texts are left unset, here and for the account fields below, instead of being sent
        // as empty strings.
        if (!s.geoipError.empty())
            _return.__set_geoipConnectionError(s.geoipError);
        _return.__set_acmeLog(s.acmeLog);
        _return.__set_acmeLogFinished(s.acmeLogFinished);
        _return.__set_httpServerStatus(s.http);
        if (!s.acmeAccountURL.empty())
            _return.__set_acmeAccountURL(s.acmeAccountURL);
        if (!s.acmeCAAIdentity.empty())
            _return.__set_acmeCAAIdentity(s.acmeCAAIdentity);
    }

    // Starts from what the client sent and then replaces the parts that the server decides: change
    // markers, stamps, the provider list and optional fields that were not sent. Anything not
    // named below is stored as received.
    void saveAllData(const std::string& authToken, const sec::AllData& data) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        State& s = *state_;
        const int64_t now = context_.now();
        const sec::ServerConfig& in = data.serverconfig;
        const sec::ServerConfig old = s.config;
        sec::ServerConfig out = in;

        out.__set_allowList(commitEntries(in.allowList, now));
        out.__set_denyList(commitEntries(in.denyList, now));
        out.__set_logonHours(commitEntries(in.logonHours, now));
        // Providers do not go through commitEntries, because a client can neither add nor delete
        // them.
        out.__set_acmeProviders(mergeProviders(old.acmeProviders, in.acmeProviders, now));
        out.__set_lastUpdated(now);

        // The stamp belongs to the server: it moves when the GeoIP settings change.
        const bool geoipChanged = in.geoipEnabled != old.geoipEnabled || in.geoipToken != old.geoipToken
            || in.geoipLite != old.geoipLite || in.geoipAutoUpdate != old.geoipAutoUpdate
            || in.geoipAllowedIsos != old.geoipAllowedIsos;
        // Whatever stamp the client sent is discarded, also when nothing changed.
        out.__set_geoipLastChanged(geoipChanged ? now : old.geoipLastChanged);

        // A console that did not send the optional fields leaves them as stored.
        out.__isset.acmeRequestType = old.__isset.acmeRequestType;
        // Copied by plain assignment together with its flag, since __set_ would mark the field as
        // present even when the stored one is not.
        out.acmeRequestType = old.acmeRequestType;
        out.__isset.acmePersistentChallengeInstalled = old.__isset.acmePersistentChallengeInstalled;
        out.acmePersistentChallengeInstalled = old.acmePersistentChallengeInstalled;
        if (s.requestTypeSupported) {
            if (in.__isset.acmeRequestType)
                out.__set_acmeRequestType(in.acmeRequestType);
            if (in.__isset.acmePersistentChallengeInstalled)
                out.__set_acmePersistentChallengeInstalled(in.acmePersistentChallengeInstalled);
        }
        // New settings make an old failure meaningless, so the error is withdrawn. A running
        // update is left alone because its next step sets the state anyway.
        if (geoipChanged && out.geoipEnabled && s.geoipStatus == kGeoIPError && !s.geoipUpdating) {
            s.geoipStatus = 1; // unchecked until the next update
            s.geoipError.clear();
        }
        s.config = out;
    }

    // Expired blocks are dropped here, when the list is read, as no timer removes them.
    void getBlockedBFPEntries(std::vector<sec::BFPEntry>& _return, const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        const int64_t now = context_.now();
        auto& blocked = state_->blocked;
        // A block that ends exactly now is gone too, so the client receives at least 1 second left
        // for each entry.
        blocked.erase(std::remove_if(blocked.begin(), blocked.end(),
                                     [now](const sec::BFPEntry& e) { return e.blockedUntil <= now; }),
                      blocked.end());
        _return.clear();
        // Iterates over copies: subtracting from the stored entry would shorten the block with
        // each call.
        for (auto entry : blocked) {
            entry.blockedUntil -= now;
            _return.push_back(entry);
        }
    }

    bool unblockBFPClient(const std::string& authToken, const std::string& clientIP) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        const std::string wanted = lower(withoutMappedPrefix(clientIP));
        auto& blocked = state_->blocked;
        const auto before = blocked.size();
        blocked.erase(std::remove_if(blocked.begin(), blocked.end(),
                                     [&](const sec::BFPEntry& e) { return lower(withoutMappedPrefix(e.ip)) == wanted; }),
                      blocked.end());
        // All matching entries go at once; false means that none matched.
        return blocked.size() != before;
    }

    // Only queues the states. The visible status stays as it is until the next getAllData, and a
    // call during an update starts over from the first state.
    void updateGeoIPDBManual(const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        State& s = *state_;
        ++s.geoipManualUpdates;
        s.geoipStep = 0;
        // A script set by a test comes first, even when no token is stored; the token is looked at
        // only without one.
        if (!s.geoipScript.empty()) {
            s.geoipSequence = s.geoipScript;
            s.geoipSequenceError = s.geoipScriptError;
        } else if (s.config.geoipToken.empty()) {
            s.geoipSequence = {2, kGeoIPError};
            s.geoipSequenceError = "No access token for the GeoIP database download is configured";
        } else {
            // The repeated 4 makes that state last for two polls.
            s.geoipSequence = {2, 3, 4, 4, kGeoIPUpToDate};
            s.geoipSequenceError.clear();
        }
        // Each branch above leaves at least one state in the sequence, which advance relies on.
        s.geoipUpdating = true;
    }

    // Answers from the rule list that the console sends (its unsaved state),
    // not from the stored one: the user's own rule wins, otherwise the rules
    // of the user's groups are merged, the most permissive one prevailing.
    void checkLogonHoursForUser(sec::LogonHoursCheckResults& _return, const std::string& authToken,
                                const std::string& username,
                                const std::vector<sec::LogonHours>& currentLogonHoursList) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        // Starts from an empty result, so that the early return below hands back no rule or groups
        // from a reused object.
        _return = sec::LogonHoursCheckResults();
        const std::string userKey = accountKey(username);
        const auto user = state_->directory.find(userKey);
        // An unknown user is an answer with checkOK false, not an exception. The test for an empty
        // key covers input such as "" or "QUORVANE\".
        if (userKey.empty() || user == state_->directory.end()) {
            _return.__set_checkOK(false);
            return;
        }
        // Reduced to account keys, so a group rule matches regardless of domain and the case of A
        // to Z.
        std::set<std::string> groupKeys;
        for (const auto& group : user->second)
            groupKeys.insert(accountKey(group));

        const sec::LogonHours* own = nullptr;
        std::vector<const sec::LogonHours*> ofGroups;
        for (const auto& r : currentLogonHoursList) {
            if (r.lastUpdated == -1)
                continue; // marked for deletion in the console
            // The first rule for the user counts; a second one fails both tests and is ignored.
            if (!r.isGroup && accountKey(r.name) == userKey && !own)
                own = &r;
            else if (r.isGroup && groupKeys.count(accountKey(r.name)))
                ofGroups.push_back(&r);
        }
        _return.__set_checkOK(true);
        // The user's own rule is returned unchanged, with its name and stamp. A merged one carries
        // the name as the caller typed it and a stamp of 0.
        _return.__set_resultingLogonHours(own ? *own : mergeGroupRules(username, ofGroups));
        _return.__set_userGroups(user->second);
    }

    bool tryRestartHttpServer(const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        State& s = *state_;
        if (!s.httpRestartAnswer)
            return false;
        s.httpStep = 0;
        // By default the first poll shows the server as not running and the second as running
        // again. An HTTP certificate request made between the two gets the failing script.
        s.httpSequence = s.httpScript.empty()
            ? std::vector<sec::ServerStatus>{httpStatus(kHttpNotRunning), httpStatus(kHttpRunning)}
            : s.httpScript;
        s.httpRestarting = true;
        return true;
    }

    bool requestNewAcmeCert(const std::string& authToken, const std::vector<std::string>& acmeHosts,
                            const std::vector<std::string>& contactEmails) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        State& s = *state_;
        // Counted and recorded before the check below, so tests can also see requests that were
        // refused.
        ++s.acmeRequests;
        s.lastHosts = acmeHosts;
        s.lastContacts = contactEmails;
        // A refused request leaves the previous log and a run in progress untouched.
        if (acmeHosts.empty() || contactEmails.empty())
            return false;
        // A request during a run replaces the lines still to come. The log is emptied at once, and
        // the new lines appear one by one with the following polls.
        s.acmePending = s.acmeScript.empty() ? s.defaultAcmeScript(acmeHosts) : s.acmeScript;
        s.acmeLog.clear();
        s.acmeLogFinished = false;
        s.acmeStep = 0;
        s.acmeRunning = !s.acmePending.empty();
        if (!s.acmeRunning)
            s.acmeLogFinished = true;
        return true;
    }

private:
    using State = SecurityStandin::State;

    // Allowed beats custom, and custom beats denied. Custom rules are joined day by day into one
    // window, and a user with no matching group rule is allowed.
    static sec::LogonHours mergeGroupRules(const std::string& username, const std::vector<const sec::LogonHours*>& rules)
    {
        sec::LogonHours merged = rule(username, false, kLogonAllowed, 0);
        if (rules.empty())
            return merged; // no rule applies: no restriction
        bool anyAllowed = false;
        bool anyCustom = false;
        // Starts as true for the and below: the result disconnects after hours only if each custom
        // rule does, so one lenient group is enough to stay connected.
        bool allDisconnect = true;
        for (const auto* r : rules) {
            if (r->logonType == kLogonAllowed) {
                anyAllowed = true;
            } else if (r->logonType == kLogonCustom) {
                anyCustom = true;
                allDisconnect = allDisconnect && r->disconnectAfterHours;
                for (const auto& day : kDayFields) {
                    if (!(r->*day.enabled))
                        continue;
                    // The first rule for a day is copied as it is; taking the minimum with a start
                    // still at 0 would pull every window back to midnight.
                    if (!(merged.*day.enabled)) {
                        merged.*day.enabled = true;
                        merged.*day.from = r->*day.from;
                        merged.*day.to = r->*day.to;
                    } else {
                        // Widens the window to span both: 08:00 to 18:00 and 06:00 to 22:00 give
                        // 06:00 to 22:00. Separate windows also take in the gap, so 07:00 to 09:00
                        // and 17:00 to 19:00 become 07:00 to 19:00.
                        merged.*day.from = std::min(merged.*day.from, r->*day.from);
                        merged.*day.to = std::max(merged.*day.to, r->*day.to);
                    }
                }
            }
        }
        // Returns a new rule, so windows gathered from custom rules do not show up in an
        // unrestricted answer.
        if (anyAllowed)
            return rule(username, false, kLogonAllowed, 0);
        if (anyCustom) {
            merged.__set_logonType(kLogonCustom);
            merged.__set_disconnectAfterHours(allDisconnect);
            return merged;
        }
        return rule(username, false, kLogonDenied, 0);
    }

    static std::vector<sec::ACMEProvider> mergeProviders(const std::vector<sec::ACMEProvider>& stored,
                                                         const std::vector<sec::ACMEProvider>& incoming, int64_t now)
    {
        // The server offers the providers: it keeps its list and takes only the
        // settings that the console may edit from what was sent.
        std::vector<sec::ACMEProvider> result = stored;
        // Walks the stored list, so an entry whose ID the server does not know is ignored.
        for (auto& p : result) {
            const auto it = std::find_if(incoming.begin(), incoming.end(),
                                         [&](const sec::ACMEProvider& q) { return q.id == p.id; });
            // A provider that was left out or marked for deletion stays as stored.
            if (it == incoming.end() || it->lastUpdated == -1)
                continue;
            // The directory URL, the renewal days and the binding flag count as a change only for
            // the custom provider; for the others a differing value is ignored.
            const bool changed = it->externalAccountBindingKeyIdentifier != p.externalAccountBindingKeyIdentifier
                || it->externalAccountBindingHMAC != p.externalAccountBindingHMAC
                || it->eccCertificate != p.eccCertificate
                || (p.id == SecurityStandin::kCustomAcmeProviderId
                    && (it->direcotryUrl != p.direcotryUrl || it->renewDaysBeforeExpiry != p.renewDaysBeforeExpiry
                        || it->externalAccountBinding != p.externalAccountBinding));
            // Without a change the old stamp stays. A sent stamp of 0 marks the entry as edited
            // and renews it even if all values are equal.
            if (!changed && it->lastUpdated != 0)
                continue;
            p.__set_externalAccountBindingKeyIdentifier(it->externalAccountBindingKeyIdentifier);
            p.__set_externalAccountBindingHMAC(it->externalAccountBindingHMAC);
            p.__set_eccCertificate(it->eccCertificate);
            if (p.id == SecurityStandin::kCustomAcmeProviderId) {
                p.__set_direcotryUrl(it->direcotryUrl);
                p.__set_renewDaysBeforeExpiry(it->renewDaysBeforeExpiry);
                p.__set_externalAccountBinding(it->externalAccountBinding);
            }
            p.__set_lastUpdated(now);
        }
        return result;
    }

    StandinContext& context_;
    std::shared_ptr<State> state_;
};

} // namespace

SecurityStandin::SecurityStandin(StandinContext& context)
    : context_(context), state_(std::make_shared<State>())
{
    reset();
}

SecurityStandin::~SecurityStandin() = default;

std::string SecurityStandin::name() const
{
    return "sec";
}

// Each call makes a new processor and handler on the same State, so all of them see the same data.
// The shared pointer keeps the State alive as long as a handler exists.
std::shared_ptr<apache::thrift::TProcessor> SecurityStandin::processor()
{
    return std::make_shared<sec::RDSecurityAdminServiceProcessor>(std::make_shared<SecurityHandler>(context_, state_));
}

void SecurityStandin::reset()
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->seed(context_.now());
}

// Returns a copy and, unlike getAllData, moves no running action on, so a test can look without
// disturbing the sequence.
sec::ServerConfig SecurityStandin::config() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->config;
}

// Stored as given: change markers, stamps and providers are not processed as they are in
// saveAllData.
void SecurityStandin::setConfig(const sec::ServerConfig& config)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->config = config;
}

// Expects blockedUntil as seconds left, the form clients see, and stores the absolute end.
void SecurityStandin::setBlockedClients(const std::vector<sec::BFPEntry>& entries)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    const int64_t now = context_.now();
    state_->blocked = entries;
    for (auto& entry : state_->blocked)
        entry.blockedUntil += now;
}

// Does not drop expired blocks as the handler does, so an entry may come back with zero or
// negative seconds left.
std::vector<sec::BFPEntry> SecurityStandin::blockedClients() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    const int64_t now = context_.now();
    std::vector<sec::BFPEntry> entries = state_->blocked;
    for (auto& entry : entries)
        entry.blockedUntil -= now;
    return entries;
}

// Ends a running update, whose next step would overwrite the status set here. The text is kept for
// any status, not just for the error state.
void SecurityStandin::setGeoIPStatus(int8_t status, const std::string& errorText)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->geoipStatus = status;
    state_->geoipError = errorText;
    state_->geoipUpdating = false;
}

// Takes effect with the next manual update; one in progress keeps its own copy. An empty list
// brings the built-in sequences back.
void SecurityStandin::setGeoIPUpdateSequence(const std::vector<int8_t>& states, const std::string& errorText)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->geoipScript = states;
    state_->geoipScriptError = errorText;
}

int SecurityStandin::geoipManualUpdates() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->geoipManualUpdates;
}

// Also ends a restart in progress, so that the next poll does not replace this status.
void SecurityStandin::setHttpServerStatus(const sec::ServerStatus& status)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->http = status;
    state_->httpRestarting = false;
}

// Used from the next restart on; an empty list selects the default of two steps.
void SecurityStandin::setHttpRestartSequence(const std::vector<sec::ServerStatus>& states)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->httpScript = states;
}

void SecurityStandin::setHttpRestartAnswer(bool answer)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->httpRestartAnswer = answer;
}

// IDs and times in the lines are replaced when they reach the log. The type of the last line
// decides whether the run counts as a success, and an empty list brings the default script back.
void SecurityStandin::setAcmeRequestScript(const std::vector<sec::ACMELogEntry>& lines)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->acmeScript = lines;
}

std::vector<std::string> SecurityStandin::lastAcmeHosts() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->lastHosts;
}

std::vector<std::string> SecurityStandin::lastAcmeContacts() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->lastContacts;
}

// Counts since the last reset, including requests refused for missing hosts or contacts.
int SecurityStandin::acmeRequests() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->acmeRequests;
}

void SecurityStandin::setAcmeRequestTypeSupported(bool supported)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->requestTypeSupported = supported;
}

// With an empty value the field is missing from getAllData until the next successful request fills
// it in.
void SecurityStandin::setAcmeAccount(const std::string& accountURL, const std::string& caaIdentity)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->acmeAccountURL = accountURL;
    state_->acmeCAAIdentity = caaIdentity;
}

void SecurityStandin::setDirectory(const std::map<std::string, std::vector<std::string>>& userGroups)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    // Replaces the whole directory. Names may be given with a domain and in any case; if two share
    // an account key, the later one in map order stays.
    state_->directory.clear();
    for (const auto& [user, groups] : userGroups)
        state_->directory[accountKey(user)] = groups;
}

std::unique_ptr<StandinService> makeSecurityStandin(StandinContext& context)
{
    return std::make_unique<SecurityStandin>(context);
}

} // namespace quorvane::standin
