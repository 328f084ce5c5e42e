// The stand-in's gateway service ("gw") over the console's own client stack.

#include "StandinTestSupport.h"
#include "gateway/GatewayStandin.h"

#include "RDGatewayService.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using quorvane::standin::GatewayStandin;
using veltrano::thrift::rdgateway::RDGatewayServiceClient;
namespace gw = veltrano::thrift::rdgateway;
namespace vc = veltrano::thrift::common;

namespace {

const char* const kUser = "Verwalter";
const char* const kDomain = "QUORVANE";
// Non-ASCII on purpose: it has to reach the server unchanged as UTF-8, and the logon rows include
// the same word without its umlauts as a wrong password.
const char* const kPassword = "Tür-Schlüssel-7";

// Decodes the wire's UTF-8, so that texts with umlauts can be compared with QString literals.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Keeps the order of the reply, so the comparisons check the order of the results too.
QStringList names(const std::vector<vc::UserGroupInfo>& accounts)
{
    QStringList list;
    for (const auto& a : accounts)
        list << qs(a.name);
    return list;
}

// Gives nullptr when no policy has the uid, which the tests use to prove a removal. The pointer
// leads into the vector passed in and holds only while that vector is left unchanged.
template <typename Policy>
const Policy* findPolicy(const std::vector<Policy>& policies, int32_t uid)
{
    const auto it = std::find_if(policies.begin(), policies.end(), [&](const Policy& p) { return p.uid == uid; });
    return it == policies.end() ? nullptr : &*it;
}

// Same rule as findPolicy: nullptr when absent, otherwise a pointer into the list, which reading a
// new poll into that list makes invalid.
const vc::RDGatewayConnectionStatistic* findConnection(const std::vector<vc::RDGatewayConnectionStatistic>& list,
    int32_t id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.connectionID == id; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

// One server and one session serve all tests, and init() resets the server before each data row.
// Most tests act through the client and then check the service object itself through state(),
// which shows what was really stored or recorded.
class TestGateway : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void logon_data();
    void logon();
    void everyTokenMethodRefusesBadToken();
    void userGroupSearch_data();
    void userGroupSearch();
    void checkUserName();
    void faultsAndJournalCoverTheService();
    void saveConfigAppliesMarkers();
    void saveConfigKeepsServerOwnedSettings();
    void connectionsMoveBetweenPolls();
    void disconnectsAndMessages();
    void testWoL_data();
    void testWoL();

private:
    std::shared_ptr<RDGatewayServiceClient> client() { return session_.client<RDGatewayServiceClient>("gw"); }
    // The service object inside the server, reached without the wire; changes made here are what
    // the next client call sees.
    GatewayStandin& state() { return session_.server().service<GatewayStandin>("gw"); }

    quorvane::testsupport::LoggedOnStandin session_;
};

void TestGateway::initTestCase()
{
    quorvane::standin::StandinOptions options;
    // Replaces the default administrator, so that every logon in this class runs with the
    // non-ASCII password.
    options.admin = {kUser, kDomain, kPassword};
    QVERIFY(session_.start(options));
}

void TestGateway::init()
{
    // Tests count saves, polls and recorded requests from zero, which holds because of this reset.
    session_.server().reset();
}

void TestGateway::cleanupTestCase()
{
    session_.stop();
}

void TestGateway::logon_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("adminAccess");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("administrator") << kPassword << true << true;
    // Differs from the right password in its two umlauts alone, so a server that simplified them
    // would be caught.
    QTest::newRow("wrong password") << "Tur-Schlussel-7" << true << false;
    QTest::newRow("without admin access") << kPassword << false << false;
}

void TestGateway::logon()
{
    QFETCH(QString, password);
    QFETCH(bool, adminAccess);
    QFETCH(bool, accepted);

    vc::LoginAuthInfo info;
    // Written in lower case while the account is "Verwalter": the name is matched without regard
    // to case, the password exactly.
    info.__set_userName("verwalter");
    info.__set_domain(kDomain);
    info.__set_password(password.toStdString());
    std::string token;
    // Covers both outcomes: a logon that wrongly succeeds fails inside the block, one wrongly
    // refused fails in the handler. The handler also catches a new token that getConfig does not
    // accept.
    try {
        client()->logon(token, info, adminAccess);
        QVERIFY2(accepted, "logon succeeded");
        gw::RDGatewayConfig config; // the new token opens the other calls
        client()->getConfig(config, token);
        QVERIFY(!config.connectionAuthorizations.empty());
    } catch (const vc::Unauthorized&) {
        QVERIFY2(!accepted, "logon refused");
    }
}

