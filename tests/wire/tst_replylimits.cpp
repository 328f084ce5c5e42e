// The console's transport stack against replies that claim more than they
// hold, break HTTP or take their time: the HTTP client reads exactly one
// body within its limit, the protocol checks every claimed size before it
// allocates, and the socket ends connecting and each call at its deadline.
//
// Most cases run over a scripted connection in memory, which fails the test
// when the client would wait for bytes the server never sent; this program
// also counts the largest single allocation while a reply is read.

#include "HostileRepliesTestSupport.h"
#include "KmqQuorvaneBinaryProtocol.h"
#include "KmqQuorvaneHttpClient.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "KmqQuorvaneTransportLimits.h"
#include "StandinTestSupport.h"
#include "StandinSilentListener.h"

#include "QuorvaneService.h"

#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TVirtualTransport.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <malloc.h>
#include <new>

using apache::thrift::protocol::KmqQuorvaneBinaryProtocol;
using apache::thrift::protocol::TMultiplexedProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::KmqQuorvaneHttpClient;
using apache::thrift::transport::KmqQuorvaneSSLSocket;
using apache::thrift::transport::KmqQuorvaneTransportLimits;
using apache::thrift::transport::TTransportException;
using apache::thrift::transport::TVirtualTransport;
using quorvane::testsupport::StandinFixture;
using veltrano::thrift::QuorvaneServiceClient;
namespace hostile = quorvane::testsupport::hostile;

// ---------------------------------------------------------------------------
// The largest single allocation while tracking is on, and the most that
// operator new held at once beyond what it held when tracking began.

namespace {
std::atomic<bool> g_tracking{false};
std::atomic<size_t> g_largest{0};
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

void noteAllocation(void* p, size_t size)
{
    if (!p) {
        return;
    }
    const int64_t live = g_live += int64_t(malloc_usable_size(p));
    if (!g_tracking.load(std::memory_order_relaxed)) {
        return;
    }
    size_t largest = g_largest.load(std::memory_order_relaxed);
    while (size > largest && !g_largest.compare_exchange_weak(largest, size)) {
    }
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

void release(void* p)
{
    if (p) {
        g_live -= int64_t(malloc_usable_size(p));
    }
    std::free(p);
}
} // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    noteAllocation(p, size);
    if (p) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    void* p = std::malloc(size ? size : 1);
    noteAllocation(p, size);
    return p;
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

namespace {

// ---------------------------------------------------------------------------
// A connection to a scripted server: each request (flush) releases the next
// reply onto the stream. Reading beyond what was released is what would wait
// on a real connection; here it fails the read and is remembered.

class ScriptedServer : public TVirtualTransport<ScriptedServer> {
public:
    explicit ScriptedServer(std::deque<std::string> replies)
        : replies_(std::move(replies))
    {
    }

    bool isOpen() const override { return open_; }
    void open() override { open_ = true; }
    void close() override { open_ = false; }

    uint32_t read(uint8_t* buf, uint32_t len)
    {
        if (onRead) {
            onRead();
        }
        if (!open_) {
            throw TTransportException(TTransportException::NOT_OPEN);
        }
        if (position_ >= stream_.size()) {
            waited_ = true;
            throw TTransportException(TTransportException::UNKNOWN, "would wait for the server");
        }
        len = static_cast<uint32_t>(std::min<size_t>(len, stream_.size() - position_));
        std::memcpy(buf, stream_.data() + position_, len);
        position_ += len;
        consumed_ += len;
        return len;
    }

    void write(const uint8_t*, uint32_t)
    {
        if (!open_) {
            throw TTransportException(TTransportException::NOT_OPEN);
        }
    }

    void flush() override
    {
        if (!open_) {
            throw TTransportException(TTransportException::NOT_OPEN);
        }
        ++requests_;
        // What was not read stays on the stream, as on a real connection.
        stream_.erase(0, position_);
        position_ = 0;
        if (!replies_.empty()) {
            stream_ += replies_.front();
            replies_.pop_front();
        }
    }

