/*
 * Answers the Quorvane Thrift service from memory, starting with fixed sample data. Calls arrive
 * through processor(); logon hands out a token from the context, and the other service methods,
 * except getVersion and ping, check it before they touch any state. Settings, users, passwords and
 * the certificate are members guarded by the context's mutex, so a save and the read after it see
 * one consistent state. Saved lists pass through applyMarkers, which turns the client's deletion
 * and change marks into final records. The plain getters and setters reach the same state without
 * a token, and reset() brings the samples back.
 */
#include "main/MainStandin.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>
#include <stdexcept>

namespace quorvane::standin {

using veltrano::thrift::AllData;
using veltrano::thrift::backupResult;
using veltrano::thrift::BackupInfo;
using veltrano::thrift::checkPortResult;
using veltrano::thrift::KDCProxyInfo;
using veltrano::thrift::QuorvaneServiceIf;
using veltrano::thrift::QuorvaneServiceProcessor;
using veltrano::thrift::ServerConfig;
using veltrano::thrift::ServerInfo;
using veltrano::thrift::UpdateInformation;
using veltrano::thrift::VersionInfo;
using veltrano::thrift::WOLEntry;
using veltrano::thrift::WOLProxy;
using veltrano::thrift::common::CertInfo;
using veltrano::thrift::common::LoginAuthInfo;
using veltrano::thrift::common::QVDomain;
using veltrano::thrift::common::QVGroup;
using veltrano::thrift::common::QVUser;
using veltrano::thrift::common::QVUserDatabase;
using veltrano::thrift::common::saveUserDatabaseException;
using veltrano::thrift::common::SSLConfig;
using veltrano::thrift::common::Unauthorized;

// Characters refused in user and group names. forbiddenCharIn walks this text up to its
// terminating zero, so the order here decides which character an error message names.
const char kForbiddenAccountNameChars[] = "/*@:=[]?|\\\"<+>;";

namespace {

// Both markers travel in an entry's lastUpdated field in place of a time. Any other value counts
// as a real timestamp and passes through a save unchanged.
constexpr int64_t kDeleted = -1;
constexpr int64_t kChanged = 0;

// Ports travel as i16; the server thinks in unsigned 16-bit numbers.
int16_t wirePort(uint16_t port)
{
    // Ports above 32767 turn negative on the wire: 50000 becomes 50000 - 65536 = -15536. checkPort
    // casts back to uint16_t to get 50000 again.
    return static_cast<int16_t>(port);
}

// Changes only the letters A to Z, whatever the locale, so the bytes of UTF-8 characters stay
// intact. "MÜLLER" becomes "mÜller", which means that names differing in the case of Ü still count
// as different.
std::string asciiLowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Seconds since 1970 for a UTC calendar date, for sample timestamps.
int64_t utc(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so November 2024 is stored as year 124 and
    // month 10.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // timegm reads the fields as UTC, where mktime would apply the local time zone and make the
    // samples differ from machine to machine.
    return static_cast<int64_t>(timegm(&t));
}

VersionInfo sampleVersion()
{
    VersionInfo v;
    v.__set_version(2);
    v.__set_isGatewaySupported(true);
    v.__set_isWebAccessSupported(true);
    v.__set_isUserManagementSupported(true);
    v.__set_isWebAccessAddonVLWorkStationSuppored(true);
    // With these two flags false, saveAllData accepts a new port and the certificate methods go
    // ahead. setVersionInfo can switch them on to get the refusals.
    v.__set_isPortDisabled(false);
    v.__set_isCertDisabled(false);
    v.__set_isMFASupported(true);
    v.__set_isBastorinSupported(true);
    v.__set_isNPSSupported(true);
    v.__set_isWOLSupported(true);
    v.__set_isRDWebClientSupported(true);
    // manualBackup needs this flag both present and true; without it the call answers with an
    // error result.
    v.__set_isBackupSupported(true);
    v.__set_isCheckPortSupported(true);
    v.__set_isKDCProxySupported(true);
    // isWorkstationConfigInterfaceSupported and isCLISupported stay absent,
    // as with a server that predates them.
    return v;
}

UpdateInformation sampleUpdateInformation()
{
    UpdateInformation u;
    u.__set_hashedOSID("9f2c4e1ab07d43c8a6e5b1d2c3f40718");
    u.__set_software("Quorvane");
    u.__set_vendor("Veltrano");
    u.__set_kernelType("linux");
    u.__set_kernelVersion("6.1.0-18-amd64");
    u.__set_platform("debian");
    u.__set_platformVersion("12");
    u.__set_arch("x86_64");
    u.__set_version("5.4.2");
    u.__set_branch("stable");
    u.__set_productDate("2024-11-05");
    u.__set_filterBranches("stable,lts");
    return u;
}

ServerConfig sampleServerConfig()
{
    ServerConfig c;
    c.__set_port(wirePort(443));
    c.__set_cookiesha256key("Zt8vQm2LwX4pR9sJ6nB1cY7dK3fH5gA0");
    c.__set_cipher("ECDHE+AESGCM:ECDHE+CHACHA20:!aNULL:!MD5");
    c.__set_lastUpdated(utc(2024, 11, 18, 9, 42));
    c.__set_webAccessDisabled(false);
    c.__set_gatewayDisabled(false);
    c.__set_operatingSystem("Debian GNU/Linux 12 (bookworm)");
    c.__set_version("5.4.2");
    c.__set_update(sampleUpdateInformation());
    SSLConfig ssl;
    ssl.__set_tlsv10(false);
    ssl.__set_tlsv11(false);
    ssl.__set_tlsv12(true);
    ssl.__set_tlsv13(true);
    c.__set_sslConfig(ssl);
    c.__set_adminIpRanges({"192.0.2.0/24", "198.51.100.17", "2001:db8::/48"});
    c.__set_networkEventsLogEnabled(true);
    c.__set_networkEventsFileName("/var/log/quorvane/network-events.log");
    // The mask adds up to 11: the bits 1, 2 and 8 are set and 4 is clear.
    c.__set_networkEventsMask(1 | 2 | 8); // 8: a bit the console leaves alone
    // overwriteHostname stays absent: the console then hides it.
    c.__set_reverseProxyIps({"203.0.113.10"});
    c.__set_rdwebClientDisabled(false);
    c.__set_webLogonDisabled(0);
    c.__set_webLogonCustomApp(false);
    c.__set_webLogonCustomAppPath("/opt/quorvane/weblogon-Łódź");
    c.__set_wolEnabled(true);
    c.__set_backupEnabled(true);
    c.__set_automaticBackupEnabed(true);
    c.__set_automaticBackupMaxFiles(7);
    // Three days in seconds, 259200.
    c.__set_automaticBackupInterval(3 * 86400);
    c.__set_serverID("QV-7F3A-2C91-Müller");
    c.__set_kdcProxyEnabled(true);
    return c;
}

WOLEntry wolEntry(int32_t id, int64_t lastUpdated, const std::string& host, const std::string& mac,
    const std::string& secureOn)
{
    WOLEntry e;
    e.__set_id(id);
    e.__set_lastUpdated(lastUpdated);
    e.__set_HostIP(host);
    e.__set_MACAddress(mac);
    e.__set_SecureOnPW(secureOn);
    return e;
}

WOLProxy wolProxy(int32_t id, int64_t lastUpdated, const std::string& host, uint16_t port)
{
    WOLProxy p;
    p.__set_id(id);
    p.__set_lastUpdated(lastUpdated);
    p.__set_host(host);
    p.__set_port(wirePort(port));
    return p;
}

AllData sampleAllData()
{
    AllData d;
    d.__set_serverConfig(sampleServerConfig());
    d.__set_wolEntries({
        wolEntry(1, utc(2024, 10, 2, 8, 15), "ws-mueller.büro.example", "00:1A:2B:3C:4D:5E", ""),
        wolEntry(2, utc(2024, 10, 2, 8, 16), "192.0.2.41", "A4:BB:6D:12:9F:03", "01:02:03:04:05:06"),
        wolEntry(3, utc(2024, 11, 7, 17, 3), "lodz-ws07.example", "3C:52:82:E1:70:AA", ""),
    });
    d.__set_wolProxies({
        wolProxy(1, utc(2024, 9, 30, 12, 0), "wol-proxy.łódź.example", 1444),
        wolProxy(2, utc(2024, 9, 30, 12, 5), "198.51.100.7", 50000),
    });
    // The three counts agree with the names below: 2 upgrade, 3 automatic and 1 manual make 6
    // files. manualBackup raises its count and extends the list together to keep it that way.
    BackupInfo b;
    b.__set_upgradeBackups(2);
    b.__set_automaticBackups(3);
    b.__set_manualBackups(1);
    b.__set_backupDirectory("/var/lib/quorvane/backups");
    b.__set_backupFiles({
        "upgrade-5.3.9-20240702.qvb",
        "upgrade-5.4.0-20240915.qvb",
        "auto-20241112.qvb",
        "auto-20241115.qvb",
        "auto-20241118.qvb",
        "manual-20241001-Müller.qvb",
    });
    d.__set_backupInfo(b);
    KDCProxyInfo k;
    k.__set_active(false);
    k.__set_deactivationMessage("Kein KDC erreichbar für Domäne ŁÓDŹ.EXAMPLE");
    k.__set_kdcProxies({"QUORVANE.EXAMPLE: dc1.quorvane.example:88", "ŁÓDŹ.EXAMPLE: dc.łódź.example:88"});
    d.__set_kdcProxyInfo(k);
    return d;
}

// Leaves the groups field absent; the caller sets it where a user should report groups.
QVUser sampleUser(int32_t uid, int64_t lastUpdated, const std::string& name, const std::string& description,
    bool disabled)
{
    QVUser u;
    u.__set_uid(uid);
    u.__set_lastUpdated(lastUpdated);
    u.__set_disabled(disabled);
    u.__set_name(name);
    u.__set_description(description);
    u.__set_passwordSet(false);
    return u;
}

QVGroup sampleGroup(int32_t gid, int64_t lastUpdated, const std::string& name, const std::string& description,
    std::vector<std::string> members)
{
    QVGroup g;
    g.__set_gid(gid);
    g.__set_lastUpdated(lastUpdated);
    g.__set_name(name);
    g.__set_description(description);
    g.__set_groupUsers(std::move(members));
    return g;
}

// Membership is written twice, in the users' groups and in the groups' members, and both sides
// must be edited together. The one difference is "gast", who is a member of "Users" but reports no
// groups until a save works them out again.
QVUserDatabase sampleUserDatabase()
{
    QVUserDatabase db;
    QVDomain domain;
    domain.__set_lastUpdated(utc(2024, 6, 1, 10, 0));
    domain.__set_netBiosName("QUORVANE");
    domain.__set_dnsName("quorvane.example");
    db.__set_domain(domain);

    QVUser anna = sampleUser(1001, utc(2024, 6, 1, 10, 5), "anna", "Anna Kowalska, Vertrieb Łódź", false);
    anna.__set_groups({"Administrators", "Users"});
    QVUser mueller = sampleUser(1002, utc(2024, 6, 3, 14, 20), "müller", "Jürgen Müller", false);
    mueller.__set_groups({"Users", "Vertrieb Łódź"});
    QVUser guest = sampleUser(1003, utc(2024, 8, 19, 7, 55), "gast", "Zugang für Gäste", true);
    // guest carries no groups field, as from an older server.
    db.__set_users({anna, mueller, guest});

    db.__set_groups({
        sampleGroup(1, utc(2024, 6, 1, 10, 0), "Administrators", "Verwalter des Servers", {"anna"}),
        sampleGroup(2, utc(2024, 6, 1, 10, 0), "Users", "Alle Benutzer", {"anna", "gast", "müller"}),
        sampleGroup(1100, utc(2024, 6, 3, 14, 21), "Vertrieb Łódź", "Außendienst Polen", {"müller"}),
    });
    return db;
}

// The first forbidden character in `name`, or 0.
char forbiddenCharIn(const std::string& name)
{
    // The outer loop runs over the forbidden characters, not over the name, so the answer follows
    // their order: "a?b@c" gives '@', because '@' stands before '?' in the list. The answer 0 lets
    // callers use the result directly as a condition.
    for (const char* c = kForbiddenAccountNameChars; *c; ++c) {
        if (name.find(*c) != std::string::npos)
            return *c;
    }
    return 0;
}

// Takes a saved list like the server: entries marked -1 leave, entries
// marked 0 get the server's time (and a fresh id when they have none yet).
template <class Entry, class IdOf>
std::vector<Entry> applyMarkers(const std::vector<Entry>& saved, const std::vector<Entry>& before, int64_t now,
    IdOf idOf)
{
    // Starting at 0 makes the first fresh id 1 when both lists are empty, and keeps negative ids
    // from lowering the count.
    int32_t highest = 0;
    // The entries are copied because idOf takes a non-const reference, which cannot bind to an
    // element of a const vector.
    for (Entry e : before)
        highest = std::max(highest, idOf(e));
    // Ids in the saved list count too, including those of entries marked deleted. A new entry
    // early in the list therefore cannot take an id that a later one already carries.
    for (Entry e : saved)
        highest = std::max(highest, idOf(e));

    // A new entry gets the id after the highest; once the highest is the
    // largest an id can be, the lowest one not in use.
    std::set<int32_t> used;
    for (Entry e : before)
        used.insert(idOf(e));
    for (Entry e : saved)
        used.insert(idOf(e));
    int32_t lowestFree = 1;
    auto newId = [&]() {
        // With ids 1, 2 and 3 known, two new entries get 4 and 5. Raising the number only while it
        // is below the limit avoids signed overflow.
        if (highest < std::numeric_limits<int32_t>::max())
            return ++highest;
        // Reached once the highest id is 2147483647. With 1, 2 and that id in use, the search
        // stops at 3; lowestFree keeps its place between calls, so the next search goes on from
        // there.
        while (used.count(lowestFree))
            ++lowestFree;
        used.insert(lowestFree);
        return lowestFree;
    };

    std::vector<Entry> result;
    for (Entry e : saved) {
        // Deleted entries leave before an id is handed out, so one that was added and removed
        // without being saved uses up no number.
        if (e.lastUpdated == kDeleted)
            continue;
        // The id and the time are decided separately: an entry without an id but with a real
        // timestamp gets a number and keeps its time. idOf returns a reference, so the new number
        // is written straight into the copy.
        if (idOf(e) <= 0)
            idOf(e) = newId();
        if (e.lastUpdated == kChanged)
            e.__set_lastUpdated(now);
        result.push_back(std::move(e));
    }
    return result;
}

} // namespace

// The context is held by reference and must outlive this object. A failure to create the sample
// certificate leaves the constructor as an exception.
MainStandin::MainStandin(StandinContext& context)
    : context_(context)
{
    // Comes before the first certificate work, so the providers are there for later PFX uploads as
    // well.
    loadOpenSslProviders();
    // One key for the life of the service: reset() puts it back quickly.
    sampleCertificate_ = makeSelfSignedCertificate("localhost", 825);
    // Must follow the creation of sampleCertificate_, which reset() copies into certificate_.
    reset();
}

std::shared_ptr<apache::thrift::TProcessor> MainStandin::processor()
{
    // The service outlives its processor; the handle must not delete it.
    std::shared_ptr<QuorvaneServiceIf> handler(static_cast<QuorvaneServiceIf*>(this), [](QuorvaneServiceIf*) {});
    // The processor calls back into this object through a handle that owns nothing, so it must not
    // be used after the MainStandin is destroyed.
    return std::make_shared<QuorvaneServiceProcessor>(handler);
}

// Restores what this class holds. The administrator account and the issued tokens belong to the
// context and are not touched here.
void MainStandin::reset()
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    version_ = sampleVersion();
    data_ = sampleAllData();
    users_ = sampleUserDatabase();
    passwords_.clear();
    certificate_ = sampleCertificate_;
    saveAllDataCount_ = 0;
    lastResetAllData_ = false;
}

