// A broken or hostile server costs the console bounded time and memory: each
// misbehaviour ends the call like any remote failure (logged out, the failure
// value, the window disconnected, the cached data untouched) within its limit.
//
// Each row runs in a child process of its own (this program, started again
// for that row), so that the rise of the process's peak memory belongs to
// that row alone. The limits are set short through the settings.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "HostileRepliesTestSupport.h"
#include "StandinTestSupport.h"
#include "StandinScale.h"
#include "SideBySideBound.h"
#include "StandinSilentListener.h"
#include "Watchdog.h"
#include "main/MainStandin.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <cstdio>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::kmqquorvane::ConnectResult;
namespace hostile = quorvane::testsupport::hostile;

namespace {

const char* const kChildVariable = "QUORVANE_HOSTILE_SERVER_ROW";

// The upper time bounds hold for a normal build. An instrumented build
// (scripts/sanitize) records a whole stack for every allocation, which makes
// setting up TLS several times slower; it sets this factor.
//
// A row's upper bound is its own (maxMs) plus this many times a load of valid
// data timed in the same run, so that it grows with a busy machine; a reply
// read to its end, or a call that waits out its 30 s limit, stays beyond it.
constexpr int kValidLoadFactor = 10;

int upperBoundScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QUORVANE_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? scale : 1;
}