void TestGateway::everyTokenMethodRefusesBadToken()
{
    const std::string bad = "not-a-token";
    auto c = client();
    // The method name travels with each call, so a failure says which one let the token through.
    // Where a call takes further values, such as the MAC address or the search mode, they are ones
    // the other tests use with success, which leaves the token as the reason for a refusal.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"getConfig", [&] { gw::RDGatewayConfig r; c->getConfig(r, bad); }},
        {"saveConfig", [&] { c->saveConfig(bad, gw::RDGatewayConfig()); }},
        {"getServerStatistic", [&] { gw::RDGatewayServerStatistic r; c->getServerStatistic(r, bad); }},
        {"getConnectionStatistics", [&] { std::vector<vc::RDGatewayConnectionStatistic> r; c->getConnectionStatistics(r, bad); }},
        {"disconnectSession", [&] { c->disconnectSession(bad, "{6F1C2A4E-93B0-4C55-8E2D-1A7B0C3D9E01}"); }},
        {"disconnectUser", [&] { c->disconnectUser(bad, "EXAMPLE\\jürgen.weiß"); }},
        {"sendAdminMessage", [&] { c->sendAdminMessage(bad, "x", "Hallo"); }},
        {"testWoL", [&] { c->testWoL(bad, "00:11:22:33:44:55", ""); }},
        {"getDomainsInfo", [&] { std::vector<vc::DomainInfo> r; c->getDomainsInfo(r, bad); }},
        {"getUserGroupsInfo", [&] { std::vector<vc::UserGroupInfo> r; c->getUserGroupsInfo(r, bad, "EXAMPLE", "u", "p", "", 0, 3); }},
        {"checkUserName", [&] { std::vector<vc::UserGroupInfoResolve> r; c->checkUserName(r, bad, {"Users"}); }},
    };
    for (const auto& [method, call] : calls) {
        // An exception of another type is not caught here and fails the test as well.
        try {
            call();
            QFAIL(qPrintable(QString("%1 accepted a bad token").arg(method)));
        } catch (const vc::Unauthorized&) {
        }
    }
    // Nothing was done on behalf of the refused calls.
    QVERIFY(state().disconnectedSessions().empty());
    QVERIFY(state().disconnectedUsers().empty());
    QVERIFY(state().adminMessages().empty());
    // The refused saveConfig carried an empty configuration; no save was counted and the three
    // policies are still there.
    QCOMPARE(state().saveCount(), 0);
    QCOMPARE(state().config().connectionAuthorizations.size(), size_t(3));

    gw::VersionInfo version; // the one method without a token
    c->getVersion(version);
    QVERIFY(version.version > 0);
}

void TestGateway::userGroupSearch_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("filter");
    // As the rows show, 0 matches anywhere in the name, 1 at its start, 2 at its end and 3 the
    // whole name; 4 is out of range.
    QTest::addColumn<int>("mode");
    // The values add up like bits: 1 finds users, 2 finds groups, 3 finds both, and 0 asks for
    // nothing and is invalid.
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QString>("expected"); // "dsqp", "invalid" or the names found

    QTest::newRow("no credentials") << "EXAMPLE" << "" << "" << "" << 0 << 3 << "dsqp";
    QTest::newRow("user without password") << "EXAMPLE" << "jürgen.weiß" << "" << "" << 0 << 3 << "dsqp";
    // No credentials here either, yet the answer is "invalid" and not "dsqp": the domain is
    // checked before the credentials.
    QTest::newRow("unknown domain") << "NOWHERE" << "" << "" << "" << 0 << 3 << "invalid";
    QTest::newRow("match mode out of range") << "EXAMPLE" << "a" << "b" << "" << 4 << 3 << "invalid";
    QTest::newRow("object type out of range") << "EXAMPLE" << "a" << "b" << "" << 0 << 0 << "invalid";
    QTest::newRow("contains, users") << "EXAMPLE" << "a" << "b" << "ö" << 0 << 1 << "zoë.ångström";
    // With groups included the filter also finds "Büro Köln"; the expected text lists the user
    // before the group.
    QTest::newRow("contains, users and groups") << "EXAMPLE" << "a" << "b" << "ö" << 0 << 3
                                                << "zoë.ångström,Büro Köln";
    // The domain can be given by its DNS name, and "remote" finds "Remote" because case is
    // ignored.
    QTest::newRow("starts with, by DNS name") << "example.org" << "a" << "b" << "remote" << 1 << 2
                                              << "Remote Desktop Users";
    QTest::newRow("ends with, local groups") << "QUORVANE" << "a" << "b" << "USERS" << 2 << 2 << "Users";
    QTest::newRow("exactly") << "QUORVANE" << "a" << "b" << "administrator" << 3 << 3 << "Administrator";
    // No match is an ordinary empty reply and not an error.
    QTest::newRow("nothing found") << "QUORVANE" << "a" << "b" << "zzz" << 0 << 3 << "";
}

