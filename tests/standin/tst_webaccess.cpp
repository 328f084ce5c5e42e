// The stand-in's web-access service ("waa") over the console's own client
// stack, including the end-user methods the administration client inherits.

#include "StandinTestSupport.h"
#include "webaccess/WebAccessStandin.h"

#include "RDWebAccessAdminService.h"

#include <QTest>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

using quorvane::standin::WebAccessStandin;
using veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient;
namespace wa = veltrano::thrift::rdwebaccess;
namespace vc = veltrano::thrift::common;

namespace {

// The user and domain are used again for the failing logon in everyTokenMethodRefusesBadToken, so
// that only the password differs there.
const char* const kUser = "Verwalter";
const char* const kDomain = "QUORVANE";
const char* const kPassword = "Tür-Schlüssel-7";

// Thrift strings carry UTF-8, which fromStdString decodes. Comparing as QString lets a failing
// QCOMPARE print umlauts in readable form.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

template <typename Entry, typename Id>
const Entry* byId(const std::vector<Entry>& entries, const Id& id)
{
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

// The id must exist, since the end iterator would be dereferenced otherwise. The reference is lost
// when the vector grows, so the save test finishes each edit before it appends to the same list.
template <typename Entry, typename Id>
Entry& mutableById(std::vector<Entry>& entries, const Id& id)
{
    return *std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
}

} // namespace

// One logged-on session serves all tests. They act through client(), the path the console takes,
// and use state() to prepare the service or to look at what a call left behind; init puts the
// server back to its starting state before each test and each data row.
class TestWebAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void inheritedBaseMethods();
    void everyTokenMethodRefusesBadToken();
    void declaredExceptionsArriveAsOwnClasses();
    void rdpFile_data();
    void rdpFile();
    void saveAllDataAppliesMarkersAndIds();
    void workstationAgentTest_data();
    void workstationAgentTest();
    void agentDataAndDefaults();

private:
    std::shared_ptr<RDWebAccessAdminServiceClient> client()
    {
        return session_.client<RDWebAccessAdminServiceClient>("waa");
    }
    // The service object itself, reached without a Thrift call. Reads here show what is stored,
    // which can differ from what getAllData sends.
    WebAccessStandin& state() { return session_.server().service<WebAccessStandin>("waa"); }

    quorvane::testsupport::LoggedOnStandin session_;
};

void TestWebAccess::initTestCase()
{
    quorvane::standin::StandinOptions options;
    // The session is started with an account of the test's own, so that the tests know the name
    // and domain the server accepts.
    options.admin = {kUser, kDomain, kPassword};
    QVERIFY(session_.start(options));
}

void TestWebAccess::init()
{
    // Counters such as saveCount and lists such as cancelledAgentTests are compared with absolute
    // values, which holds only because of this reset.
    session_.server().reset();
}

void TestWebAccess::cleanupTestCase()
{
    session_.stop();
}

