// RD Web Client values: settings, statistics and their table, and the
// custom-integration tokens with their table and filter proxy.

#include "webclient/QCustomIntegrationToken.h"
#include "webclient_types.h"
#include "webclient/QServerConfig.h"
#include "webclient/QWebClientStatistics.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QTest>

#include <functional>

using namespace veltrano::data::rdwebclient;
namespace wire = veltrano::thrift::rdwebclient;

using ConfigChange = std::function<void(QServerConfig&)>;
// The macro makes the std::function a Qt metatype, so configEquality_data can store a change as a
// test column and QFETCH can read it back. It must stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(ConfigChange)

namespace {

// Sample record shared by configRoundTrip and configEquality. Values such as idle timeout 120, 7
// connections and gateway flags set to false differ from the defaults checked in configDefaults,
// so a field skipped by fromThrift shows up as a mismatch. The __set_ calls also mark optional
// Thrift fields as present, which plain assignment would not.
wire::ServerConfig configRecord()
{
    wire::ServerConfig r;
    r.__set_lastUpdated(1700000000);
    // Neither 0 nor 1, so squeezing this state through a bool on the way would lose it;
    // configRoundTrip expects exactly -3 back.
    r.__set_coreWebAppDisabled(-3);
    r.__set_customCoreWebApp(true);
    r.__set_customCoreWebAppPath("/core");
    r.__set_clientWebAppDisabled(true);
    r.__set_customClientWebApp(true);
    r.__set_customClientWebAppPath("/client");
    r.__set_portalWebAppDisabled(true);
    r.__set_customPortalWebApp(true);
    r.__set_customPortalWebAppPath("/portal");
    r.__set_customIntegrationDisabled(true);
    r.__set_customCustomIntegrationWebApp(true);
    r.__set_customCustomIntegrationWebAppPath("/ci");
    r.__set_webAppIdleTimeout(120);
    r.__set_maxConnections(7);
    r.__set_useGatewayClientPolicies(false);
    r.__set_useGatewayServerPolicies(false);
    r.__set_useGatewayConsentMessage(false);
    r.__set_useGatewayServiceMessage(false);
    r.__set_consentMessageEnabled(true);
    // The two escaped bytes are the UTF-8 form of ü. Decoding them as Latin-1 would give two
    // characters and fail the comparison in configRoundTrip.
    r.__set_consentMessage("consent \xc3\xbc");
    r.__set_serviceMessageEnabled(true);
    r.__set_serviceMessage("service");
    r.__set_serviceMessageStart(1700000000);
    // Zero has to survive as the instant 1970-01-01 UTC; turning it into a null QDateTime would
    // break the check in configRoundTrip.
    r.__set_serviceMessageEnd(0);
    r.__set_accessLogEnabled(true);
    r.__set_accessLogFileName("wc.log");
    r.__set_windowsEventLogSupported(true);
    r.__set_windowsEventLog(true);
    r.__set_strictCertificateChecking(true);
    r.__set_strictUserAuthentication(true);
    // Two distinct origins are needed here: configEquality_data reorders them in one row and
    // replaces one with a duplicate in another.
    r.__set_extraCORSOrigins({"https://a.example", "https://b.example"});
    r.__set_customIntegrationExtraServerPath("/extra");
    return r;
}

// Builds a token whose description is derived from its text, which tokenModel relies on when it
// checks the Description column. A lastUpdated of -1 marks a token that the filter proxy hides.
QCustomIntegrationTokenPtr token(const QString& text, bool enabled, qint64 lastUpdated)
{
    QCustomIntegrationTokenPtr t(new QCustomIntegrationToken());
    t->setToken(text);
    t->setTokenDescription(QStringLiteral("for ") + text);
    t->setEnabled(enabled);
    t->setLastUpdated(lastUpdated);
    return t;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data is not a test
// itself but fills the rows for the slot of the same name, which then runs once per row.
class TestWebClient : public QObject {
    Q_OBJECT

private slots:
    void configDefaults();
    void configRoundTrip();
    void configEquality_data();
    void configEquality();
    void statistics();
    void proxyStatisticModel();
    void tokenConversions();
    void tokenEquality();
    void tokenModel();
    void tokenColumn_data();
    void tokenColumn();
};

void TestWebClient::configDefaults()
{
    // Read before the object is built, so the >= below holds even if the clock moves to the next
    // second in between.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QServerConfig c;
    QVERIFY(c.lastUpdated() >= before);
    QCOMPARE(c.accessLogFileName(), QStringLiteral("RDWebClientAccess.log"));
    QCOMPARE(c.webAppIdleTimeout(), 3600);
    QCOMPARE(c.maxConnections(), qint16(100));
    QVERIFY(c.useGatewayClientPolicies() && c.useGatewayServerPolicies() && c.useGatewayConsentMessage()
            && c.useGatewayServiceMessage());
    QCOMPARE(c.coreWebAppDisabled(), qint8(1));
    // The default message window is one day, 24 * 3600 = 86400 seconds, measured between its two
    // ends and not against the clock.
    QCOMPARE(c.serviceMessageStart().secsTo(c.serviceMessageEnd()), qint64(86400));
}

void TestWebClient::configRoundTrip()
{
    const QServerConfigPtr c = QServerConfig::fromThrift(configRecord());
    QCOMPARE(c->coreWebAppDisabled(), qint8(-3));
    QCOMPARE(c->consentMessage(), QString::fromUtf8("consent ü"));
    QCOMPARE(c->serviceMessageEnd(), QDateTime::fromSecsSinceEpoch(0));
    QVERIFY(c->windowsEventLogSupported());
    // The extra parentheses keep the comma inside the braces from being taken as a macro argument
    // separator.
    QCOMPARE(c->extraCORSOrigins(), (QStringList{"https://a.example", "https://b.example"}));

    // Everything comes back unchanged but field 28, which is always false.
    wire::ServerConfig expected = configRecord();
    expected.__set_windowsEventLogSupported(false);
    // Comparing whole records also covers the fields not checked one by one above. The source
    // record holds true for event log support and c reads it as true, so the false arises in
    // toThrift.
    QVERIFY(QServerConfig::toThrift(c) == expected);

    // A record that arrived empty goes back with every field present.
    const wire::ServerConfig empty = QServerConfig::toThrift(QServerConfig::fromThrift(wire::ServerConfig()));
    QCOMPARE(empty.lastUpdated, int64_t(0));
    QCOMPARE(empty.serviceMessageEnd, int64_t(0));
    // Loading an empty record yields 0, not the 3600 of a freshly constructed QServerConfig:
    // values from the record replace the defaults even when they are zero.
    QCOMPARE(empty.webAppIdleTimeout, 0);
}

// Each row holds one edit to a copy of the loaded settings and whether the copy must still equal
// the original afterwards.
void TestWebClient::configEquality_data()
{
    QTest::addColumn<ConfigChange>("change");
    QTest::addColumn<bool>("equal");
    QTest::newRow("origins reordered") << ConfigChange([](QServerConfig& c) {
        c.setExtraCORSOrigins({"https://b.example", "https://a.example"});
    }) << true;
    // Support for the event log does not take part in equality, in line with toThrift, which does
    // not pass it on.
    QTest::newRow("event log support") << ConfigChange([](QServerConfig& c) {
        c.setWindowsEventLogSupported(!c.windowsEventLogSupported());
    }) << true;
    // Only the time zone of the value changes; the moment stays the same, and QDateTime compares
    // moments.
    QTest::newRow("same instant, other zone") << ConfigChange([](QServerConfig& c) {
        c.setServiceMessageStart(c.serviceMessageStart().toUTC());
    }) << true;
    // Both lists have two entries and each entry of the new one occurs in the old one, so
    // comparing sizes and one-way membership would wrongly report equality. How often an origin
    // occurs has to count.
    QTest::newRow("origin duplicated") << ConfigChange([](QServerConfig& c) {
        c.setExtraCORSOrigins({"https://a.example", "https://a.example"});
    }) << false;
    QTest::newRow("strict authentication") << ConfigChange([](QServerConfig& c) {
        c.setStrictUserAuthentication(false);
    }) << false;
    QTest::newRow("last updated") << ConfigChange([](QServerConfig& c) {
        c.setLastUpdated(0);
    }) << false;
    QTest::newRow("core web app state") << ConfigChange([](QServerConfig& c) {
        c.setCoreWebAppDisabled(0);
    }) << false;
}

void TestWebClient::configEquality()
{
    QFETCH(ConfigChange, change);
    QFETCH(bool, equal);
    const QServerConfigPtr loaded = QServerConfig::fromThrift(configRecord());
    QServerConfig edited = *loaded;
    // Proves the untouched copy equal first, so a difference found later can only come from the
    // change.
    QVERIFY(edited == *loaded);
    change(edited);
    QCOMPARE(edited == *loaded, equal);
    QCOMPARE(edited != *loaded, !equal);
}

void TestWebClient::statistics()
{
    // Five different numbers, so two counters swapped in the conversion cannot go unnoticed.
    wire::ServerStatistic s;
    s.__set_totalConnections(9);
    s.__set_userConnected(8);
    s.__set_resourcenConnected(7);
    s.__set_clientPolicies(6);
    s.__set_serverPolicies(5);
    const QServerStatisticPtr stat = QServerStatistic::fromThrift(s);
    QCOMPARE(stat->totalConnections(), 9);
    QCOMPARE(stat->userConnected(), 8);
    QCOMPARE(stat->resourcenConnected(), 7);
    QCOMPARE(stat->clientPolicies(), 6);
    QCOMPARE(stat->serverPolicies(), 5);

    wire::ProxyStatistic r;
    r.__set_connectionID(11);
    r.__set_userName("bob");
    r.__set_connectedOn(1700000000);
    r.__set_connectionDuration(172800);
    r.__set_inactivityDuration(59);
    r.__set_targetComputer("rdp2");
    // Thrift has no unsigned 16-bit type, so ports above 32767 arrive negative. Read as quint16,
    // -1 becomes 65535.
    r.__set_targetComputerPort(-1);
    r.__set_clientComputer("::ffff:192.0.2.7");
    // 50000 - 65536 = -15536 is what the signed field holds for port 50000; the conversion has to
    // bring back 50000.
    r.__set_clientComputerPort(50000 - 65536);
    r.__set_byteSent(10);
    r.__set_bytesReceived(20);
    r.__set_countryCodeClient("AT");
    r.__set_countryCodeTarget("DE");
    const QProxyStatisticPtr p = QProxyStatistic::fromThrift(r);
    QCOMPARE(p->targetComputerPort(), quint16(65535));
    QCOMPARE(p->clientComputerPort(), quint16(50000));
    QCOMPARE(p->connectedOn().toSecsSinceEpoch(), qint64(1700000000));
    QCOMPARE(p->byteSent(), qint64(10));
    QCOMPARE(p->countryCodeTarget(), QStringLiteral("DE"));
    // The same record given twice yields two entries; the list conversion does not merge
    // duplicates.
    QCOMPARE(QProxyStatistic::fromThriftList({r, r}).size(), 2);
}

void TestWebClient::proxyStatisticModel()
{
    // This record has an IPv4-mapped address and no country code; the second has a real IPv6
    // address and a code. Together they cover both address forms and both the missing and the
    // present icon.
    wire::ProxyStatistic mapped;
    mapped.__set_connectionID(11);
    mapped.__set_clientComputer("::ffff:192.0.2.7");
    mapped.__set_connectionDuration(172800);
    mapped.__set_inactivityDuration(59);
    wire::ProxyStatistic plain;
    plain.__set_clientComputer("2001:db8::5");
    plain.__set_countryCodeClient("AT");
    // One second short of a day: 23 * 3600 + 59 * 60 + 59 = 86399, the longest duration shown
    // without a day part. The 172800 above is exactly 2 * 86400 and gives "2 day(s) 00:00:00".
    plain.__set_connectionDuration(86399);

    QProxyStatisticModel model(QProxyStatistic::fromThriftList({mapped, plain}), nullptr);
    // Checks the general rules of Qt item models, such as consistent indexes and parents, and
    // reports violations as failures of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList headers{"ID", "User Name", "Client IP Address", "Connected On", "Duration", "Idle Time"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    QCOMPARE(model.index(0, 0).data(), QVariant(11u));
    // The ::ffff: prefix is dropped for a mapped IPv4 address, while the genuine IPv6 address in
    // the next row stays as it is.
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("192.0.2.7"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("2001:db8::5"));
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("2 day(s) 00:00:00"));
    QCOMPARE(model.index(0, 5).data().toString(), QStringLiteral("00:00:59"));
    QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("23:59:59"));
    // No idle time was set on this record; zero is shown as a full time, not as an empty cell.
    QCOMPARE(model.index(1, 5).data().toString(), QStringLiteral("00:00:00"));
    QVERIFY(!model.index(0, 2).data(Qt::DecorationRole).isValid());
    QVERIFY(model.index(1, 2).data(Qt::DecorationRole).canConvert<QIcon>());
    // Shared pointers compare by address, so the role must hand out the very object in the list,
    // not a copy of it.
    QCOMPARE(model.index(1, 0).data(QProxyStatisticModel::StatisticRole).value<QProxyStatisticPtr>(),
             model.list().at(1));
    // Pins the registered name, which here is the qualified alias; the token pointer in tokenModel
    // is registered under its full QSharedPointer spelling instead.
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QProxyStatisticPtr>()), "veltrano::data::rdwebclient::QProxyStatisticPtr");
    // With two rows, row 2 gives an invalid index, and data() has to answer that with an invalid
    // QVariant.
    QVERIFY(!model.data(model.index(2, 0)).isValid());
}