void TestGateway::userGroupSearch()
{
    QFETCH(QString, domain);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, filter);
    QFETCH(int, mode);
    QFETCH(int, objectType);
    QFETCH(QString, expected);

    std::vector<vc::UserGroupInfo> found;
    // Reduces results and exceptions to one string, so that a single comparison covers all rows.
    QString outcome;
    try {
        client()->getUserGroupsInfo(found, session_.token(), domain.toStdString(), user.toStdString(), password.toStdString(),
            filter.toStdString(), mode, objectType);
        outcome = names(found).join(',');
    } catch (const vc::DirecotryServiceQueryPermission&) {
        outcome = "dsqp";
    } catch (const vc::InvalidData&) {
        outcome = "invalid";
    }
    QCOMPARE(outcome, expected);
}

void TestGateway::checkUserName()
{
    std::vector<vc::UserGroupInfoResolve> answers;
    client()->checkUserName(answers, session_.token(), {"example\\JÜRGEN.weiß", "Büro Köln@example.org", "users", "niemand"});
    // One answer for each name asked about, in the order asked, whether it was resolved or not.
    QCOMPARE(answers.size(), size_t(4));
    QCOMPARE(qs(answers[0].name2resolve), QString("example\\JÜRGEN.weiß"));
    // Only ASCII letters compare without case: "Ü" is not "ü".
    QVERIFY(answers[0].nameResolved.empty());
    // A name given as account@DNS-domain is answered in the form NETBIOS\account.
    QCOMPARE(qs(answers[1].nameResolved), QString("EXAMPLE\\Büro Köln"));
    QVERIFY(answers[1].__isset.type);
    // A bare name is enough; the answer adds the domain and uses the stored spelling.
    QCOMPARE(qs(answers[2].nameResolved), QString("QUORVANE\\Users"));
    QVERIFY(answers[3].nameResolved.empty());
    // The type is left unset when nothing was found, so clients have to check the flag and not the
    // value.
    QVERIFY(!answers[3].__isset.type);

    // An account of a domain outside the list of domains: the name it is
    // answered with is found again.
    const auto before = state().directory();
    auto directory = before;
    auto accounts = directory.accounts();
    vc::UserGroupInfo outside;
    outside.__set_name("mallory");
    // The markup characters are plain text to the lookup; the name has to come back with them
    // intact.
    outside.__set_netBiosDomain("<b>FAR</b>");
    // accounts is a copy, so it has to be put back into the directory, and the directory back into
    // the service, to take effect.
    accounts.push_back(outside);
    directory.setAccounts(accounts);
    state().setDirectory(directory);
    client()->checkUserName(answers, session_.token(), {"mallory", "<b>far</b>\\Mallory", "<b>near</b>\\mallory"});
    QCOMPARE(answers.size(), size_t(3));
    QCOMPARE(qs(answers[0].nameResolved), QString("<b>FAR</b>\\mallory"));
    QCOMPARE(qs(answers[1].nameResolved), QString("<b>FAR</b>\\mallory"));
    // The account exists, but under another domain: a domain given with the name has to match.
    QVERIFY(answers[2].nameResolved.empty());
    state().setDirectory(before);

    // answers still holds three entries at this point, so the check also shows that an empty reply
    // replaces them.
    client()->checkUserName(answers, session_.token(), {});
    QVERIFY(answers.empty());
}