void MainStandin::setAdminAccount(const std::string& user, const std::string& domain, const std::string& password)
{
    // logon reads the account from the context at each attempt, so a change applies to the next
    // logon. An empty password shuts everybody out.
    context_.setAdminAccount(StandinAccount{user, domain, password});
}

VersionInfo MainStandin::versionInfo() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return version_;
}

// The flags steer later calls: the port in saveAllData, the certificate changes and manualBackup
// all look at version_ when they run.
void MainStandin::setVersionInfo(const VersionInfo& info)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    version_ = info;
}

AllData MainStandin::allData() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return data_;
}

// Stores the data exactly as given: markers are not applied, times are not stamped and
// saveAllDataCount stays as it was. saveAllData is the path that does these things.
void MainStandin::setAllData(const AllData& data)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    data_ = data;
}

// Counts the saveAllData calls that went through since the last reset(); a call stopped at the
// token check is not counted.
int MainStandin::saveAllDataCount() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return saveAllDataCount_;
}

QVUserDatabase MainStandin::userDatabase() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return users_;
}

// Replaces the records only. Passwords stay in their own map, so a user whose uid was known before
// still has the password kept under that uid.
void MainStandin::setUserDatabase(const QVUserDatabase& database)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    users_ = database;
}

std::string MainStandin::storedPassword(const std::string& userName) const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    for (const QVUser& user : users_.users) {
        if (user.name == userName) {
            // Passwords are filed by uid, so the name is first resolved to a user; the comparison
            // is exact, including letter case. An unknown user and a user without a password both
            // give an empty string.
            const auto it = passwords_.find(user.uid);
            return it == passwords_.end() ? std::string() : it->second;
        }
    }
    return {};
}