// The peak resident memory of this process so far, in bytes.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// A complete, valid getAllData reply of the stand-in's sample data.
std::string sampleAllDataReply(quorvane::standin::StandinServer& server)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin("getAllData", apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    writer.writeFieldBegin("success", apache::thrift::protocol::T_STRUCT, 0);
    server.service<quorvane::standin::MainStandin>("qv").allData().write(&writer);
    writer.writeFieldEnd();
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

enum class Fault { Body, Response, TruncatedSample, SilentHandshake };
// The load the faulty reply answers.
enum class Area { Server, WebAccess };

// A getAllData reply of the web-access service whose list of resources
// claims `entries` elements of `type`, each backed by a zero byte (as a bool,
// a byte, a void or a stop takes one).
std::string resourcesClaimedAs(uint8_t type, uint32_t entries)
{
    hostile::Bytes body = hostile::allDataResult();
    body.field(hostile::tList, 2).list(type, entries).raw(std::string(entries, '\0')).stop().stop();
    return body.data();
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Area)

class HostileServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        contexttest::isolateSettings();
        ctx()->setMainWindowFactory([this]() { return window_ = new contexttest::FakeMainWindow; });
        QVERIFY(ctx()->init());
    }

    void cleanupTestCase() { ctx()->shutdown(); }

    void boundedFailure_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<qint64>("fillerBytes");
        QTest::addColumn<int>("connectLimitS");
        QTest::addColumn<int>("callLimitS");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<Area>("area");
        QTest::addColumn<int>("maxReplyMegabytes");

        auto bytes = [](const std::string& text) { return QByteArray::fromStdString(text); };
        // Rows that must fail at once get a call limit far beyond their bound.
        auto atOnce = [&](const char* name, Fault fault, const std::string& data, qint64 filler = 0) {
            QTest::newRow(name) << fault << bytes(data) << 0 << filler << 30 << 30 << 0 << 2500 << Area::Server << 1;
        };
        // A real load at the default limits (a body of 64 MiB, a million
        // entries a reply).
        auto resourcesAtOnce = [&](const char* name, Fault fault, const std::string& data) {
            QTest::newRow(name) << fault << bytes(data) << 0 << qint64(0) << 30 << 30 << 0 << 2500 << Area::WebAccess
                                << 64;
        };

        const std::string validReply = hostile::allDataResult().stop().stop().data();
        QTest::newRow("one byte every 200 ms")
            << Fault::Response << bytes(hostile::httpResponse(validReply)) << 200 << qint64(0) << 30 << 1 << 1000
            << 2500 << Area::Server << 1;
        atOnce("truncated reply", Fault::TruncatedSample, {});
        atOnce("reply of the wrong message type", Fault::Body,
               hostile::message("getAllData", hostile::mCall).data());
        atOnce("reply with the wrong method name", Fault::Body, hostile::message("getAllDatum").data());
        // Its connect limit of 1 s, and time for a busy machine to set up TLS;
        // the call limit of 30 s would come long after.
        QTest::newRow("TLS handshake never completes")
            << Fault::SilentHandshake << QByteArray() << 0 << qint64(0) << 1 << 30 << 1000 << 5000 << Area::Server
            << 1;
        atOnce("64 random bytes", Fault::Body, hostile::noise(64));
        atOnce("HTML page with status 200", Fault::Response,
               "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                   + std::to_string(hostile::htmlPage().size()) + "\r\n\r\n" + hostile::htmlPage());
        atOnce("string of 2 GB", Fault::Body, hostile::claimedStringReply(2000000000u));
        atOnce("20 million records in a 40-byte reply", Fault::Body, hostile::claimedListReply(20000000u));
        atOnce("list of 2^31-1 i32", Fault::Body, hostile::claimedListReply(0x7fffffffu, hostile::tI32));
        atOnce("body of 1.5 GB", Fault::Response, "HTTP/1.1 200 OK\r\nContent-Length: 1500000000\r\n\r\n",
               1500000000);
        atOnce("chunked body of 1.5 GB", Fault::Response,
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5f5e1000\r\n", 1500000000);

        // A list of a million resources whose elements claim a type of one
        // byte each: within the body and entry limits, and charged a byte's
        // worth of memory each, it would be sized as a million records.
        resourcesAtOnce("1 000 000 resources claimed as bools", Fault::Body,
                        resourcesClaimedAs(hostile::tBool, 1000000));
        resourcesAtOnce("1 000 000 resources claimed as bytes", Fault::Body,
                        resourcesClaimedAs(hostile::tByte, 1000000));
        resourcesAtOnce("1 000 000 resources claimed as voids", Fault::Body, resourcesClaimedAs(1, 1000000));
        resourcesAtOnce("1 000 000 resources claimed as stops", Fault::Body,
                        resourcesClaimedAs(hostile::tStop, 1000000));
        // Only the start of such a reply, in one chunk, and then nothing: the
        // length of a chunked reply is not known before its end.
        const std::string start = resourcesClaimedAs(hostile::tBool, 1000000).substr(0, 86);
        char chunkSize[16];
        std::snprintf(chunkSize, sizeof chunkSize, "%zx", start.size());
        resourcesAtOnce("86-byte chunk of 1 000 000 resources claimed as bools, then silence", Fault::Response,
                        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(chunkSize) + "\r\n"
                            + start + "\r\n");
    }

    void boundedFailure()
    {
        if (qEnvironmentVariableIsSet(kChildVariable)) {
            runRow();
            return;
        }
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("boundedFailure:") + row});
        QVERIFY(child.waitForStarted());
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the row did not end within a minute");
        }
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : HostileServerTest::boundedFailure(%1)").arg(row)),
                 qPrintable(output));
    }

    // The largest answers the stand-in gives at 10 000 entries per list load
    // within the default limits.
    void largestAnswerLoads()
    {
        quorvane::testsupport::StandinFixture fixture;
        quorvane::standin::seedAtScale(fixture.server(), 10000);
        const size_t largest = quorvane::standin::largestLoadAnswerBytes(fixture.server());
        QVERIFY2(largest > 4 * 1024 * 1024, qPrintable(QString::number(largest)));

        QVERIFY(contexttest::connectAndLogon(fixture));
        QVERIFY(ctx()->loadAllAreas());
        QVERIFY(ctx()->isLoggedIn());
        QCOMPARE(ctx()->rdwaResources().size(), 10000);
        ctx()->disconnectServer();
    }