void TestGateway::faultsAndJournalCoverTheService()
{
    // The number picks one of the method's declared exceptions, here InvalidData. The arguments
    // below are valid, so the exception can come from the fault alone.
    session_.server().faults().throwDeclared("gw:getUserGroupsInfo", 2);
    std::vector<vc::UserGroupInfo> found;
    QVERIFY_EXCEPTION_THROWN(
        client()->getUserGroupsInfo(found, session_.token(), "EXAMPLE", "u", "p", "Büro", 0, 3), vc::InvalidData);
    client()->getUserGroupsInfo(found, session_.token(), "EXAMPLE", "u", "p", "Büro", 0, 3); // the fault is used up
    QCOMPARE(names(found), QStringList{"Büro Köln"});

    // The call that met the fault is journalled as well, so the successful one is entry 1. Its
    // arguments are indexed by Thrift field id: 1 is the token, 5 the filter and 7 the object
    // type.
    const auto calls = session_.server().journal().calls("gw:getUserGroupsInfo");
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(qs(calls[1].arguments[5].text), QString("Büro"));
    QCOMPARE(calls[1].arguments[7].number, int64_t(3));
}

void TestGateway::saveConfigAppliesMarkers()
{
    // Taken from the server's own clock, the one its stamps are compared with below.
    const int64_t before = session_.server().context().now();
    gw::RDGatewayConfig config;
    client()->getConfig(config, session_.token());
    const int64_t untouchedStamp = findPolicy(config.connectionAuthorizations, 103)->lastUpdated;
    // The stored stamp must be older than the save, or an unchanged stamp could not be told from a
    // new one.
    QVERIFY(untouchedStamp > 0 && untouchedStamp < before);

    // The lastUpdated sent is a marker: -1 removes the policy and 0 marks it as changed. Policy
    // 103 keeps the stamp it was read with and has to stay untouched.
    for (auto& p : config.connectionAuthorizations) {
        if (p.uid == 101)
            p.__set_lastUpdated(-1);
        if (p.uid == 102) {
            p.__set_policyName("Externe Dienstleister (geändert)");
            p.__set_lastUpdated(0);
        }
    }
    vc::ConnectionAuthorizationPolicy added;
    added.__set_policyName("Neue Richtlinie");
    added.__set_policyOrder(5);
    added.__set_methodes(3);
    added.__set_userGroupMemebership({"EXAMPLE\\Remote Desktop Users"});
    added.__set_redirection(1);
    config.connectionAuthorizations.push_back(added); // uid 0, marker 0
    config.connectionAuthorizations.push_back(added); // a second new one must get its own uid
    for (auto& p : config.resourceAuthorizations) {
        if (p.uid == 203)
            p.__set_lastUpdated(-1);
    }
    config.serverConfig.__set_lastUpdated(0);
    QVERIFY(client()->saveConfig(session_.token(), config));

    const gw::RDGatewayConfig saved = state().config();
    QVERIFY(!findPolicy(saved.connectionAuthorizations, 101));
    QCOMPARE(qs(findPolicy(saved.connectionAuthorizations, 102)->policyName), QString("Externe Dienstleister (geändert)"));
    QVERIFY(findPolicy(saved.connectionAuthorizations, 102)->lastUpdated >= before);
    QCOMPARE(findPolicy(saved.connectionAuthorizations, 103)->lastUpdated, untouchedStamp);
    // Three policies, less 101, plus the two new ones: 3 - 1 + 2 = 4.
    QCOMPARE(saved.connectionAuthorizations.size(), size_t(4));
    // The kept policies 102 and 103 fill the first two places and the new ones follow, so these
    // positions are reliable.
    const auto& first = saved.connectionAuthorizations[2];
    const auto& second = saved.connectionAuthorizations[3];
    QVERIFY(first.uid != 0 && second.uid != 0 && first.uid != second.uid);
    QVERIFY(first.lastUpdated >= before);
    QVERIFY(!findPolicy(saved.resourceAuthorizations, 203));
    QCOMPARE(saved.resourceAuthorizations.size(), size_t(2));
    QVERIFY(saved.serverConfig.lastUpdated >= before);

    gw::RDGatewayServerStatistic statistic;
    client()->getServerStatistic(statistic, session_.token());
    // The statistic counts the policies as they are after the save.
    QCOMPARE(statistic.connectionAuthPol, 4);
    QCOMPARE(statistic.resourceAuthPol, 2);

    // A kept policy without a name is refused as a whole.
    config.connectionAuthorizations[1].__set_policyName("  ");
    QVERIFY(!client()->saveConfig(session_.token(), config));
    // A refused save is not counted, and nothing of it is applied: config still carries the two
    // new policies without a uid, and the stored number stays at four.
    QCOMPARE(state().saveCount(), 1);
    QCOMPARE(state().config().connectionAuthorizations.size(), size_t(4));
}