void TestWebAccess::inheritedBaseMethods()
{
    // The shared pointer has to stay in scope for the whole test, since base below is only a
    // reference to the object it owns.
    auto admin = client();
    // The base interface reaches the same client, under "waa".
    veltrano::thrift::rdwebaccess::RDWebAccessClientServiceIf& base = *admin;

    wa::VersionInfo version;
    // The one call in this test that takes no token.
    base.getVersion(version);
    QVERIFY(version.version > 0);

    vc::ServerWebInfo info;
    base.getServerWebInfo(info, session_.token());
    QVERIFY(!info.serverName.empty() && !info.version.empty());
    // The journal key joins service name and method. Finding the call there, with the session's
    // token as an argument, proves that the inherited method went to this service and carried the
    // right logon.
    const auto entry = session_.server().journal().last("waa:getServerWebInfo");
    QCOMPARE(qs(entry.arguments[1].text), qs(session_.token()));

    wa::ClientConfig clientConfig;
    base.getClientConfig(clientConfig, session_.token());
    QCOMPARE(clientConfig.idleTimeout, 30);

    std::vector<wa::WebData> feed;
    // The feed mixes resources and workstation agents. An agent appears with its number as a
    // string id, such as "1" for agent 1, and with the workstation flag set.
    base.getWebDataForUser(feed, session_.token(), vc::ResourceType::TYPE_ICON);
    const auto* desktop = byId(feed, std::string("res-1"));
    QVERIFY(desktop && !desktop->workstation);
    QCOMPARE(qs(desktop->title), QString("Büro-Desktop"));
    QVERIFY(byId(feed, std::string("1")) && byId(feed, std::string("1"))->workstation);
    QVERIFY(!byId(feed, std::string("2"))); // a disabled agent is not offered

    std::vector<wa::WebDataResponseHolder> status;
    // One answer is expected per id asked, in the order of the question. An unknown id is not left
    // out but comes back with found set to false.
    base.getStatusOfResources(status, session_.token(), {"res-2", "1", "gibt-es-nicht"});
    QCOMPARE(status.size(), size_t(3));
    QVERIFY(status[0].found && status[1].found && !status[2].found);
    QCOMPARE(qs(status[2].id), QString("gibt-es-nicht"));
    // The vector still holds the three answers from before, so this also shows that an empty
    // result replaces the old content.
    base.getStatusOfResources(status, session_.token(), {});
    QVERIFY(status.empty());

    // Agent 1 accepts the command, while res-1 is no workstation and gets false.
    QVERIFY(base.sendResourceCommand(session_.token(), "1", 1));
    QVERIFY(!base.sendResourceCommand(session_.token(), "res-1", 1)); // false is an answer, not an error

    vc::LogonExResults refreshed;
    base.refreshAuthToken(refreshed, session_.token());
    // A refresh must hand out a complete token straight away and must not ask for a second factor.
    QVERIFY(refreshed.__isset.authToken && !refreshed.__isset.twoFARequestID);
    // The renewal time has to lie before the expiry, otherwise a client would have no time left in
    // which to renew.
    QVERIFY(refreshed.authToken.tokenExpiration > refreshed.authToken.tokenRenew);
    wa::AllData data; // the fresh token opens the administration methods
    admin->getAllData(data, refreshed.authToken.token, vc::ResourceType::TYPE_ICON);
    QVERIFY(!data.resources.empty());
}

void TestWebAccess::everyTokenMethodRefusesBadToken()
{
    const std::string bad = "not-a-token";
    // All calls share this client. A refusal must therefore leave the connection usable, or the
    // next entry in the list would fail with a different exception.
    auto c = client();
    // Each entry declares its own result variable and discards it; what counts is whether the call
    // throws. The other arguments are plain values, since the token is expected to be refused
    // whatever they are.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"getClientConfig", [&] { wa::ClientConfig r; c->getClientConfig(r, bad); }},
        {"refreshAuthToken", [&] { vc::LogonExResults r; c->refreshAuthToken(r, bad); }},
        {"getWebDataForUser", [&] { std::vector<wa::WebData> r; c->getWebDataForUser(r, bad, 3); }},
        {"getServerWebInfo", [&] { vc::ServerWebInfo r; c->getServerWebInfo(r, bad); }},
        {"getStatusOfResources", [&] { std::vector<wa::WebDataResponseHolder> r; c->getStatusOfResources(r, bad, {"res-1"}); }},
        {"sendResourceCommand", [&] { c->sendResourceCommand(bad, "1", 1); }},
        {"getAllData", [&] { wa::AllData r; c->getAllData(r, bad, 3); }},
        {"saveAllData", [&] { c->saveAllData(bad, wa::AllData()); }},
        {"restoreDefaultStdSettings", [&] { std::vector<wa::StdSettings> r; c->restoreDefaultStdSettings(r, bad); }},
        {"testVLWorkStationAgentConnection", [&] { wa::VLWorkStationTestResult r; c->testVLWorkStationAgentConnection(r, bad, wa::VLWorkStationAgent()); }},
        {"getFutureVLWorkStationResult", [&] { wa::VLWorkStationTestResult r; c->getFutureVLWorkStationResult(r, bad, 1); }},
        {"cancelVLWorkStationResult", [&] { c->cancelVLWorkStationResult(bad, 1); }},
        {"getRDPFileforResource", [&] { std::string r; c->getRDPFileforResource(r, bad, wa::Resource(), wa::TerminalServer(), wa::GatewayServer(), {}); }},
        {"getUpdatedAgentData", [&] { std::vector<wa::VLWorkStationAgent> r; c->getUpdatedAgentData(r, bad); }},
        {"getDomainsInfo", [&] { std::vector<vc::DomainInfo> r; c->getDomainsInfo(r, bad); }},
        {"getUserGroupsInfo", [&] { std::vector<vc::UserGroupInfo> r; c->getUserGroupsInfo(r, bad, "EXAMPLE", "u", "p", "", 0, 3); }},
        {"checkUserName", [&] { std::vector<vc::UserGroupInfoResolve> r; c->checkUserName(r, bad, {"Users"}); }},
        {"resolveWellKnownSid", [&] { std::string r; c->resolveWellKnownSid(r, bad, 27); }},
    };
    for (const auto& [method, call] : calls) {
        try {
            // Returning normally leads to the QFAIL below. Only Unauthorized is caught, so any
            // other exception leaves the function and fails the test too.
            call();
            QFAIL(qPrintable(QString("%1 accepted a bad token").arg(method)));
        } catch (const vc::Unauthorized&) {
        }
    }
    // The refused save and cancel left the state alone.
    QCOMPARE(state().saveCount(), 0);
    // The refused saveAllData carried an empty record. The four starting resources must still be
    // there afterwards.
    QCOMPARE(state().data().resources.size(), size_t(4));
    QVERIFY(state().cancelledAgentTests().empty());

    // The user and domain are right and only the password is wrong, so the refusal cannot come
    // from an unknown account.
    vc::LoginAuthInfo wrong;
    wrong.__set_userName(kUser);
    wrong.__set_domain(kDomain);
    wrong.__set_password("falsch");
    std::string token;
    QVERIFY_EXCEPTION_THROWN(c->logon(token, wrong, true), vc::Unauthorized);
}

