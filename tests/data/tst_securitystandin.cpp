// The security configuration as the stand-in serves it, converted to value
// classes and back over the console's client stack: what goes back equals
// what came, edits and deletions reach the server, and an older server's
// configuration (without the ACME validation fields) survives a save.

#include "security/QACMELog.h"
#include "security/QSecurityListModels.h"
#include "security/QServerConfig.h"

#include "RDSecurityAdminService.h"
#include "StandinTestSupport.h"
#include "security/SecurityStandin.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace veltrano::data::security;
namespace wire = veltrano::thrift::security;
using quorvane::standin::SecurityStandin;
using quorvane::testsupport::StandinFixture;

class TestSecurityStandin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void configurationRoundTrip_data();
    void configurationRoundTrip();
    void savedUnchangedComesBackEqual();
    void editsReachTheServer();
    void blockedClientsAndLog();

private:
    // Looks up the service under the same name that the client uses, so a switch set here affects
    // what the next load returns.
    SecurityStandin& standin() { return m_fixture->server().service<SecurityStandin>("sec"); }
    wire::AllData load()
    {
        wire::AllData data;
        m_client->getAllData(data, m_token);
        return data;
    }
    // Sends only the configuration; the rest of AllData stays at its defaults. The stamp is
    // cleared on the wire copy, so the caller's config keeps its own, and a positive stamp after
    // reloading must come from the server.
    void save(const QServerConfigPtr& config)
    {
        wire::AllData data;
        data.__set_serverconfig(QServerConfig::toThrift(config));
        data.serverconfig.__set_lastUpdated(0);
        m_client->saveAllData(m_token, data);
    }

    std::unique_ptr<StandinFixture> m_fixture;
    std::shared_ptr<wire::RDSecurityAdminServiceClient> m_client;
    std::string m_token;
};

// Runs once, before the first init. The token obtained here is used by all tests, so it has to
// stay valid across the resets that follow.
void TestSecurityStandin::initTestCase()
{
    m_fixture = std::make_unique<StandinFixture>();
    m_token = m_fixture->logon();
    m_client = m_fixture->client<wire::RDSecurityAdminServiceClient>("sec");
}

// Qt Test calls this before each test function and again for each data row. editsReachTheServer
// never sets the ACME switch itself, so it relies on the state this reset leaves after the older
// server passes.
void TestSecurityStandin::init()
{
    m_fixture->server().reset();
}

// The client goes first, while the fixture it was obtained from still exists.
void TestSecurityStandin::cleanupTestCase()
{
    m_client.reset();
    m_fixture.reset();
}

void TestSecurityStandin::configurationRoundTrip_data()
{
    QTest::addColumn<bool>("olderServer");
    QTest::newRow("current server") << false;
    QTest::newRow("older server") << true;
}

void TestSecurityStandin::configurationRoundTrip()
{
    QFETCH(bool, olderServer);
    standin().setAcmeRequestTypeSupported(!olderServer);
    const wire::ServerConfig loaded = load().serverconfig;
    // The __isset flag tells a field the server left out from one that was sent with a default
    // value.
    QCOMPARE(loaded.__isset.acmeRequestType, !olderServer);
    // The lists need at least two items each, otherwise the comparison below could not show that
    // their order is kept.
    QVERIFY(loaded.allowList.size() > 1 && loaded.logonHours.size() > 1 && loaded.acmeProviders.size() > 1);

    const QServerConfigPtr config = QServerConfig::fromThrift(loaded);
    QCOMPARE(config->acmeRequestTypeAvailable(), !olderServer);
    // The result is 1 in both rows: sent by the current server, filled in as the default for the
    // older one. Only acmeRequestTypeAvailable tells the two cases apart.
    QCOMPARE(config->acmeRequestType(), 1);
    QVERIFY(!config->acmePersistentChallengeInstalled());
    QCOMPARE(config->geoipAllowedIsoList(), QString::fromStdString(loaded.geoipAllowedIsos).split(','));
    // The wire carries just the id of the selected provider; currentAcmeProvider has to resolve it
    // to the matching provider object.
    QCOMPARE(config->currentAcmeProvider()->id(), quint32(loaded.selectedAcmeProvider));

    // Every field comes back as it came, the lists in the server's order
    // (the console shows them sorted); the validation fields an older server
    // left out go with the defaults.
    wire::ServerConfig expected = loaded;
    // For the older server this adds the two fields that toThrift writes regardless. For the
    // current one it changes no values, as 1 and false were already confirmed above.
    expected.__set_acmeRequestType(1);
    expected.__set_acmePersistentChallengeInstalled(false);
    QCOMPARE(QServerConfig::toThrift(config), expected);
}