    bool waited() const { return waited_; }
    size_t consumed() const { return consumed_; }
    // Runs whenever the client reads (a look at what it holds meanwhile).
    std::function<void()> onRead;
    int requests() const { return requests_; }

private:
    std::deque<std::string> replies_;
    std::string stream_;
    size_t position_ = 0;
    size_t consumed_ = 0;
    int requests_ = 0;
    bool open_ = true;
    bool waited_ = false;
};

// The console's stack over one scripted connection.
struct Stack {
    Stack(std::deque<std::string> replies, const KmqQuorvaneTransportLimits& limits = {})
        : server(std::make_shared<ScriptedServer>(std::move(replies)))
        , http(std::make_shared<KmqQuorvaneHttpClient>(server, "server", "/thrift/binary", limits))
        , client(std::make_shared<TMultiplexedProtocol>(std::make_shared<KmqQuorvaneBinaryProtocol>(http, limits),
                                                        "qv"))
    {
    }

    std::shared_ptr<ScriptedServer> server;
    std::shared_ptr<KmqQuorvaneHttpClient> http;
    QuorvaneServiceClient client;
};

struct Outcome {
    QString failure; // "" for success, else "protocol", "transport" or "other"
    QString message;
    size_t largestAllocation = 0;
    // The most the call held at once (operator new's blocks).
    int64_t peakBytes = 0;
};

// getAllData against one reply, with the largest allocation while it runs.
Outcome loadThrough(Stack& stack)
{
    Outcome outcome;
    veltrano::thrift::AllData data;
    g_largest = 0;
    const int64_t before = g_live;
    g_peak = before;
    g_tracking = true;
    try {
        stack.client.getAllData(data, "token");
    } catch (const TProtocolException& e) {
        outcome.failure = "protocol";
        outcome.message = e.what();
    } catch (const TTransportException& e) {
        outcome.failure = "transport";
        outcome.message = e.what();
    } catch (const std::exception& e) {
        outcome.failure = "other";
        outcome.message = e.what();
    }
    g_tracking = false;
    outcome.largestAllocation = g_largest;
    outcome.peakBytes = g_peak - before;
    return outcome;
}

KmqQuorvaneTransportLimits limitsOf(uint32_t maxReplyBytes)
{
    KmqQuorvaneTransportLimits limits;
    if (maxReplyBytes > 0) {
        limits.maxReplyBytes = maxReplyBytes;
    }
    return limits;
}

std::string chunked(const std::string& body, size_t chunkSize)
{
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string piece = body.substr(at, chunkSize);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        out += std::string(size) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

constexpr size_t kSmallAllocation = 256 * 1024;

} // namespace

class ReplyLimitsTest : public QObject {
    Q_OBJECT

private slots:
    // Sizes a reply claims are checked before anything is allocated for them.
    void claimedSizes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<uint>("maxReplyBytes"); // 0: the default limits

        auto row = [](const char* name, const std::string& body, uint limit = 0) {
            QTest::newRow(name) << QByteArray::fromStdString(body) << limit;
        };
        row("string of 2 GB", hostile::claimedStringReply(2000000000u));
        row("string within the limit, beyond the reply", hostile::claimedStringReply(60u << 20));
        row("negative string size", hostile::claimedStringReply(0xfffffff0u));
        row("20 million records in 40 bytes", hostile::claimedListReply(20000000u));
        row("records within the limit, beyond the reply", hostile::claimedListReply(500000u));
        row("2^31-1 i32", hostile::claimedListReply(0x7fffffffu, hostile::tI32));
        row("2^31-1 i64", hostile::claimedListReply(0x7fffffffu, hostile::tI64));
        row("unknown field with a huge string",
            hostile::allDataResult().field(hostile::tString, 99).i32(60u << 20).raw("x").data());
        row("unknown field with a huge map",
            hostile::allDataResult().field(hostile::tMap, 99).i8(hostile::tStruct).i8(hostile::tStruct).i32(10000000u)
                .data());
        row("message name beyond the reply (no version word)",
            hostile::Bytes().i32(48u << 20).raw("getAllData").data());
        row("HTML page", hostile::htmlPage());
        row("64 random bytes", hostile::noise(64));

