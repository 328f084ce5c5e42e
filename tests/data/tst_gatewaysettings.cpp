// RD Gateway server settings and statistics: conversions, comparison and the
// connection table.

#include "gateway/QGatewayStatistics.h"
#include "common_types.h"
#include "gateway_types.h"
#include "gateway/QRDGatewayServerConfigData.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace veltrano::data::rdgateway;
using veltrano::thrift::common::RDGatewayConnectionStatistic;
using veltrano::thrift::rdgateway::RDGatewayServerConfig;

namespace {

// A record with fixed values that differ from the defaults checked below, so a field the
// conversion forgets shows up. The __set_ calls also mark the fields as sent. Both event log
// fields are left unset, for the tests to choose.
RDGatewayServerConfig settingsRecord()
{
    RDGatewayServerConfig r;
    r.__set_consentEnabled(true);
    r.__set_consentForced(true);
    // The three escaped bytes are the euro sign in UTF-8; they would come out as several wrong
    // characters if the text were read as Latin-1.
    r.__set_consentMessage("Legal notice \xe2\x82\xac");
    r.__set_serviceMessageEnabled(true);
    r.__set_serviceMessage("Maintenance");
    r.__set_serviceMessageStart(1700000000);
    r.__set_serviceMessageEnd(1700086400);
    r.__set_maxConnections(250);
    r.__set_lastUpdated(1699999999);
    r.__set_accessLogEnabled(true);
    r.__set_accessLogFileName("access.csv");
    return r;
}

// The values are picked for what the conversion and the table make of them. Transport mode and
// country codes stay unset, so a test can add them and compare both cases.
RDGatewayConnectionStatistic connectionRecord()
{
    RDGatewayConnectionStatistic r;
    r.__set_connectionCookie("cookie-1");
    // The wire type is signed, but the table shows the number as unsigned 32 bits: 4294967296 - 2
    // = 4294967294.
    r.__set_connectionID(-2);
    r.__set_userName("DOM\\alice");
    r.__set_connectedOn(1700000000);
    // One day, one hour, one minute and one second: 86400 + 3600 + 60 + 1.
    r.__set_connectionDuration(90061);
    r.__set_inactiveDuration(3725);
    r.__set_targetComputer("rdp1.example");
    r.__set_clientIP("::FFFF:10.1.2.3");
    // Read as an unsigned 16-bit number this is 65536 - 3 = 65533.
    r.__set_port(-3);
    r.__set_protocol(2);
    r.__set_byteSent(1000);
    r.__set_bytesReceived(2000);
    return r;
}

} // namespace

class TestGatewaySettings : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsEquality();
    void serverStatistic();
    void connectionConversion();
    void connectionModel();
};

void TestGatewaySettings::defaults()
{
    // Taken before the object is built, because the default start of the service message is the
    // current time. The second subtracted below leaves room for a start that was cut to whole
    // seconds.
    const QDateTime before = QDateTime::currentDateTime();
    const QRDGatewayServerConfigData c;
    QCOMPARE(c.maxConnections(), qint16(30));
    QCOMPARE(c.lastUpdated().toMSecsSinceEpoch(), qint64(0));
    QVERIFY(c.serviceMessageStart() >= before.addSecs(-1));
    QCOMPARE(c.serviceMessageStart().secsTo(c.serviceMessageEnd()), qint64(86400));
    const QClientStatistic s;
    QCOMPARE(s.transportMode(), qint8(1));
    QCOMPARE(s.connectedOn().toMSecsSinceEpoch(), qint64(0));
}

// There is no row for an absent event log that is on: without the field being sent, its value has
// nowhere to come from.
void TestGatewaySettings::settingsRoundTrip_data()
{
    QTest::addColumn<bool>("eventLogSent");
    QTest::addColumn<bool>("eventLog");
    QTest::newRow("event log absent") << false << false;
    QTest::newRow("event log sent, off") << true << false;
    QTest::newRow("event log sent, on") << true << true;
}

