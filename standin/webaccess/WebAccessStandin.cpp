/*
 * Keeps a web-access configuration in memory and answers the Thrift calls of end users and
 * administrators from it. reset() fills in sample data; a console loads it with getAllData and
 * sends the full set back through saveAllData, which gives new entries real ids and replaces the
 * store. Agent connection tests run as start, poll and cancel steps tied together by a future
 * result id. RDP files are built from the entries passed in the call, not from the stored ones.
 * The methods take the context's recursive mutex before touching shared state, and calls other
 * than getVersion and logon then check the token.
 */
#include "WebAccessStandin.h"

#include "gateway/AdminLogon.h"

#include "KmqQuorvaneEnumValue.h"

#include <thrift/TProcessor.h>

#include <algorithm>
#include <cctype>

namespace quorvane::standin {

using namespace veltrano::thrift::rdwebaccess;
using veltrano::thrift::common::DomainInfo;
using veltrano::thrift::common::Icon;
using veltrano::thrift::common::InvalidData;
using veltrano::thrift::common::LoginAuthInfo;
using veltrano::thrift::common::LogonExResults;
using veltrano::thrift::common::ResourceType;
using veltrano::thrift::common::ServerWebInfo;
using veltrano::thrift::common::UserGroupInfo;
using veltrano::thrift::common::UserGroupInfoResolve;

namespace {

constexpr int64_t kDay = 86400;
// Serves as this server's name in getServerWebInfo, as the KDC proxy default and as the gateway
// host when a resource asks for the automatic gateway, so these stay in step.
constexpr const char* kServerHost = "quorvane.example.org";

// Appends the lowest byte first: 40 written in 4 bytes becomes 28 00 00 00. The count must not
// exceed 4, since shifting a 32-bit value by 32 or more is undefined.
void putLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16x16, 32-bit ICO file: a blue square with a white frame on transparent ground.
std::string sampleIco()
{
    const int size = 16;
    // 16 x 16 pixels of 4 bytes make 1024 bytes of colour; the mask below adds 16 rows of 4 bytes,
    // which is 64.
    const uint32_t pixelBytes = size * size * 4;
    const uint32_t maskBytes = size * 4; // 16 bits per row, padded to 32
    std::string ico;
    putLE(ico, 0, 2); // reserved
    putLE(ico, 1, 2); // icon
    putLE(ico, 1, 2); // one image
    ico.push_back(static_cast<char>(size));
    ico.push_back(static_cast<char>(size));
    ico.push_back(0); // no palette
    ico.push_back(0);
    putLE(ico, 1, 2);  // planes
    putLE(ico, 32, 2); // bits per pixel
    // Size of the image data that follows the directory: 40 + 1024 + 64 = 1128 bytes. It must
    // match what is appended below, or readers would reject or cut the picture.
    putLE(ico, 40 + pixelBytes + maskBytes, 4);
    // Offset of the image data: 6 bytes of file header plus one directory entry of 16 bytes, so
    // 22.
    putLE(ico, 6 + 16, 4);
    // BITMAPINFOHEADER; the height counts colour and mask rows.
    putLE(ico, 40, 4);
    putLE(ico, size, 4);
    putLE(ico, 2 * size, 4);
    putLE(ico, 1, 2);
    putLE(ico, 32, 2);
    putLE(ico, 0, 4);
    putLE(ico, pixelBytes + maskBytes, 4);
    putLE(ico, 0, 4);
    putLE(ico, 0, 4);
    putLE(ico, 0, 4);
    putLE(ico, 0, 4);
    // Bitmap rows are stored from the bottom up, but the square lies symmetrically (2 to 13 of 0
    // to 15), so the order of the rows makes no difference here.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= 2 && x <= 13 && y >= 2 && y <= 13;
            const bool frame = inside && (x == 2 || x == 13 || y == 2 || y == 13);
            // Low byte first, 0xff1e88e5 is written as e5 88 1e ff, which is blue, green, red and
            // alpha. Pixels outside the square have alpha 0.
            const uint32_t bgra = !inside ? 0x00000000u : frame ? 0xffffffffu : 0xff1e88e5u;
            putLE(ico, bgra, 4);
        }
    }
    // An all-zero mask hides no pixel; the transparency comes from the alpha bytes above.
    ico.append(maskBytes, '\0');
    return ico;
}

// A 16x16 RGBA PNG image: a blue square on transparent ground.
std::string samplePng()
{
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
        "\x00\x10\x00\x00\x00\x10\x08\x06\x00\x00\x00\x1f\xf3\xff\x61\x00\x00\x00"
        "\x1b\x49\x44\x41\x54\x78\xda\x63\x60\x18\x5e\x40\xae\xe3\xe9\x7f\x62\xf0"
        "\xa8\x01\xa3\x06\xd0\xd6\x80\xa1\x09\x00\x4b\x7d\xfd\xe9\x8b\x15\x5d\x71"
        "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // The data holds zero bytes, so the length has to come from the array; building the string
    // from the pointer alone would stop at the first zero. The 1 taken off is the terminator the
    // compiler adds to the literal.
    return std::string(bytes, sizeof(bytes) - 1);
}

Icon icon(ResourceType::type type, std::string data = {})
{
    Icon i;
    i.__set_iconType(type);
    i.__set_data(std::move(data));
    return i;
}

// Gives the standard kind for a desktop (type 0) or a remote application (other types) and leaves
// the picture data empty. saveAllData also falls back to it for a new resource that brings no
// icon.
Icon standardIcon(int16_t resourceType)
{
    return icon(resourceType == 0 ? ResourceType::TYPE_DESKTOP_STD : ResourceType::TYPE_REMOTEAPP_STD);
}

