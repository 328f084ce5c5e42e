// Server-wide configuration values: conversions, comparison, the cookie-key
// default, the KDC proxy and component information, and the reverse proxies.

#include "server/QKDCProxyInfo.h"
#include "common_types.h"
#include "main_types.h"
#include "server/QReverseProxyModel.h"
#include "server/QServerComponentInfo.h"
#include "server/QServerConfigData.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace veltrano::data;
using veltrano::thrift::ServerConfig;

using ConfigChange = std::function<void(QServerConfigData&)>;
// Test data columns go through Qt's metatype system, so both types have to be declared before
// addColumn and QFETCH use them. The macro specialises a template and must stand at global scope,
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(ServerConfig)
Q_DECLARE_METATYPE(ConfigChange)

namespace {

// A record as the server sends it, with every optional field set.
ServerConfig fullRecord()
{
    // The __set_ calls matter: for an optional field they store the value and also raise its
    // __isset flag. A plain assignment leaves the flag down, which
    // optionalMembersIgnoredWithoutFlag relies on.
    ServerConfig r;
    r.__set_port(-2); // 65534 on the wire's signed 16 bits
    r.__set_cookiesha256key("cookie-key");
    r.__set_cipher("HIGH");
    r.__set_lastUpdated(1700000000);
    r.__set_webAccessDisabled(true);
    r.__set_gatewayDisabled(true);
    r.__set_operatingSystem("Linux");
    r.__set_version("9.1");
    veltrano::thrift::UpdateInformation u;
    u.__set_hashedOSID("os");
    u.__set_software("sw");
    u.__set_vendor("vendor");
    u.__set_kernelType("kt");
    u.__set_kernelVersion("kv");
    u.__set_platform("pf");
    u.__set_platformVersion("pv");
    u.__set_arch("x86_64");
    u.__set_version("9.1.2");
    u.__set_branch("stable");
    u.__set_productDate("2024-01-01");
    u.__set_filterBranches("lts");
    r.__set_update(u);
    veltrano::thrift::common::SSLConfig ssl;
    // On, off, off, on differs from the defaults (off, on, on, on) in three of four places, so a
    // conversion that dropped this struct would be noticed.
    ssl.__set_tlsv10(true);
    ssl.__set_tlsv11(false);
    ssl.__set_tlsv12(false);
    ssl.__set_tlsv13(true);
    r.__set_sslConfig(ssl);
    r.__set_adminIpRanges({"10.0.0.0/8", "192.0.2.1"});
    r.__set_networkEventsLogEnabled(true);
    r.__set_networkEventsFileName("/var/log/net.log");
    r.__set_networkEventsMask(7);
    r.__set_overwriteHostname("host.example");
    r.__set_reverseProxyIps({"::ffff:192.0.2.7"});
    r.__set_rdwebClientDisabled(true);
    // As unsigned 8 bits, -1 reads 256 - 1 = 255, well away from the default of 1.
    r.__set_webLogonDisabled(-1); // 255
    r.__set_webLogonCustomApp(true);
    r.__set_webLogonCustomAppPath("/srv/logon");
    r.__set_wolEnabled(true);
    // The default is true, so false shows that the record's value was taken and not merely left
    // alone.
    r.__set_backupEnabled(false);
    r.__set_automaticBackupEnabed(true);
    r.__set_automaticBackupMaxFiles(3);
    r.__set_automaticBackupInterval(3600);
    r.__set_serverID("server-1");
    r.__set_kdcProxyEnabled(true);
    return r;
}

// Only the fields that are always on the wire.
ServerConfig bareRecord()
{
    // Callers build on this record to add single fields, so a field set here would weaken the
    // tests that expect defaults for what is absent.
    ServerConfig r;
    r.__set_port(8443);
    r.__set_cookiesha256key("k");
    r.__set_cipher("c");
    r.__set_lastUpdated(0);
    return r;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once before the others.
// A slot ending in _data fills the rows for the test of the same name. The tests share no members;
// what can leak from one to another is the stored defaultCookieKey setting.
class TestServerConfig : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void defaultCookieKeyFromSettings();
    void fromFullRecord();
    void fromBareRecord();
    void partialNetworkEvents();
    void optionalMembersIgnoredWithoutFlag();
    void roundTrip_data();
    void roundTrip();
    void backupOnlyWhenSupported();
    void timeConversion();
    void equality_data();
    void equality();
    void settersMarkSet();
    void kdcProxyInfo();
    void componentInfo();
    void reverseProxyModel();
};

void TestServerConfig::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A failed check in defaultCookieKeyFromSettings returns before its own clean-up and leaves
    // the key stored. Removing it here keeps such a leftover from breaking defaults() in the next
    // run.
    QSettings(QStringLiteral("Veltrano"), QStringLiteral("Quorvane")).remove(QStringLiteral("defaultCookieKey"));
}