        // Two lists of 200 empty strings each hold their bytes and stay
        // below the limit per list, but together they pass the entry budget
        // of a 16 KiB reply (256 entries).
        hostile::Bytes budget = hostile::allDataResult();
        budget.field(hostile::tStruct, 1).field(hostile::tList, 13).list(hostile::tString, 200);
        for (int i = 0; i < 200; ++i) {
            budget.str("");
        }
        budget.stop().field(hostile::tStruct, 4).field(hostile::tList, 5).list(hostile::tString, 200);
        for (int i = 0; i < 200; ++i) {
            budget.str("");
        }
        budget.stop().stop().stop();
        row("lists beyond the entry budget of the reply", budget.data(), 16 * 1024);
    }

    void claimedSizes()
    {
        QFETCH(QByteArray, body);
        QFETCH(uint, maxReplyBytes);

        Stack stack({hostile::httpResponse(body.toStdString())}, limitsOf(maxReplyBytes));
        const Outcome outcome = loadThrough(stack);
        QVERIFY2(!outcome.failure.isEmpty(), "the reply was accepted");
        QVERIFY2(outcome.failure == "protocol" || outcome.failure == "transport", qPrintable(outcome.message));
        QVERIFY2(!stack.server->waited(), "the client waited for bytes beyond the reply");
        QVERIFY2(outcome.largestAllocation < kSmallAllocation,
                 qPrintable(QString("allocated %1 bytes at once").arg(outcome.largestAllocation)));
    }

    // A string that claims more than what is left of the reply, though less
    // than the whole reply, is refused where it is read, as claiming more
    // than the reply holds: every read before it counted down what is left,
    // a few bytes at a time (the fields and numbers of a list) or at once
    // (a long string).
    void claimsAreCheckedAgainstWhatIsLeft_data()
    {
        QTest::addColumn<QByteArray>("body");

        auto row = [](const char* name, hostile::Bytes body) {
            // Two bytes left for a string that claims 20 000.
            body.field(hostile::tString, 98).i32(20000).raw("ab");
            QTest::newRow(name) << QByteArray::fromStdString(body.data());
        };
        hostile::Bytes numbers = hostile::allDataResult();
        numbers.field(hostile::tList, 99).list(hostile::tI32, 25000);
        for (uint32_t i = 0; i < 25000; ++i) {
            numbers.i32(i);
        }
        row("after 100 000 bytes of numbers", numbers);
        hostile::Bytes text = hostile::allDataResult();
        text.field(hostile::tString, 97).str(std::string(100000, 't'));
        row("after a string of 100 000 bytes", text);
    }

    void claimsAreCheckedAgainstWhatIsLeft()
    {
        QFETCH(QByteArray, body);

        Stack stack({hostile::httpResponse(body.toStdString())});
        const Outcome outcome = loadThrough(stack);
        QCOMPARE(outcome.failure, QStringLiteral("protocol"));
        QVERIFY2(outcome.message.contains(QLatin1String("more than the reply holds")), qPrintable(outcome.message));
        QVERIFY(!stack.server->waited());
    }

    // A type code that names no type is refused as invalid data where it is
    // read, before it is taken for a type: in a field, as a map's key or
    // value, as the element of a list or set, as the message type.
    void unknownTypeCodes_data()
    {
        QTest::addColumn<QByteArray>("body");

        auto row = [](const char* name, const hostile::Bytes& body) {
            QTest::newRow(name) << QByteArray::fromStdString(body.data());
        };
        const uint8_t unknown = 0x42;
        row("field of an unknown field id", hostile::allDataResult().field(unknown, 99).i32(0).stop().stop());
        row("field of a known field id", hostile::allDataResult().field(unknown, 2).i32(0).stop().stop());
        row("field type within the codes' range", hostile::allDataResult().field(7, 99).i32(0).stop().stop());
        row("negative field type", hostile::allDataResult().field(0xff, 99).i32(0).stop().stop());
        row("map key", hostile::allDataResult().field(hostile::tMap, 99).i8(unknown).i8(hostile::tI32).i32(0).stop()
                           .stop());
        row("map value", hostile::allDataResult().field(hostile::tMap, 99).i8(hostile::tString).i8(unknown).i32(0)
                             .stop().stop());
        row("list element", hostile::allDataResult().field(hostile::tList, 2).list(unknown, 1).i8(0).stop().stop());
        row("empty list of a gap code", hostile::allDataResult().field(hostile::tList, 99).list(5, 0).stop().stop());
        row("set element", hostile::allDataResult().field(hostile::tSet, 99).list(unknown, 1).i8(0).stop().stop());
        row("element of a nested list", hostile::allDataResult()
                                            .field(hostile::tList, 99)
                                            .list(hostile::tList, 1)
                                            .list(unknown, 0)
                                            .stop()
                                            .stop());
        row("message type", hostile::Bytes().i32(0x80010000u | unknown).str("getAllData").i32(0).stop());
    }