// Tells what the last successful saveUserDatabase was asked for; a refused save leaves the value
// alone.
bool MainStandin::lastResetAllData() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return lastResetAllData_;
}

ServerCertificate MainStandin::certificate() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return certificate_;
}

void MainStandin::setCertificate(const ServerCertificate& certificate)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    certificate_ = certificate;
}

// --- QuorvaneServiceIf ---------------------------------------------------------------

void MainStandin::getVersion(VersionInfo& _return)
{
    // Asks for no token, so a client can learn what the server supports before it logs on.
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    _return = version_;
}

void MainStandin::logon(std::string& _return, const LoginAuthInfo& authinfo, bool AdminAccess)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    // A copy, so the checks below all look at the same account.
    const StandinAccount admin = context_.adminAccount();
    // Without a configured password nobody gets in. User and domain compare
    // without regard to letter case, as Windows accounts do; the password exactly.
    const bool accepted = AdminAccess && !admin.password.empty() && !authinfo.useOtherAuthInfo
        && asciiLowerCase(authinfo.userName) == asciiLowerCase(admin.user)
        && asciiLowerCase(authinfo.domain) == asciiLowerCase(admin.domain) && authinfo.password == admin.password;
    // Each cause of refusal, from a wrong password to a logon without AdminAccess, ends in the
    // same exception with no reason given.
    if (!accepted)
        throw Unauthorized();
    _return = context_.issueToken();
}

