// Save sends what nobody touched exactly as the server stored it: a generated
// configuration is put into the stand-in and loaded, one field of one area is
// changed as its page changes it, and the save call in the stand-in's journal
// must carry every other record and list as stored, order and duplicates
// included. The only differences allowed are the conversions' normalisations
// (ConversionNormalisations.h) and the markers the context sets on a
// save.
//
// A longer run by hand: RC_PARAMS="max_success=500" build/tests/appcontext/appcontext_saveproperty

#include "AppContextQuorvaneAdmin.h"
#include "authenticator/AuthenticatorStandin.h"
#include "ContextTestSupport.h"
#include "RecordGenerators.h"
#include "JournalArguments.h"
#include "ConversionNormalisations.h"
#include "RecordProperty.h"
#include "StandinTestSupport.h"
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

#include "authenticator/QServerConfig.h"
#include "gateway/QPolicies.h"
#include "gateway/QRDGatewayServerConfigData.h"
#include "security/QServerConfig.h"
#include "server/QServerConfigData.h"
#include "server/QWOL.h"
#include "usermanagement/QUserDatabase.h"
#include "webaccess/QServerConfig.h"
#include "webclient/QServerConfig.h"

#include <QApplication>
#include <QTest>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using namespace quorvane::testsupport;

namespace {

namespace common = veltrano::thrift::common;
namespace rdgateway = veltrano::thrift::rdgateway;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;
namespace security = veltrano::thrift::security;
namespace rdwebclient = veltrano::thrift::rdwebclient;
namespace rdauthenticator = veltrano::thrift::rdauthenticator;

// Fails the case with the first field in which `sent` differs.
template <typename Wire>
void expectSent(const char* what, const Wire& expected, const Wire& sent)
{
    // Equality decides the failure and firstDifference words it. Thrift's comparison also covers
    // the __isset flags of optional fields, so two records can be unequal while no field value
    // differs; the text is then empty and the flag message stands in for it. RC_FAIL leaves the
    // property at once, so the first expectSent that fails is the one reported.
    if (!(expected == sent)) {
        const std::string where = firstDifference(expected, sent);
        RC_FAIL(std::string(what) + ": " + (where.empty() ? std::string("a set flag differs") : where));
    }
}

// A number from 0 to n - 1, the whole range from the first case on (the
// library's own ranges grow with the case count).
rc::Gen<int> anyBelow(int n)
{
    // inRange excludes its upper bound, so anyBelow(13) gives 0 to 12. At RapidCheck's size 100
    // the range is fully open; without the resize the early, small cases would draw numbers near 0
    // and the later branches of a switch would seldom run.
    return rc::gen::resize(100, rc::gen::inRange(0, n));
}

} // namespace

class TestSaveProperty : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Each area's property starts from what the stand-in holds, nothing
    // changed (the user database's property leaves its addition unsaved
    // when the stand-in refuses the generated database).
    void init();

    void securityLimitChanged();
    void gatewaySettingChanged();
    void webAccessSettingChanged();
    void webClientSettingChanged();
    void userAdded();
    void serverSettingChanged();
    void twoFactorSettingChanged();

private:
    // The context is a single instance for the process, so what a slot loads or edits in it
    // outlives that slot.
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // Usable from the moment initTestCase has built the fixture until cleanupTestCase resets it;
    // outside that span fixture_ is null.
    quorvane::standin::StandinServer& server() { return fixture_->server(); }
    // Saves and answers the last call of "service:method" that the save made.
    // The stand-in checks a user database as the server does and may refuse
    // a generated one: what the console sent is in the journal all the same.
    quorvane::standin::JournalEntry saveAndTake(const std::string& serviceMethod, bool mayBeRefused = false)
    {
        // Emptied right before the save, so that the calls found below come from this save and not
        // from the load or from an earlier case of the same property.
        server().journal().clear();
        QString errorText;
        const bool saved = ctx()->saveAll(errorText);
        // A refused save is tolerated when the caller says so, because the request is in the
        // journal before its outcome matters. For the other callers a refusal ends the case with
        // the context's error text.
        if (!mayBeRefused && !saved)
            RC_FAIL("the save failed: " + errorText.toStdString());
        // Checked for refused saves too: a refusal must not cost the session, which the following
        // cases go on using.
        RC_ASSERT(ctx()->isLoggedIn());
        const auto calls = server().journal().calls(serviceMethod);
        // back() on an empty list would be undefined, so a save that never made the expected call
        // has to fail here. If the save made the call more than once, the last one counts. The
        // entry is returned by value and so survives the next clear of the journal.
        RC_ASSERT(!calls.empty());
        return calls.back();
    }
    std::unique_ptr<StandinFixture> fixture_;
};

