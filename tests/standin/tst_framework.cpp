// The stand-in's own machinery: the HTTP front, the call journal and the
// injected faults, seen through the console's client stack.

#include "StandinTestSupport.h"

#include "KmqQuorvaneSSLSocketFactory.h"
#include "QuorvaneService.h"
#include "StandinLongTexts.h"
#include "main/MainStandin.h"

#include <QElapsedTimer>
#include <QTest>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/THttpClient.h>

using apache::thrift::TApplicationException;
using apache::thrift::transport::TTransportException;
using quorvane::standin::CallValue;
using quorvane::standin::Fault;
using quorvane::standin::JournalEntry;
using quorvane::testsupport::StandinFixture;
using veltrano::thrift::QuorvaneServiceClient;

// Each test starts its own StandinFixture, so faults, journal entries and stored data do not carry
// over from one test to the next.
class FrameworkTest : public QObject {
    Q_OBJECT

private slots:
    // Long texts on the wire from the short ones stored: every string of a
    // reply, or only the marked ones, carries the shared filler; the logon
    // stays as stored when kept; a string sent back with the filler reaches
    // the service as stored, so that a key finds its record.
    void longTextsOnTheWire_data()
    {
        QTest::addColumn<bool>("everyString");
        QTest::newRow("every string") << true;
        QTest::newRow("marked strings") << false;
    }

    void longTextsOnTheWire()
    {
        QFETCH(bool, everyString);
        StandinFixture fixture;
        auto& main = fixture.server().service<quorvane::standin::MainStandin>("qv");
        auto stored = main.allData();
        // The mark stands in front of the stored text and does not travel: in both rows the client
        // receives "host" followed by the filler.
        stored.serverConfig.__set_overwriteHostname(quorvane::standin::kLongTextMarker + "host");
        QVERIFY(!stored.wolEntries.empty());
        // Left unmarked on purpose: this text grows in the row where every string is long and
        // stays short in the other.
        const std::string plainHost = stored.wolEntries.front().HostIP;
        main.setAllData(stored);

        quorvane::standin::LongTextOptions options;
        options.filler = std::make_shared<const std::string>(5000, 'x');
        options.everyString = everyString;
        // Keeps the token short; the size check after the logon depends on this.
        options.keptMethods = {"logon"};
        fixture.server().longTexts().set(options);

        auto qv = fixture.client<QuorvaneServiceClient>("qv");
        const std::string token = fixture.logon();
        QVERIFY(token.size() < 1000);
        veltrano::thrift::AllData data;
        qv->getAllData(data, token);
        QCOMPARE(data.serverConfig.overwriteHostname, "host" + *options.filler);
        // 5000 filler characters are appended in the one row, none in the other.
        QCOMPARE(data.wolEntries.front().HostIP, everyString ? plainHost + *options.filler : plainHost);

        // Sent back as it came: stored as it was.
        qv->saveAllData(token, data);
        // Read from the service and not through the client, so it shows what was stored after the
        // filler was cut off again.
        const auto saved = main.allData();
        // (A mark means nothing where every string is long.)
        QCOMPARE(saved.serverConfig.overwriteHostname,
                 everyString ? std::string("host") : stored.serverConfig.overwriteHostname);
        QCOMPARE(saved.wolEntries.front().HostIP, plainHost);

        // A reset ends the long texts.
        fixture.server().reset();
        veltrano::thrift::AllData afterReset;
        // The token from before the reset is still accepted.
        qv->getAllData(afterReset, token);
        QCOMPARE(afterReset.wolEntries.front().HostIP, plainHost);
    }