// Type 0 marks a number: getRDPFileforResource then reads intdata and writes an "i" line. The text
// field is left unset.
StdSettings numberSetting(const std::string& name, int32_t value)
{
    StdSettings s;
    s.__set_type(0);
    s.__set_name(name);
    s.__set_intdata(value);
    return s;
}

// Type 1 marks a text, which getRDPFileforResource writes as an "s" line from stringdata.
StdSettings textSetting(const std::string& name, const std::string& value)
{
    StdSettings s;
    s.__set_type(1);
    s.__set_name(name);
    s.__set_stringdata(value);
    return s;
}

// Builds an entry with the display and redirection values the samples share; reset() then
// overrides what differs in a single sample. The server and gateway ids are stored as given,
// without a check that such servers exist.
Resource resource(const std::string& id, const std::string& title, const std::string& folder, int16_t type,
    const std::string& serverID, const std::string& gatewayID, std::vector<std::string> access, int64_t lastUpdated)
{
    Resource r;
    r.__set_id(id);
    r.__set_title(title);
    r.__set_folder(folder);
    r.__set_type(type);
    r.__set_redirect_clipboard(true);
    r.__set_redirect_printers(true);
    r.__set_serverID(serverID);
    r.__set_gatewayID(gatewayID);
    r.__set_accessControl(std::move(access));
    r.__set_lastUpdated(lastUpdated);
    // Derived from the type, so a caller wanting a picture of its own has to set the icon after
    // this function returns.
    r.__set_icon(standardIcon(type));
    r.__set_connectionType(6);
    r.__set_networkautodetect(true);
    r.__set_allowFontSmoothing(true);
    r.__set_allowDesktopComposition(true);
    r.__set_autoreconnectionEnabled(true);
    r.__set_bitmapcachepersistenable(true);
    r.__set_desktopwidth(1920);
    r.__set_desktopheight(1080);
    r.__set_screenModeId(2);
    r.__set_sessionBpp(32);
    r.__set_displayconnectionbar(true);
    r.__set_audiomode(0);
    r.__set_audiocapturemode(0);
    r.__set_keyboardhook(2);
    r.__set_authenticationLevel(2);
    return r;
}

TerminalServer terminalServer(const std::string& id, const std::string& title, const std::string& host,
    const std::string& alternate, int64_t lastUpdated)
{
    TerminalServer t;
    t.__set_id(id);
    t.__set_title(title);
    t.__set_hostname(host);
    t.__set_alternateHostname(alternate);
    t.__set_lastUpdated(lastUpdated);
    return t;
}

GatewayServer gatewayServer(const std::string& id, const std::string& title, const std::string& host,
    int16_t usage, int16_t promptOnce, int16_t credentialsSource, int64_t lastUpdated)
{
    GatewayServer g;
    g.__set_id(id);
    g.__set_title(title);
    g.__set_hostname(host);
    g.__set_lastUpdated(lastUpdated);
    g.__set_gatewayusagemethod(usage);
    g.__set_gatewayprofileusagemethod(1);
    g.__set_promptcredentialonce(promptOnce);
    g.__set_gatewaycredentialssource(credentialsSource);
    return g;
}

// Sets no password, so the sample agents are reported with hasPassword false until a save or
// setData brings one.
VLWorkStationAgent agent(int32_t id, const std::string& host, int32_t port, const std::string& user, bool enabled,
    const std::string& lastError, const std::string& gatewayID, std::vector<std::string> access, int64_t lastUpdated)
{
    VLWorkStationAgent a;
    a.__set_id(id);
    a.__set_host(host);
    a.__set_port(port);
    a.__set_username(user);
    a.__set_accessControl(std::move(access));
    a.__set_lastUpdated(lastUpdated);
    a.__set_enabled(enabled);
    a.__set_lastError(lastError);
    a.__set_gatewayID(gatewayID);
    return a;
}

bool isTemporaryId(const std::string& id)
{
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. An empty id does not count as temporary, so callers test for it separately.
    return id.rfind(WebAccessStandin::kTemporaryIdPrefix, 0) == 0;
}

// Drops entries marked -1 and stamps entries marked 0 with the current time.
template <typename Entry>
std::vector<Entry> keptEntries(const std::vector<Entry>& entries, int64_t now)
{
    std::vector<Entry> kept;
    for (const Entry& e : entries) {
        // The mark -1 is how a console deletes an entry. With stamps -1, 0 and 500 and a current
        // time of 900, the result holds two entries stamped 900 and 500, in their old order.
        if (e.lastUpdated == -1)
            continue;
        kept.push_back(e);
        if (e.lastUpdated == 0)
            kept.back().__set_lastUpdated(now);
    }
    return kept;
}

// Changes a reference only when it names an id that was just replaced. Ids of existing servers, an
// empty text and the word AUTOMATIC are not in the map and stay as they are.
void rewriteReference(std::string& reference, const std::map<std::string, std::string>& realIds)
{
    if (const auto it = realIds.find(reference); it != realIds.end())
        reference = it->second;
}

// One RDP file line per setting name; later values replace earlier ones in place.
class RdpLines {
public:
    void number(const std::string& name, int64_t value) { set(name, name + ":i:" + std::to_string(value)); }
    void text(const std::string& name, const std::string& value) { set(name, name + ":s:" + value); }
    void flag(const std::string& name, bool value) { number(name, value ? 1 : 0); }