void TestGateway::saveConfigKeepsServerOwnedSettings()
{
    gw::RDGatewayConfig config;
    client()->getConfig(config, session_.token());
    QVERIFY(config.serverConfig.__isset.windowsEventLog);
    const std::string logFile = config.serverConfig.accessLogFileName;
    // The log file belongs to the server: the save succeeds, but the path sent is dropped while
    // the other two settings are taken over.
    config.serverConfig.__set_accessLogFileName("/etc/passwd");
    config.serverConfig.__set_windowsEventLog(true);
    config.serverConfig.__set_consentMessage("Zeile 1\nZeile 2 – Grüße");
    QVERIFY(client()->saveConfig(session_.token(), config));
    client()->getConfig(config, session_.token());
    QCOMPARE(config.serverConfig.accessLogFileName, logFile);
    QVERIFY(config.serverConfig.windowsEventLog);
    QCOMPARE(qs(config.serverConfig.consentMessage), QString("Zeile 1\nZeile 2 – Grüße"));

    // A server without event-log support keeps the fields absent, whatever is sent.
    gw::RDGatewayConfig unsupported = state().config();
    // Clearing the flag is what takes a field off the wire; the value left in the struct plays no
    // part.
    unsupported.serverConfig.__isset.windowsEventLogSupported = false;
    unsupported.serverConfig.__isset.windowsEventLog = false;
    state().setConfig(unsupported);
    gw::RDGatewayConfig received; // a fresh record: reading keeps the flags of a used one
    client()->getConfig(received, session_.token());
    QVERIFY(!received.serverConfig.__isset.windowsEventLog);
    received.serverConfig.__set_windowsEventLogSupported(false);
    // The setter raises the flag again, so the field really is sent and the server has to leave it
    // out itself.
    received.serverConfig.__set_windowsEventLog(true);
    QVERIFY(client()->saveConfig(session_.token(), received));
    QVERIFY(!state().config().serverConfig.__isset.windowsEventLog);
}

void TestGateway::connectionsMoveBetweenPolls()
{
    std::vector<vc::RDGatewayConnectionStatistic> first;
    std::vector<vc::RDGatewayConnectionStatistic> second;
    client()->getConnectionStatistics(first, session_.token());
    gw::RDGatewayServerStatistic statistic;
    // The place between the two polls matters: the statistic reports the four connections of the
    // first poll and not the three of the second. Reading it is not counted as a poll.
    client()->getServerStatistic(statistic, session_.token());
    client()->getConnectionStatistics(second, session_.token());
    QCOMPARE(state().connectionPolls(), 2);

    // One connection comes and goes; the statistic counts what the last poll showed.
    QCOMPARE(first.size(), size_t(4));
    QCOMPARE(second.size(), size_t(3));
    QCOMPARE(statistic.totalConnections, 4);
    // Three users for four connections, as one user holds two of them.
    QCOMPARE(statistic.userConnected, 3);
    QCOMPARE(statistic.resourcenConnected, 4);
    // The counters grow with each poll and not just with time, so the strict comparison holds even
    // for two polls in quick succession.
    QVERIFY(findConnection(second, 1)->connectionDuration > findConnection(first, 1)->connectionDuration);
    QVERIFY(findConnection(second, 1)->byteSent > findConnection(first, 1)->byteSent);

    // Ports above 32767 travel as negative i16 and read back as unsigned.
    QVERIFY(findConnection(first, 2)->port < 0);
    // 40001 does not fit into a signed 16-bit field and travels as 40001 - 65536 = -25535; the
    // cast to uint16_t adds the 65536 back. In the same way 50000 travels as -15536.
    QCOMPARE(int(uint16_t(findConnection(first, 2)->port)), 40001);
    QCOMPARE(int(uint16_t(findConnection(first, 4)->port)), 50000);

    // Optional fields: all present on one row, absent on another.
    const auto* full = findConnection(first, 1);
    QVERIFY(full->__isset.transportMode && full->__isset.countryCodeClient && full->__isset.countryCodeTarget);
    const auto* bare = findConnection(first, 3);
    QVERIFY(!bare->__isset.transportMode && !bare->__isset.countryCodeClient && !bare->__isset.countryCodeTarget);
    QCOMPARE(qs(findConnection(first, 2)->userName), QString("EXAMPLE\\zoë.ångström"));
}