void TestWebClient::tokenConversions()
{
    wire::CustomIntegrationToken r;
    r.__set_lastUpdated(-1);
    r.__set_id(4);
    r.__set_token("0123456789abcdefghij");
    r.__set_tokenDescription("portal \xc3\xa4");
    r.__set_enabled(true);
    r.__set_allowedIPs({"192.0.2.0/24"});
    // The second record is left empty to show that the list conversions keep such entries and
    // their position.
    const QList<QCustomIntegrationTokenPtr> tokens = QCustomIntegrationToken::fromThriftList({r, wire::CustomIntegrationToken()});
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(tokens.at(0)->tokenDescription(), QString::fromUtf8("portal ä"));
    QCOMPARE(tokens.at(0)->allowedIPs(), QStringList{"192.0.2.0/24"});
    const std::vector<wire::CustomIntegrationToken> back = QCustomIntegrationToken::toThriftList(tokens);
    QCOMPARE(back.size(), std::size_t(2));
    QVERIFY(back.at(0) == r); // the -1 marker travels
    QVERIFY(back.at(1) == wire::CustomIntegrationToken());
}

void TestWebClient::tokenEquality()
{
    QCustomIntegrationToken a;
    a.setAllowedIPs({"a", "b"});
    QCustomIntegrationToken b = a;
    b.setAllowedIPs({"b", "a"});
    QVERIFY(a == b);
    // Holds the same distinct addresses as a, but one of them twice, so comparing as sets would
    // not be enough.
    b.setAllowedIPs({"a", "b", "b"});
    QVERIFY(a != b);
    // Restores full equality, so the last check depends on lastUpdated alone.
    b = a;
    b.setLastUpdated(-1);
    QVERIFY(a != b);
}