    // The text form of settings: "name:i:number;" or "name:s:text;".
    void parse(const std::string& settings)
    {
        size_t start = 0;
        // The comparison includes the end of the text, so "a:i:1;" gives the pieces "a:i:1" and an
        // empty one; the empty piece has no colon and is skipped. After the last piece start is
        // size + 1, which ends the loop.
        while (start <= settings.size()) {
            size_t end = settings.find(';', start);
            if (end == std::string::npos)
                end = settings.size();
            const std::string piece = settings.substr(start, end - start);
            start = end + 1;
            const size_t first = piece.find(':');
            // Looks for the second colon only when there is a first one. In "full
            // address:s:host:3389" the name is "full address", the kind "s" and the value
            // "host:3389".
            const size_t second = first == std::string::npos ? first : piece.find(':', first + 1);
            // The value itself may hold ':' (a host with its port, a path).
            if (second == std::string::npos)
                continue;
            const std::string name = piece.substr(0, first);
            const std::string kind = piece.substr(first + 1, second - first - 1);
            const std::string value = piece.substr(second + 1);
            // A piece of another kind, or an "i" piece whose value is not a plain decimal number,
            // is dropped without an error, and the remaining pieces are still read.
            if (kind == "s") {
                text(name, value);
            } else if (kind == "i" && isDecimal(value)) {
                // The number is written anew from its value, so "007" comes out as 7.
                number(name, std::stoll(value));
            }
        }
    }

    std::string joined() const
    {
        // Lines come out in the order in which their names were first set, each ended by CR LF,
        // the last one too.
        std::string out;
        for (const auto& line : lines_)
            out += line.second + "\r\n";
        return out;
    }

private:
    static bool isDecimal(const std::string& value)
    {
        // Allows one leading minus and 1 to 10 digits. A lone "-" fails because no digit follows,
        // and the limit of 10 keeps std::stoll within its range, so it cannot throw.
        const size_t digits = !value.empty() && value[0] == '-' ? 1 : 0;
        return value.size() > digits && value.size() - digits <= 10
            && std::all_of(value.begin() + digits, value.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    void set(const std::string& name, const std::string& line)
    {
        // Names compare without regard to case: "Smart Sizing" replaces the line of "smart
        // sizing". The line keeps its place in the file but takes the spelling of the latest call.
        const std::string key = asciiLower(name);
        for (auto& existing : lines_) {
            if (existing.first == key) {
                existing.second = line;
                return;
            }
        }
        lines_.emplace_back(key, line);
    }

    // Pairs of lower-case name and complete line. A vector keeps the order of insertion, which a
    // map sorted by name would lose.
    std::vector<std::pair<std::string, std::string>> lines_;
};

} // namespace

// The entries carry no date of their own. reset() stamps them before storing, while
// restoreDefaultStdSettings hands them out as they are.
std::vector<StdSettings> defaultStdSettings()
{
    std::vector<StdSettings> settings = {
        numberSetting("prompt for credentials", 0),
        numberSetting("smart sizing", 1),
        numberSetting("use redirection server name", 1),
        textSetting("kdcproxyname", kServerHost),
        textSetting("loadbalanceinfo", "tsv://MS Terminal Services Plugin.1.Büro"),
        numberSetting("enablecredsspsupport", 1),
    };
    // Some servers send both values whatever the kind.
    settings[2].__set_stringdata("");
    // Positions 2 and 4 are "use redirection server name" and "loadbalanceinfo", a number given a
    // text and a text given a number. Adding or moving entries in the list above means adjusting
    // these indexes.
    settings[4].__set_intdata(0);
    return settings;
}

WebAccessStandin::WebAccessStandin(StandinContext& context)
    : context_(context)
{
    // A new service starts with the same sample data that a later reset() brings back.
    reset();
}

std::shared_ptr<apache::thrift::TProcessor> WebAccessStandin::processor()
{
    // The service outlives its processor; the handle must not delete it.
    std::shared_ptr<RDWebAccessAdminServiceIf> handler(
        static_cast<RDWebAccessAdminServiceIf*>(this), [](RDWebAccessAdminServiceIf*) {});
    // Because the handler does not own the service, the processor must not be used once this
    // object is gone.
    return std::make_shared<RDWebAccessAdminServiceProcessor>(handler);
}

// Replaces the stored data by the samples and clears what tests have scripted or recorded. Dates
// are set relative to the context's clock, so the entries look between one and thirty days old
// whenever it runs.
void WebAccessStandin::reset()
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    const int64_t now = context_.now();
    data_ = AllData();

    ServerConfig config;
    config.__set_lastUpdated(now - kDay);
    config.__set_signRDPFiles(true);
    config.__set_workstationPluginEnabled(true);
    config.__set_webFeedName("Quorvane Arbeitsplätze");
    config.__set_webFeedDescription("Anwendungen und Desktops für alle Standorte");
    config.__set_webAppIdleTimeout(30);
    config.__set_webAppDisabled(false);
    config.__set_customWebApp(false);
    config.__set_customWebAppPath("");
    data_.__set_config(config);

    // This entry combines the automatic gateway with custom settings. Its camerastoredirect
    // setting names the same RDP line as camerasToRedirect below, so the file still holds that
    // line once.
    Resource desktop = resource("res-1", "Büro-Desktop", "/", 0, "ts-1", "AUTOMATIC", {"EXAMPLE\\Domain Users"},
        now - 30 * kDay);
    desktop.__set_icon(icon(ResourceType::TYPE_ICON, sampleIco()));
    desktop.__set_devicestoredirect("DynamicDevices");
    desktop.__set_drivestoredirect("C:\\;DynamicDrives");
    desktop.__set_redirect_smartcards(true);
    desktop.__set_customSettings("audioqualitymode:i:2;camerastoredirect:s:*;");
    desktop.__set_useMultimon(true);
    desktop.__set_redirectWebAuthn(true);
    desktop.__set_redirectLocation(false);
    desktop.__set_camerasToRedirect("*");