private:
    static AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }

    void runRow()
    {
        QFETCH(Fault, fault);
        QFETCH(QByteArray, bytes);
        QFETCH(int, trickleMs);
        QFETCH(qint64, fillerBytes);
        QFETCH(int, connectLimitS);
        QFETCH(int, callLimitS);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(Area, area);
        QFETCH(int, maxReplyMegabytes);
        const char* const method = area == Area::Server ? "qv:getAllData" : "waa:getAllData";
        const auto load = [area] {
            return area == Area::Server ? ctx()->loadServerConfig() : ctx()->loadWebAccessConfig();
        };

        {
            std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
            settings->setValue(QStringLiteral("connection/connectTimeoutSeconds"), connectLimitS);
            settings->setValue(QStringLiteral("connection/callTimeoutSeconds"), callLimitS);
            settings->setValue(QStringLiteral("connection/maxReplyMegabytes"), maxReplyMegabytes);
        }
        QVERIFY(window_);

        QElapsedTimer timer;
        qint64 peakBefore = 0;
        if (fault == Fault::SilentHandshake) {
            // Nothing but the connect limit runs here: the bound is the row's.
            quorvane::standin::StandinSilentListener silent;
            peakBefore = peakResidentBytes();
            const watchdog::Watchdog bound(std::chrono::milliseconds(2 * maxMs), "the connect");
            timer.start();
            const ConnectResult result = ctx()->connectServer(QStringLiteral("127.0.0.1"), silent.port());
            const qint64 elapsed = timer.elapsed();
            QCOMPARE(result.status, ConnectResult::Failed);
            QVERIFY2(elapsed >= minMs && elapsed < maxMs * upperBoundScale(), qPrintable(QString("took %1 ms").arg(elapsed)));
        } else {
            quorvane::testsupport::StandinFixture fixture;
            QVERIFY(contexttest::connectAndLogon(fixture));
            bool validLoaded = false;
            const std::chrono::milliseconds validLoad = sidebyside::timed([&] { validLoaded = load(); });
            QVERIFY(validLoaded);
            const qint64 upperMs = maxMs + kValidLoadFactor * qint64(validLoad.count());
            const auto loaded = ctx()->serverConfig();
            const auto resources = ctx()->rdwaResources();
            // The connect's user action ends; the faulty call starts its own.
            QCoreApplication::processEvents();

            auto& faults = fixture.server().faults();
            switch (fault) {
            case Fault::Body:
                faults.rawReply(method, bytes.toStdString());
                break;
            case Fault::TruncatedSample: {
                const std::string reply = sampleAllDataReply(fixture.server());
                faults.rawReply(method, reply.substr(0, reply.size() / 2));
                break;
            }
            case Fault::Response:
                faults.rawResponse(method, bytes.toStdString(), std::chrono::milliseconds(trickleMs),
                                   uint64_t(fillerBytes));
                break;
            case Fault::SilentHandshake:
                break;
            }

            window_->calls.clear();
            peakBefore = peakResidentBytes();
            // A load that outlasts its bound twice over ends the row at once
            // (the check below tells the bound itself).
            const watchdog::Watchdog bound(std::chrono::milliseconds(2 * upperMs), "the load");
            timer.start();
            const bool loadedAgain = load();
            const qint64 elapsed = timer.elapsed();

            QVERIFY(!loadedAgain);
            QVERIFY(!ctx()->isLoggedIn());
            QVERIFY2(elapsed >= minMs && elapsed < upperMs * upperBoundScale(),
                     qPrintable(QString("took %1 ms, a valid load %2 ms").arg(elapsed).arg(validLoad.count())));
            // Nothing of the broken reply reached the cache: it holds the
            // earlier load or, after the logout, nothing.
            QVERIFY(!ctx()->serverConfig() || ctx()->serverConfig() == loaded);
            QVERIFY(ctx()->rdwaResources().isEmpty() || ctx()->rdwaResources() == resources);
            ctx()->disconnectServer();
        }
        QVERIFY(!ctx()->isLoggedIn());
        QVERIFY(window_->calls.contains(QStringLiteral("setConnected(0)")));
        QVERIFY(!window_->calls.contains(QStringLiteral("setConnected(1)")));

        const qint64 rise = peakResidentBytes() - peakBefore;
        QVERIFY2(peakBefore > 0 && rise < 32 * 1024 * 1024,
                 qPrintable(QString("the peak rose by %1 MiB").arg(rise / (1024.0 * 1024.0))));
    }

    contexttest::FakeMainWindow* window_ = nullptr;
};

QTEST_MAIN(HostileServerTest)
#include "tst_hostileserver.moc"