void TestWebClient::tokenModel()
{
    // Kept in a variable because the TokenRole check below compares against this same pointer.
    const QCustomIntegrationTokenPtr shortToken = token("abc", false, 0);
    QCustomIntegrationTokenModel model({shortToken, token("0123456789abcdefghij", true, 5), token("deleted", true, -1)},
                                       nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Status"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Token"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Disabled"));
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("abc"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Enabled"));
    // Enabled rows supply no colour, which leaves the choice to the view; the disabled row above
    // is gray.
    QVERIFY(!model.index(1, 0).data(Qt::ForegroundRole).isValid());
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("0123456789abcdefghij"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("for 0123456789abcdefghij"));
    QCOMPARE(model.index(0, 2).data(QCustomIntegrationTokenModel::TokenRole).value<QCustomIntegrationTokenPtr>(),
             shortToken);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QCustomIntegrationTokenPtr>()),
             "QSharedPointer<veltrano::data::rdwebclient::QCustomIntegrationToken>");
    // The source model still contains the token marked -1 and exposes the marker through this
    // role; leaving the row out is the proxy's job.
    QCOMPARE(model.index(2, 0).data(QCustomIntegrationTokenModel::MarkerRole), QVariant::fromValue(qint64(-1)));
    QVERIFY(!model.data(model.index(0, 3)).isValid());

    QCustomIntegrationTokenFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Three source rows, of which the one marked -1 is filtered out. The disabled token stays
    // visible, so the filter does not go by the enabled state.
    QCOMPARE(proxy.rowCount(), 2);
    QCOMPARE(proxy.index(1, 1).data().toString(), QStringLiteral("0123456789abcdefghij"));
}