    Resource accounting = resource("res-2", "Rechnungswesen – Buchhaltung", "/Finanzen", 1, "ts-2", "gs-2",
        {"EXAMPLE\\Büro Köln", "EXAMPLE\\jürgen.weiß"}, now - 7 * kDay);
    accounting.__set_icon(icon(ResourceType::TYPE_PNG_32, samplePng()));
    accounting.__set_remoteApplicationProgram("C:\\Program Files\\Finanz\\buchhaltung.exe");
    accounting.__set_remoteApplicationCmdLine("/mandant=Köln");
    accounting.__set_shellWorkingDirectory("C:\\Users\\Public\\Documents");
    accounting.__set_connectionType(4);
    accounting.__set_networkautodetect(false);
    accounting.__set_disableWallpaper(true);
    accounting.__set_disableThemes(true);

    Resource editor = resource("res-3", "Editor", "/Werkzeuge", 1, "ts-1", "", {"QUORVANE\\Users"}, now - 2 * kDay);
    editor.__set_remoteApplicationProgram("%windir%\\system32\\notepad.exe");
    editor.__set_redirectWebAuthn(false);

    // A remote application without its program: the server refuses to build its RDP file.
    Resource broken = resource("res-4", "Wartungskonsole (unvollständig)", "/Werkzeuge", 1, "ts-3", "gs-1",
        {"QUORVANE\\Administrators"}, now - kDay);
    broken.__set_icon(icon(ResourceType::TYPE_NONE));
    // Mode 1 is the one in which getRDPFileforResource writes the width and height, so this size
    // is used once the entry is given a program.
    broken.__set_screenModeId(1);
    broken.__set_desktopwidth(1280);
    broken.__set_desktopheight(800);
    broken.__set_sessionBpp(16);

    data_.__set_resources({desktop, accounting, editor, broken});

    // The ids must match the serverID values of the resources above, and those of the gateways
    // below their gatewayID values. A host may carry a port, as the second one does; it goes into
    // the RDP file unchanged.
    data_.__set_terminalServers({
        terminalServer("ts-1", "RDSH 01", "rdsh01.example.org", "rdsh01.intern.example.org", now - 30 * kDay),
        terminalServer("ts-2", "RDSH 02 (Köln)", "rdsh02.example.org:40001", "", now - 7 * kDay),
        terminalServer("ts-3", "Wartungsserver", "maint.example.org", "", now - kDay),
    });

    // The three numbers before the date are the usage method, the prompt-once value and the
    // credentials source, in that order.
    GatewayServer central = gatewayServer("gs-1", "Gateway Zentrale", "gateway.example.org", 2, 1, 0, now - 30 * kDay);
    central.__set_ignoredforrdwebclient(true);
    GatewayServer cologne = gatewayServer("gs-2", "Gateway Köln", "gw-koeln.example.org:44300", 1, 0, 4, now - 7 * kDay);
    data_.__set_gatewayServers({central, cologne});

    std::vector<StdSettings> std = defaultStdSettings();
    // With a real date on them, the next save keeps these entries as they are; a stamp of 0 would
    // be replaced by the time of the save.
    for (StdSettings& s : std)
        s.__set_lastUpdated(now - 30 * kDay);
    data_.__set_stdValues(std);

    // The second agent is disabled and has an error: getWebDataForUser leaves it out, but
    // getStatusOfResources still reports it, with status 2. Ids are numbers here and are compared
    // as text such as "1" in the end-user calls.
    data_.__set_workstationAgents({
        agent(1, "ws-buero-01.example.org", 33333, "EXAMPLE\\svc-agent", true, "", "AUTOMATIC",
            {"EXAMPLE\\Domain Users"}, now - 30 * kDay),
        agent(2, "ws-labor-02.example.org", 40123, "EXAMPLE\\zoë.ångström", false,
            "Connection refused (10061)", "gs-1", {"EXAMPLE\\Büro Köln"}, now - 7 * kDay),
        agent(3, "192.168.10.55", 33333, "", true, "", "", {"BUILTIN\\Users"}, now - kDay),
    });

    AllowList allow;
    allow.__set_disabled(false);
    allow.__set_items({"EXAMPLE\\Domain Users", "QUORVANE\\Administrators", "EXAMPLE\\zoë.ångström"});
    allow.__set_lastUpdated(now - 7 * kDay);
    data_.__set_allowList(allow);

    saves_ = 0;
    // With 2, the first poll of a connection test still says pending and the second one brings the
    // result.
    testPolls_ = 2;
    testError_ = 0;
    testErrorString_.clear();
    agentTests_.clear();
    cancelledTests_.clear();
    lastTestedAgent_ = VLWorkStationAgent();
    refusedRdpResources_.clear();
    directory_.reset();
}

// --- scripting ---------------------------------------------------------------

AllData WebAccessStandin::data() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return data_;
}

// Stores the data exactly as given: no ids are assigned, no marks are applied, and the save count
// does not change. Use saveAllData to get the handling a console's save receives.
void WebAccessStandin::setData(const AllData& data)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    data_ = data;
}

int WebAccessStandin::saveCount() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return saves_;
}

void WebAccessStandin::setAgentTestBehaviour(int polls, int32_t error, const std::string& errorString)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    // A negative count is treated as 0, which makes the next test answer at once. Tests already
    // started hold their own copy of these values and are not affected.
    testPolls_ = std::max(0, polls);
    testError_ = error;
    testErrorString_ = errorString;
}

// Polls are counted even after a test has finished or been cancelled, as its entry stays in the
// map until reset(). An id that was never handed out gives 0.
int WebAccessStandin::agentTestPolls(int32_t futureResultId) const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    const auto it = agentTests_.find(futureResultId);
    return it == agentTests_.end() ? 0 : it->second.polls;
}

// Lists the ids in the order of the cancel calls, including repeated ones and ids that belong to
// no test.
std::vector<int32_t> WebAccessStandin::cancelledAgentTests() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return cancelledTests_;
}