    void unknownTypeCodes()
    {
        QFETCH(QByteArray, body);

        Stack stack({hostile::httpResponse(body.toStdString())});
        veltrano::thrift::AllData data;
        try {
            stack.client.getAllData(data, "token");
            QFAIL("the reply was accepted");
        } catch (const TProtocolException& e) {
            QVERIFY2(e.getType() == TProtocolException::INVALID_DATA, e.what());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY2(!stack.server->waited(), "the client waited for bytes beyond the reply");
    }

    // Fields of every known type that the console does not know are read
    // past, containers of them too; the fields it knows arrive whole.
    void unknownFieldsOfKnownTypesAreSkipped()
    {
        hostile::Bytes body = hostile::allDataResult();
        body.field(hostile::tBool, 90).i8(1);
        body.field(hostile::tByte, 91).i8(0x7f);
        body.field(4 /* double */, 92).i64(0x400921fb54442d18u);
        body.field(hostile::tI16, 93).i16(7);
        body.field(hostile::tI64, 94).i64(1767225600);
        body.field(hostile::tString, 95).str("added later");
        body.field(hostile::tMap, 96).i8(hostile::tString).i8(hostile::tList).i32(2);
        body.str("a").list(hostile::tI32, 2).i32(1).i32(2);
        body.str("b").list(hostile::tStruct, 1).field(hostile::tI32, 1).i32(3).stop();
        body.field(hostile::tSet, 97).list(hostile::tI64, 2).i64(1).i64(2);
        body.field(hostile::tMap, 98).i8(hostile::tI32).i8(hostile::tSet).i32(0);
        body.field(hostile::tList, 2).list(hostile::tStruct, 1);
        body.field(hostile::tMap, 99).i8(hostile::tByte).i8(hostile::tBool).i32(1).i8(1).i8(0);
        body.field(hostile::tString, 3).str("ws-1.corp.example.org").stop();
        body.stop().stop();

        Stack stack({hostile::httpResponse(body.data())});
        veltrano::thrift::AllData data;
        stack.client.getAllData(data, "token");
        QCOMPARE(data.wolEntries.size(), size_t(1));
        QCOMPARE(data.wolEntries.front().HostIP, std::string("ws-1.corp.example.org"));
        QVERIFY(!stack.server->waited());
    }

    // The whole reply fits the limit and is read: the checks do not refuse
    // what a reply really holds, whether its length is given or it comes in
    // chunks.
    void replyAtTheLimitLoads_data()
    {
        QTest::addColumn<int>("chunkSize"); // 0: Content-Length
        QTest::newRow("Content-Length") << 0;
        QTest::newRow("chunked") << 1000;
    }

    void replyAtTheLimitLoads()
    {
        QFETCH(int, chunkSize);
        auto framed = [chunkSize](const std::string& body) {
            return chunkSize > 0 ? chunked(body, size_t(chunkSize)) : hostile::httpResponse(body);
        };
        veltrano::thrift::AllData sent;
        sent.serverConfig.__set_adminIpRanges(std::vector<std::string>(100, std::string(40, 'r')));
        sent.wolEntries.resize(20);
        sent.serverConfig.cipher = std::string(4000, 'c');
        const std::string body = hostile::allDataReply(sent);

        // Exactly as large as the limit; 120 entries, within its budget.
        Stack stack({framed(body)}, limitsOf(uint32_t(body.size())));
        veltrano::thrift::AllData received;
        stack.client.getAllData(received, "token");
        QCOMPARE(received.serverConfig.adminIpRanges.size(), size_t(100));
        QCOMPARE(received.wolEntries.size(), size_t(20));
        QCOMPARE(received.serverConfig.cipher, sent.serverConfig.cipher);
        QVERIFY(!stack.server->waited());

        Stack tooSmall({framed(body)}, limitsOf(uint32_t(body.size() - 1)));
        QCOMPARE(loadThrough(tooSmall).failure, QString("transport"));
    }

    // What reading one reply may allocate is bounded by its memory budget,
    // not only by its body: an empty record is one byte on the wire and
    // hundreds once read. A reply of 10 000 entries as a server stores them
    // still loads at the default limits.
    void memoryPerReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<uint>("maxReplyBytes"); // 0: the default limits
        QTest::addColumn<bool>("accepted");

        // Empty Wake-on-LAN records up to the entry budget of an 8 MiB
        // reply (131 072 entries), each backed by its byte.
        const uint32_t limit = 8u << 20;
        const uint32_t records = limit / KmqQuorvaneTransportLimits::kBytesPerEntry - 1;
        hostile::Bytes empty = hostile::allDataResult();
        empty.field(hostile::tList, 2).list(hostile::tStruct, records);
        empty.raw(std::string(records, char(hostile::tStop)));
        empty.stop().stop();
        QTest::newRow("empty records") << QByteArray::fromStdString(empty.data()) << uint(limit) << false;

        veltrano::thrift::AllData stored;
        for (int i = 0; i < 10000; ++i) {
            veltrano::thrift::WOLEntry entry;
            entry.__set_id(i + 1);
            entry.__set_lastUpdated(1767225600 + i);
            entry.__set_HostIP("ws-" + std::to_string(i) + ".corp.example.org");
            entry.__set_MACAddress("00:1A:2B:" + std::to_string(10 + i % 90) + ":4D:5E");
            entry.__set_SecureOnPW("");
            stored.wolEntries.push_back(entry);
            stored.serverConfig.adminIpRanges.push_back("10." + std::to_string(i % 250) + ".0.0/16");
        }
        QTest::newRow("10 000 entries") << QByteArray::fromStdString(hostile::allDataReply(stored)) << 0u << true;
    }