void MainStandin::createSelfSignedCertificate(std::string& _return, const std::string& authToken,
    const std::string& certHostName)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // A flag that is absent counts as not disabled, so both the presence and the value are tested.
    if (version_.__isset.isCertDisabled && version_.isCertDisabled) {
        _return = "The certificate of this server cannot be changed.";
        return;
    }
    // The host name is checked before a key is made, so an unusable name gets its own explanation.
    const std::string problem = checkCertificateHostName(certHostName);
    if (!problem.empty()) {
        _return = problem;
        return;
    }
    try {
        // If creation throws, the assignment does not happen and the old certificate stays in use.
        // The new one is valid for the default 365 days.
        certificate_ = makeSelfSignedCertificate(certHostName);
        _return.clear();
    } catch (const std::exception& e) {
        // Certificate errors go back as text in the result, where an empty string means success,
        // so exceptions must not escape from here.
        _return = std::string("The certificate could not be created: ") + e.what();
    }
}

void MainStandin::uploadCertificatePEM(std::string& _return, const std::string& authToken,
    const std::string& certfile, const std::string& keyfile, const std::string& chainfile,
    const std::string& /*certpassword*/, const std::string& keypassword, const std::string& /*chainpassword*/)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    if (version_.__isset.isCertDisabled && version_.isCertDisabled) {
        _return = "The certificate of this server cannot be changed.";
        return;
    }
    // The current certificate is passed as the output directly: it is replaced only on success and
    // survives a rejected upload. Of the three passwords, only the one for the key is used.
    _return = installCertificatePem(certfile, keyfile, chainfile, keypassword, certificate_);
}