    void journalRecordsCallsWithTheirArguments()
    {
        StandinFixture fixture;
        auto qv = fixture.client<QuorvaneServiceClient>("qv");
        // This logon is the first journal entry; ping, getAllData and saveAllData follow, which
        // makes the four entries expected below.
        const std::string token = fixture.logon();
        QCOMPARE(qv->ping(41), 41);
        veltrano::thrift::AllData data;
        qv->getAllData(data, token);
        qv->saveAllData(token, data);

        const auto entries = fixture.server().journal().entries();
        QCOMPARE(entries.size(), size_t(4));
        const std::string host = "127.0.0.1:" + std::to_string(fixture.port());
        for (const JournalEntry& entry : entries) {
            QCOMPARE(entry.requestLine, std::string("POST /thrift/binary HTTP/1.1"));
            QCOMPARE(entry.host, host);
            QCOMPARE(entry.service, std::string("qv"));
            QVERIFY(!entry.refused);
        }
        QCOMPARE(entries[0].method, std::string("logon"));
        QCOMPARE(entries[3].method, std::string("saveAllData"));

        const auto admin = fixture.server().adminAccount();
        // Arguments and struct members are indexed by their Thrift field id, which starts at 1
        // here, while the items of a list count from 0.
        const CallValue& logon = entries[0].arguments;
        QCOMPARE(logon[1].kind, CallValue::Kind::Struct);
        QCOMPARE(logon[1][2].text, admin.user);
        QCOMPARE(logon[1][4].text, admin.password);
        QVERIFY(!logon[1].has(6)); // unset optional field is not on the wire
        QCOMPARE(logon[2].kind, CallValue::Kind::Bool);
        QVERIFY(logon[2].boolean);

        const CallValue& ping = entries[1].arguments;
        // The journal keeps the wire type in kind, whereas number is one wide integer for all
        // sizes, hence the cast of the expected value.
        QCOMPARE(ping[1].kind, CallValue::Kind::I32);
        QCOMPARE(ping[1].number, int64_t(41));

        const CallValue& save = fixture.server().journal().last("qv:saveAllData").arguments;
        QCOMPARE(save[1].text, token);
        // Read from left to right: argument 2 is the AllData record, its field 1 the server
        // configuration, and field 1 of that the port.
        QCOMPARE(save[2][1][1].kind, CallValue::Kind::I16);
        QCOMPARE(save[2][1][1].number, int64_t(data.serverConfig.port));
        const CallValue& wolEntries = save[2][2];
        QCOMPARE(wolEntries.kind, CallValue::Kind::List);
        QCOMPARE(wolEntries.items.size(), data.wolEntries.size());
        // Has to hold before items[0] is read below.
        QVERIFY(!data.wolEntries.empty());
        QCOMPARE(wolEntries.items[0][3].text, data.wolEntries[0].HostIP);
    }