void TestWebAccess::declaredExceptionsArriveAsOwnClasses()
{
    auto c = client();
    wa::AllData data;
    c->getAllData(data, session_.token(), vc::ResourceType::TYPE_ICON);
    // A reference into data, which is not modified in this test, so it stays valid for the call
    // below.
    const wa::TerminalServer& maintenance = *byId(data.terminalServers, std::string("ts-3"));
    std::string rdp;

    // A remote application without a program has no RDP file.
    QVERIFY_EXCEPTION_THROWN(c->getRDPFileforResource(rdp, session_.token(), *byId(data.resources, std::string("res-4")),
                                 maintenance, *byId(data.gatewayServers, std::string("gs-1")), data.stdValues),
        vc::InvalidData);
    // Nor does a resource the server was told to refuse; the session goes on.
    state().refuseRdpFileFor("res-1");
    // The row for res-1 in rdpFile_data gets a file with a default gateway too, so the refusal
    // here comes from the setting made just above.
    QVERIFY_EXCEPTION_THROWN(c->getRDPFileforResource(rdp, session_.token(), *byId(data.resources, std::string("res-1")),
                                 *byId(data.terminalServers, std::string("ts-1")), wa::GatewayServer(), data.stdValues),
        vc::InvalidData);
    // The same client and token as in the two refused calls: a declared exception ends neither the
    // connection nor the session.
    c->getRDPFileforResource(rdp, session_.token(), *byId(data.resources, std::string("res-3")),
        *byId(data.terminalServers, std::string("ts-1")), wa::GatewayServer(), data.stdValues);
    QVERIFY(!rdp.empty());

    std::vector<vc::UserGroupInfo> found;
    // Three outcomes for the directory query: a known domain without credentials lacks permission,
    // an unknown domain is invalid data even with credentials, and the known domain with
    // credentials answers with groups.
    QVERIFY_EXCEPTION_THROWN(c->getUserGroupsInfo(found, session_.token(), "example.org", "", "", "", 0, 3),
        vc::DirecotryServiceQueryPermission);
    QVERIFY_EXCEPTION_THROWN(c->getUserGroupsInfo(found, session_.token(), "NOWHERE", "u", "p", "", 0, 3), vc::InvalidData);
    c->getUserGroupsInfo(found, session_.token(), "example.org", "jürgen.weiß", "Passwört", "", 0, 2);
    QCOMPARE(found.size(), size_t(3));

    std::vector<vc::DomainInfo> domains;
    c->getDomainsInfo(domains, session_.token());
    QCOMPARE(domains.size(), size_t(2));
}