    void memoryPerReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(uint, maxReplyBytes);
        QFETCH(bool, accepted);

        const KmqQuorvaneTransportLimits limits = limitsOf(maxReplyBytes);
        Stack stack({hostile::httpResponse(body.toStdString())}, limits);
        const Outcome outcome = loadThrough(stack);
        QCOMPARE(outcome.failure, accepted ? QString() : QString("protocol"));
        // The client's copy of the body and what the records took.
        const int64_t bound = int64_t(limits.replyMemoryBytes()) + 2 * body.size();
        QVERIFY2(outcome.peakBytes < bound, qPrintable(QString("held %1 bytes at once").arg(outcome.peakBytes)));
    }

    // A list of records whose reply claims elements of another type is
    // refused before the list is sized: charged by the claimed type (a bool
    // 8 bytes, a record hundreds), a million entries backed by a megabyte
    // would take a hundred times that once sized. Also in chunks, where the
    // reply's length is not known until its end: it is refused at the
    // list's header, not after the room for a million records was made and
    // the client then waited for bytes the server never sends.
    void listElementTypeLies_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("bodyBytes");

        const uint32_t entries = 1000000;
        const struct {
            const char* name;
            uint8_t type;
            size_t bytesEach; // what each claimed element takes on the wire
        } claims[] = {{"bool", hostile::tBool, 1}, {"byte", hostile::tByte, 1}, {"void", 1, 1},
                      {"stop", hostile::tStop, 1}, {"i64", hostile::tI64, 8},   {"string", hostile::tString, 4}};
        for (const auto& claim : claims) {
            hostile::Bytes body = hostile::allDataResult();
            body.field(hostile::tList, 2).list(claim.type, entries);
            body.raw(std::string(entries * claim.bytesEach, '\0'));
            body.stop().stop();
            QTest::newRow(qPrintable(QString("records claimed as %1").arg(claim.name)))
                << QByteArray::fromStdString(hostile::httpResponse(body.data())) << int(body.size());
        }
        // The start of such a reply in one chunk, and nothing after it.
        for (const auto& claim : claims) {
            const std::string start =
                hostile::allDataResult().field(hostile::tList, 2).list(claim.type, entries).data();
            char size[16];
            std::snprintf(size, sizeof size, "%zx", start.size());
            QTest::newRow(qPrintable(QString("records claimed as %1, a chunk that stops").arg(claim.name)))
                << QByteArray::fromStdString("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                             + std::string(size) + "\r\n" + start + "\r\n")
                << int(start.size());
        }
    }