    void refusesOtherPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("root") << "/";
        QTest::newRow("other protocol") << "/thrift/json";
        QTest::newRow("below the service path") << "/thrift/binary/x";
    }

    void refusesOtherPaths()
    {
        QFETCH(QString, path);
        StandinFixture fixture;
        // The client stack is built by hand because the HTTP path has to differ from the one the
        // fixture's clients use.
        auto socket = fixture.socketFactory()->createSocket(fixture.host(), fixture.port());
        auto http = std::make_shared<apache::thrift::transport::THttpClient>(
            socket, fixture.host() + ":" + std::to_string(fixture.port()), path.toStdString());
        // The multiplexed protocol puts "qv:" in front of the method name on the wire, the same
        // form that the journal and the faults use as a key.
        auto protocol = std::make_shared<apache::thrift::protocol::TMultiplexedProtocol>(
            std::make_shared<apache::thrift::protocol::TBinaryProtocol>(http), "qv");
        http->open();
        // THttpClient turns an HTTP status other than success into a transport exception, so the
        // call fails before any Thrift reply is read.
        QVERIFY_EXCEPTION_THROWN(QuorvaneServiceClient(protocol).ping(1), TTransportException);
        http->close();

        const auto entries = fixture.server().journal().entries();
        QCOMPARE(entries.size(), size_t(1));
        // A refused request is journalled too, with the path as the client sent it.
        QVERIFY(entries[0].refused);
        QCOMPARE(entries[0].requestLine, "POST " + path.toStdString() + " HTTP/1.1");
    }

    void faultThrowsDeclaredException()
    {
        StandinFixture fixture;
        auto qv = fixture.client<QuorvaneServiceClient>("qv");
        // Without a count the fault applies to one call, so the second logon below succeeds.
        fixture.server().faults().throwUnauthorized("qv:logon");
        QVERIFY_EXCEPTION_THROWN(fixture.logon(), veltrano::thrift::common::Unauthorized);
        const std::string token = fixture.logon(); // used up after one call

        veltrano::thrift::common::QVUserDatabase database;
        qv->getUserDatabase(database, token);
        // The number picks one of the method's declared exceptions: 2 arrives as
        // saveUserDatabaseException, with the string as its reason.
        fixture.server().faults().throwDeclared("qv:saveUserDatabase", 2, std::string("duplicate name"));
        // Caught by hand and not with the macro, because the reason has to be checked as well.
        try {
            qv->saveUserDatabase(token, database, false);
            QFAIL("the injected exception did not arrive");
        } catch (const veltrano::thrift::common::saveUserDatabaseException& e) {
            QCOMPARE(e.reason, std::string("duplicate name"));
        }
        // The call was journalled but never reached the service.
        QCOMPARE(fixture.server().journal().calls("qv:saveUserDatabase").size(), size_t(1));
    }

    void faultClosesConnection()
    {
        StandinFixture fixture;
        fixture.server().faults().closeConnection("qv:ping");
        QVERIFY_EXCEPTION_THROWN(fixture.client<QuorvaneServiceClient>("qv")->ping(1), TTransportException);
        // The call was read and journalled before the connection was closed.
        QCOMPARE(fixture.server().journal().calls("qv:ping").size(), size_t(1));

        // Drops the broken connection, so that the next client gets a new one.
        fixture.disconnect();
        QCOMPARE(fixture.client<QuorvaneServiceClient>("qv")->ping(2), 2);
    }

    void faultAnswersRawBytes()
    {
        // A reply to ping that carries no result.
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
        apache::thrift::protocol::TBinaryProtocol writer(buffer);
        // Name and message type are those of a regular ping reply, which leaves the empty result
        // struct as the one thing wrong with it.
        writer.writeMessageBegin("ping", apache::thrift::protocol::T_REPLY, 0);
        writer.writeStructBegin("result");
        writer.writeFieldStop();
        writer.writeStructEnd();
        writer.writeMessageEnd();

        StandinFixture fixture;
        fixture.server().faults().rawReply("qv:ping", buffer->getBufferAsString());
        try {
            fixture.client<QuorvaneServiceClient>("qv")->ping(1);
            QFAIL("the raw reply was not delivered");
        } catch (const TApplicationException& e) {
            // The generated client finds neither a return value nor a declared exception in the
            // result and reports that itself.
            QCOMPARE(e.getType(), TApplicationException::MISSING_RESULT);
            QCOMPARE(std::string(e.what()), std::string("ping failed: unknown result"));
        }
    }

    void faultDelaysAnswer()
    {
        StandinFixture fixture;
        fixture.server().faults().delay("qv:ping", std::chrono::milliseconds(300));
        // Connecting is timed as well, so the test checks a lower bound and no upper one.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(fixture.client<QuorvaneServiceClient>("qv")->ping(5), 5);
        QVERIFY(timer.elapsed() >= 300);
    }

    void faultCount_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("failures");
        // The test makes four calls: a count of 2 fails the first two and lets the other two
        // through, while Always fails all four.
        QTest::newRow("once") << 1 << 1;
        QTest::newRow("twice") << 2 << 2;
        QTest::newRow("always") << int(Fault::Always) << 4;
    }

    void faultCount()
    {
        QFETCH(int, times);
        QFETCH(int, failures);
        StandinFixture fixture;
        auto qv = fixture.client<QuorvaneServiceClient>("qv");
        // Logged on before the fault is set; the fault is bound to getInfo, so the logon would not
        // use it up.
        const std::string token = fixture.logon();
        fixture.server().faults().throwUnauthorized("qv:getInfo", times);

        int failed = 0;
        for (int i = 0; i < 4; ++i) {
            veltrano::thrift::ServerInfo info;
            try {
                // The same client goes on after a refusal: a declared exception is a complete
                // reply and leaves the connection usable.
                qv->getInfo(info, token);
            } catch (const veltrano::thrift::common::Unauthorized&) {
                ++failed;
            }
        }
        QCOMPARE(failed, failures);

        // reset() drops pending faults and the journal.
        fixture.server().reset();
        veltrano::thrift::ServerInfo info;
        qv->getInfo(info, token);
        // Without the reset there would be six entries: the logon, the four calls of the loop and
        // this one.
        QCOMPARE(fixture.server().journal().size(), size_t(1));
    }

    void peerClosingMidCallEndsOnlyThatCall()
    {
        StandinFixture fixture;
        const std::string token = fixture.logon();
        // 8 MiB, far more than one write normally hands over, so that the peer goes away while
        // data is still on its way.
        const std::string big(8 * 1024 * 1024, 'x');

        // The client goes away while the stand-in writes a large answer.
        fixture.server().faults().rawReply("qv:ping", big);
        {
            // A connection of its own, which closes at the end of this block and leaves the
            // fixture's shared one alone.
            auto connection = fixture.connect();
            // Sends the request without waiting for the answer; ping() would block and read the
            // large reply.
            connection->client<QuorvaneServiceClient>("qv")->send_ping(1);
            QTRY_COMPARE(fixture.server().journal().calls("qv:ping").size(), size_t(1));
        }
        QTest::qWait(200);

        // The stand-in closes while the client writes a large request.
        fixture.server().faults().closeConnection("qv:getInfo");
        auto connection = fixture.connect();
        auto qv = connection->client<QuorvaneServiceClient>("qv");
        veltrano::thrift::ServerInfo info;
        // This call uses up the fault and loses the connection; the upload after it then writes to
        // a peer that is gone and must end in a transport exception too.
        QVERIFY_EXCEPTION_THROWN(qv->getInfo(info, token), TTransportException);
        std::string answer;
        QVERIFY_EXCEPTION_THROWN(qv->uploadCertificatePEM(answer, token, big, "", "", "", "", ""),
                                 TTransportException);

        // Both sides live on.
        fixture.disconnect();
        // A new connection that gets its answer shows that the server outlived both breaks.
        QCOMPARE(fixture.client<QuorvaneServiceClient>("qv")->ping(3), 3);
    }
};

QTEST_GUILESS_MAIN(FrameworkTest)
#include "tst_framework.moc"