void TestSaveProperty::initTestCase()
{
    setUpPropertyRuns(100);
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "S4ve-Pr0perty"};
    fixture_ = std::make_unique<StandinFixture>(options);
    // The login made here serves all the slots; none of them logs on again. A QVERIFY that fails
    // in initTestCase makes Qt Test leave out the test functions.
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(ctx()->loadAllAreas());
}

void TestSaveProperty::init()
{
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(!ctx()->isAnyConfigModified());
}

void TestSaveProperty::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestSaveProperty::securityLimitChanged()
{
    // The brute-force limit changed on the security page.
    QVERIFY(quorvane::testsupport::check("security: the lists go back as stored", [this] {
        const security::ServerConfig stored = *gen::securityServerConfig(gen::Marker::Stored);
        auto& standin = server().service<quorvane::standin::SecurityStandin>("sec");
        standin.setAcmeRequestTypeSupported(true);
        standin.setConfig(stored);
        RC_ASSERT(ctx()->loadSecurityConfig(false));

        // Flipping the lowest bit always gives a different value and moves it by one at most: 5
        // becomes 4 and 4 becomes 5. Adding one instead could overflow at the largest generated
        // number.
        const qint32 limit = stored.bfpMaxFailedLogins ^ 1;
        ctx()->rdsecServerConfig()->setBfpMaxFailedLogins(limit);
        const auto call = saveAndTake("sec:saveAllData");
        // The journal entry holds the call as it was sent; sentArguments turns it back into
        // Thrift's argument struct for this method, from which the settings record is taken.
        const auto sent = sentArguments<security::RDSecurityAdminService_saveAllData_args>(call).config.serverconfig;

        // The stored record is normalised first and the edit laid over it, so the new limit itself
        // is compared exactly. Nothing is taken from the context's cache: a fault in loading shows
        // up here as well as one in saving.
        security::ServerConfig expected = normalised(stored);
        expected.__set_bfpMaxFailedLogins(limit);
        // Zero is the marker expected on a changed settings record in place of the stored time.
        expected.__set_lastUpdated(0);
        expectSent("security settings", expected, sent);
    }));
}

void TestSaveProperty::gatewaySettingChanged()
{
    // The gateway's connection limit changed on the gateway page.
    QVERIFY(quorvane::testsupport::check("gateway: the policies go back as stored", [this] {
        const rdgateway::RDGatewayConfig stored = *gen::gatewayConfig(gen::Marker::Stored);
        server().service<quorvane::standin::GatewayStandin>("gw").setConfig(stored);
        RC_ASSERT(ctx()->loadGatewayConfig());

        // The XOR is computed as int, hence the cast back. Changing the lowest bit cannot leave
        // the 16-bit range: 32767 becomes 32766.
        const qint16 limit = static_cast<qint16>(stored.serverConfig.maxConnections ^ 1);
        ctx()->rdgwServerConfig()->setMaxConnections(limit);
        const auto call = saveAndTake("gw:saveConfig");
        const auto sent = sentArguments<rdgateway::RDGatewayService_saveConfig_args>(call).config;

        // Both policy lists are compared whole, so a policy that is lost, doubled or moved fails
        // the case although the edit concerned only the server settings.
        expectSent("client policies", normalisedList(stored.connectionAuthorizations), sent.connectionAuthorizations);
        expectSent("server policies", normalisedList(stored.resourceAuthorizations), sent.resourceAuthorizations);
        rdgateway::RDGatewayServerConfig expected = normalised(stored.serverConfig);
        expected.__set_maxConnections(limit);
        expected.__set_lastUpdated(0);
        expectSent("gateway settings", expected, sent.serverConfig);
    }));
}