void TestGateway::disconnectsAndMessages()
{
    std::vector<vc::RDGatewayConnectionStatistic> live;
    client()->getConnectionStatistics(live, session_.token());
    // Copied out of the list, because the later polls overwrite live and end the life of what
    // findConnection points to.
    const std::string cookie = findConnection(live, 3)->connectionCookie;

    client()->sendAdminMessage(session_.token(), cookie, "Bitte speichern – Neustart in 5 Minuten.");
    client()->disconnectSession(session_.token(), cookie);
    client()->disconnectSession(session_.token(), "{00000000-0000-0000-0000-000000000000}"); // unknown: no effect
    client()->disconnectUser(session_.token(), "example\\jürgen.weiß"); // both of the user's connections
    client()->getConnectionStatistics(live, session_.token());
    // Polled twice because connections may come and go between polls: those that were disconnected
    // must stay away, and the last answer is the one checked.
    client()->getConnectionStatistics(live, session_.token());

    QCOMPARE(live.size(), size_t(1));
    // Connection 3 went by its cookie and the two others with their user, which leaves 2, the one
    // that belongs to zoë.ångström.
    QCOMPARE(live[0].connectionID, 2);
    QCOMPARE(state().adminMessages().size(), size_t(1));
    QCOMPARE(qs(state().adminMessages()[0].first), qs(cookie));
    QCOMPARE(qs(state().adminMessages()[0].second), QString("Bitte speichern – Neustart in 5 Minuten."));
    // The unknown session is recorded too, although disconnecting it had no effect.
    QCOMPARE(state().disconnectedSessions().size(), size_t(2));
    QCOMPARE(qs(state().disconnectedSessions()[0]), qs(cookie));
    // Recorded as sent, with the domain in lower case, even though it was matched against
    // "EXAMPLE".
    QCOMPARE(state().disconnectedUsers(), std::vector<std::string>{"example\\jürgen.weiß"});
}

void TestGateway::testWoL_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("secureOn");
    QTest::addColumn<bool>("sent");

    // A valid address has six bytes, or twelve hex digits, with or without separators. SecureOn
    // may be empty but otherwise follows the same rule, so "GEHEIM" fails despite its six letters.
    QTest::newRow("colons, no SecureOn") << "00:1A:2B:3C:4D:5E" << "" << true;
    QTest::newRow("plain digits, SecureOn with dashes") << "001A2B3C4D5E" << "AA-BB-CC-DD-EE-FF" << true;
    QTest::newRow("too short") << "00:1A:2B:3C:4D" << "" << false;
    QTest::newRow("not hex") << "00:1A:2B:3C:4D:5G" << "" << false;
    QTest::newRow("SecureOn not six bytes") << "00:1A:2B:3C:4D:5E" << "GEHEIM" << false;
}

void TestGateway::testWoL()
{
    QFETCH(QString, mac);
    QFETCH(QString, secureOn);
    QFETCH(bool, sent);

    // Malformed input is answered with false and not with an exception.
    QCOMPARE(client()->testWoL(session_.token(), mac.toStdString(), secureOn.toStdString()), sent);
    // The request is recorded even when it is refused, with the address as it was typed. The count
    // is one in each row because init() resets the server in between.
    QCOMPARE(state().wakeOnLanRequests().size(), size_t(1));
    QCOMPARE(qs(state().wakeOnLanRequests()[0].first), mac);
}

QTEST_GUILESS_MAIN(TestGateway)
#include "tst_gateway.moc"