void MainStandin::uploadCertificatePFX(std::string& _return, const std::string& authToken,
    const std::string& certfile, const std::string& password)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    if (version_.__isset.isCertDisabled && version_.isCertDisabled) {
        _return = "The certificate of this server cannot be changed.";
        return;
    }
    _return = installCertificatePfx(certfile, password, certificate_);
}

void MainStandin::getCertificateInfo(CertInfo& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The summary is worked out from the stored PEM at each call, so it needs no update after an
    // upload.
    _return = describeCertificate(certificate_.certificatePem);
}

void MainStandin::downloadCertificate(std::string& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Hands out the certificate text alone; the private key is a separate field and is not part of
    // the answer.
    _return = certificate_.certificatePem;
}

void MainStandin::downloadChain(std::string& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = certificate_.chainPem;
}

void MainStandin::downloadCertificateAsDER(std::string& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Converted on demand, so the DER and PEM downloads describe the same certificate.
    _return = certificateDer(certificate_.certificatePem);
}

void MainStandin::getAllData(AllData& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = data_;
}

void MainStandin::saveAllData(const std::string& authToken, const AllData& data)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    const int64_t now = context_.now();
    // A reference into the live data, valid as the old state only because config is built up
    // separately and stored at the very end.
    const ServerConfig& before = data_.serverConfig;
    // Starts from the client's record, so a field not overridden below, such as gatewayDisabled,
    // is taken as sent.
    ServerConfig config = data.serverConfig;

    // What the server owns and reports comes from the server, not the client.
    config.__set_lastUpdated(now);
    config.__set_operatingSystem(before.operatingSystem);
    config.__set_version(before.version);
    // An empty cipher text means no change, so the stored one is kept.
    config.cipher = data.serverConfig.cipher.empty() ? before.cipher : data.serverConfig.cipher;
    // Value and presence flag are copied together; using the setter would turn an absent update or
    // serverID into a present one.
    config.update = before.update;
    config.__isset.update = before.__isset.update;
    config.serverID = before.serverID;
    config.__isset.serverID = before.__isset.serverID;
    if (version_.__isset.isPortDisabled && version_.isPortDisabled)
        config.port = before.port;

    // An optional setting the client left out keeps its stored value.