    void listElementTypeLies()
    {
        QFETCH(QByteArray, response);
        QFETCH(int, bodyBytes);

        Stack stack({response.toStdString()});
        const Outcome outcome = loadThrough(stack);
        QVERIFY2(outcome.failure == "protocol", qPrintable(outcome.failure + ": " + outcome.message));
        QVERIFY2(outcome.message.contains("claims elements of type"), qPrintable(outcome.message));
        QVERIFY2(!stack.server->waited(), "the client waited for bytes beyond the reply");
        // The client's copies of the body and little else.
        const int64_t bound = 3 * int64_t(bodyBytes) + (1 << 20);
        QVERIFY2(outcome.peakBytes < bound, qPrintable(QString("held %1 bytes at once").arg(outcome.peakBytes)));
    }

    // Lists of each declared element type of the interface files (records,
    // strings, numbers) still load as an honest server writes them.
    void listsOfEveryDeclaredTypeLoad()
    {
        veltrano::thrift::AllData sent;
        sent.wolEntries.resize(3);
        sent.wolEntries[1].__set_HostIP("ws-2.corp.example.org");
        sent.serverConfig.__set_adminIpRanges({"10.0.0.0/8", "192.168.0.0/16"});
        Stack stack({hostile::httpResponse(hostile::allDataReply(sent))});
        veltrano::thrift::AllData received;
        stack.client.getAllData(received, "token");
        QCOMPARE(received.wolEntries.size(), size_t(3));
        QCOMPARE(received.wolEntries[1].HostIP, std::string("ws-2.corp.example.org"));
        QCOMPARE(received.serverConfig.adminIpRanges, sent.serverConfig.adminIpRanges);
    }

    // HTTP framing of the reply: one body, within the limit, never beyond.
    void framing_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("maxConsumed"); // bytes the client may read, 0: any