void TestWebAccess::rdpFile_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("gateway"); // id of the gateway server sent, empty for a default one
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("remote application through a gateway")
        << "res-2" << "gs-2"
        << QStringList{"full address:s:rdsh02.example.org:40001", "gatewayhostname:s:gw-koeln.example.org:44300",
               "gatewaycredentialssource:i:4", "loadbalanceinfo:s:tsv://MS Terminal Services Plugin.1.Büro",
               "remoteapplicationmode:i:1", "remoteapplicationprogram:s:C:\\Program Files\\Finanz\\buchhaltung.exe",
               "remoteapplicationcmdline:s:/mandant=Köln", "disable wallpaper:i:1"};
    // This row and the next both send a default gateway record, yet one file names a gateway host
    // and the other turns the gateway off. The choice must therefore come from the other records
    // sent.
    QTest::newRow("desktop, automatic gateway, own settings")
        << "res-1" << ""
        << QStringList{"full address:s:rdsh01.example.org", "alternate full address:s:rdsh01.intern.example.org",
               "gatewayhostname:s:quorvane.example.org", "drivestoredirect:s:C:\\;DynamicDrives",
               "redirectwebauthn:i:1", "audioqualitymode:i:2", "camerastoredirect:s:*"};
    QTest::newRow("no gateway") << "res-3" << ""
                                << QStringList{"gatewayusagemethod:i:0",
                                       "remoteapplicationprogram:s:%windir%\\system32\\notepad.exe"};
}

void TestWebAccess::rdpFile()
{
    QFETCH(QString, resource);
    QFETCH(QString, gateway);
    QFETCH(QStringList, lines);

    wa::AllData data;
    client()->getAllData(data, session_.token(), vc::ResourceType::TYPE_ICON);
    const wa::Resource& r = *byId(data.resources, resource.toStdString());
    // Copied in both branches, since a default-constructed record has no place in data that could
    // be referred to.
    const wa::GatewayServer g = gateway.isEmpty() ? wa::GatewayServer() : *byId(data.gatewayServers, gateway.toStdString());
    std::string rdp;
    // The terminal server is looked up through the resource's own serverID, so a row only has to
    // name the resource and the gateway.
    client()->getRDPFileforResource(rdp, session_.token(), r, *byId(data.terminalServers, r.serverID), g, data.stdValues);

    const QString text = qs(rdp);
    QVERIFY(text.endsWith("\r\n"));
    // Equal counts mean that every line feed is part of a CR LF pair; a single bare line feed
    // makes the first count larger.
    QCOMPARE(text.count('\n'), text.count("\r\n"));
    const QStringList got = text.split("\r\n", Qt::SkipEmptyParts);
    // Only the listed lines are required. The file may hold further settings, which the loop below
    // checks for duplicates.
    for (const QString& line : lines)
        QVERIFY2(got.contains(line), qPrintable(line));
    // Every setting appears once, a resource's own value replacing the standard one.
    for (const QString& line : got) {
        // The name runs up to and including the first colon: "full address:s:rdsh01.example.org"
        // gives "full address:". The anchor in the pattern keeps it from matching inside
        // "alternate full address:", and the colon keeps it from matching a longer name that
        // starts the same way.
        const QString name = line.section(':', 0, 0) + ':';
        QCOMPARE(got.filter(QRegularExpression("^" + QRegularExpression::escape(name))).size(), 1);
    }
}