void TestSaveProperty::webAccessSettingChanged()
{
    // The web feed's name changed on the web-access page.
    QVERIFY(quorvane::testsupport::check("web access: the lists go back as stored", [this] {
        const rdwebaccess::AllData stored = *gen::webAccessAllData(gen::Marker::Stored);
        server().service<quorvane::standin::WebAccessStandin>("waa").setData(stored);
        RC_ASSERT(ctx()->loadWebAccessConfig());

        const QString name = QStringLiteral("Renamed feed");
        ctx()->rdwaServerConfig()->setWebFeedName(name);
        const auto call = saveAndTake("waa:saveAllData");
        const auto sent = sentArguments<rdwebaccess::RDWebAccessAdminService_saveAllData_args>(call).data;

        expectSent("resources", normalisedList(stored.resources), sent.resources);
        expectSent("terminal servers", normalisedList(stored.terminalServers), sent.terminalServers);
        expectSent("gateway servers", normalisedList(stored.gatewayServers), sent.gatewayServers);
        expectSent("standard settings", normalisedList(stored.stdValues), sent.stdValues);
        expectSent("workstation agents", normalisedList(stored.workstationAgents), sent.workstationAgents);
        // The allow list is one record and not a vector, hence normalised and not normalisedList.
        expectSent("allow list", normalised(stored.allowList), sent.allowList);
        // Only the name is laid over the normalised record. Unlike the gateway and web-client
        // properties, this one expects no lastUpdated marker, so a change to any other field
        // fails.
        rdwebaccess::ServerConfig expected = normalised(stored.config);
        expected.__set_webFeedName(name.toStdString());
        expectSent("web-access settings", expected, sent.config);
    }));
}

void TestSaveProperty::webClientSettingChanged()
{
    // The connection limit changed on the web-client page.
    QVERIFY(quorvane::testsupport::check("web client: the policies and tokens go back as stored", [this] {
        const rdwebclient::AllData stored = *gen::webClientAllData(gen::Marker::Stored);
        server().service<quorvane::standin::WebClientStandin>("wca").setData(stored);
        RC_ASSERT(ctx()->loadWebClientConfig());

        // The same lowest-bit flip as for the gateway: a stored 100 is sent as 101, and the value
        // is sure to differ from the stored one.
        const qint16 limit = static_cast<qint16>(stored.serverConfig.maxConnections ^ 1);
        ctx()->rdwcServerConfig()->setMaxConnections(limit);
        const auto call = saveAndTake("wca:saveAllData");
        const auto sent = sentArguments<rdwebclient::RDWebClientAdminService_saveAllData_args>(call).data;

        // The three lists were not edited, so their records are expected with their stored
        // lastUpdated; the marker is set below on the settings record alone.
        expectSent("client policies", normalisedList(stored.clientPolicies), sent.clientPolicies);
        expectSent("server policies", normalisedList(stored.serverPolicies), sent.serverPolicies);
        expectSent("integration tokens", normalisedList(stored.customIntegrationTokens), sent.customIntegrationTokens);
        rdwebclient::ServerConfig expected = normalised(stored.serverConfig);
        expected.__set_maxConnections(limit);
        expected.__set_lastUpdated(0);
        expectSent("web-client settings", expected, sent.serverConfig);
    }));
}