void TestGatewaySettings::settingsRoundTrip()
{
    QFETCH(bool, eventLogSent);
    QFETCH(bool, eventLog);
    RDGatewayServerConfig r = settingsRecord();
    // Set to false in each row, yet the rows that send windowsEventLog expect support to be true.
    // That shows support is derived from the presence of windowsEventLog.
    r.__set_windowsEventLogSupported(false); // not read
    if (eventLogSent)
        r.__set_windowsEventLog(eventLog);

    const QRDGatewayServerConfigDataPtr c = QRDGatewayServerConfigData::fromThrift(r);
    QCOMPARE(c->windowsEventLogSupported(), eventLogSent);
    QCOMPARE(c->windowsEventLog(), eventLog);
    QCOMPARE(c->consentMessage(), QString::fromUtf8("Legal notice €"));
    QCOMPARE(c->serviceMessageStart().toSecsSinceEpoch(), qint64(1700000000));
    QCOMPARE(c->lastUpdated().toSecsSinceEpoch(), qint64(1699999999));

    const RDGatewayServerConfig back = QRDGatewayServerConfigData::toThrift(c);
    // Both fields go back marked as sent, even when the server sent no windowsEventLog; they are
    // then both false.
    QVERIFY(back.__isset.windowsEventLogSupported && back.__isset.windowsEventLog);
    QCOMPARE(back.windowsEventLogSupported, eventLogSent);
    QCOMPARE(back.windowsEventLog, eventLog);
    // Built afresh and not from r, which still says "not supported" and, in the first row, lacks
    // windowsEventLog altogether.
    RDGatewayServerConfig expected = settingsRecord();
    expected.__set_windowsEventLogSupported(eventLogSent);
    expected.__set_windowsEventLog(eventLog);
    QVERIFY(back == expected);
}

void TestGatewaySettings::settingsEquality()
{
    RDGatewayServerConfig r = settingsRecord();
    // Zero must become the epoch itself and return as zero, not be taken for a missing time and
    // replaced by the current one.
    r.__set_serviceMessageStart(0);
    const QRDGatewayServerConfigDataPtr loaded = QRDGatewayServerConfigData::fromThrift(r);
    QCOMPARE(loaded->serviceMessageStart(), QDateTime::fromSecsSinceEpoch(0));
    QCOMPARE(QRDGatewayServerConfigData::toThrift(loaded).serviceMessageStart, int64_t(0));

    QRDGatewayServerConfigData copy = *loaded;
    QVERIFY(copy == *loaded);
    // The log file name does not take part in the comparison, so the two still count as equal.
    copy.setAccessLogFileName("other.csv");
    QVERIFY(copy == *loaded);
    copy.setServiceMessageStart(loaded->serviceMessageStart().toUTC()); // same point in time
    QVERIFY(copy == *loaded);
    copy.setMaxConnections(31);
    QVERIFY(copy != *loaded);
    // Resets the copy, so that the next inequality can only come from the event log flag, which is
    // false in the loaded settings.
    copy = *loaded;
    copy.setWindowsEventLog(true);
    QVERIFY(copy != *loaded);
}

void TestGatewaySettings::serverStatistic()
{
    veltrano::thrift::rdgateway::RDGatewayServerStatistic r;
    // Five different numbers, so two fields swapped in the conversion would be noticed.
    r.__set_totalConnections(5);
    r.__set_userConnected(4);
    r.__set_resourcenConnected(3);
    r.__set_connectionAuthPol(2);
    r.__set_resourceAuthPol(1);
    const QServerStatisticPtr s = QServerStatistic::fromThrift(r);
    QCOMPARE(s->totalConnections(), 5);
    QCOMPARE(s->userConnected(), 4);
    QCOMPARE(s->resourcenConnected(), 3);
    QCOMPARE(s->connectionAuthPol(), 2);
    QCOMPARE(s->resourceAuthPol(), 1);
}