void TestWebAccess::saveAllDataAppliesMarkersAndIds()
{
    // Taken from the server's own clock, because the time stamps compared with it later are set by
    // the server.
    const int64_t before = session_.server().context().now();
    // Agent 3 holds a password and an error report of the server's own.
    {
        // The data is copied, changed and put back through state(). This does not count as a save,
        // as the saveCount of 1 at the end confirms.
        wa::AllData held = state().data();
        mutableById(held.workstationAgents, 3).__set_password("Alt-Geheim");
        mutableById(held.workstationAgents, 3).__set_lastError("Zeitüberschreitung");
        state().setData(held);
    }
    wa::AllData data;
    client()->getAllData(data, session_.token(), vc::ResourceType::TYPE_ICON);
    // The baseline for everything that must not change. It is taken from the stored data after
    // agent 3 was prepared and before any edit to the copy the console received.
    const wa::AllData original = state().data();
    QVERIFY(byId(data.workstationAgents, 3)->hasPassword);
    // As the console sends agents: no password unless typed anew, and never
    // the error report.
    for (wa::VLWorkStationAgent& a : data.workstationAgents) {
        a.__set_password("");
        a.__set_hasPassword(false);
        a.__set_lastError("");
    }

    // Resources: one deleted, one edited, one left alone, one new on new servers.
    // As the console does, icons not replaced go back as "none" without data.
    for (wa::Resource& r : data.resources)
        r.__set_icon(vc::Icon());
    // The marks work the same way in every list: -1 deletes an entry, 0 says it is new or changed,
    // and an entry that keeps its time stamp is left as stored.
    mutableById(data.resources, std::string("res-3")).__set_lastUpdated(-1);
    wa::Resource& edited = mutableById(data.resources, std::string("res-2"));
    edited.__set_title("Buchhaltung – neu");
    edited.__set_lastUpdated(0);
    // A copy of an existing resource with an empty id, which the server has to fill in. It refers
    // to two servers that exist only in this same save, by their temporary ids.
    wa::Resource added = original.resources[0];
    added.__set_id("");
    added.__set_title("Neuer Desktop");
    added.__set_serverID("RDWEBACCESS-TEMP-ID-TS1");
    added.__set_gatewayID("RDWEBACCESS-TEMP-ID-GS1");
    added.__set_lastUpdated(0);
    vc::Icon newIcon;
    newIcon.__set_iconType(vc::ResourceType::TYPE_ICON);
    // The length is given explicitly because the data starts with a zero byte: built from the
    // literal alone, the string would be empty. Four bytes plus the three letters make 7.
    newIcon.__set_data(std::string("\0\0\1\0neu", 7));
    added.__set_icon(newIcon);
    data.resources.push_back(added);

    wa::TerminalServer ts;
    ts.__set_id("RDWEBACCESS-TEMP-ID-TS1");
    ts.__set_title("RDSH 03");
    ts.__set_hostname("rdsh03.example.org");
    data.terminalServers.push_back(ts);
    mutableById(data.terminalServers, std::string("ts-3")).__set_lastUpdated(-1);
    wa::GatewayServer gs;
    gs.__set_id("RDWEBACCESS-TEMP-ID-GS1");
    gs.__set_hostname("gw3.example.org:44301");
    data.gatewayServers.push_back(gs);
    // The same variable is reused; push_back stored a copy, so the first gateway keeps its id and
    // is not marked as deleted.
    gs.__set_id("RDWEBACCESS-TEMP-ID-GS2"); // added and deleted before the save
    gs.__set_lastUpdated(-1);
    data.gatewayServers.push_back(gs);

    // Agents: one deleted, one with a new password on the new gateway, one new.
    mutableById(data.workstationAgents, 2).__set_lastUpdated(-1);
    wa::VLWorkStationAgent& agent = mutableById(data.workstationAgents, 1);
    agent.__set_gatewayID("RDWEBACCESS-TEMP-ID-GS1");
    agent.__set_password("Neu-Passwört");
    // The loop above cleared this flag for every agent, so it has to be set again together with
    // the new password.
    agent.__set_hasPassword(true);
    agent.__set_lastUpdated(0);
    // No id is set, and the server is expected to assign a number other than 0.
    wa::VLWorkStationAgent newAgent;
    newAgent.__set_host("ws-neu.example.org");
    newAgent.__set_port(33333);
    newAgent.__set_enabled(true);
    data.workstationAgents.push_back(newAgent);

    // Deleting the first entry moves the edited second one to the front, which is why index 0 is
    // checked after the save.
    data.stdValues[0].__set_lastUpdated(-1);
    data.stdValues[1].__set_intdata(0);
    data.stdValues[1].__set_lastUpdated(0);

    client()->saveAllData(session_.token(), data);
    // Read from the stored state and not through getAllData, so the checks see what the save did
    // and not how it is sent.
    const wa::AllData saved = state().data();

    // Resources.
    QCOMPARE(saved.resources.size(), size_t(4));
    QVERIFY(!byId(saved.resources, std::string("res-3")));
    const wa::Resource& untouched = *byId(saved.resources, std::string("res-1"));
    QCOMPARE(untouched.lastUpdated, original.resources[0].lastUpdated);
    QCOMPARE(untouched.icon, original.resources[0].icon); // the ICO picture stays
    const wa::Resource& changed = *byId(saved.resources, std::string("res-2"));
    QCOMPARE(qs(changed.title), QString("Buchhaltung – neu"));
    QVERIFY(changed.lastUpdated >= before);
    // The edited resource was sent back with an empty icon, too. A changed entry must keep its
    // stored picture, not lose it through the edit.
    QCOMPARE(changed.icon.iconType, vc::ResourceType::TYPE_PNG_32);
    const wa::Resource& fresh = saved.resources.back();
    // A search backwards from position 0 can only match at the very start, so the result differs
    // from 0 exactly when the id does not begin with the temporary prefix.
    QVERIFY(!fresh.id.empty() && fresh.id.rfind("RDWEBACCESS-TEMP-ID-", 0) != 0);
    QVERIFY(fresh.lastUpdated >= before);
    QCOMPARE(fresh.icon, newIcon);

    // New servers got real ids, and every reference followed.
    QCOMPARE(saved.terminalServers.size(), size_t(3));
    QVERIFY(!byId(saved.terminalServers, std::string("ts-3")));
    const std::string tsId = saved.terminalServers.back().id;
    const std::string gsId = saved.gatewayServers.back().id;
    // Two gateways at the start and one real addition make three. The gateway that was added and
    // deleted before the save must leave no trace.
    QCOMPARE(saved.gatewayServers.size(), size_t(3));
    QVERIFY(tsId.rfind("RDWEBACCESS-TEMP-ID-", 0) != 0 && gsId.rfind("RDWEBACCESS-TEMP-ID-", 0) != 0);
    QVERIFY(tsId != gsId);
    // The new resource and the edited agent 1 both pointed at temporary ids. Their references must
    // now hold the assigned ids, while res-2 keeps the gateway it had.
    QCOMPARE(qs(fresh.serverID), qs(tsId));
    QCOMPARE(qs(fresh.gatewayID), qs(gsId));
    QCOMPARE(qs(byId(saved.workstationAgents, 1)->gatewayID), qs(gsId));
    QCOMPARE(qs(byId(saved.resources, std::string("res-2"))->gatewayID), QString("gs-2"));

    // Agents: the new one numbered, the new password stored.
    QCOMPARE(saved.workstationAgents.size(), size_t(3));
    QVERIFY(!byId(saved.workstationAgents, 2));
    QVERIFY(saved.workstationAgents.back().id != 0);
    QCOMPARE(qs(byId(saved.workstationAgents, 1)->password), QString("Neu-Passwört"));
    // The untouched agent keeps the password and the error report the
    // server holds.
    QCOMPARE(qs(byId(saved.workstationAgents, 3)->password), QString("Alt-Geheim"));
    QCOMPARE(qs(byId(saved.workstationAgents, 3)->lastError), QString("Zeitüberschreitung"));
    wa::AllData reloaded;
    client()->getAllData(reloaded, session_.token(), vc::ResourceType::TYPE_ICON);
    // Sent back as stored, as a server sends them (the console keeps none).
    QCOMPARE(qs(byId(reloaded.workstationAgents, 1)->password), QString("Neu-Passwört"));
    QCOMPARE(qs(byId(reloaded.workstationAgents, 3)->password), QString("Alt-Geheim"));
    QVERIFY(byId(reloaded.workstationAgents, 1)->hasPassword);

    // Standard settings and the unchanged allow list.
    QCOMPARE(saved.stdValues.size(), original.stdValues.size() - 1);
    QVERIFY(saved.stdValues[0].lastUpdated >= before);
    // Neither the allow list nor the configuration was marked as changed, so their time stamps
    // must survive a save that touched the rest.
    QCOMPARE(saved.allowList.lastUpdated, original.allowList.lastUpdated);
    QCOMPARE(saved.config.lastUpdated, original.config.lastUpdated);
    QCOMPARE(state().saveCount(), 1);
}