VLWorkStationAgent WebAccessStandin::lastTestedAgent() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return lastTestedAgent_;
}

// An unknown id changes nothing. The text survives a console's save, because saveAllData takes the
// last error from the stored agent and ignores the one sent.
void WebAccessStandin::setAgentLastError(int32_t agentId, const std::string& lastError)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    for (VLWorkStationAgent& a : data_.workstationAgents) {
        if (a.id == agentId)
            a.__set_lastError(lastError);
    }
}

// Refusals add up over several calls and last until reset(). They go by id, so a resource can be
// refused even when its data is complete.
void WebAccessStandin::refuseRdpFileFor(const std::string& resourceId)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    refusedRdpResources_.insert(resourceId);
}

DirectorySample WebAccessStandin::directory() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return directory_;
}

void WebAccessStandin::setDirectory(const DirectorySample& directory)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    directory_ = directory;
}

// Takes no lock itself: getAllData and getUpdatedAgentData call it with the mutex held, and other
// callers must do the same.
std::vector<VLWorkStationAgent> WebAccessStandin::agentsForConsole() const
{
    // Agents go out as stored, their passwords included, as a server sends
    // them at a load and at every poll: the console keeps none of them.
    std::vector<VLWorkStationAgent> agents = data_.workstationAgents;
    // On the way out hasPassword says whether a password is stored. It is worked out here on the
    // copy, since a save stores the flag as false.
    for (VLWorkStationAgent& a : agents)
        a.__set_hasPassword(!a.password.empty());
    return agents;
}

// Joins the prefix to the context's next serial, so "ts-" and 41 give "ts-41". Agents and
// connection tests draw their numbers from the same counter, so ids of one kind need not be
// consecutive.
std::string WebAccessStandin::newId(const char* prefix)
{
    return prefix + std::to_string(context_.nextSerial());
}

// --- end-user methods --------------------------------------------------------

void WebAccessStandin::getVersion(VersionInfo& _return)
{
    // Asks for no token, so a client can call it before logging on.
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    _return = VersionInfo();
    _return.__set_version(1);
}

void WebAccessStandin::getClientConfig(ClientConfig& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = ClientConfig();
    // The first two answers follow the stored configuration, so a save that disables the web app
    // shows at the next call. The user name is fixed and does not depend on the token.
    _return.__set_allowed(!data_.config.webAppDisabled);
    _return.__set_idleTimeout(data_.config.webAppIdleTimeout);
    _return.__set_username("QUORVANE\\Administrator");
}

void WebAccessStandin::refreshAuthToken(LogonExResults& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    veltrano::thrift::common::AuthToken token;
    token.__set_token(context_.issueToken());
    // Seconds on the context's clock: at 1000 the token is due for renewal at 2800 and expires at
    // 4600.
    token.__set_tokenRenew(context_.now() + 1800);
    token.__set_tokenExpiration(context_.now() + 3600);
    _return = LogonExResults();
    _return.__set_authToken(token);
}

void WebAccessStandin::getWebDataForUser(std::vector<WebData>& _return, const std::string& authToken, int32_t iconType)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return.clear();
    for (const Resource& r : data_.resources) {
        WebData w;
        w.__set_title(r.title);
        w.__set_folder(r.folder);
        w.__set_type(r.type);
        w.__set_id(r.id);
        w.__set_workstation(false);
        w.__set_workstationStatus(0);
        _return.push_back(w);
    }
    if (data_.config.workstationPluginEnabled) {
        for (const VLWorkStationAgent& a : data_.workstationAgents) {
            // Disabled agents are left out, and the plug-in switch of the configuration hides the
            // whole group. Resources are listed before the agents in either case.
            if (!a.enabled)
                continue;
            WebData w;
            w.__set_title(a.host);
            w.__set_folder("/");
            w.__set_type(0);
            w.__set_id(std::to_string(a.id));
            w.__set_workstation(true);
            // The status comes from the stored last error alone: 1 when it is empty, 2 otherwise.
            // setAgentLastError can therefore script it.
            w.__set_workstationStatus(a.lastError.empty() ? 1 : 2);
            _return.push_back(w);
        }
    }
}

void WebAccessStandin::getServerWebInfo(ServerWebInfo& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = ServerWebInfo();
    _return.__set_serverName(kServerHost);
    _return.__set_serverOS("Debian GNU/Linux 12 (bookworm)");
    _return.__set_version("2.4.1");
    _return.__set_loginUserName("QUORVANE\\Administrator");
}

void WebAccessStandin::getStatusOfResources(std::vector<WebDataResponseHolder>& _return, const std::string& authToken,
    const std::vector<std::string>& resourceIds)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return.clear();
    // Gives one answer per requested id, in the order asked, repeated ids included. An id that
    // matches nothing comes back with found false and status 0 instead of an error.
    for (const std::string& id : resourceIds) {
        WebDataResponseHolder h;
        h.__set_id(id);
        h.__set_found(false);
        h.__set_workstationStatus(0);
        for (const Resource& r : data_.resources) {
            if (r.id == id)
                h.__set_found(true);
        }
        // Runs after the search through the resources, so an id matching both would carry the
        // workstation's status. Disabled agents are matched as well, unlike in getWebDataForUser.
        for (const VLWorkStationAgent& a : data_.workstationAgents) {
            if (std::to_string(a.id) == id) {
                h.__set_found(true);
                h.__set_workstationStatus(a.lastError.empty() ? 1 : 2);
            }
        }
        _return.push_back(h);
    }
}