#define QV_KEEP_IF_ABSENT(field)                         \
    if (!config.__isset.field && before.__isset.field) { \
        config.field = before.field;                     \
        config.__isset.field = true;                     \
    }
    // Worked on the sample data: a client that omits adminIpRanges keeps the three stored ranges,
    // while an overwriteHostname it sends is dropped by the second list, because the server has
    // none. That second list is shorter, so wolEnabled, for one, is taken from the client even
    // when nothing was stored.
    QV_KEEP_IF_ABSENT(sslConfig)
    QV_KEEP_IF_ABSENT(adminIpRanges)
    QV_KEEP_IF_ABSENT(networkEventsLogEnabled)
    QV_KEEP_IF_ABSENT(networkEventsFileName)
    QV_KEEP_IF_ABSENT(networkEventsMask)
    QV_KEEP_IF_ABSENT(overwriteHostname)
    QV_KEEP_IF_ABSENT(reverseProxyIps)
    QV_KEEP_IF_ABSENT(rdwebClientDisabled)
    QV_KEEP_IF_ABSENT(webLogonDisabled)
    QV_KEEP_IF_ABSENT(webLogonCustomApp)
    QV_KEEP_IF_ABSENT(webLogonCustomAppPath)
    QV_KEEP_IF_ABSENT(wolEnabled)
    QV_KEEP_IF_ABSENT(backupEnabled)
    QV_KEEP_IF_ABSENT(automaticBackupEnabed)
    QV_KEEP_IF_ABSENT(automaticBackupMaxFiles)
    QV_KEEP_IF_ABSENT(automaticBackupInterval)
    QV_KEEP_IF_ABSENT(kdcProxyEnabled)
#undef QV_KEEP_IF_ABSENT

    // A setting this server does not report is one it does not know: the
    // client's copy (the console sends its default) is not taken on, so the
    // setting stays unknown after the save.
#define QV_UNKNOWN_STAYS_UNKNOWN(field) \
    if (!before.__isset.field)           \
        config.__isset.field = false;
    QV_UNKNOWN_STAYS_UNKNOWN(sslConfig)
    QV_UNKNOWN_STAYS_UNKNOWN(adminIpRanges)
    QV_UNKNOWN_STAYS_UNKNOWN(networkEventsLogEnabled)
    QV_UNKNOWN_STAYS_UNKNOWN(networkEventsFileName)
    QV_UNKNOWN_STAYS_UNKNOWN(networkEventsMask)
    QV_UNKNOWN_STAYS_UNKNOWN(overwriteHostname)
    QV_UNKNOWN_STAYS_UNKNOWN(reverseProxyIps)
    QV_UNKNOWN_STAYS_UNKNOWN(rdwebClientDisabled)