void TestSaveProperty::userAdded()
{
    // A user added on the user-management page: the users' group (id 2)
    // gains the user; every other group goes back as stored.
    QVERIFY(quorvane::testsupport::check("user database: untouched groups go back as stored", [this] {
        const common::QVUserDatabase stored = *gen::qvUserDatabase(gen::Marker::Stored);
        server().service<quorvane::standin::MainStandin>("qv").setUserDatabase(stored);
        RC_ASSERT(ctx()->loadUserDatabase());

        veltrano::user::management::QQVUser user;
        user.setName(QStringLiteral("added-by-the-property"));
        user.setLastUpdated(0);
        ctx()->qvumAddUser(user);
        const auto call = saveAndTake("qv:saveUserDatabase", true);
        const auto sent = sentArguments<veltrano::thrift::QuorvaneService_saveUserDatabase_args>(call).config;

        expectSent("domain", normalised(stored.domain), sent.domain);
        // This must come before the users are compared: it guarantees at least one sent user,
        // without which end() - 1 below would be invalid.
        RC_ASSERT(sent.users.size() == stored.users.size() + 1);
        // As the server hands them out: passwords never leave it.
        std::vector<common::QVUser> served = stored.users;
        // The console can only send back what it was given, so the expected users are the stored
        // ones with the password and its flag cleared. The copy leaves `stored` as generated.
        for (common::QVUser& u : served) {
            u.__set_passwordSet(false);
            u.__set_password("");
        }
        // The added user is expected at the end of the list. With three stored users four are
        // sent, and the range stops before the fourth, leaving the stored three to be compared in
        // order.
        expectSent("users", normalisedList(served), std::vector<common::QVUser>(sent.users.begin(), sent.users.end() - 1));
        // The loop below indexes both lists by the same i, which is valid only when their sizes
        // agree.
        RC_ASSERT(sent.groups.size() == stored.groups.size());
        // Groups are matched by position, not by id, so a changed order fails. With ids 1, 2 and 5
        // the first and third are compared and the second is passed over, since its members
        // change.
        for (std::size_t i = 0; i < stored.groups.size(); ++i) {
            if (stored.groups[i].gid != 2)
                expectSent("group", normalised(stored.groups[i]), sent.groups[i]);
        }
    }));
}

