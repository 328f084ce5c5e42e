// The stand-in server's sample records, converted to value classes and back:
// every field the console sends back returns unchanged, fields it never sends
// stay absent, and optional fields the server left out come back with the
// console's defaults.

#include "gateway/QGatewayStatistics.h"
#include "gateway/QPolicies.h"
#include "gateway/QRDGatewayServerConfigData.h"
#include "server/QKDCProxyInfo.h"
#include "server/QServerConfigData.h"
#include "server/QWOL.h"
#include "webclient/QCustomIntegrationToken.h"
#include "webclient/QServerConfig.h"
#include "webclient/QWebClientStatistics.h"

#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "webclient/WebClientStandin.h"

#include <QStandardPaths>
#include <QTest>

using namespace veltrano::data;
using quorvane::standin::StandinContext;

class TestStandinSamples : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this slot before the first test function. In test mode QStandardPaths resolves
    // to separate directories, so nothing looked up through it lands in the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void serverConfig_data();
    void serverConfig();
    void wakeOnLanAndKdc();
    void gatewaySettings_data();
    void gatewaySettings();
    void gatewayPoliciesAndConnections_data();
    void gatewayPoliciesAndConnections();
    void webClient();

private:
    StandinContext m_context;
};

void TestStandinSamples::serverConfig_data()
{
    QTest::addColumn<bool>("stripOptional");
    QTest::newRow("as sampled") << false;
    QTest::newRow("optional fields absent") << true;
}

void TestStandinSamples::serverConfig()
{
    QFETCH(bool, stripOptional);
    quorvane::standin::MainStandin main(m_context);
    main.reset();
    veltrano::thrift::ServerConfig sample = main.allData().serverConfig;
    if (stripOptional) {
        // The values have to be copied before the flags are replaced, because the calls below
        // restore the always-sent fields from this copy.
        const veltrano::thrift::ServerConfig full = sample;
        // This replaces the whole flag structure with its default state. The field values stay in
        // the record, so a conversion that ignored a cleared flag would pick up the sampled value
        // and fail the comparison.
        sample.__isset = decltype(sample.__isset)();
        // The always-sent fields keep their flags as a reader would set them.
        sample.__set_port(full.port);
        sample.__set_cookiesha256key(full.cookiesha256key);
        sample.__set_cipher(full.cipher);
        sample.__set_lastUpdated(full.lastUpdated);
        sample.__set_webAccessDisabled(full.webAccessDisabled);
        sample.__set_gatewayDisabled(full.gatewayDisabled);
        sample.__set_operatingSystem(full.operatingSystem);
        sample.__set_version(full.version);
    }

    const QServerConfigDataPtr config = QServerConfigData::fromThrift(sample);
    const veltrano::thrift::ServerConfig back = QServerConfigData::toThrift(config, true);

    // What must come back: the sample without the server's own facts, and the
    // console's defaults for every optional field the sample left out.
    const veltrano::thrift::ServerConfig defaults = QServerConfigData::toThrift(QServerConfigDataPtr::create(), true);
    veltrano::thrift::ServerConfig expected = sample;
    // The way back must send these two as empty text, although the sample holds real values. The
    // check on config further down shows that the operating system was still read.
    expected.__set_operatingSystem("");
    expected.__set_version("");
    // Clearing the flag is enough for an optional field: when both sides are unset, the comparison
    // doesn't look at the value left behind.
    expected.__isset.update = false;
    expected.__isset.serverID = false;
    // Assigning the value to itself matters for the flag, which the setter raises. The field must
    // come back as present with the sample's value, whatever its flag said before.
    expected.__set_wolEnabled(sample.wolEnabled);
// The macro pastes the field name into the flag, the setter and the default, so the name must
// match the generated member letter by letter. With backupEnabled it tests
// sample.__isset.backupEnabled and, if that is false, calls
// expected.__set_backupEnabled(defaults.backupEnabled). It relies on the locals sample, expected
// and defaults.
#define DEFAULT_WHEN_ABSENT(field) \
    if (!sample.__isset.field)     \
    expected.__set_##field(defaults.field)
    DEFAULT_WHEN_ABSENT(sslConfig);
    DEFAULT_WHEN_ABSENT(adminIpRanges);
    DEFAULT_WHEN_ABSENT(overwriteHostname);
    DEFAULT_WHEN_ABSENT(reverseProxyIps);
    DEFAULT_WHEN_ABSENT(rdwebClientDisabled);
    DEFAULT_WHEN_ABSENT(webLogonDisabled);
    DEFAULT_WHEN_ABSENT(webLogonCustomApp);
    DEFAULT_WHEN_ABSENT(webLogonCustomAppPath);
    DEFAULT_WHEN_ABSENT(backupEnabled);
    DEFAULT_WHEN_ABSENT(automaticBackupEnabed);
    DEFAULT_WHEN_ABSENT(automaticBackupMaxFiles);
    DEFAULT_WHEN_ABSENT(automaticBackupInterval);
    DEFAULT_WHEN_ABSENT(kdcProxyEnabled);
#undef DEFAULT_WHEN_ABSENT
    // These three fields stand or fall together. If only networkEventsMask is absent, the sampled
    // file name and enabled flag are expected to give way to the defaults too.
    if (!(sample.__isset.networkEventsLogEnabled && sample.__isset.networkEventsFileName
          && sample.__isset.networkEventsMask)) {
        expected.__set_networkEventsLogEnabled(defaults.networkEventsLogEnabled);
        expected.__set_networkEventsFileName(defaults.networkEventsFileName);
        expected.__set_networkEventsMask(defaults.networkEventsMask);
    }
    QVERIFY(back == expected);
    QVERIFY(!back.__isset.update && !back.__isset.serverID);

    // The server ID and the update don't travel back, and the operating system goes back empty, so
    // only config can show that they were read. The other row has no server ID or update to
    // compare.
    if (!stripOptional) {
        QCOMPARE(config->serverID(), QString::fromStdString(sample.serverID));
        QCOMPARE(config->updateVersion(), QString::fromStdString(sample.update.version));
        QCOMPARE(config->operatingSystem(), QString::fromStdString(sample.operatingSystem));
    }
    // Reloading what was sent gives an equal configuration (serverID aside).
    QServerConfigData reloaded = *QServerConfigData::fromThrift(back);
    reloaded.setServerID(config->serverID());
    // With the optional fields absent, config was read from a record without these ranges, while
    // the one sent back carries defaults for them. The two markers can therefore differ after
    // reloading and are aligned before the comparison.
    reloaded.setAdminIpRangesIsSet(config->adminIpRangesIsSet());
    reloaded.setNetworkEventsIsSet(config->networkEventsIsSet());
    QVERIFY(reloaded == *config);
}