#undef QV_UNKNOWN_STAYS_UNKNOWN

    data_.serverConfig = config;
    data_.__isset.serverConfig = true;
    // applyMarkers builds a separate vector from the old and the saved list, and only then is the
    // old one replaced. The lambda returns a reference to the id so that the function can both
    // read and assign it.
    data_.wolEntries = applyMarkers(data.wolEntries, data_.wolEntries, now, [](WOLEntry& e) -> int32_t& { return e.id; });
    data_.__isset.wolEntries = true;
    data_.wolProxies = applyMarkers(data.wolProxies, data_.wolProxies, now, [](WOLProxy& p) -> int32_t& { return p.id; });
    data_.__isset.wolProxies = true;
    // backupInfo and kdcProxyInfo are the server's own report; a client's copy is ignored.
    ++saveAllDataCount_;
}

void MainStandin::checkPort(checkPortResult& _return, const std::string& authToken, int16_t port)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Undoes the signed wire form: -15536 is port 50000.
    const auto wanted = static_cast<uint16_t>(port);
    _return = checkPortResult();
    // Binding to port 0 would let the system pick some free port and succeed, which says nothing
    // about a usable port.
    if (wanted == 0) {
        _return.__set_success(false);
        _return.__set_errorMsg("Port 0 cannot be used.");
        return;
    }
    // The port is free when this machine lets us bind it for listening now.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        _return.__set_success(false);
        _return.__set_errorMsg(std::string("The port could not be checked: ") + std::strerror(errno));
        return;
    }
    const int on = 1;
    // Connections that are closing (TIME_WAIT) do not block a server restart.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(wanted);
    // listen runs only if bind succeeded, so errno belongs to the first call that failed.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::listen(fd, 1) == 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (bound) {
        _return.__set_success(true);
    } else {
        _return.__set_success(false);
        // Only EADDRINUSE means that the port is taken. Other errors, such as missing rights for a
        // low port, are reported with the system's own text.
        _return.__set_errorMsg(error == EADDRINUSE
                ? "Port " + std::to_string(wanted) + " is already in use on the server."
                : "Port " + std::to_string(wanted) + " cannot be used: " + std::strerror(error));
    }
}

void MainStandin::getInfo(ServerInfo& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    const ServerConfig& config = data_.serverConfig;
    _return = ServerInfo();
    _return.__set_gatewayDisabled(config.gatewayDisabled);
    _return.__set_webAccessDisabled(config.webAccessDisabled);
    // Passed on only when the stored settings have it, so a client can tell "unknown" from
    // "false".
    if (config.__isset.rdwebClientDisabled)
        _return.__set_rdWebClientDisabled(config.rdwebClientDisabled);
}

void MainStandin::manualBackup(backupResult& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = backupResult();
    if (!(version_.__isset.isBackupSupported && version_.isBackupSupported)) {
        _return.__set_error(true);
        _return.__set_filename("");
        _return.__set_errorMsg("This server does not make backups.");
        return;
    }
    const std::time_t now = static_cast<std::time_t>(context_.now());
    std::tm t{};
    gmtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    // Gives names like "manual-20241118-094200-5.qvb", in UTC. The serial number is there because
    // the time stamp alone repeats within one second.
    const std::string file = "manual-" + std::string(stamp) + "-" + std::to_string(context_.nextSerial()) + ".qvb";

    BackupInfo& info = data_.backupInfo;
    // setAllData may have stored data without backup information; a fresh record with a directory
    // is then started, so the path below is complete.
    if (!data_.__isset.backupInfo) {
        info = BackupInfo();
        info.__set_backupDirectory("/var/lib/quorvane/backups");
        data_.__isset.backupInfo = true;
    }
    info.manualBackups += 1;
    // The backup exists only as this entry and the raised count; no file is written.
    info.backupFiles.push_back(file);
    _return.__set_error(false);
    _return.__set_filename(info.backupDirectory + "/" + file);
}

void MainStandin::getUserDatabase(QVUserDatabase& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = users_;
    // Passwords never leave the server.
    for (QVUser& user : _return.users) {
        // Clears the fields in the answer, not in users_. A save already blanks them, but
        // setUserDatabase stores records as given, so this step covers those too.
        user.__set_passwordSet(false);
        user.__set_password("");
    }
}