void TestGatewaySettings::connectionConversion()
{
    RDGatewayConnectionStatistic r = connectionRecord();
    // Plain assignment leaves the set flag alone. The conversion has to go by the flag: it keeps
    // the default mode 1 and ignores the 2.
    r.transportMode = 2;          // not marked as sent
    r.countryCodeClient = "DE";   // not marked as sent
    QClientStatisticPtr s = QClientStatistic::fromThrift(r);
    QCOMPARE(s->transportMode(), qint8(1));
    QVERIFY(s->countryCodeClient().isEmpty() && s->countryCodeTarget().isEmpty());
    QCOMPARE(s->connectionCookie(), QStringLiteral("cookie-1"));
    QCOMPARE(s->port(), quint16(65533));
    QCOMPARE(s->protocol(), quint16(2));
    QCOMPARE(s->bytesReceived(), qint64(2000));

    r.__set_transportMode(2);
    r.__set_countryCodeClient("DE");
    r.__set_countryCodeTarget("AT");
    const QList<QClientStatisticPtr> list = QClientStatistic::fromThriftList({connectionRecord(), r});
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1)->transportMode(), qint8(2));
    QCOMPARE(list.at(1)->countryCodeClient(), QStringLiteral("DE"));
    QCOMPARE(list.at(1)->countryCodeTarget(), QStringLiteral("AT"));
}

void TestGatewaySettings::connectionModel()
{
    RDGatewayConnectionStatistic withCountry = connectionRecord();
    withCountry.__set_countryCodeClient("DE");
    withCountry.__set_clientIP("2001:db8::1");
    withCountry.__set_connectionDuration(59);
    QClientStatisticsModel model;
    // Attached before the list is set, so it also watches the signals of that change; a broken
    // model rule is reported as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setList(QClientStatistic::fromThriftList({connectionRecord(), withCountry}));

    const QStringList headers{"ID", "User Name", "Client IP Address", "Connected On", "Duration", "Idle Time"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
    QCOMPARE(model.index(0, 0).data(), QVariant(4294967294u));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("DOM\\alice"));
    // The prefix of an IPv4-mapped address is dropped for display; a real IPv6 address in the
    // second row stays as it is.
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("10.1.2.3"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("2001:db8::1"));
    // Both sides format in local time, so the result does not depend on the machine's time zone.
    QCOMPARE(model.index(0, 3).data().toString(), QDateTime::fromSecsSinceEpoch(1700000000).toString(Qt::TextDate));
    // 90061 seconds leave 3661 after the day, which is 01:01:01. Below one day the day part is
    // missing, as the 59 seconds of the second row show.
    QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("1 day(s) 01:01:01"));
    QCOMPARE(model.index(0, 5).data().toString(), QStringLiteral("01:02:05"));
    QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("00:00:59"));
    QCOMPARE(model.index(1, 5).data().toString(), QStringLiteral("01:02:05"));

    // The flag appears only in the address column and only for a connection with a country code.
    QVERIFY(!model.index(0, 2).data(Qt::DecorationRole).isValid());
    const QVariant flag = model.index(1, 2).data(Qt::DecorationRole);
    QVERIFY(flag.canConvert<QIcon>());
    QVERIFY(!flag.value<QIcon>().pixmap(16, 16).isNull());
    QVERIFY(!model.index(1, 1).data(Qt::DecorationRole).isValid());

    // The role is asked on the date column, so the connection can be had from a cell other than
    // the first.
    QCOMPARE(model.index(1, 3).data(QClientStatisticsModel::StatisticRole).value<QClientStatisticPtr>(),
             model.list().at(1));
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QClientStatisticPtr>()), "veltrano::data::rdgateway::QClientStatisticPtr");
    QVERIFY(!model.index(0, 0).data(257).isValid());
    // The list has rows 0 and 1, so this index is invalid and must yield an empty value.
    QVERIFY(!model.data(model.index(2, 0)).isValid());
}

// Needs the full application class, since the test renders an icon to a pixmap.
QTEST_MAIN(TestGatewaySettings)
#include "tst_gatewaysettings.moc"
