// The two-factor area as the stand-in serves it, converted to value classes
// and back over the console's client stack: what goes back equals what came,
// an older server's settings survive a save, and an exemption saved and
// reloaded keeps its row yellow without asking for a save.

#include "authenticator/QAuthenticatorData.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "StandinTestSupport.h"
#include "authenticator/AuthenticatorStandin.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using namespace veltrano::data::rdauthenticator;
using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
using veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr;
namespace wire = veltrano::thrift::rdauthenticator;
using quorvane::standin::AuthenticatorStandin;
using quorvane::testsupport::StandinFixture;

// The slots share one server, one client and one logon. Independence between them comes from init,
// which Qt Test calls before each test slot, while initTestCase and cleanupTestCase run once
// around them.
class TestAuthenticatorStandin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void allDataRoundTrip();
    void olderServer();
    void savedExemptionKeepsRowYellow();

private:
    // The name must match the one passed when the client is made in initTestCase, so that the
    // settings changed here apply to the service the client talks to.
    AuthenticatorStandin& standin() { return m_fixture->server().service<AuthenticatorStandin>("aca"); }
    // Fills a new record each time, so no __isset flag of an earlier reply can linger. Thrift
    // returns a struct through the first argument, hence the token comes second here and first in
    // saveAllData.
    wire::AllData load()
    {
        wire::AllData data;
        m_client->getAllData(data, m_token);
        return data;
    }
    void save(const QServerConfigPtr& config, const QList<QAuthenticatorUserPtr>& users,
              const QList<QTemporaryDisabled2FAForUserPtr>& exemptions)
    {
        wire::AllData data;
        data.__set_serverconfig(QServerConfig::toThrift(config));
        // Changed on the wire record only; the caller's configuration keeps its loaded time. This
        // is why allDataRoundTrip has to align lastUpdated before it compares configurations.
        data.serverconfig.__set_lastUpdated(0);
        data.__set_authenticators(QAuthenticatorUser::toThriftList(users));
        data.__set_temporaryDisabled2FAForUsers(QTemporaryDisabled2FAForUser::toThriftList(exemptions));
        m_client->saveAllData(m_token, data);
    }

    std::unique_ptr<StandinFixture> m_fixture;
    std::shared_ptr<wire::QuorvaneAuthenticatorAdminServiceClient> m_client;
    // Fetched once and passed with each load and save, so it has to stay valid across the server
    // reset in init.
    std::string m_token;
};

void TestAuthenticatorStandin::initTestCase()
{
    // The fixture comes first, as both the logon and the client are obtained from it.
    m_fixture = std::make_unique<StandinFixture>();
    m_token = m_fixture->logon();
    m_client = m_fixture->client<wire::QuorvaneAuthenticatorAdminServiceClient>("aca");
}

void TestAuthenticatorStandin::init()
{
    m_fixture->server().reset();
    // olderServer turns this on. Turning it off before each test lets the others meet a newer
    // server, whatever ran before them.
    standin().setLegacyServer(false);
}

void TestAuthenticatorStandin::cleanupTestCase()
{
    // The client goes before the fixture, which owns the server it is connected to.
    m_client.reset();
    m_fixture.reset();
}

void TestAuthenticatorStandin::allDataRoundTrip()
{
    const wire::AllData data = load();
    // Keeps the list comparisons below from passing on empty lists, where no entry would be
    // converted at all.
    QVERIFY(data.authenticators.size() > 1 && !data.temporaryDisabled2FAForUsers.empty());

    const QServerConfigPtr config = QServerConfig::fromThrift(data.serverconfig);
    QVERIFY(config->npsAvailable() && config->relaxedMFATimeAvailable() && config->enableRDWebClientConnectionAvailable());
    // Includes the __isset flags, so a newer server's record must come back with the same fields
    // set.
    QCOMPARE(QServerConfig::toThrift(config), data.serverconfig);

    const auto users = QAuthenticatorUser::fromThriftList(data.authenticators);
    QCOMPARE(QAuthenticatorUser::toThriftList(users), data.authenticators);
    const auto exemptions = QTemporaryDisabled2FAForUser::fromThriftList(data.temporaryDisabled2FAForUsers);
    QCOMPARE(QTemporaryDisabled2FAForUser::toThriftList(exemptions), data.temporaryDisabled2FAForUsers);

    // Cloned users compare equal to the loaded ones and convert alike.
    for (const auto& user : users) {
        const auto copy = QAuthenticatorUser::clone(user);
        QVERIFY(*copy == *user);
        QCOMPARE(QAuthenticatorUser::toThrift(copy), QAuthenticatorUser::toThrift(user));
    }

    // Saved unchanged, everything loads again as it was.
    save(config, users, exemptions);
    const wire::AllData reloaded = load();
    // The markers are part of this comparison: entries sent with the lastUpdated they were loaded
    // with must not be stamped anew by the save.
    QCOMPARE(reloaded.authenticators, data.authenticators);
    QCOMPARE(reloaded.temporaryDisabled2FAForUsers, data.temporaryDisabled2FAForUsers);
    const QServerConfigPtr reloadedConfig = QServerConfig::fromThrift(reloaded.serverconfig);
    // save() sent 0 for this field, so the stored time may differ from the loaded one. With the
    // time aligned, the comparison covers the remaining settings.
    reloadedConfig->setLastUpdated(config->lastUpdated());
    QVERIFY(*reloadedConfig == *config);
}