void TestSaveProperty::serverSettingChanged()
{
    // One setting of the server page changed (one of its tabs, a
    // Wake-on-LAN entry or proxy): the rest of the server area goes back as
    // stored.
    QVERIFY(quorvane::testsupport::check("server: the rest of the area goes back as stored", [this] {
        const veltrano::thrift::AllData stored = *gen::mainAllData(gen::Marker::Stored);
        server().service<quorvane::standin::MainStandin>("qv").setAllData(stored);
        RC_ASSERT(ctx()->loadServerConfig());

        // These three are the expected side of the comparison. Each branch below makes the same
        // edit twice, once in the context and once here; a new branch that does just one of the
        // two fails the comparison.
        veltrano::thrift::ServerConfig expected = normalised(stored.serverConfig);
        std::vector<veltrano::thrift::WOLEntry> entries = normalisedList(stored.wolEntries);
        std::vector<veltrano::thrift::WOLProxy> proxies = normalisedList(stored.wolProxies);
        const auto config = ctx()->serverConfig();
        const std::string flipped = "edited.example";
        // One branch runs per generated case. The numbers 0 to 11 have their own labels and 12
        // falls to default, so a branch added here needs the 13 raised. The tags show in
        // RapidCheck's report how often each was drawn.
        switch (*anyBelow(13)) {
        case 0: {
            RC_TAG("cipher");
            // Whichever of the two texts is not stored is chosen, so the edit is a real change for
            // any generated cipher.
            const QString cipher = stored.serverConfig.cipher == "HIGH:!aNULL" ? QStringLiteral("HIGH:!aNULL:!MD5")
                                                                                : QStringLiteral("HIGH:!aNULL");
            config->setCipher(cipher);
            expected.__set_cipher(cipher.toStdString());
            break;
        }
        case 1:
            RC_TAG("TLS 1.0");
            // The context flips the value it loaded and the next line flips the generated one. The
            // two agree only if the load kept the setting, so this checks the way in as well.
            config->setTlsv10(!config->tlsv10());
            expected.sslConfig.__set_tlsv10(!expected.sslConfig.tlsv10);
            break;
        case 2:
            RC_TAG("network-event mask");
            // XOR with 2 toggles that single bit and keeps the others: 5 becomes 7, and 7 becomes
            // 5.
            config->setNetworkEventsMask(config->networkEventsMask() ^ 2);
            expected.__set_networkEventsMask(expected.networkEventsMask ^ 2);
            break;
        case 3: {
            RC_TAG("backups to keep");
            const qint32 kept = expected.automaticBackupMaxFiles == 5 ? 6 : 5;
            config->setAutomaticBackupMaxFiles(kept);
            expected.__set_automaticBackupMaxFiles(kept);
            break;
        }
        case 4:
            RC_TAG("KDC proxy");
            config->setKdcProxyEnabled(!config->kdcProxyEnabled());
            expected.__set_kdcProxyEnabled(!expected.kdcProxyEnabled);
            break;
        case 5:
            RC_TAG("web logon app");
            config->setWebLogonCustomAppPath(QString::fromStdString(flipped));
            expected.__set_webLogonCustomAppPath(flipped);
            break;
        case 6: {
            RC_TAG("cookie key");
            // The key comes from the context and not from a RapidCheck generator, so shrinking a
            // failing case does not touch it. The same string goes to both sides.
            const QString key = ctx()->randomString(32);
            config->setCookiesha256key(key);
            expected.__set_cookiesha256key(key.toStdString());
            break;
        }
        case 7:
            RC_TAG("administrator range added");
            // Put in front, the new range shifts the stored ones by one place: a, a, b must be
            // sent as new, a, a, b, with the duplicate kept.
            config->setAdminIpRanges(QStringList{QStringLiteral("198.51.100.0/24")} + config->adminIpRanges());
            expected.adminIpRanges.insert(expected.adminIpRanges.begin(), "198.51.100.0/24");
            break;
        case 8:
            RC_TAG("reverse proxy added");
            // The address is in the IPv4-mapped IPv6 form and is expected in exactly that
            // spelling.
            config->setReverseProxyIps(QStringList{QStringLiteral("::ffff:198.51.100.9")} + config->reverseProxyIps());
            expected.reverseProxyIps.insert(expected.reverseProxyIps.begin(), "::ffff:198.51.100.9");
            break;
        case 9:
            RC_TAG("Wake-on-LAN switch");
            config->setWolEnabled(!config->wolEnabled());
            expected.__set_wolEnabled(!expected.wolEnabled);
            break;
        case 10:
            RC_TAG("web logon switch");
            config->setWebLogonCustomApp(!config->webLogonCustomApp());
            expected.__set_webLogonCustomApp(!expected.webLogonCustomApp);
            break;
        case 11: {
            RC_TAG("Wake-on-LAN entry edited");
            // An empty list has no index to draw. RC_PRE discards such a case instead of failing
            // it, and RapidCheck generates another.
            RC_PRE(!entries.empty());
            // The same index is used for the context's list and for the expected one, which relies
            // on the load keeping order and length. A reordered list would put the edit on another
            // record and fail the comparison.
            const std::size_t i = *rc::gen::inRange<std::size_t>(0, entries.size());
            const auto entry = ctx()->wolEntries().at(int(i));
            entry->setHostIP(QString::fromStdString(flipped));
            // The test sets the marker on the edited entry itself and mirrors it below. The other
            // entries must go back with their stored lastUpdated.
            entry->setLastUpdated(0);
            entries[i].__set_HostIP(flipped);
            entries[i].__set_lastUpdated(0);
            break;
        }
        default: {
            RC_TAG("Wake-on-LAN proxy edited");
            RC_PRE(!proxies.empty());
            const std::size_t i = *rc::gen::inRange<std::size_t>(0, proxies.size());
            // Here the edit works on a copy of the list, which is handed back through
            // setWolProxies, while the branch above edits its entry in place.
            QList<veltrano::data::QWOLProxyPtr> edited = ctx()->wolProxies();
            edited[int(i)]->setHost(QString::fromStdString(flipped));
            edited[int(i)]->setLastUpdated(0);
            ctx()->setWolProxies(edited);
            proxies[i].__set_host(flipped);
            proxies[i].__set_lastUpdated(0);
            break;
        }
        }
        // Checked before the save, so that an edit the context does not notice is reported as such
        // and not as a missing call in the journal.
        RC_ASSERT(ctx()->isAnyConfigModified());
        const auto call = saveAndTake("qv:saveAllData");
        const auto sent = sentArguments<veltrano::thrift::QuorvaneService_saveAllData_args>(call).data;

        expectSent("wake-on-LAN entries", entries, sent.wolEntries);
        expectSent("wake-on-LAN proxies", proxies, sent.wolProxies);
        // This stands after the switch because the settings record is expected to carry the marker
        // in all branches, also when only a Wake-on-LAN entry or proxy was edited.
        expected.__set_lastUpdated(0);
        expectSent("server settings", expected, sent.serverConfig);
    }));
}