void TestStandinSamples::wakeOnLanAndKdc()
{
    quorvane::standin::MainStandin main(m_context);
    main.reset();
    const veltrano::thrift::AllData all = main.allData();
    // An empty list would pass the round trip below without converting a single entry.
    QVERIFY(!all.wolEntries.empty());
    QVERIFY(QWOLEntry::toThriftList(QWOLEntry::fromThriftList(all.wolEntries)) == all.wolEntries);
    QVERIFY(QWOLProxy::toThriftList(QWOLProxy::fromThriftList(all.wolProxies)) == all.wolProxies);
    if (all.__isset.kdcProxyInfo) {
        const QKDCProxyInfoPtr kdc = QKDCProxyInfo::fromThrift(all.kdcProxyInfo);
        QCOMPARE(kdc->kdcProxies(), toQStringList(all.kdcProxyInfo.kdcProxies));
        QCOMPARE(kdc->active(), all.kdcProxyInfo.active);
    }
}

void TestStandinSamples::gatewaySettings_data()
{
    QTest::addColumn<int>("eventLog"); // -1 absent, else the value sent
    // The value 2 matches neither branch in the test, so the sample keeps its own flag and value.
    QTest::newRow("as sampled") << 2;
    QTest::newRow("event log absent") << -1;
    QTest::newRow("event log on") << 1;
}

void TestStandinSamples::gatewaySettings()
{
    QFETCH(int, eventLog);
    quorvane::standin::GatewayStandin gateway(m_context);
    gateway.reset();
    veltrano::thrift::rdgateway::RDGatewayServerConfig sample = gateway.config().serverConfig;
    if (eventLog == -1) {
        sample.__isset.windowsEventLog = false;
        sample.__isset.windowsEventLogSupported = false;
    } else if (eventLog != 2) {
        sample.__set_windowsEventLog(eventLog == 1);
    }

    const auto back = rdgateway::QRDGatewayServerConfigData::toThrift(
        rdgateway::QRDGatewayServerConfigData::fromThrift(sample));
    veltrano::thrift::rdgateway::RDGatewayServerConfig expected = sample;
    // Support is derived from the presence of windowsEventLog, not from the sample's own support
    // field. An absent log gives false for both fields, and a log sent as on gives true for both.
    expected.__set_windowsEventLogSupported(sample.__isset.windowsEventLog);
    // The flag is tested first because clearing it leaves the old value in the sample.
    expected.__set_windowsEventLog(sample.__isset.windowsEventLog && sample.windowsEventLog);
    QVERIFY(back == expected);
}