        auto row = [](const char* name, const std::string& response, bool accepted, int maxConsumed) {
            QTest::newRow(name) << QByteArray::fromStdString(response) << accepted << maxConsumed;
        };
        const std::string ping = hostile::pingReply(7);
        // A reply of 256 KiB that a reader without limits takes whole.
        const std::string big = hostile::message("ping")
                                    .field(hostile::tString, 1)
                                    .str(std::string(256 * 1024, 'x'))
                                    .field(hostile::tI32, 0)
                                    .i32(7)
                                    .stop()
                                    .data();
        row("plain reply", hostile::httpResponse(ping), true, 0);
        row("chunked reply", chunked(ping, 5), true, 0);
        row("100 Continue first", "HTTP/1.1 100 Continue\r\n\r\n" + hostile::httpResponse(ping), true, 0);
        row("truncated message", hostile::httpResponse(ping.substr(0, ping.size() - 3)), false, 0);
        row("empty body", hostile::httpResponse(""), false, 0);
        row("no length", "HTTP/1.1 200 OK\r\n\r\n" + ping, false, 0);
        row("message of the wrong type", hostile::httpResponse(hostile::message("ping", hostile::mCall).data()),
            false, 0);
        row("message of another method", hostile::httpResponse(hostile::message("pong").data()), false, 0);
        row("status 500", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", false, 0);
        row("Content-Length beyond the limit",
            "HTTP/1.1 200 OK\r\nContent-Length: 1500000000\r\n\r\n" + big, false, 8 * 1024);
        row("Content-Length beyond 64 bits",
            "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999999\r\n\r\n" + big, false, 8 * 1024);
        row("Content-Length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n" + ping, false, 0);
        row("chunk beyond the limit",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5f5e1000\r\n" + big, false, 8 * 1024);
        row("chunk size beyond 64 bits",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000005\r\n" + big, false, 8 * 1024);
        row("chunk size not a number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + ping, false, 0);
        row("chunks beyond the limit", chunked(big, 1000), false, 220 * 1024);
        row("header line without end", "HTTP/1.1 200 OK\r\nX-Pad: " + big, false, 80 * 1024);
        std::string continues;
        while (continues.size() < big.size()) {
            continues += "HTTP/1.1 100 Continue\r\n\r\n";
        }
        row("endless 100 Continue", continues, false, 80 * 1024);
    }

    void framing()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, accepted);
        QFETCH(int, maxConsumed);

        // A limit of 128 KiB.
        Stack stack({response.toStdString()}, limitsOf(128 * 1024));
        QString failure;
        try {
            QCOMPARE(stack.client.ping(7), 7);
        } catch (const apache::thrift::TException& e) {
            failure = QString::fromUtf8(e.what());
        }
        QVERIFY2(failure.isEmpty() == accepted, qPrintable(failure));
        QVERIFY2(!stack.server->waited(), "the client waited for bytes beyond the reply");
        if (maxConsumed > 0) {
            QVERIFY2(stack.server->consumed() <= size_t(maxConsumed),
                     qPrintable(QString("read %1 bytes").arg(stack.server->consumed())));
        }
    }

    // A reply whose header states its length is read into one block of that
    // length: no smaller block is outgrown on the way (each would be wiped
    // before it goes) and none is twice the reply. The reply buffer is the
    // C library's memory: what the process holds while the client reads,
    // beyond what it held before, is that block, and once the reply is read
    // the block goes (a large reply leaves no block of its size behind for
    // the rest of the session).
    void statedLengthSizesTheBufferOnce()
    {
        const std::string body = hostile::message("ping")
                                     .field(hostile::tString, 1)
                                     .str(std::string(3u << 20, 'x'))
                                     .field(hostile::tI32, 0)
                                     .i32(7)
                                     .stop()
                                     .data();
        Stack stack({hostile::httpResponse(body)}, limitsOf(8u << 20));
        auto held = [] {
            const struct mallinfo2 info = mallinfo2();
            return info.uordblks + info.hblkhd;
        };
        const size_t before = held();
        size_t most = before;
        stack.server->onRead = [&] { most = std::max(most, held()); };
        int answer = 0;
        QString failure;
        try {
            answer = stack.client.ping(7);
        } catch (const apache::thrift::TException& e) {
            failure = QString::fromUtf8(e.what());
        }
        stack.server->onRead = nullptr;
        const size_t grown = held() - before;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(answer, 7);
        QVERIFY2(most - before <= body.size() + 256 * 1024,
                 qPrintable(QString("the client held %1 bytes more for a body of %2").arg(most - before).arg(body.size())));
        QVERIFY2(grown <= 256 * 1024,
                 qPrintable(QString("the client holds %1 bytes more after a body of %2").arg(grown).arg(body.size())));
    }

    // A body longer than its message is read whole and no further: the next
    // reply starts where it ends.
    void eachReplyIsItsOwnBody()
    {
        Stack stack({hostile::httpResponse(hostile::pingReply(1) + "trailing bytes"),
                     chunked(hostile::pingReply(2) + "more", 4), hostile::httpResponse(hostile::pingReply(3))});
        QCOMPARE(stack.client.ping(1), 1);
        QCOMPARE(stack.client.ping(2), 2);
        QCOMPARE(stack.client.ping(3), 3);
        QVERIFY(!stack.server->waited());
    }

    // After a call failed half-way the connection is dropped: nothing that
    // arrives later can be taken for the answer to another call.
    void failedCallDropsTheConnection()
    {
        const std::string ping = hostile::pingReply(5);
        Stack stack({hostile::httpResponse(ping.substr(0, 10)), hostile::httpResponse(ping)});
        QVERIFY_EXCEPTION_THROWN(stack.client.ping(5), apache::thrift::TException);
        try {
            stack.client.ping(5);
            QFAIL("a call went over a connection whose last reply broke off");
        } catch (const TTransportException& e) {
            QCOMPARE(e.getType(), TTransportException::NOT_OPEN);
        }
        QVERIFY(!stack.server->isOpen());
        QCOMPARE(stack.server->requests(), 1);
    }

    // Every call has its own deadline: calls that each take less than the
    // limit succeed one after the other, a server that trickles its reply
    // fails the call at the limit although every byte comes quickly. Each
    // delayed call leaves more than half the limit for a busy machine's
    // scheduling, while the three together take longer than one limit; a
    // call that fails fails this row, named, and the rows after it run.
    void callDeadline()
    {
        constexpr std::chrono::milliseconds kLimit(1500);
        constexpr std::chrono::milliseconds kDelay(600);
        constexpr std::chrono::milliseconds kTrickle(50);
        static_assert(3 * kDelay > kLimit && 2 * kDelay < kLimit, "one limit for the three would end the third");
        StandinFixture fixture;
        KmqQuorvaneTransportLimits limits;
        limits.connectTimeout = std::chrono::seconds(5);
        limits.callTimeout = kLimit;
        fixture.socketFactory()->setLimits(limits);

        auto socket = fixture.socketFactory()->createSocket(fixture.host(), fixture.port());
        auto http = std::make_shared<KmqQuorvaneHttpClient>(socket, fixture.host(), "/thrift/binary", limits);
        QuorvaneServiceClient client(
            std::make_shared<TMultiplexedProtocol>(std::make_shared<KmqQuorvaneBinaryProtocol>(http, limits), "qv"));
        try {
            http->open();
        } catch (const apache::thrift::TException& e) {
            QFAIL(qPrintable(QStringLiteral("connecting failed: %1").arg(QString::fromUtf8(e.what()))));
        }

        fixture.server().faults().delay("qv:ping", kDelay, 3);
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer took;
            took.start();
            try {
                QCOMPARE(client.ping(i), i);
            } catch (const apache::thrift::TException& e) {
                QFAIL(qPrintable(QStringLiteral("ping %1 of 3, delayed by %2 ms, failed after %3 ms (limit %4 ms): %5")
                                     .arg(i + 1)
                                     .arg(kDelay.count())
                                     .arg(took.elapsed())
                                     .arg(kLimit.count())
                                     .arg(QString::fromUtf8(e.what()))));
            }
        }

        const std::string trickled = hostile::httpResponse(hostile::pingReply(9));
        // The whole trickled reply would take this long: far past the limit.
        const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(kTrickle * trickled.size());
        QVERIFY(whole > 2 * kLimit);
        fixture.server().faults().rawResponse("qv:ping", trickled, kTrickle);
        QElapsedTimer timer;
        timer.start();
        try {
            client.ping(9);
            QFAIL("a trickled reply outlasted the call limit");
        } catch (const TTransportException& e) {
            QVERIFY2(e.getType() == TTransportException::TIMED_OUT, e.what());
        } catch (const apache::thrift::TException& e) {
            QFAIL(qPrintable(QStringLiteral("the trickled reply failed otherwise than by the limit: %1")
                                 .arg(QString::fromUtf8(e.what()))));
        }
        QVERIFY2(timer.elapsed() >= kLimit.count() - 50 && timer.elapsed() < whole.count(),
                 qPrintable(QStringLiteral("ended after %1 ms, limit %2 ms, the whole reply %3 ms")
                                .arg(timer.elapsed())
                                .arg(kLimit.count())
                                .arg(whole.count())));
    }

    // Connecting ends at the connect limit when the TLS handshake never does.
    void connectDeadline()
    {
        quorvane::standin::StandinSilentListener silent;
        apache::thrift::transport::KmqQuorvaneSSLSocketFactory factory;
        KmqQuorvaneTransportLimits limits;
        limits.connectTimeout = std::chrono::milliseconds(500);
        factory.setLimits(limits);
        auto socket = factory.createSocket("127.0.0.1", silent.port());

        QElapsedTimer timer;
        timer.start();
        try {
            socket->open();
            socket->write(nullptr, 0);
            QFAIL("a handshake that never ends was accepted");
        } catch (const TTransportException& e) {
            QCOMPARE(e.getType(), TTransportException::TIMED_OUT);
        }
        QVERIFY2(timer.elapsed() >= 450 && timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(silent.accepted(), 1);
        QVERIFY(!socket->isOpen());
    }
};

QTEST_GUILESS_MAIN(ReplyLimitsTest)
#include "tst_replylimits.moc"