void TestSaveProperty::twoFactorSettingChanged()
{
    // The authenticator time-out changed on the two-factor page.
    QVERIFY(quorvane::testsupport::check("two-factor: the users and pauses go back as stored", [this] {
        const rdauthenticator::AllData stored = *gen::authenticatorAllData(gen::Marker::Stored);
        server().service<quorvane::standin::AuthenticatorStandin>("aca").setData(stored);
        RC_ASSERT(ctx()->loadAuthenticatorConfig());
        // Pauses that ran out are no longer handed out.
        const std::int64_t now = server().context().now();
        std::vector<rdauthenticator::TemporaryDisabled2FAForUser> served;
        for (const auto& pause : stored.temporaryDisabled2FAForUsers) {
            // The comparison is strict: with now at 1000, a pause until 1000 is left out and one
            // until 1001 is kept. Those kept stay in their stored order.
            if (pause.disabledUntil > now)
                served.push_back(pause);
        }

        // One setting of the two-factor or NPS tab.
        rdauthenticator::ServerConfig expected = normalised(stored.serverconfig);
        const auto config = ctx()->rdauServerConfig();
        // Numbers 0 to 7 have labels and 8 falls to default; a further branch needs the 9 raised.
        // As on the server page, each branch edits the context and the expected record alike.
        switch (*anyBelow(9)) {
        case 0: {
            RC_TAG("authenticator time-out");
            const qint32 timeout = stored.serverconfig.authenticatorTimeout ^ 1;
            config->setAuthenticatorTimeout(timeout);
            expected.__set_authenticatorTimeout(timeout);
            break;
        }
        case 1:
            RC_TAG("two-factor on or off");
            config->setEnabled(!config->enabled());
            expected.__set_enabled(!expected.enabled);
            break;
        case 2:
            RC_TAG("two-factor for the web client");
            config->setEnableRDWebClientConnection(!config->enableRDWebClientConnection());
            expected.__set_enableRDWebClientConnection(!expected.enableRDWebClientConnection);
            break;
        case 3:
            RC_TAG("two-factor at logon");
            config->setEnableLogon(!config->enableLogon());
            expected.__set_enableLogon(!expected.enableLogon);
            break;
        case 4:
            RC_TAG("forced two-factor");
            config->setForced2FA(!config->forced2FA());
            expected.__set_forced2FA(!expected.forced2FA);
            break;
        case 5:
            RC_TAG("NPS on or off");
            config->setNpsEnabled(!config->npsEnabled());
            expected.__set_npsEnabled(!expected.npsEnabled);
            break;
        case 6: {
            RC_TAG("NPS time-out");
            // One of two small values, whichever is not the current one. The setter takes an
            // unsigned number and the wire field is signed; 45 and 46 are the same in both.
            const int16_t timeout = expected.npsTimeout == 45 ? 46 : 45;
            config->setNpsTimeout(quint16(timeout));
            expected.__set_npsTimeout(timeout);
            break;
        }
        case 7:
            RC_TAG("NPS server");
            config->setNpsServer(QStringLiteral("radius.example"));
            expected.__set_npsServer("radius.example");
            break;
        default:
            RC_TAG("NPS at logon");
            config->setNpsEnableLogon(!config->npsEnableLogon());
            expected.__set_npsEnableLogon(!expected.npsEnableLogon);
            break;
        }
        // An edit that left the area unmodified would give the save nothing to send, so it is
        // caught here first.
        RC_ASSERT(ctx()->isAnyConfigModified());
        const auto call = saveAndTake("aca:saveAllData");
        const auto sent =
            sentArguments<rdauthenticator::QuorvaneAuthenticatorAdminService_saveAllData_args>(call).data;

        expectSent("authenticator users", normalisedList(stored.authenticators), sent.authenticators);
        // Compared with the pauses still running, not with all the stored ones: the console never
        // received those that had ended and cannot send them back.
        expectSent("paused two-factor users", normalisedList(served), sent.temporaryDisabled2FAForUsers);
        expected.__set_lastUpdated(0);
        expectSent("two-factor settings", expected, sent.serverconfig);
    }));
}

// Supplies main(), which creates the application object and runs the private slots in the order
// they are declared, between initTestCase and cleanupTestCase.
QTEST_MAIN(TestSaveProperty)
#include "tst_saveproperty.moc"