// Only says whether an enabled agent has this id; the kind of command has no influence on the
// answer, and nothing is changed.
bool WebAccessStandin::sendResourceCommand(const std::string& authToken, const std::string& resourceId, int16_t command)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Commands go to workstations only.
    return std::any_of(data_.workstationAgents.begin(), data_.workstationAgents.end(),
        [&](const VLWorkStationAgent& a) { return a.enabled && std::to_string(a.id) == resourceId; });
}

// --- administration methods --------------------------------------------------

void WebAccessStandin::logon(std::string& _return, const LoginAuthInfo& authinfo, bool AdminAccess)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    _return = adminLogon(context_, authinfo, AdminAccess);
}

void WebAccessStandin::getAllData(AllData& _return, const std::string& authToken, int32_t iconType)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = data_;
    // Replaces the agents just copied by ones whose hasPassword flag is worked out.
    _return.__set_workstationAgents(agentsForConsole());
    // Blanks the icons in the reply while the store keeps its pictures. A console can send such a
    // resource back: saveAllData keeps the stored picture when the icon has kind none and no data.
    if (iconType == ResourceType::TYPE_NONE) {
        for (Resource& r : _return.resources)
            r.__set_icon(Icon());
    }
}

// Replaces the whole store by what the console sends, so an entry that is missing from the data
// disappears just like one marked -1. The servers come first because the resources and agents
// refer to them, and data_ stays untouched until the end because the steps compare with it.
void WebAccessStandin::saveAllData(const std::string& authToken, const AllData& data)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    const int64_t now = context_.now();
    AllData saved;

    ServerConfig config = data.config;
    ServerConfig unchanged = data_.config;
    // Gives the stored copy the incoming date, so the comparison below looks at the other fields
    // only. With a stored date of 100 an unchanged configuration keeps 100, whatever date was
    // sent, and one changed field moves it to now.
    unchanged.__set_lastUpdated(config.lastUpdated);
    config.__set_lastUpdated(config == unchanged ? data_.config.lastUpdated : now);
    saved.__set_config(config);

    // New terminal and gateway servers get their real ids; every reference to
    // their temporary ids follows.
    std::map<std::string, std::string> realIds;
    // Deleted entries go first, so they get no new id. References to a deleted server are not
    // cleaned up and stay as they were sent.
    std::vector<TerminalServer> terminalServers = keptEntries(data.terminalServers, now);
    for (TerminalServer& t : terminalServers) {
        if (isTemporaryId(t.id) || t.id.empty()) {
            const std::string real = newId("ts-");
            // Remembers which real id replaced the temporary one, for example "ts-41", so that
            // resources and agents pointing at the new server can be corrected below.
            realIds[t.id] = real;
            t.__set_id(real);
        }
    }
    // Gateways share the map with the terminal servers, which relies on temporary ids being
    // distinct across both lists.
    std::vector<GatewayServer> gatewayServers = keptEntries(data.gatewayServers, now);
    for (GatewayServer& g : gatewayServers) {
        if (isTemporaryId(g.id) || g.id.empty()) {
            const std::string real = newId("gs-");
            realIds[g.id] = real;
            g.__set_id(real);
        }
    }
    realIds.erase(std::string()); // an empty reference means "none"
    saved.__set_terminalServers(terminalServers);
    saved.__set_gatewayServers(gatewayServers);

    std::vector<Resource> resources = keptEntries(data.resources, now);
    for (Resource& r : resources) {
        // The search has to come before the id is replaced, as it compares the id the console
        // sent. An empty id matches nothing, so two new resources cannot pick up a stored one's
        // icon.
        const auto stored = std::find_if(data_.resources.begin(), data_.resources.end(),
            [&](const Resource& old) { return !r.id.empty() && old.id == r.id; });
        if (r.id.empty() || isTemporaryId(r.id))
            r.__set_id(newId("res-"));
        rewriteReference(r.serverID, realIds);
        rewriteReference(r.gatewayID, realIds);
        // An icon of kind none with no data keeps the picture the server holds.
        if (apache::thrift::protocol::storedEnumValue(r.icon.iconType) == ResourceType::TYPE_NONE && r.icon.data.empty())
            r.__set_icon(stored != data_.resources.end() ? stored->icon : standardIcon(r.type));
    }
    saved.__set_resources(resources);

    std::vector<VLWorkStationAgent> agents = keptEntries(data.workstationAgents, now);
    for (VLWorkStationAgent& a : agents) {
        // An id of 0 marks a new agent and is kept from matching. It finds no stored entry and so
        // starts with an empty last error and gets a serial below.
        const auto stored = std::find_if(data_.workstationAgents.begin(), data_.workstationAgents.end(),
            [&](const VLWorkStationAgent& old) { return a.id != 0 && old.id == a.id; });
        if (a.id == 0)
            a.__set_id(static_cast<int32_t>(context_.nextSerial()));
        rewriteReference(a.gatewayID, realIds);
        // The last error is the server's; the password changes only when a new one comes.
        a.__set_lastError(stored != data_.workstationAgents.end() ? stored->lastError : std::string());
        // In this direction hasPassword means that a new password is included. When it is false,
        // the stored password is kept, or left empty for a new agent; when true, the text sent is
        // taken, and an empty one clears the password.
        if (!a.hasPassword)
            a.__set_password(stored != data_.workstationAgents.end() ? stored->password : std::string());
        // The flag only had a meaning for this save; agentsForConsole works out its own value from
        // the stored password.
        a.__set_hasPassword(false);
    }
    saved.__set_workstationAgents(agents);

    saved.__set_stdValues(keptEntries(data.stdValues, now));

    AllowList allow = data.allowList;
    // The date sent is left out of the comparison and then replaced, so saving an unchanged list
    // keeps its old date.
    const bool allowChanged = allow.disabled != data_.allowList.disabled || allow.items != data_.allowList.items;
    allow.__set_lastUpdated(allowChanged ? now : data_.allowList.lastUpdated);
    saved.__set_allowList(allow);

    // The swap comes last, so an exception in an earlier step leaves the old data and the save
    // count as they were.
    data_ = saved;
    ++saves_;
}