void TestSecurityStandin::savedUnchangedComesBackEqual()
{
    // There is no reset between the passes, so the older server pass starts from the configuration
    // that the first pass saved.
    for (bool olderServer : {false, true}) {
        standin().setAcmeRequestTypeSupported(!olderServer);
        const QServerConfigPtr config = QServerConfig::fromThrift(load().serverconfig);
        // The copy is taken before saving, so the comparison does not depend on anything the save
        // might do to config.
        const QServerConfigPtr baseline = config->clone();
        save(config);
        const QServerConfigPtr reloaded = QServerConfig::fromThrift(load().serverconfig);
        QCOMPARE(reloaded->acmeRequestTypeAvailable(), !olderServer);
        // The save sent 0, so a positive value proves that the server set the stamp. Equality
        // includes it, which is why it has to be put back before comparing.
        QVERIFY(reloaded->lastUpdated() > 0);
        reloaded->setLastUpdated(baseline->lastUpdated()); // the server stamps every save
        QVERIFY(*reloaded == *baseline);
    }
}

void TestSecurityStandin::editsReachTheServer()
{
    const QServerConfigPtr config = QServerConfig::fromThrift(load().serverconfig);
    // The address is remembered now because the reloaded list is searched for it by text.
    const QString deleted = config->denyList().first()->ipOrRange();
    // Deleting means marking: the entry stays in the list and is sent with -1, and the server
    // drops it.
    config->denyList().first()->setLastUpdated(-1);

    QLogonHoursPtr rule(new QLogonHours());
    rule->setName(QStringLiteral("QUORVANE\\erin"));
    rule->setLogonType(QLogonHours::CustomHours);
    // The half second is there on purpose. Times travel in whole seconds, so 08:30:45.500 is
    // expected back as 08:30:45.
    rule->setMondayFromTime(QTime(8, 30, 45, 500));
    rule->setSundayEnabled(true);
    // Works on a copy of the list, so the longer list has to be set back for the rule to be saved.
    auto rules = config->logonHours();
    rules << rule;
    config->setLogonHours(rules);
    config->setAcmeRequestType(QServerConfig::PersistentDnsChallenge);
    config->setGeoipAllowedIsos(QStringLiteral("private,loopback,NL"));
    save(config);

    const QServerConfigPtr reloaded = QServerConfig::fromThrift(load().serverconfig);
    // The local list still contains the marked entry, hence one less: with five entries here, four
    // would come back.
    QCOMPARE(reloaded->denyList().size(), config->denyList().size() - 1);
    for (const auto& entry : reloaded->denyList())
        QVERIFY(entry->ipOrRange() != deleted);
    QCOMPARE(reloaded->acmeRequestType(), int(QServerConfig::PersistentDnsChallenge));
    QCOMPARE(reloaded->geoipAllowedIsoList(), (QStringList{"private", "loopback", "NL"}));
    const auto it = std::find_if(reloaded->logonHours().cbegin(), reloaded->logonHours().cend(),
                                 [](const QLogonHoursPtr& r) { return r->name() == QStringLiteral("QUORVANE\\erin"); });
    QVERIFY(it != reloaded->logonHours().cend());
    // The test gave the new rule no stamp, so a positive one shows that the server accepted and
    // stamped it.
    QVERIFY((*it)->lastUpdated() > 0);
    QCOMPARE((*it)->mondayFromTime(), QTime(8, 30, 45));
    QVERIFY((*it)->sundayEnabled());
    QCOMPARE((*it)->logonType(), quint8(QLogonHours::CustomHours));
}

void TestSecurityStandin::blockedClientsAndLog()
{
    std::vector<wire::BFPEntry> blocked;
    // Blocked clients come from a call of their own, not from the AllData that load returns.
    m_client->getBlockedBFPEntries(blocked, m_token);
    QBFPEntryModel model(QBFPEntry::fromThriftList(blocked), nullptr);
    QCOMPARE(model.rowCount(), int(blocked.size()));
    QStringList addresses;
    for (int row = 0; row < model.rowCount(); ++row) {
        addresses << model.data(model.index(row, 1)).toString();
        const auto entry = model.data(model.index(row, 0), QBFPEntryModel::EntryRole).value<QBFPEntryPtr>();
        QVERIFY(std::is_sorted(entry->events().cbegin(), entry->events().cend()));
    }
    QVERIFY(addresses.contains(QStringLiteral("203.0.113.45")));
    QVERIFY(addresses.contains(QStringLiteral("2001:db8:7::1f")));

    const wire::AllData data = load();
    // Must come before the calls to front below, which are undefined on an empty vector.
    QVERIFY(!data.acmeLog.empty());
    QACMELogModel log(QACMELogEntry::fromThriftList(data.acmeLog), nullptr);
    QCOMPARE(log.rowCount(), int(data.acmeLog.size()));
    // Row 0 has to be the first entry the server sent, so the model keeps the log's order. Column
    // 3 holds the log ID and column 2 the message.
    QCOMPARE(log.data(log.index(0, 3)).toUInt(), uint(data.acmeLog.front().logID));
    QCOMPARE(log.data(log.index(0, 2)).toString(), QString::fromStdString(data.acmeLog.front().message));
}

QTEST_MAIN(TestSecurityStandin)
#include "tst_securitystandin.moc"