void TestAuthenticatorStandin::olderServer()
{
    // Must come before load(), since it decides which fields the reply contains.
    standin().setLegacyServer(true);
    const wire::AllData data = load();
    QVERIFY(!data.serverconfig.__isset.npsEnabled && !data.serverconfig.__isset.relaxedMFATime);

    const QServerConfigPtr config = QServerConfig::fromThrift(data.serverconfig);
    QVERIFY(!config->npsAvailable() && !config->relaxedMFATimeAvailable()
            && !config->enableRDWebClientConnectionAvailable());
    QCOMPARE(config->npsPort(), quint16(1812));
    QVERIFY(config->enableRDWebClientConnection());

    // Sent back with every field: the ones the older server knows unchanged,
    // the others with the console's defaults.
    wire::ServerConfig expected = data.serverconfig;
    // Built on the received record with __set_ methods, because the comparison needs the same
    // flags that toThrift raises. An empty server name or group list still counts as set.
    expected.__set_relaxedMFATime(0);
    expected.__set_npsEnabled(false);
    expected.__set_npsPort(1812);
    expected.__set_npsServer("");
    expected.__set_npsSecret("");
    expected.__set_npsTimeout(60);
    expected.__set_npsUserGroups({});
    expected.__set_npsEnableRDGateway(true);
    expected.__set_npsEnableLogon(true);
    expected.__set_npsRelaxedMFATime(0);
    expected.__set_enableRDWebClientConnection(true);
    expected.__set_npsEnableRDWebClientConnection(true);
    QCOMPARE(QServerConfig::toThrift(config), expected);

    // A field the older server knows, so reading 90 back proves that the save was accepted in
    // spite of the additional fields.
    config->setAuthenticatorTimeout(90);
    save(config, QAuthenticatorUser::fromThriftList(data.authenticators),
         QTemporaryDisabled2FAForUser::fromThriftList(data.temporaryDisabled2FAForUsers));
    const QServerConfigPtr reloaded = QServerConfig::fromThrift(load().serverconfig);
    QCOMPARE(reloaded->authenticatorTimeout(), 90);
    // The NPS fields were sent with the save, yet the reply still leaves them out. The console
    // thus goes on treating the server as an older one.
    QVERIFY(!reloaded->npsAvailable());
}

void TestAuthenticatorStandin::savedExemptionKeepsRowYellow()
{
    const wire::AllData data = load();
    const QServerConfigPtr config = QServerConfig::fromThrift(data.serverconfig);
    auto users = QAuthenticatorUser::fromThriftList(data.authenticators);
    auto exemptions = QTemporaryDisabled2FAForUser::fromThriftList(data.temporaryDisabled2FAForUsers);
    // The first user is row 0 of the model, so an exemption under this name shows in the row
    // checked below.
    const QString name = users.first()->userName();
    // Ends a day (86400 seconds) from now, so it is still running at both checks. The 0 marks it
    // as not saved yet and causes the "Yes" in the first column.
    exemptions << QTemporaryDisabled2FAForUserPtr(
        new QTemporaryDisabled2FAForUser(name, QDateTime::currentSecsSinceEpoch() + 86400, 0));

    QAuthenticatorUserDataModel model(users, exemptions, nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Yes"));
    QVERIFY(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());

    save(config, users, exemptions);
    const wire::AllData reloaded = load();
    // Both lists are taken from the reply and not from the local objects, whose exemption still
    // carries the marker 0.
    model.setList(QAuthenticatorUser::fromThriftList(reloaded.authenticators),
                  QTemporaryDisabled2FAForUser::fromThriftList(reloaded.temporaryDisabled2FAForUsers));
    // Makes sure that row 0 is still the same user before its other cell and its colour are
    // judged.
    QCOMPARE(model.data(model.index(0, 1)).toString(), name);
    // Empty only if the exemption came back with a new marker in place of 0; the colour below
    // remains because the exemption itself is still running.
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString());
    QVERIFY(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
}

QTEST_MAIN(TestAuthenticatorStandin)
#include "tst_authenticatorstandin.moc"