void WebAccessStandin::restoreDefaultStdSettings(std::vector<StdSettings>& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The defaults come back as new entries; they replace the stored ones on the next save.
    _return = defaultStdSettings();
}

// Contacts no agent. The reply is either an error for an unusable address, the scripted result at
// once, or an id with which getFutureVLWorkStationResult is to be polled.
void WebAccessStandin::testVLWorkStationAgentConnection(VLWorkStationTestResult& _return,
    const std::string& authToken, const VLWorkStationAgent& agent)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Recorded before the address is checked, so tests can also inspect an agent that is then
    // refused.
    lastTestedAgent_ = agent;
    _return = VLWorkStationTestResult();
    if (agent.host.empty() || agent.port <= 0 || agent.port > 65535) {
        _return.__set_isFutureResult(false);
        _return.__set_error(87);
        _return.__set_errorString("Invalid host or port");
        return;
    }
    // Zero polls means the caller gets the final result directly; no id is handed out and no entry
    // is made.
    if (testPolls_ == 0) {
        _return.__set_isFutureResult(false);
        _return.__set_error(testError_);
        _return.__set_errorString(testErrorString_);
        return;
    }
    const auto id = static_cast<int32_t>(context_.nextSerial());
    // Creates the entry and copies the script into it, so a later setAgentTestBehaviour changes
    // new tests but not this one.
    AgentTest& test = agentTests_[id];
    test.remainingPolls = testPolls_;
    test.error = testError_;
    test.errorString = testErrorString_;
    _return.__set_isFutureResult(true);
    _return.__set_futureResultId(id);
}

void WebAccessStandin::getFutureVLWorkStationResult(VLWorkStationTestResult& _return, const std::string& authToken,
    int32_t futureResultId)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = VLWorkStationTestResult();
    _return.__set_futureResultId(futureResultId);
    const auto it = agentTests_.find(futureResultId);
    // An unknown id is answered with an error in the result and not with an exception.
    // isFutureResult is false, so the caller stops polling.
    if (it == agentTests_.end()) {
        _return.__set_isFutureResult(false);
        _return.__set_error(1168);
        _return.__set_errorString("No connection test with this id");
        return;
    }
    AgentTest& test = it->second;
    // Counted before the cancel check, so agentTestPolls also shows polls that arrive after a
    // cancel.
    ++test.polls;
    if (test.cancelled) {
        _return.__set_isFutureResult(false);
        _return.__set_error(1223);
        _return.__set_errorString("The connection test was cancelled");
        return;
    }
    // With 2 polls scripted, the first call lowers the count to 1 and stays pending; the second
    // reaches 0 and delivers the error and its text. The count stops at 0, so further calls repeat
    // the same result.
    if (test.remainingPolls > 0)
        --test.remainingPolls;
    _return.__set_isFutureResult(test.remainingPolls > 0);
    if (test.remainingPolls == 0) {
        _return.__set_error(test.error);
        _return.__set_errorString(test.errorString);
    }
}

void WebAccessStandin::cancelVLWorkStationResult(const std::string& authToken, int32_t futureResultId)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Noted even when no such test exists, so tests can see each cancel call the console made.
    cancelledTests_.push_back(futureResultId);
    // The entry is marked and not erased, so the next poll reports the cancellation instead of an
    // unknown id. This also holds for a test that had already delivered its result.
    if (const auto it = agentTests_.find(futureResultId); it != agentTests_.end())
        it->second.cancelled = true;
}