void TestWebAccess::workstationAgentTest_data()
{
    QTest::addColumn<int>("polls");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("errorString");

    // The polls column is the number of follow-up requests until the final answer arrives; with 0
    // the first call already brings the result.
    QTest::newRow("answered at once") << 0 << 0 << "";
    QTest::newRow("success after three polls") << 3 << 0 << "";
    QTest::newRow("failure after one poll") << 1 << 10060 << "Zeitüberschreitung bei der Verbindung";
}

void TestWebAccess::workstationAgentTest()
{
    QFETCH(int, polls);
    QFETCH(int, error);
    QFETCH(QString, errorString);

    state().setAgentTestBehaviour(polls, error, errorString.toStdString());
    wa::AllData data;
    client()->getAllData(data, session_.token(), vc::ResourceType::TYPE_ICON);
    // A copy with another host, never saved. The server has to test the record it is sent, and the
    // id shows which agent that was.
    wa::VLWorkStationAgent agent = data.workstationAgents[0];
    agent.__set_host("ws-buero-01.example.org");

    wa::VLWorkStationTestResult result;
    client()->testVLWorkStationAgentConnection(result, session_.token(), agent);
    QCOMPARE(state().lastTestedAgent().id, agent.id);
    QCOMPARE(result.isFutureResult, polls > 0);
    // Kept apart because result is overwritten by each answer, while polling and cancelling need
    // the id of the first one.
    const int32_t id = result.futureResultId;
    int answers = 0;
    // With three polls the first two answers are still pending and the third is final. The limit
    // of 10 turns a test that never ends into a failed comparison below.
    while (result.isFutureResult && answers < 10) {
        wa::VLWorkStationTestResult next; // as the console reads each answer: into a new record
        client()->getFutureVLWorkStationResult(next, session_.token(), id);
        result = next;
        ++answers;
    }
    QCOMPARE(answers, polls);
    // The server's own count must agree with the number of requests made here.
    QCOMPARE(state().agentTestPolls(id), polls);
    QCOMPARE(result.error, error);
    QCOMPARE(qs(result.errorString), errorString);

    // Cancel is recorded, also after the final answer, and ends the test.
    client()->cancelVLWorkStationResult(session_.token(), id);
    QCOMPARE(state().cancelledAgentTests(), std::vector<int32_t>{id});
    // Asking again makes sense only if there was a pending test. After the cancel the answer must
    // be final and carry an error, even where the test had succeeded before.
    if (polls > 0) {
        client()->getFutureVLWorkStationResult(result, session_.token(), id);
        QVERIFY(!result.isFutureResult && result.error != 0);
    }

    // An agent without a host fails at once.
    agent.__set_host("");
    // The behaviour set at the top still applies, so even in the row with three polls a missing
    // host must give an immediate error and no pending result.
    client()->testVLWorkStationAgentConnection(result, session_.token(), agent);
    QVERIFY(!result.isFutureResult && result.error != 0 && !result.errorString.empty());
}