// Pins the values of a configuration no server has filled. The tests on bare records expect the
// same values for fields that did not come, so a changed default has to be changed there too.
void TestServerConfig::defaults()
{
    const QServerConfigData c;
    QCOMPARE(c.port(), quint16(443));
    QCOMPARE(c.cookiesha256key(), QStringLiteral("5820471936258047193625"));
    QCOMPARE(c.cipher(), QStringLiteral("ALL:+HIGH:!EXPORT:!LOW:!MEDIUM:@SECLEVEL=1"));
    // Null means no time at all, which is distinct from second 0; timeConversion shows the two
    // going out differently.
    QVERIFY(c.lastUpdated().isNull());
    QVERIFY(!c.tlsv10() && c.tlsv11() && c.tlsv12() && c.tlsv13());
    QCOMPARE(c.networkEventsMask(), 3);
    QCOMPARE(c.webLogonDisabled(), quint8(1));
    QVERIFY(c.backupEnabled());
    QCOMPARE(c.automaticBackupMaxFiles(), 10);
    QCOMPARE(c.automaticBackupInterval(), 604800);
}

// The default key is expected to follow the settings at each construction: the stored value while
// it exists, the built-in one again once it is removed. A value cached for the whole process would
// fail the last check.
void TestServerConfig::defaultCookieKeyFromSettings()
{
    QSettings settings(QStringLiteral("Veltrano"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("defaultCookieKey"), QStringLiteral("from-settings"));
    settings.sync();
    QCOMPARE(QServerConfigData().cookiesha256key(), QStringLiteral("from-settings"));
    // A loaded configuration keeps the server's key.
    QCOMPARE(QServerConfigData::fromThrift(bareRecord())->cookiesha256key(), QStringLiteral("k"));
    // Has to run before the last comparison, and also so that later default-constructed objects do
    // not pick up the test's key.
    settings.remove(QStringLiteral("defaultCookieKey"));
    settings.sync();
    QCOMPARE(QServerConfigData().cookiesha256key(), QStringLiteral("5820471936258047193625"));
}

void TestServerConfig::fromFullRecord()
{
    const QServerConfigDataPtr c = QServerConfigData::fromThrift(fullRecord());
    // The wire field is signed, so -2 has to come back as 65536 - 2 = 65534. Ports above 32767
    // depend on this reinterpretation.
    QCOMPARE(c->port(), quint16(65534));
    QCOMPARE(c->cookiesha256key(), QStringLiteral("cookie-key"));
    QCOMPARE(c->lastUpdated().toSecsSinceEpoch(), qint64(1700000000));
    QVERIFY(c->updateIsSet());
    QCOMPARE(c->updateVersion(), QStringLiteral("9.1.2"));
    QCOMPARE(c->branch(), QStringLiteral("stable"));
    QCOMPARE(c->filterBranches(), QStringLiteral("lts"));
    QVERIFY(c->sslConfigIsSet());
    QVERIFY(c->tlsv10() && !c->tlsv11() && !c->tlsv12() && c->tlsv13());
    QVERIFY(c->adminIpRangesIsSet());
    QCOMPARE(c->adminIpRanges(), (QStringList{"10.0.0.0/8", "192.0.2.1"}));
    // True here because the enabled flag, the file name and the mask all came;
    // partialNetworkEvents covers the case where one is absent.
    QVERIFY(c->networkEventsIsSet());
    QCOMPARE(c->networkEventsMask(), 7);
    QVERIFY(c->overwriteHostnameIsSet() && c->reverseProxyIpsIsSet() && c->rdwebClientDisabledIsSet());
    QCOMPARE(c->webLogonDisabled(), quint8(255));
    QVERIFY(!c->backupEnabled());
    QCOMPARE(c->automaticBackupInterval(), 3600);
    QCOMPARE(c->serverID(), QStringLiteral("server-1"));
    QVERIFY(c->kdcProxyEnabled());
}

// An absent optional field must leave its IsSet flag down and the default in place. Several values
// are compared with a fresh object instead of literals, so they follow the defaults if those
// change.
void TestServerConfig::fromBareRecord()
{
    const QServerConfigDataPtr c = QServerConfigData::fromThrift(bareRecord());
    const QServerConfigData defaults;
    QVERIFY(!c->updateIsSet() && !c->sslConfigIsSet() && !c->adminIpRangesIsSet() && !c->networkEventsIsSet());
    QVERIFY(!c->overwriteHostnameIsSet() && !c->reverseProxyIpsIsSet() && !c->rdwebClientDisabledIsSet());
    QVERIFY(!c->tlsv10() && c->tlsv11() && c->tlsv12() && c->tlsv13());
    QCOMPARE(c->webLogonDisabled(), defaults.webLogonDisabled());
    QCOMPARE(c->backupEnabled(), defaults.backupEnabled());
    QCOMPARE(c->automaticBackupMaxFiles(), defaults.automaticBackupMaxFiles());
    QCOMPARE(c->automaticBackupInterval(), defaults.automaticBackupInterval());
    QCOMPARE(c->networkEventsMask(), 3);
    QVERIFY(c->serverID().isEmpty());
}

void TestServerConfig::partialNetworkEvents()
{
    ServerConfig r = bareRecord();
    r.__set_networkEventsLogEnabled(true);
    r.__set_networkEventsFileName("events.log");
    const QServerConfigDataPtr c = QServerConfigData::fromThrift(r);
    // The page offers the three only when all came; each that came is kept
    // and goes back as the server stored it, the missing mask as its default.
    QVERIFY(!c->networkEventsIsSet());
    QVERIFY(c->networkEventsLogEnabled());
    QCOMPARE(c->networkEventsFileName(), QStringLiteral("events.log"));
    QCOMPARE(c->networkEventsMask(), 3);
    // The second argument tells whether the backup fields are sent; see backupOnlyWhenSupported.
    // It does not affect the network event fields checked here.
    const ServerConfig back = QServerConfigData::toThrift(c, true);
    QVERIFY(back.networkEventsLogEnabled);
    QCOMPARE(back.networkEventsFileName, std::string("events.log"));
    QCOMPARE(back.networkEventsMask, 3);

    // The opposite gap: only the mask came. The value 1 differs from the default 3, so the check
    // fails if an incomplete group is replaced by defaults.
    ServerConfig maskOnly = bareRecord();
    maskOnly.__set_networkEventsMask(1);
    QCOMPARE(QServerConfigData::toThrift(QServerConfigData::fromThrift(maskOnly), true).networkEventsMask, 1);
}

void TestServerConfig::optionalMembersIgnoredWithoutFlag()
{
    // Members filled but not marked as sent: only wolEnabled is taken anyway.
    ServerConfig r = bareRecord();
    // Direct assignment fills the members but leaves __isset down. Each value differs from what an
    // unset field yields, for example backupEnabled false against the default true, so taking one
    // by mistake would show.
    r.serverID = "ghost";
    r.backupEnabled = false;
    r.kdcProxyEnabled = true;
    r.adminIpRanges = {"1.2.3.4"};
    r.wolEnabled = true;
    const QServerConfigDataPtr c = QServerConfigData::fromThrift(r);
    QVERIFY(c->serverID().isEmpty());
    QVERIFY(c->backupEnabled());
    QVERIFY(!c->kdcProxyEnabled());
    QVERIFY(c->adminIpRanges().isEmpty());
    QVERIFY(c->wolEnabled());
}

void TestServerConfig::roundTrip_data()
{
    // The column name must match the variable name in QFETCH, and the type must match exactly, or
    // the fetch fails at run time.
    QTest::addColumn<ServerConfig>("record");
    QTest::newRow("every optional field") << fullRecord();
    QTest::newRow("no optional field") << bareRecord();
}

// Converts a record to the configuration and back. Sending is not a plain mirror: some fields are
// left out, and absent optional ones go out filled with defaults, so the two rows need different
// checks in the second half.
void TestServerConfig::roundTrip()
{
    QFETCH(ServerConfig, record);
    const QServerConfigDataPtr c = QServerConfigData::fromThrift(record);
    const ServerConfig back = QServerConfigData::toThrift(c, true);

    QCOMPARE(back.port, record.port);
    QCOMPARE(back.cookiesha256key, record.cookiesha256key);
    QCOMPARE(back.cipher, record.cipher);
    QCOMPARE(back.lastUpdated, record.lastUpdated);
    QCOMPARE(back.webAccessDisabled, record.webAccessDisabled);
    QCOMPARE(back.gatewayDisabled, record.gatewayDisabled);
    QCOMPARE(back.wolEnabled, record.wolEnabled);
    // Never sent: server facts.
    QVERIFY(back.operatingSystem.empty() && back.version.empty());
    // The full record had both of these set, so this row shows that they are dropped on sending
    // and not merely absent from the start.
    QVERIFY(!back.__isset.update && !back.__isset.serverID);

    // Always sent, from the record when it had them, else the defaults.
    QVERIFY(back.__isset.sslConfig && back.__isset.adminIpRanges && back.__isset.networkEventsLogEnabled
            && back.__isset.networkEventsFileName && back.__isset.networkEventsMask
            && back.__isset.overwriteHostname && back.__isset.reverseProxyIps && back.__isset.rdwebClientDisabled
            && back.__isset.webLogonDisabled && back.__isset.webLogonCustomApp
            && back.__isset.webLogonCustomAppPath && back.__isset.wolEnabled && back.__isset.backupEnabled
            && back.__isset.automaticBackupEnabed && back.__isset.automaticBackupMaxFiles
            && back.__isset.automaticBackupInterval && back.__isset.kdcProxyEnabled);
    // The sslConfig flag stands for the whole full record here. A new row with only some optional
    // fields set would need its own condition, since this branch compares fields from many groups.
    if (record.__isset.sslConfig) {
        QVERIFY(back.sslConfig == record.sslConfig);
        QVERIFY(back.adminIpRanges == record.adminIpRanges);
        QCOMPARE(back.networkEventsFileName, record.networkEventsFileName);
        QCOMPARE(back.networkEventsMask, record.networkEventsMask);
        QCOMPARE(back.overwriteHostname, record.overwriteHostname);
        QVERIFY(back.reverseProxyIps == record.reverseProxyIps);
        QCOMPARE(back.webLogonDisabled, record.webLogonDisabled);
        QCOMPARE(back.webLogonCustomAppPath, record.webLogonCustomAppPath);
        QCOMPARE(back.backupEnabled, record.backupEnabled);
        QCOMPARE(back.automaticBackupInterval, record.automaticBackupInterval);
        QCOMPARE(back.kdcProxyEnabled, record.kdcProxyEnabled);
        // Loading what was sent gives the same configuration but for serverID.
        QServerConfigData reloaded = *QServerConfigData::fromThrift(back);
        // The server ID was not sent, so the reloaded object has an empty one against "server-1".
        // Setting it must be enough to make both equal; the lost update facts and operating system
        // do not count in the comparison.
        QVERIFY(reloaded != *c);
        reloaded.setServerID(c->serverID());
        QVERIFY(reloaded == *c);
    } else {
        QVERIFY(!back.sslConfig.tlsv10 && back.sslConfig.tlsv11 && back.sslConfig.tlsv12 && back.sslConfig.tlsv13);
        QVERIFY(back.adminIpRanges.empty());
        QCOMPARE(back.networkEventsMask, 3);
        // QCOMPARE needs both sides to have the same type, and the wire field is a signed byte,
        // hence the cast.
        QCOMPARE(back.webLogonDisabled, int8_t(1));
        QVERIFY(back.backupEnabled);
        QCOMPARE(back.automaticBackupInterval, 604800);
    }
}

// Without backup support the four backup flags must stay down even though the full record had
// those values. The other optional fields checked are still sent.
void TestServerConfig::backupOnlyWhenSupported()
{
    const ServerConfig back = QServerConfigData::toThrift(QServerConfigData::fromThrift(fullRecord()), false);
    QVERIFY(!back.__isset.backupEnabled && !back.__isset.automaticBackupEnabed
            && !back.__isset.automaticBackupMaxFiles && !back.__isset.automaticBackupInterval);
    QVERIFY(back.__isset.kdcProxyEnabled && back.__isset.wolEnabled);
}

void TestServerConfig::timeConversion()
{
    const QServerConfigDataPtr c = QServerConfigData::fromThrift(bareRecord());
    // Second 0 is a real time and must not be turned into a null one.
    QCOMPARE(c->lastUpdated(), QDateTime::fromSecsSinceEpoch(0));
    QCOMPARE(QServerConfigData::toThrift(c, true).lastUpdated, int64_t(0));
    // A null time goes out as 4294967295, which is 2^32 - 1, in a 64-bit field. This keeps it
    // apart from 0.
    QCOMPARE(QServerConfigData::toThrift(QServerConfigDataPtr(new QServerConfigData()), true).lastUpdated,
             int64_t(4294967295));
}

// Each row edits a copy of the loaded configuration and says whether it still equals the original.
// List order, the update time and facts about the server's software do not count; the server ID
// and the editable settings below do.
void TestServerConfig::equality_data()
{
    using Change = ConfigChange;
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("equal");
    QTest::newRow("admin ranges reordered") << Change([](QServerConfigData& c) {
        c.setAdminIpRanges({"192.0.2.1", "10.0.0.0/8"});
    }) << true;
    QTest::newRow("reverse proxies reordered") << Change([](QServerConfigData& c) {
        c.setReverseProxyIps({"b", "a"});
    }) << true;
    QTest::newRow("last updated") << Change([](QServerConfigData& c) { c.setLastUpdated(QDateTime::currentDateTime()); }) << true;
    // Changes a value and also lowers the flag, so neither the update facts nor their presence may
    // enter the comparison.
    QTest::newRow("update facts") << Change([](QServerConfigData& c) { c.setBranch("other"); c.setUpdateIsSet(false); }) << true;
    QTest::newRow("operating system") << Change([](QServerConfigData& c) { c.setOperatingSystem("Other"); }) << true;
    QTest::newRow("admin range added") << Change([](QServerConfigData& c) {
        // The same two addresses as before, one of them twice. Comparing as sets would call this
        // equal, so repetitions have to count while order does not.
        c.setAdminIpRanges({"192.0.2.1", "10.0.0.0/8", "10.0.0.0/8"});
    }) << false;
    QTest::newRow("server id") << Change([](QServerConfigData& c) { c.setServerID("x"); }) << false;
    QTest::newRow("tls 1.0") << Change([](QServerConfigData& c) { c.setTlsv10(!c.tlsv10()); }) << false;
    QTest::newRow("port") << Change([](QServerConfigData& c) { c.setPort(444); }) << false;
    QTest::newRow("backup interval") << Change([](QServerConfigData& c) { c.setAutomaticBackupInterval(1); }) << false;
    QTest::newRow("network mask") << Change([](QServerConfigData& c) { c.setNetworkEventsMask(1); }) << false;
}

void TestServerConfig::equality()
{
    using Change = ConfigChange;
    QFETCH(Change, change);
    QFETCH(bool, equal);
    const QServerConfigDataPtr loaded = QServerConfigData::fromThrift(fullRecord());
    // The full record holds a single proxy, which cannot be reordered. Two are set before the copy
    // is made, so both sides start alike and the reordering row has something to swap.
    loaded->setReverseProxyIps({"a", "b"});
    QServerConfigData edited = *loaded;
    change(edited);
    QCOMPARE(edited == *loaded, equal);
    // Both operators are checked, so that one cannot drift from the other when a field is added.
    QCOMPARE(edited != *loaded, !equal);
}

void TestServerConfig::settersMarkSet()
{
    const QServerConfigDataPtr baseline = QServerConfigData::fromThrift(bareRecord());
    QServerConfigData c = *baseline;
    // The list is empty before and after, so only the raised flag tells the two objects apart. An
    // emptied list is thus a change, distinct from a list the server never sent.
    c.setAdminIpRanges({});
    QVERIFY(c.adminIpRangesIsSet());
    QVERIFY(c != *baseline);

    c.setOverwriteHostname("h");
    c.setReverseProxyIps({});
    // Setting false counts as set too: the flag follows the call, not the value.
    c.setRdwebClientDisabled(false);
    QVERIFY(c.overwriteHostnameIsSet() && c.reverseProxyIpsIsSet() && c.rdwebClientDisabledIsSet());
    QVERIFY(!baseline->overwriteHostnameIsSet()); // the copy is independent
}

void TestServerConfig::kdcProxyInfo()
{
    veltrano::thrift::KDCProxyInfo r;
    r.__set_active(true);
    r.__set_deactivationMessage("off");
    r.__set_kdcProxies({"kdc1", "kdc2"});
    const QKDCProxyInfoPtr info = QKDCProxyInfo::fromThrift(r);
    QVERIFY(info->active());
    QCOMPARE(info->deactivationMessage(), QStringLiteral("off"));
    QCOMPARE(info->kdcProxies(), (QStringList{"kdc1", "kdc2"}));
}

void TestServerConfig::componentInfo()
{
    veltrano::thrift::ServerInfo r;
    r.__set_gatewayDisabled(true);
    r.__set_webAccessDisabled(true);
    r.rdWebClientDisabled = true; // not marked as sent
    QServerComponentInfoPtr info = QServerComponentInfo::fromThrift(r);
    QVERIFY(info->gatewayDisabled() && info->webAccessDisabled());
    QVERIFY(!info->rdWebClientDisabled());
    // Same value as before, but now with its flag raised. The record is converted anew to show
    // that the flag alone decides whether the value is taken.
    r.__set_rdWebClientDisabled(true);
    QVERIFY(QServerComponentInfo::fromThrift(r)->rdWebClientDisabled());
}

void TestServerConfig::reverseProxyModel()
{
    QReverseProxyModel model;
    // Attached while the model is still empty, so it also watches the changes made below and
    // reports broken model rules as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The IPv4-mapped prefix is dropped for display whatever its case, so the first two rows look
    // the same. The plain IPv6 address stays whole, and the edit role still gives the text as
    // stored.
    model.setStringList({"::ffff:192.0.2.7", "::FFFF:192.0.2.7", "fe80::1"});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("192.0.2.7"));
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("192.0.2.7"));
    QCOMPARE(model.index(2).data().toString(), QStringLiteral("fe80::1"));
    QCOMPARE(model.index(1).data(Qt::EditRole).toString(), QStringLiteral("::FFFF:192.0.2.7"));
    // With three rows, index(3) is out of range and gives an invalid index; data() must answer
    // that with an empty variant.
    QVERIFY(!model.data(model.index(3)).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());

    // A row added through the base class shows as well.
    QVERIFY(model.insertRows(3, 1));
    // setData writes the full text under the edit role by default; the shortened form has to
    // appear on reading, without a separate step when a row is added.
    QVERIFY(model.setData(model.index(3), QStringLiteral("::ffff:10.0.0.1")));
    QCOMPARE(model.index(3).data().toString(), QStringLiteral("10.0.0.1"));
}

QTEST_MAIN(TestServerConfig)
#include "tst_serverconfig.moc"