void TestWebClient::tokenColumn_data()
{
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("short tokens whole")
        << QStringList{"CIT-3F9A-0001", "CIT-3F9A-0002", "CIT-3F9A-0003", "CIT-PEER-0001"}
        << QStringList{"CIT-3F9A-0001", "CIT-3F9A-0002", "CIT-3F9A-0003", "CIT-PEER-0001"};
    // Twenty characters is the longest text shown whole. At 21, the first 8 and last 6 remain
    // around three dots, 17 characters in all.
    QTest::newRow("20 characters whole, 21 shortened")
        << QStringList{"0123456789abcdefghij", "0123456789abcdefghijk"}
        << QStringList{"0123456789abcdefghij", "01234567...fghijk"};
    // The common start does no harm, since the last six characters already differ. The fourth
    // token has 19 characters and is therefore not shortened.
    QTest::newRow("long tokens sharing their start")
        << QStringList{"CIT-3F9A-0000-0000-0000-0000-7C21D0", "CIT-3F9A-0000-0000-0000-0000-19E4B2",
                       "CIT-3F9A-0000-0000-0000-0000-A0F3C7", "CIT-3F9A-0123456789"}
        << QStringList{"CIT-3F9A...7C21D0", "CIT-3F9A...19E4B2", "CIT-3F9A...A0F3C7", "CIT-3F9A-0123456789"};
    // The end shown grows until it tells the tokens apart.
    QTest::newRow("long tokens sharing start and end")
        << QStringList{"CIT-3F9A-0000-1111-0000-0000-7C21D0", "CIT-3F9A-0000-2222-0000-0000-7C21D0",
                       "CIT-3F9A-0000-0000-0000-0000-19E4B2", "OTHER-00-0000-1111-0000-0000-7C21D0"}
        << QStringList{"CIT-3F9A...1-0000-0000-7C21D0", "CIT-3F9A...2-0000-0000-7C21D0", "CIT-3F9A...19E4B2",
                       "OTHER-00...7C21D0"};
    // Told apart only near the start: shortened would be no shorter.
    QTest::newRow("differing in the middle")
        << QStringList{"ABCDEFGH-1-1234567890ab", "ABCDEFGH-2-1234567890ab"}
        << QStringList{"ABCDEFGH-1-1234567890ab", "ABCDEFGH-2-1234567890ab"};
}

// The Token column never shows two different tokens alike.
void TestWebClient::tokenColumn()
{
    QFETCH(QStringList, tokens);
    QFETCH(QStringList, shown);
    QList<QCustomIntegrationTokenPtr> list;
    for (const QString& text : tokens)
        list << token(text, true, 0);
    // The model gets the complete list at once, because how far a token can be shortened depends
    // on the others beside it.
    QCustomIntegrationTokenModel model(list, nullptr);
    QStringList column;
    for (int row = 0; row < model.rowCount(); ++row)
        column << model.index(row, 1).data().toString();
    QCOMPARE(column, shown);
}

// Supplies main() with the application object and runs the slots. The moc output has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWebClient)
#include "tst_webclient.moc"