void WebAccessStandin::getRDPFileforResource(std::string& _return, const std::string& authToken,
    const Resource& resource, const TerminalServer& terminalserver, const GatewayServer& gatewayserver,
    const std::vector<StdSettings>& stdsettings)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    const bool remoteApp = resource.type != 0;
    // Throws before anything is written to the reply. A desktop (type 0) needs a host name; a
    // remote application needs its program as well, which is why the sample "res-4" fails.
    if (refusedRdpResources_.count(resource.id) || terminalserver.hostname.empty()
        || (remoteApp && resource.remoteApplicationProgram.empty()))
        throw InvalidData();

    // The order of the blocks below decides which value wins, because a later line replaces an
    // earlier one of the same name: connection and gateway first, then the standard settings, the
    // resource's own fields and finally its custom settings.
    RdpLines rdp;
    rdp.text("full address", terminalserver.hostname);
    if (!terminalserver.alternateHostname.empty())
        rdp.text("alternate full address", terminalserver.alternateHostname);

    // A gateway passed in the call takes precedence over the resource's gatewayID. Without one,
    // AUTOMATIC selects this server, and other ids lead to usage method 0, with no gateway host
    // line from this block.
    if (!gatewayserver.hostname.empty()) {
        rdp.text("gatewayhostname", gatewayserver.hostname);
        rdp.number("gatewayusagemethod", gatewayserver.gatewayusagemethod);
        rdp.number("gatewayprofileusagemethod", gatewayserver.gatewayprofileusagemethod);
        rdp.number("promptcredentialonce", gatewayserver.promptcredentialonce);
        rdp.number("gatewaycredentialssource", gatewayserver.gatewaycredentialssource);
    } else if (resource.gatewayID == "AUTOMATIC") {
        // The automatic choice is this server's own gateway.
        rdp.text("gatewayhostname", kServerHost);
        rdp.number("gatewayusagemethod", 2);
        rdp.number("gatewayprofileusagemethod", 1);
    } else {
        rdp.number("gatewayusagemethod", 0);
    }

    // A standard setting can replace a gateway line written above. It is itself replaced where the
    // resource has a field of that name: a standard "session bpp" gives way, while "smart sizing"
    // stays.
    for (const StdSettings& s : stdsettings) {
        if (s.type == 0)
            rdp.number(s.name, s.intdata);
        else
            rdp.text(s.name, s.stringdata);
    }

    rdp.number("screen mode id", resource.screenModeId);
    // The size is written for mode 1 only. In another mode a width or height can still come from
    // the standard or custom settings.
    if (resource.screenModeId == 1) {
        rdp.number("desktopwidth", resource.desktopwidth);
        rdp.number("desktopheight", resource.desktopheight);
    }
    rdp.number("session bpp", resource.sessionBpp);
    // A flag that is off is written too, as a 0 line, so it overrides a standard setting that
    // turned the same option on.
    rdp.flag("use multimon", resource.useMultimon);
    rdp.flag("span monitors", resource.spanMonitors);
    rdp.flag("displayconnectionbar", resource.displayconnectionbar);
    rdp.number("audiomode", resource.audiomode);
    rdp.number("audiocapturemode", resource.audiocapturemode);
    rdp.number("keyboardhook", resource.keyboardhook);
    rdp.number("authentication level", resource.authenticationLevel);
    rdp.number("connection type", resource.connectionType);
    rdp.flag("networkautodetect", resource.networkautodetect);
    rdp.flag("disable wallpaper", resource.disableWallpaper);
    rdp.flag("allow font smoothing", resource.allowFontSmoothing);
    rdp.flag("allow desktop composition", resource.allowDesktopComposition);
    rdp.flag("disable full window drag", resource.disableFullWindowDrag);
    rdp.flag("disable menu anims", resource.disableMenuAnims);
    rdp.flag("disable themes", resource.disableThemes);
    rdp.flag("autoreconnection enabled", resource.autoreconnectionEnabled);
    rdp.flag("bitmapcachepersistenable", resource.bitmapcachepersistenable);
    rdp.flag("redirectclipboard", resource.redirect_clipboard);
    rdp.flag("redirectprinters", resource.redirect_printers);
    rdp.flag("redirectcomports", resource.redirect_comports);
    rdp.flag("redirectsmartcards", resource.redirect_smartcards);
    rdp.text("devicestoredirect", resource.devicestoredirect);
    rdp.text("drivestoredirect", resource.drivestoredirect);
    // Here and in the next two checks an unset field writes no line, which leaves a standard
    // setting of that name in force. A field set to false is different: it writes a 0.
    if (resource.__isset.redirectWebAuthn)
        rdp.flag("redirectwebauthn", resource.redirectWebAuthn);
    if (resource.__isset.redirectLocation)
        rdp.flag("redirectlocation", resource.redirectLocation);
    if (resource.__isset.camerasToRedirect)
        rdp.text("camerastoredirect", resource.camerasToRedirect);

    // A desktop gets none of these lines from its own fields. The command line and working
    // directory are left out when empty.
    if (remoteApp) {
        rdp.flag("remoteapplicationmode", true);
        rdp.text("remoteapplicationname", resource.title);
        rdp.text("remoteapplicationprogram", resource.remoteApplicationProgram);
        if (!resource.remoteApplicationCmdLine.empty())
            rdp.text("remoteapplicationcmdline", resource.remoteApplicationCmdLine);
        if (!resource.shellWorkingDirectory.empty())
            rdp.text("shell working directory", resource.shellWorkingDirectory);
    }
    // Has to stay last so that the custom settings win. For
    // "audioqualitymode:i:2;camerastoredirect:s:*;" the first adds a line at the end, while the
    // second replaces an existing camera line in place.
    rdp.parse(resource.customSettings);
    _return = rdp.joined();
}

void WebAccessStandin::getUpdatedAgentData(std::vector<VLWorkStationAgent>& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // Builds the agents the same way as getAllData, so a poll and a full load agree on them, the
    // last errors included.
    _return = agentsForConsole();
}

void WebAccessStandin::getDomainsInfo(std::vector<DomainInfo>& _return, const std::string& authToken)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = directory_.domains();
}

void WebAccessStandin::getUserGroupsInfo(std::vector<UserGroupInfo>& _return, const std::string& authToken,
    const std::string& domain, const std::string& username, const std::string& password, const std::string& filter,
    int32_t filteroptions, int32_t objectType)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    // The arguments go to the directory sample unchanged, so the filter and its options are
    // interpreted there. Tests swap the sample with setDirectory.
    _return = directory_.search(domain, username, password, filter, filteroptions, objectType);
}

void WebAccessStandin::checkUserName(std::vector<UserGroupInfoResolve>& _return, const std::string& authToken,
    const std::vector<std::string>& username)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    _return = directory_.resolve(username);
}

void WebAccessStandin::resolveWellKnownSid(std::string& _return, const std::string& authToken, int16_t wellKnownEnum)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    context_.requireToken(authToken);
    static const std::map<int16_t, std::string> names = {
        {1, "Everyone"},
        {17, "NT AUTHORITY\\Authenticated Users"},
        {22, "NT AUTHORITY\\SYSTEM"},
        {26, "BUILTIN\\Administrators"},
        {27, "BUILTIN\\Users"},
        {28, "BUILTIN\\Guests"},
    };
    const auto it = names.find(wellKnownEnum);
    // A number that is not in the table gives an empty text and not an error, so the caller has to
    // check for it.
    _return = it == names.end() ? std::string() : it->second;
}

std::unique_ptr<StandinService> makeWebAccessStandin(StandinContext& context)
{
    // The constructor runs reset(), so the service is returned with the sample data already
    // loaded.
    return std::make_unique<WebAccessStandin>(context);
}

} // namespace quorvane::standin