void TestStandinSamples::gatewayPoliciesAndConnections_data()
{
    QTest::addColumn<bool>("stripOptional");
    QTest::newRow("as sampled") << false;
    QTest::newRow("optional fields absent") << true;
}

void TestStandinSamples::gatewayPoliciesAndConnections()
{
    QFETCH(bool, stripOptional);
    quorvane::standin::GatewayStandin gateway(m_context);
    gateway.reset();
    const veltrano::thrift::rdgateway::RDGatewayConfig config = gateway.config();
    QVERIFY(!config.connectionAuthorizations.empty());
    QVERIFY(QClientPolicy::toThriftList(QClientPolicy::fromThriftList(config.connectionAuthorizations))
            == config.connectionAuthorizations);
    QVERIFY(QServerPolicy::toThriftList(QServerPolicy::fromThriftList(config.resourceAuthorizations))
            == config.resourceAuthorizations);

    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> connections = gateway.connections();
    QVERIFY(!connections.empty());
    if (stripOptional) {
        for (auto& c : connections) {
            // Only the flags are cleared. The values stay in the records, so the defaults expected
            // below appear only if the conversion respects the flags.
            c.__isset.transportMode = false;
            c.__isset.countryCodeClient = false;
            c.__isset.countryCodeTarget = false;
        }
    }
    const QList<rdgateway::QClientStatisticPtr> list = rdgateway::QClientStatistic::fromThriftList(connections);
    // A failed QCOMPARE leaves the function, so the loop never indexes two lists of different
    // length.
    QCOMPARE(list.size(), int(connections.size()));
    for (int i = 0; i < list.size(); ++i) {
        const auto& wire = connections.at(static_cast<std::size_t>(i));
        const rdgateway::QClientStatisticPtr& s = list.at(i);
        QCOMPARE(s->connectionCookie(), QString::fromStdString(wire.connectionCookie));
        QCOMPARE(s->clientIP(), QString::fromStdString(wire.clientIP));
        QCOMPARE(s->connectedOn(), fromWireTime(wire.connectedOn));
        // The port is read as an unsigned 16-bit number: a wire value of -15536 must appear as
        // 50000.
        QCOMPARE(s->port(), static_cast<quint16>(wire.port));
        QCOMPARE(s->transportMode(), wire.__isset.transportMode ? wire.transportMode : qint8(1));
        QCOMPARE(s->countryCodeClient(),
                 wire.__isset.countryCodeClient ? QString::fromStdString(wire.countryCodeClient) : QString());
    }
}

void TestStandinSamples::webClient()
{
    quorvane::standin::WebClientStandin webClient(m_context);
    webClient.reset();
    const veltrano::thrift::rdwebclient::AllData data = webClient.data();

    veltrano::thrift::rdwebclient::ServerConfig expected = data.serverConfig;
    // The support field must come back present and false, whatever the server reported.
    expected.__set_windowsEventLogSupported(false);
    QVERIFY(rdwebclient::QServerConfig::toThrift(rdwebclient::QServerConfig::fromThrift(data.serverConfig)) == expected);
    QVERIFY(QClientPolicy::toThriftList(QClientPolicy::fromThriftList(data.clientPolicies)) == data.clientPolicies);
    QVERIFY(QServerPolicy::toThriftList(QServerPolicy::fromThriftList(data.serverPolicies)) == data.serverPolicies);
    QVERIFY(rdwebclient::QCustomIntegrationToken::toThriftList(
                rdwebclient::QCustomIntegrationToken::fromThriftList(data.customIntegrationTokens))
            == data.customIntegrationTokens);

    const auto sessions = webClient.sessions();
    const QList<rdwebclient::QProxyStatisticPtr> list = rdwebclient::QProxyStatistic::fromThriftList(sessions);
    QCOMPARE(list.size(), int(sessions.size()));
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i)->connectionID(), sessions.at(static_cast<std::size_t>(i)).connectionID);
        QCOMPARE(list.at(i)->clientComputer(), QString::fromStdString(sessions.at(static_cast<std::size_t>(i)).clientComputer));
    }
}

// The generated .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestStandinSamples)
#include "tst_standinsamples.moc"