void TestWebAccess::agentDataAndDefaults()
{
    state().setAgentLastError(1, "Zeitüberschreitung");
    std::vector<wa::VLWorkStationAgent> agents;
    client()->getUpdatedAgentData(agents, session_.token());
    // Agent 1 shows the error just set, agent 2 the one from the starting data, and agent 3 none,
    // so an error must not spill over to other agents.
    QCOMPARE(qs(byId(agents, 1)->lastError), QString("Zeitüberschreitung"));
    QCOMPARE(qs(byId(agents, 2)->lastError), QString("Connection refused (10061)"));
    QVERIFY(byId(agents, 3)->lastError.empty());

    // The defaults come as new entries and change nothing until a save.
    const size_t stored = state().data().stdValues.size();
    std::vector<wa::StdSettings> defaults;
    client()->restoreDefaultStdSettings(defaults, session_.token());
    QVERIFY(!defaults.empty());
    for (const wa::StdSettings& s : defaults) {
        // Zero is the mark for new or changed entries, so the console can send the defaults back
        // in a save as they are.
        QCOMPARE(s.lastUpdated, int64_t(0));
        // The type decides which value field is filled: type 0 carries a number, the other types
        // carry text.
        QVERIFY(s.type == 0 ? s.__isset.intdata : s.__isset.stringdata);
    }
    QCOMPARE(state().data().stdValues.size(), stored);

    std::string name;
    client()->resolveWellKnownSid(name, session_.token(), 27);
    QCOMPARE(qs(name), QString("BUILTIN\\Users"));
    // An unknown number is answered with an empty name and not with an exception. The variable
    // still holds the previous name, so the check also shows that it was replaced.
    client()->resolveWellKnownSid(name, session_.token(), 999);
    QVERIFY(name.empty());
}

// Runs the tests with a QCoreApplication and its event loop, without needing a display.
QTEST_GUILESS_MAIN(TestWebAccess)
#include "tst_webaccess.moc"