void MainStandin::saveUserDatabase(const std::string& authToken, const QVUserDatabase& config, bool resetAllData)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);

    // Throws, so the code after a call to it runs only when the check has passed.
    const auto refuse = [](const std::string& reason) {
        saveUserDatabaseException e;
        e.__set_reason(reason);
        throw e;
    };

    const QVDomain& domain = config.domain;
    // All checks come before the first change, so a refused save leaves users, groups and
    // passwords as they were.
    if (domain.netBiosName.empty() || domain.dnsName.empty())
        refuse("The domain needs a NetBIOS name and a DNS name.");

    // Names are checked on what stays: entries marked deleted do not count.
    std::set<std::string> namesInUse;
    const auto checkName = [&](const std::string& kind, const std::string& name) {
        if (name.empty())
            refuse("A " + kind + " without a name cannot be stored.");
        if (const char c = forbiddenCharIn(name))
            refuse("The " + kind + " name '" + name + "' contains the forbidden character '" + std::string(1, c) + "'.");
        // Users and groups share one set, compared without regard to ASCII case: a user "users"
        // clashes with the group "Users", and "Anna" with "anna".
        if (!namesInUse.insert(asciiLowerCase(name)).second)
            refuse("The name '" + name + "' is used by more than one user or group.");
    };
    for (const QVUser& user : config.users) {
        if (user.lastUpdated != kDeleted)
            checkName("user", user.name);
    }
    for (const QVGroup& group : config.groups) {
        if (group.lastUpdated != kDeleted)
            checkName("group", group.name);
    }

    const int64_t now = context_.now();
    // With resetAllData the old state counts as empty, so fresh ids follow the highest id in the
    // saved list alone, and passwords not sent again are gone.
    const QVUserDatabase before = resetAllData ? QVUserDatabase() : users_;
    if (resetAllData)
        passwords_.clear();

    QVUserDatabase saved;
    saved.__set_domain(domain);
    // The domain follows the same rule as the lists: 0 becomes the server's time, and another
    // value is kept.
    if (domain.lastUpdated == kChanged)
        saved.domain.__set_lastUpdated(now);

    // Passwords are kept apart, by user id, and never stored in the records.
    saved.__set_users(applyMarkers(config.users, before.users, now, [](QVUser& u) -> int32_t& { return u.uid; }));
    // Filled only for users that remain, so a deleted user's password disappears with the record.
    // As ids of the old list are not given out again in this save, deleting 1003 while adding a
    // user yields 1004, and no password is inherited.
    std::map<int32_t, std::string> passwords;
    for (QVUser& user : saved.users) {
        const auto kept = passwords_.find(user.uid);
        // passwordSet marks a new password, even an empty one. Without it the password kept for
        // this uid is carried over, which also holds when the user was renamed.
        if (user.passwordSet)
            passwords[user.uid] = user.password;
        else if (kept != passwords_.end())
            passwords[user.uid] = kept->second;
        user.__set_passwordSet(false);
        user.__set_password("");
    }

    // Members are names of users that exist after this save; others fall away.
    std::set<std::string> userNames;
    for (const QVUser& user : saved.users)
        userNames.insert(user.name);
    std::vector<QVGroup> groups = applyMarkers(config.groups, before.groups, now, [](QVGroup& g) -> int32_t& { return g.gid; });
    for (QVGroup& group : groups) {
        // The set removes duplicates and sorts by bytes: "müller", "gast", "gast" and an unknown
        // name become "gast", "müller". Names must match exactly, including case.
        std::set<std::string> members;
        for (const std::string& member : group.groupUsers) {
            if (userNames.count(member))
                members.insert(member);
        }
        group.groupUsers.assign(members.begin(), members.end());
    }
    saved.__set_groups(groups);

    // Each user's groups, as the server reports them back.
    for (QVUser& user : saved.users) {
        // Built from the cleaned groups, so group lists sent inside the user records are ignored.
        // A user in no group gets a list that is present but empty.
        std::vector<std::string> memberOf;
        for (const QVGroup& group : saved.groups) {
            if (std::find(group.groupUsers.begin(), group.groupUsers.end(), user.name) != group.groupUsers.end())
                memberOf.push_back(group.name);
        }
        user.__set_groups(memberOf);
    }

    // Replaced only now, because the loop above still looks up the kept passwords in the old map.
    passwords_ = std::move(passwords);
    users_ = saved;
    lastResetAllData_ = resetAllData;
}

int32_t MainStandin::ping(int32_t pong)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    // Echoes the number and needs no token, but waits for the mutex like the other calls.
    return pong;
}

std::unique_ptr<StandinService> makeMainStandin(StandinContext& context)
{
    // The service keeps a reference to the context, so the caller must keep the context alive for
    // as long as the returned object.
    return std::make_unique<MainStandin>(context);
}

} // namespace quorvane::standin
