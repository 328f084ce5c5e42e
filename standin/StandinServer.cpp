/*
 * Runs a Thrift server over TLS and HTTP that answers the console's calls from in-memory services
 * and can misbehave on request. The TLS factory makes the socket of each connection, the HTTP
 * layer on top checks the request line, and StandinProcessor reads the call once, journals it,
 * applies a pending fault or replays the kept bytes to the services. Journal, faults and long-text
 * settings are shared by reference with the connection threads, so StandinServer must outlive
 * them; its destructor stops the server and joins the serving thread for that reason.
 */
#include "StandinServer.h"

#include "KmqQuorvaneSSLSocketFactory.h"
#include "ServiceRegistry.h"
#include "StandinLongTexts.h"
#include "main/MainStandin.h"

#include <thrift/TProcessor.h>
#include <thrift/processor/TMultiplexedProcessor.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/server/TThreadedServer.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/THttpServer.h>
#include <thrift/transport/TSSLServerSocket.h>
#include <thrift/transport/TSSLSocket.h>
#include <thrift/transport/TVirtualTransport.h>

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

namespace quorvane::standin {

using apache::thrift::TProcessor;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TBinaryProtocolFactory;
using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TType;
using apache::thrift::transport::THttpServer;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TTransport;
using apache::thrift::transport::TTransportException;
using apache::thrift::transport::TTransportFactory;

namespace {

constexpr const char* kThriftPath = "/thrift/binary";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    // An empty file gives an empty string here, not an exception.
    text << in.rdbuf();
    return text.str();
}

std::string trim(std::string text)
{
    const char* blanks = " \t\r\n";
    // On a text of blanks only, the first search finds nothing and the whole text is erased. The
    // second search then returns npos, and npos + 1 wraps to 0, a valid position in the empty
    // string.
    text.erase(0, text.find_first_not_of(blanks));
    text.erase(text.find_last_not_of(blanks) + 1);
    return text;
}

// Breaks the connection under `transport` off while its client still sends
// (see StandinFaults::resetLargeRequest); defined with the TLS socket.
[[noreturn]] void breakOffRequest(TTransport& transport);

// ---------------------------------------------------------------------------
// HTTP: remembers the request line and Host header of the request being read
// and refuses everything but POST on the service path; breaks off a large
// request when the faults say so.

class StandinHttpServer : public THttpServer, public SharedTextSink {
public:
    StandinHttpServer(std::shared_ptr<TTransport> transport, StandinJournal& journal, StandinFaults& faults)
        : THttpServer(std::move(transport))
        , journal_(journal)
        , faults_(faults)
    {
    }

    // Noted where it stands in the reply; sent from where it is kept.
    void writeShared(std::shared_ptr<const std::string> text) override
    {
        uint8_t* buffer = nullptr;
        uint32_t length = 0;
        // The buffer's present length is the place of the text: with 40 bytes written so far it is
        // noted at 40, and flush() sends it after the first 40 bytes.
        writeBuffer_.getBuffer(&buffer, &length);
        // Has to come before the next line, which moves the pointer away.
        sharedBytes_ += text->size();
        shared_.emplace_back(length, std::move(text));
    }

    // Sends the reply as THttpServer does, with the shared texts written to
    // the connection in their places from where they are kept; then lets go
    // of a buffer a long message grew, rather than keeping it for the
    // connection's life.
    void flush() override
    {
        if (shared_.empty()) {
            THttpServer::flush();
        } else {
            // From here on the steps of the base class's flush are done by hand, because the body
            // no longer lies in one buffer.
            resetConsumedMessageSize();
            uint8_t* buffer = nullptr;
            uint32_t length = 0;
            writeBuffer_.getBuffer(&buffer, &length);
            // Summed in 64 bits: with many long texts a 32-bit sum would wrap and announce a wrong
            // Content-Length.
            const uint64_t total = length + sharedBytes_;
            if (total > std::numeric_limits<uint32_t>::max()) {
                // Drops the reply before throwing, so that nothing of it can slip into a later
                // message.
                dropShared();
                writeBuffer_.resetBuffer();
                throw TTransportException(TTransportException::BAD_ARGS, "reply longer than HTTP/1.1 here sends");
            }
            const std::string header = getHeader(static_cast<uint32_t>(total));
            transport_->write(reinterpret_cast<const uint8_t*>(header.data()), static_cast<uint32_t>(header.size()));
            uint32_t sent = 0;
            for (const auto& [at, text] : shared_) {
                // Sends the buffer's bytes since the previous text, then the text. With texts
                // noted at 40 and 60 in a buffer of 70 bytes, that is 40 bytes, text, 20 bytes,
                // text, and the write after the loop sends the last 10. It relies on the positions
                // rising, which they do because the buffer only grows while a reply is written.
                transport_->write(buffer + sent, at - sent);
                sent = at;
                for (size_t from = 0; from < text->size();) {
                    const auto piece = static_cast<uint32_t>(std::min<size_t>(text->size() - from, kSharedPiece));
                    transport_->write(reinterpret_cast<const uint8_t*>(text->data() + from), piece);
                    from += piece;
                }
            }
            transport_->write(buffer + sent, length - sent);
            transport_->flush();
            dropShared();
            writeBuffer_.resetBuffer();
            // As in the base class: the next read has to begin with a status line and headers.
            readHeaders_ = true;
        }
        if (writeBuffer_.getBufferSize() > kKeptBuffer)
            writeBuffer_.resetBuffer(kKeptBuffer);
        // Resetting drops the content, so the read buffer is shrunk only when nothing unread is
        // left in it.
        if (readBuffer_.available_read() == 0 && readBuffer_.getBufferSize() > kKeptBuffer)
            readBuffer_.resetBuffer(kKeptBuffer);
    }

    const std::string& requestLine() const { return requestLine_; }
    const std::string& host() const { return host_; }
    // The connection under HTTP, for answers that bypass it.
    const std::shared_ptr<TTransport>& connection() const { return transport_; }

protected:
    // A normal return lets the base class go on to the headers. A refused request is journaled and
    // answered here and then ended by the exception, so it does not get as far as the processor.
    bool parseStatusLine(char* status) override
    {
        // Copied first, since the base class cuts the line up in place.
        requestLine_ = trim(status);
        // Otherwise a request without a Host header would show the host of the previous request on
        // this connection.
        host_.clear();

        std::istringstream parts(requestLine_);
        std::string method, path, version;
        parts >> method >> path >> version;
        // rfind from position 0 is a prefix test, so HTTP/1.0 and HTTP/1.1 both pass.
        if (method == "POST" && path == kThriftPath && version.rfind("HTTP/1.", 0) == 0) {
            return THttpServer::parseStatusLine(status);
        }

        JournalEntry entry;
        entry.requestLine = requestLine_;
        entry.refused = true;
        journal_.record(std::move(entry));

        // A POST that failed the test above gets 404, any other method 405 whatever its path.
        const std::string answer = method == "POST"
            ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
            : "HTTP/1.1 405 Method Not Allowed\r\nAllow: POST\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // Written below the HTTP layer, whose own flush would put a 200 status line in front.
        transport_->write(reinterpret_cast<const uint8_t*>(answer.data()),
                          static_cast<uint32_t>(answer.size()));
        transport_->flush();
        // END_OF_FILE ends the connection without further complaint.
        throw TTransportException(TTransportException::END_OF_FILE, "refused request");
    }

    void parseHeader(char* header) override
    {
        const char* colon = std::strchr(header, ':');
        // The distance to the colon makes this an exact match of the name, case ignored:
        // "Host-Extra:" has its colon at 10 and is passed over.
        if (colon && colon - header == 4 && strncasecmp(header, "Host", 4) == 0) {
            host_ = trim(colon + 1);
        }
        // Decided on the announced length alone, before the body is parsed.
        // takeLargeRequestReset() uses up a pending reset, so it stands last and is asked only for
        // this header.
        if (colon && colon - header == 14 && strncasecmp(header, "Content-Length", 14) == 0
            && faults_.takeLargeRequestReset(std::strtoull(colon + 1, nullptr, 10))) {
            breakOffRequest(*transport_);
        }
        // The base class needs the headers as well, Content-Length above all, to find the end of
        // the body.
        THttpServer::parseHeader(header);
    }

private:
    // The largest buffer a connection keeps between messages.
    static constexpr uint32_t kKeptBuffer = 1024 * 1024;
    // The most of a shared text handed to the connection at once.
    static constexpr size_t kSharedPiece = 16 * 1024 * 1024;

    // Both go together: a byte count left over would be added to the next reply's Content-Length.
    void dropShared()
    {
        shared_.clear();
        sharedBytes_ = 0;
    }

    StandinJournal& journal_;
    StandinFaults& faults_;
    std::string requestLine_;
    std::string host_;
    // The shared texts of the reply being written, each after the buffer's
    // bytes it follows.
    std::vector<std::pair<uint32_t, std::shared_ptr<const std::string>>> shared_;
    uint64_t sharedBytes_ = 0;
};

class StandinHttpServerFactory : public TTransportFactory {
public:
    StandinHttpServerFactory(StandinJournal& journal, StandinFaults& faults)
        : journal_(journal)
        , faults_(faults)
    {
    }

    // The server asks for an input and an output transport per connection, so two of these objects
    // share one socket. The input one knows the request line and host, the output one holds the
    // shared texts of the reply.
    std::shared_ptr<TTransport> getTransport(std::shared_ptr<TTransport> transport) override
    {
        return std::make_shared<StandinHttpServer>(std::move(transport), journal_, faults_);
    }

private:
    StandinJournal& journal_;
    StandinFaults& faults_;
};

// ---------------------------------------------------------------------------
// Reads from one transport while keeping a copy of every byte read.

class TeeTransport : public apache::thrift::transport::TVirtualTransport<TeeTransport> {
public:
    TeeTransport(std::shared_ptr<TTransport> source, std::shared_ptr<TMemoryBuffer> copy)
        : source_(std::move(source))
        , copy_(std::move(copy))
    {
    }

    bool isOpen() const override { return source_->isOpen(); }

    // TVirtualTransport routes the virtual read and readAll to this method, so what the protocol
    // reads through them lands in the copy too. A read may return less than len, and only the
    // bytes that came are copied.
    uint32_t read(uint8_t* buf, uint32_t len)
    {
        uint32_t got = source_->read(buf, len);
        copy_->write(buf, got);
        return got;
    }

private:
    std::shared_ptr<TTransport> source_;
    std::shared_ptr<TMemoryBuffer> copy_;
};

// ---------------------------------------------------------------------------
// Generic reading of a value whose declared type is unknown.

constexpr int kMaxDepth = 64;

// Builds a tree from the wire types alone: a struct whose field 1 is the list [7, 8] becomes a
// Struct with one List item of id 1, holding two I32 items. Each case must consume exactly its
// value, or everything read after it would be shifted.
CallValue readValue(TProtocol& in, TType type, int depth)
{
    // The argument struct is depth 0 and depth 64 is still read. Level 65 throws, so a deeply
    // nested message ends in an exception and not in an exhausted stack.
    if (depth > kMaxDepth) {
        throw TProtocolException(TProtocolException::DEPTH_LIMIT);
    }
    CallValue value;
    switch (type) {
    case apache::thrift::protocol::T_BOOL:
        value.kind = CallValue::Kind::Bool;
        in.readBool(value.boolean);
        break;
    case apache::thrift::protocol::T_BYTE: {
        value.kind = CallValue::Kind::Byte;
        // Read in the width of its wire type, then widened with its sign: the byte 0xFF becomes
        // -1.
        int8_t v = 0;
        in.readByte(v);
        value.number = v;
        break;
    }
    case apache::thrift::protocol::T_I16: {
        value.kind = CallValue::Kind::I16;
        int16_t v = 0;
        in.readI16(v);
        value.number = v;
        break;
    }
    case apache::thrift::protocol::T_I32: {
        value.kind = CallValue::Kind::I32;
        int32_t v = 0;
        in.readI32(v);
        value.number = v;
        break;
    }
    case apache::thrift::protocol::T_I64:
        value.kind = CallValue::Kind::I64;
        in.readI64(value.number);
        break;
    case apache::thrift::protocol::T_DOUBLE:
        value.kind = CallValue::Kind::Double;
        in.readDouble(value.real);
        break;
    case apache::thrift::protocol::T_STRING:
        value.kind = CallValue::Kind::String;
        // Text and binary fields share one wire type, so the bytes are taken as they are, whatever
        // their encoding.
        in.readBinary(value.text);
        break;
    case apache::thrift::protocol::T_STRUCT: {
        value.kind = CallValue::Kind::Struct;
        std::string name;
        in.readStructBegin(name);
        while (true) {
            TType fieldType;
            int16_t id = 0;
            in.readFieldBegin(name, fieldType, id);
            // The stop marker has no field end, so the loop is left before readFieldEnd().
            if (fieldType == apache::thrift::protocol::T_STOP) {
                break;
            }
            CallValue field = readValue(in, fieldType, depth + 1);
            field.id = id;
            value.items.push_back(std::move(field));
            in.readFieldEnd();
        }
        in.readStructEnd();
        break;
    }
    case apache::thrift::protocol::T_LIST:
    case apache::thrift::protocol::T_SET: {
        TType elementType;
        uint32_t size = 0;
        if (type == apache::thrift::protocol::T_LIST) {
            value.kind = CallValue::Kind::List;
            in.readListBegin(elementType, size);
        } else {
            value.kind = CallValue::Kind::Set;
            in.readSetBegin(elementType, size);
        }
        for (uint32_t i = 0; i < size; ++i) {
            // No space is reserved from the announced size: a message that announces more elements
            // than it carries fails at the read, before memory for them is taken.
            value.items.push_back(readValue(in, elementType, depth + 1));
        }
        if (type == apache::thrift::protocol::T_LIST) {
            in.readListEnd();
        } else {
            in.readSetEnd();
        }
        break;
    }
    case apache::thrift::protocol::T_MAP: {
        value.kind = CallValue::Kind::Map;
        TType keyType, valueType;
        uint32_t size = 0;
        in.readMapBegin(keyType, valueType, size);
        for (uint32_t i = 0; i < size; ++i) {
            // Keys land at even and values at odd indexes, so a map of two entries gives four
            // items.
            value.items.push_back(readValue(in, keyType, depth + 1));
            value.items.push_back(readValue(in, valueType, depth + 1));
        }
        in.readMapEnd();
        break;
    }
    default:
        // The length of an unknown type is unknown too, so nothing after it could be read.
        throw TProtocolException(TProtocolException::INVALID_DATA, "unexpected field type");
    }
    return value;
}

// ---------------------------------------------------------------------------
// The server side of one TLS connection, able to ask its client for a
// renegotiation.

class StandinTlsSocket : public apache::thrift::transport::TSSLSocket {
public:
    StandinTlsSocket(std::shared_ptr<apache::thrift::transport::SSLContext> ctx, THRIFT_SOCKET socket,
                     std::shared_ptr<THRIFT_SOCKET> interruptListener)
        : TSSLSocket(std::move(ctx), socket, std::move(interruptListener))
    {
        // Makes this side accept the handshake. The base factory would set it on its own sockets,
        // but StandinTlsFactory creates these itself.
        server(true);
    }

    // Asks for a renegotiation and waits until it is done: true when it
    // was, false when the client refused it (the connection is then broken)
    // or `atMost` passed; nothing when the connection's protocol has no
    // renegotiation (TLS 1.3).
    std::optional<bool> renegotiate(std::chrono::milliseconds atMost)
    {
        if (ssl_ == nullptr || SSL_version(ssl_) > TLS1_2_VERSION) {
            return std::nullopt;
        }
        const int fd = getSocketFD();
        // Without blocking, each OpenSSL call returns with "want read" or "want write" and the
        // loop can check the deadline. The old flags are put back at the end for the connection's
        // normal use.
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        const auto until = std::chrono::steady_clock::now() + atMost;
        bool done = false;
        if (SSL_renegotiate(ssl_) == 1) {
            // Sends the request; reading then runs the client's side of the
            // new handshake, or meets its refusal.
            int step = SSL_do_handshake(ssl_);
            while (std::chrono::steady_clock::now() < until) {
                int error = SSL_ERROR_NONE;
                // The last call did not finish. Waiting for the socket is normal; another error
                // means the handshake failed, and done stays false.
                if (step <= 0) {
                    error = SSL_get_error(ssl_, step);
                    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                        break;
                    }
                }
                // Asked before polling, because the read that completes the handshake usually ends
                // in "want read" itself, and waiting for more bytes would only cost time.
                if (!SSL_renegotiate_pending(ssl_)) {
                    done = true;
                    break;
                }
                if (error != SSL_ERROR_NONE) {
                    pollfd watch{fd, short(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
                    ::poll(&watch, 1, 50);
                }
                // One byte is enough, as the read only serves to make OpenSSL process the client's
                // handshake messages.
                char byte = 0;
                step = SSL_read(ssl_, &byte, 1);
                if (step > 0) {
                    break; // request bytes where the handshake belonged
                }
            }
        }
        // OpenSSL keeps its errors in a queue per thread; what is left there could be taken for
        // the cause of a later failure.
        ERR_clear_error();
        ::fcntl(fd, F_SETFL, flags);
        return done;
    }

    // Reads no more: closes this side of the connection (the client's end
    // stands half-closed while it sends on), then, with the client's bytes
    // unread, resets it. No farewell of TLS follows: the connection is gone.
    void breakOff()
    {
        if (ssl_ != nullptr) {
            SSL_set_quiet_shutdown(ssl_, 1);
        }
        const int fd = getSocketFD();
        ::shutdown(fd, SHUT_WR);
        // The client takes the close in before the reset.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Lingering on, with a time of zero: close() then discards what is queued and resets the
        // connection rather than ending it in order.
        const linger abort{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
};

void breakOffRequest(TTransport& transport)
{
    // On a transport that is not our TLS socket only the exception below takes effect, and the
    // connection ends without the reset being prepared.
    if (auto* tls = dynamic_cast<StandinTlsSocket*>(&transport)) {
        tls->breakOff();
    }
    // END_OF_FILE ends the connection without further complaint; the
    // socket's close then sends the reset.
    throw TTransportException(TTransportException::END_OF_FILE, "request broken off");
}

// ---------------------------------------------------------------------------
// In front of the multiplexed processor: journal and faults.

class StandinProcessor : public TProcessor {
public:
    StandinProcessor(std::shared_ptr<TProcessor> inner, StandinJournal& journal, StandinFaults& faults,
                     const StandinLongTexts& longTexts)
        : inner_(std::move(inner))
        , journal_(journal)
        , faults_(faults)
        , longTexts_(longTexts)
    {
    }

    // Reads the whole call through a tee first and only then chooses between a fault and the
    // services, which read the kept copy instead of the connection. Returning true keeps the
    // connection for a further request, false ends it.
    bool process(std::shared_ptr<TProtocol> in, std::shared_ptr<TProtocol> out,
                 void* connectionContext) override
    {
        std::shared_ptr<TTransport> source = in->getTransport();
        auto copy = std::make_shared<TMemoryBuffer>();
        TBinaryProtocol reader(std::make_shared<TeeTransport>(source, copy));

        std::string name;
        TMessageType type;
        int32_t seqid = 0;
        reader.readMessageBegin(name, type, seqid);
        JournalEntry entry;
        entry.arguments = readValue(reader, apache::thrift::protocol::T_STRUCT, 0);
        reader.readMessageEnd();
        // The services read from memory later on, so the real transport has to be told here that
        // the request is finished.
        source->readEnd();
        // Copies the bytes without moving the buffer's read position, so the same buffer can still
        // be replayed below.
        entry.message = copy->getBufferAsString();

        // "qv:logon" becomes "qv" and "logon". Without a colon the service stays empty, and the
        // key used for faults is ":logon".
        auto separator = name.find(':');
        if (separator == std::string::npos) {
            entry.method = name;
        } else {
            entry.service = name.substr(0, separator);
            entry.method = name.substr(separator + 1);
        }
        if (auto http = dynamic_cast<StandinHttpServer*>(source.get())) {
            entry.requestLine = http->requestLine();
            entry.host = http->host();
        }
        // Both strings are needed after the entry has been moved into the journal.
        const std::string key = entry.serviceMethod();
        const std::string method = entry.method;
        // Recorded before a fault is applied, so calls that get no answer are in the journal too.
        journal_.record(std::move(entry));

        if (auto fault = faults_.take(key)) {
            // Delay and a completed Renegotiate break out of the switch and go on to the normal
            // answer at the end; the other kinds return from here.
            switch (fault->kind) {
            case Fault::Kind::CloseConnection:
                out->getTransport()->close();
                return false;
            case Fault::Kind::Delay:
                std::this_thread::sleep_for(fault->delay);
                break;
            case Fault::Kind::DeclaredException:
                // Takes the bare method name, as replies to multiplexed calls carry no service
                // prefix.
                writeException(*out, method, seqid, *fault);
                return true;
            case Fault::Kind::RawResponse:
                writeRawResponse(*out, *fault);
                return true;
            case Fault::Kind::Renegotiate: {
                // The TLS socket lies two layers down: the protocol's transport is the HTTP layer,
                // and that one's connection is the socket. If either cast fails, tls is null and
                // the connection is closed below.
                auto* http = dynamic_cast<StandinHttpServer*>(out->getTransport().get());
                auto* tls = http ? dynamic_cast<StandinTlsSocket*>(http->connection().get()) : nullptr;
                const std::optional<bool> done = tls ? tls->renegotiate(std::chrono::seconds(10)) : std::nullopt;
                // An empty result means that nothing was asked, so nothing is noted; false is
                // noted as a renegotiation that was not completed.
                if (done) {
                    faults_.noteRenegotiation(*done);
                }
                if (!done.value_or(false)) {
                    out->getTransport()->close();
                    return false;
                }
                break;
            }
            case Fault::Kind::Stall:
                stall(*out, fault->delay);
                return false;
            case Fault::Kind::Withhold: {
                // The call runs on the kept copy and answers into a buffer that is dropped, so its
                // effects stay while the client hears nothing.
                auto replay = std::make_shared<TBinaryProtocol>(copy);
                inner_->process(replay, std::make_shared<TBinaryProtocol>(std::make_shared<TMemoryBuffer>()),
                                connectionContext);
                stall(*out, fault->delay);
                return false;
            }
            case Fault::Kind::SlowReply: {
                // The answer the service gives, sent as one HTTP response
                // a byte at a time.
                auto body = std::make_shared<TMemoryBuffer>();
                auto replay = std::make_shared<TBinaryProtocol>(copy);
                const bool kept = inner_->process(replay, std::make_shared<TBinaryProtocol>(body), connectionContext);
                // A copy of the fault keeps its interval and piece size, while rawBody is replaced
                // by the real answer, so writeRawResponse() can send it.
                Fault slow = *fault;
                const std::string answer = body->getBufferAsString();
                // The length counts the body alone; by it the client knows when the trickling
                // answer is complete.
                slow.rawBody = "HTTP/1.1 200 OK\r\nContent-Type: application/x-thrift\r\nContent-Length: "
                    + std::to_string(answer.size()) + "\r\n\r\n" + answer;
                writeRawResponse(*out, slow);
                return kept;
            }
            case Fault::Kind::RawReply: {
                // Goes through the HTTP layer, which adds the status line and the matching length,
                // so only the body is the fault's own. RawResponse goes below that layer.
                auto transport = out->getTransport();
                transport->write(reinterpret_cast<const uint8_t*>(fault->rawBody.data()),
                                 static_cast<uint32_t>(fault->rawBody.size()));
                transport->writeEnd();
                transport->flush();
                return true;
            }
            }
        }

        // The normal path: the services read the kept message with the filler taken off and write
        // to the real output. The journal entry was made earlier and holds the strings as they
        // arrived.
        auto replay = std::make_shared<TBinaryProtocol>(copy);
        return inner_->process(longTexts_.reader(replay), longTexts_.writer(out), connectionContext);
    }

private:
    // Writes the fault's bytes below HTTP; stops quietly once the client is gone.
    static void writeRawResponse(TProtocol& out, const Fault& fault)
    {
        auto* http = dynamic_cast<StandinHttpServer*>(out.getTransport().get());
        if (!http) {
            return;
        }
        TTransport& connection = *http->connection();
        try {
            const auto* bytes = reinterpret_cast<const uint8_t*>(fault.rawBody.data());
            if (fault.trickle.count() > 0) {
                // At least 1, since a step of 0 would not advance the loop. A body of 10 bytes
                // with trickleBytes 4 goes out as 4, 4 and 2.
                const size_t step = std::max<uint32_t>(fault.trickleBytes, 1);
                for (size_t i = 0; i < fault.rawBody.size(); i += step) {
                    connection.write(bytes + i, static_cast<uint32_t>(std::min(step, fault.rawBody.size() - i)));
                    connection.flush();
                    std::this_thread::sleep_for(fault.trickle);
                }
            } else {
                connection.write(bytes, static_cast<uint32_t>(fault.rawBody.size()));
                connection.flush();
            }
            // One block of 64 KiB serves every call, so a huge fillerBytes costs no more memory.
            // With 100000 bytes to send, the rounds are 65536 and 34464.
            static const std::string zeros(64 * 1024, '\0');
            for (uint64_t left = fault.fillerBytes; left > 0;) {
                const auto n = static_cast<uint32_t>(std::min<uint64_t>(left, zeros.size()));
                connection.write(reinterpret_cast<const uint8_t*>(zeros.data()), n);
                left -= n;
            }
            connection.flush();
        } catch (const TTransportException&) {
            // The client hung up.
        }
    }

    // Holds the connection open without a byte until the client hangs up
    // (its end becomes readable) or `atMost` has passed.
    static void stall(TProtocol& out, std::chrono::milliseconds atMost)
    {
        auto* http = dynamic_cast<StandinHttpServer*>(out.getTransport().get());
        // The descriptor is what shows that the client hung up; without a socket only the time
        // limit ends the wait.
        auto* socket = http ? dynamic_cast<apache::thrift::transport::TSocket*>(http->connection().get()) : nullptr;
        const auto until = std::chrono::steady_clock::now() + atMost;
        while (std::chrono::steady_clock::now() < until) {
            if (socket) {
                pollfd watch{socket->getSocketFD(), POLLIN, 0};
                // Any result but a timeout ends the wait: a hangup, an error, or further bytes
                // from the client. Waiting 50 ms at a time keeps the time limit fairly exact.
                if (::poll(&watch, 1, 50) != 0) {
                    break;
                }
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        out.getTransport()->close();
    }

    // Writes what a generated result struct would, with only the exception's field set. The binary
    // protocol sends field ids and no names, so exceptionId alone decides which declared exception
    // the client sees.
    static void writeException(TProtocol& out, const std::string& method, int32_t seqid, const Fault& fault)
    {
        using namespace apache::thrift::protocol;
        // T_REPLY is right for a declared exception, which is part of the method's result.
        // T_EXCEPTION would be read as a TApplicationException.
        out.writeMessageBegin(method, T_REPLY, seqid);
        out.writeStructBegin("result");
        out.writeFieldBegin("exception", T_STRUCT, fault.exceptionId);
        out.writeStructBegin("exception");
        if (fault.exceptionMessage) {
            out.writeFieldBegin("message", T_STRING, 1);
            out.writeString(*fault.exceptionMessage);
            out.writeFieldEnd();
        }
        // Closes the inner struct; the result struct around it needs its own stop marker further
        // down, or the client would read past the end of the message.
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldEnd();
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeMessageEnd();
        out.getTransport()->writeEnd();
        out.getTransport()->flush();
    }

    std::shared_ptr<TProcessor> inner_;
    StandinJournal& journal_;
    StandinFaults& faults_;
    const StandinLongTexts& longTexts_;
};

// ---------------------------------------------------------------------------
// Server-side TLS: our certificate, and a note of each handshake's SNI.

class StandinTlsFactory : public apache::thrift::transport::TSSLSocketFactory {
public:
    StandinTlsFactory(StandinServer& owner, const StandinOptions& options)
    {
        server(true);
        SSL_CTX_set_tlsext_servername_callback(ctx_->get(), &StandinTlsFactory::onServerName);
        // OpenSSL passes this pointer to the static callback during handshakes, so the owner has
        // to live as long as the context is in use.
        SSL_CTX_set_tlsext_servername_arg(ctx_->get(), &owner);
        // Lets OpenSSL choose Diffie-Hellman parameters to suit the key, so DHE ciphers work
        // without a parameter file.
        SSL_CTX_set_dh_auto(ctx_->get(), 1);
        if (options.tlsMinVersion != 0 || options.tlsMaxVersion != 0) {
            // An old version needs an SSL_CTX without the library's own floor.
            SSL_CTX_clear_options(ctx_->get(), SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1);
        }
        // A version of 0 or an empty cipher list leaves the library's setting alone. The OpenSSL
        // calls return 1 on success, so a refused value makes start() throw rather than serve with
        // other settings.
        if ((options.tlsMinVersion != 0 && SSL_CTX_set_min_proto_version(ctx_->get(), options.tlsMinVersion) != 1)
            || (options.tlsMaxVersion != 0
                && SSL_CTX_set_max_proto_version(ctx_->get(), options.tlsMaxVersion) != 1)
            || (!options.tlsCiphers.empty() && SSL_CTX_set_cipher_list(ctx_->get(), options.tlsCiphers.c_str()) != 1)) {
            throw std::runtime_error("the stand-in's TLS settings were refused");
        }
    }

    // Both overloads must return a StandinTlsSocket, because breaking off a request and the
    // Renegotiate fault look for that type by dynamic_cast.
    std::shared_ptr<apache::thrift::transport::TSSLSocket> createSocket(THRIFT_SOCKET socket) override
    {
        return std::make_shared<StandinTlsSocket>(ctx_, socket, nullptr);
    }

    std::shared_ptr<apache::thrift::transport::TSSLSocket> createSocket(
        THRIFT_SOCKET socket, std::shared_ptr<THRIFT_SOCKET> interruptListener) override
    {
        return std::make_shared<StandinTlsSocket>(ctx_, socket, std::move(interruptListener));
    }

    using TSSLSocketFactory::createSocket;

private:
    static int onServerName(SSL* ssl, int*, void* arg)
    {
        // Null when the client sent no name, which is noted as an empty string.
        const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
        static_cast<StandinServer*>(arg)->noteServerName(name ? name : "");
        // The handshake goes on with the same certificate, whatever name was asked for.
        return SSL_TLSEXT_ERR_OK;
    }
};

// Lets start() wait for the outcome of listening: preServe() runs once the socket listens and
// reports success, while an exception out of serve() is reported by the serving thread.
class ReadySignal : public apache::thrift::server::TServerEventHandler {
public:
    void preServe() override { signal(nullptr); }

    void signal(std::exception_ptr failure)
    {
        // A promise can be set only once, so the first signal wins. An exception that ends serve()
        // after a successful start comes second and is dropped.
        if (done_.exchange(true)) {
            return;
        }
        if (failure) {
            promise_.set_exception(failure);
        } else {
            promise_.set_value();
        }
    }

    std::future<void> future() { return promise_.get_future(); }

private:
    std::atomic<bool> done_{false};
    std::promise<void> promise_;
};

std::string randomPassword()
{
    // Leaves out l, I, O, 0 and 1, which are easily mistaken for one another when read.
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    unsigned char bytes[20];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw std::runtime_error("no random numbers for a password");
    }
    std::string password;
    for (unsigned char b : bytes) {
        // sizeof also counts the closing null, hence the minus one: 57 characters, so a byte of 60
        // picks index 3, the letter d.
        password += alphabet[b % (sizeof alphabet - 1)];
    }
    return password;
}

} // namespace

// ---------------------------------------------------------------------------

StandinServer::StandinServer(StandinOptions options)
    : options_(std::move(options))
{
    // Files win over PEM text in the options, and a certificate is made only when neither is
    // given. One file without the other is an error rather than a reason to fall back.
    if (!options_.certificateFile.empty() || !options_.privateKeyFile.empty()) {
        if (options_.certificateFile.empty() || options_.privateKeyFile.empty()) {
            throw std::runtime_error("a certificate file needs its key file and the other way round");
        }
        certificatePem_ = readFile(options_.certificateFile);
        privateKeyPem_ = readFile(options_.privateKeyFile);
    } else if (!options_.certificatePem.empty()) {
        certificatePem_ = options_.certificatePem;
        privateKeyPem_ = options_.privateKeyPem;
    } else {
        CertificateAndKey made = createCertificate(CertificateRequest{});
        certificatePem_ = made.certificatePem;
        privateKeyPem_ = made.privateKeyPem;
    }
    // Doubles as a check that the certificate can be parsed. The private key is not tried before
    // start() loads it.
    fingerprint_ = apache::thrift::transport::certificateFingerprintFromPem(certificatePem_);
    if (fingerprint_.empty()) {
        throw std::runtime_error("the stand-in's certificate is not a PEM certificate");
    }

    StandinAccount admin = options_.admin;
    // Works on a copy, so a generated password goes to the context while options_ keeps the empty
    // one.
    if (admin.password.empty()) {
        admin.password = randomPassword();
    }
    context_.setAdminAccount(admin);
    services_ = makeAllServices(context_);
    // Looks the main service up in services_, so it has to come after they are made.
    presentOwnCertificate();
}

// The main service hands out the certificate the server presents, as the
// real server does; without this the console would show one certificate
// and be served another.
void StandinServer::presentOwnCertificate()
{
    // Does nothing when no service is named "qv" or it has another type, as the cast then gives
    // null.
    if (auto* main = dynamic_cast<MainStandin*>(findService("qv"))) {
        main->setCertificate(ServerCertificate{certificatePem_, privateKeyPem_, std::string()});
    }
}

StandinServer::~StandinServer()
{
    // The serving thread uses members of this object and must end first; destroying a std::thread
    // that is still joinable would also terminate the program.
    stop();
}

void StandinServer::start()
{
    // A second call while running changes nothing. After stop(), a new call builds a fresh server
    // around the same services and certificate.
    if (server_) {
        return;
    }
    auto multiplexed = std::make_shared<apache::thrift::TMultiplexedProcessor>();
    for (auto& service : services_) {
        // The name is the part before the colon in a call: "qv:getAllData" reaches the service
        // registered as "qv" as "getAllData".
        multiplexed->registerProcessor(service->name(), service->processor());
    }
    auto processor = std::make_shared<StandinProcessor>(multiplexed, journal_, faults_, longTexts_);

    auto tls = std::make_shared<StandinTlsFactory>(*this, options_);
    // Uses the texts the constructor took in, so a file changed on disk since then has no effect.
    tls->loadCertificateFromBuffer(certificatePem_.c_str());
    tls->loadPrivateKeyFromBuffer(privateKeyPem_.c_str());
    auto socket = std::make_shared<apache::thrift::transport::TSSLServerSocket>(
        options_.bindAddress, options_.port, tls);

    auto server = std::make_shared<apache::thrift::server::TThreadedServer>(
        processor, socket, std::make_shared<StandinHttpServerFactory>(journal_, faults_),
        std::make_shared<TBinaryProtocolFactory>());
    auto ready = std::make_shared<ReadySignal>();
    server->setServerEventHandler(ready);
    std::future<void> listening = ready->future();

    // The lambda holds its own references to server and ready, so both last as long as the thread
    // does, even when start() throws.
    thread_ = std::thread([server, ready] {
        try {
            server->serve();
        } catch (...) {
            ready->signal(std::current_exception());
        }
    });
    try {
        // Blocks until the server listens or has failed, and rethrows what serve() threw, for
        // instance when the port is taken. The thread is then joined, because assigning a new one
        // to thread_ in a later start() would otherwise terminate the program.
        listening.get();
    } catch (...) {
        thread_.join();
        throw;
    }
    server_ = server;
    // Asked only once the socket listens: with port 0 in the options the system picks the port at
    // that point.
    port_ = socket->getPort();
}

void StandinServer::stop()
{
    if (!server_) {
        return;
    }
    // Makes serve() return, which the join below waits for. serve() waits for its open connections
    // in turn, so a Delay fault still sleeping holds stop() up until it is over.
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

bool StandinServer::isRunning() const
{
    return server_ != nullptr;
}

int StandinServer::port() const
{
    // stop() does not clear it, so it then still gives the last port.
    return port_;
}

std::vector<std::string> StandinServer::tlsServerNames() const
{
    std::lock_guard<std::mutex> lock(serverNamesMutex_);
    return serverNames_;
}

void StandinServer::noteServerName(const std::string& name)
{
    // Called from TLS handshakes on connection threads while a test may be reading the list.
    std::lock_guard<std::mutex> lock(serverNamesMutex_);
    serverNames_.push_back(name);
}

void StandinServer::reset()
{
    {
        // Held over all the resets and the certificate, so code that takes this mutex cannot see
        // some services reset and others not.
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        for (auto& service : services_) {
            service->reset();
        }
        presentOwnCertificate();
    }
    // These have their own locks and are cleared after the context's mutex is released. The server
    // keeps running throughout, with its port, certificate and open connections unchanged.
    journal_.clear();
    faults_.clear();
    longTexts_.clear();
    std::lock_guard<std::mutex> lock(serverNamesMutex_);
    serverNames_.clear();
}

// services_ keeps ownership of the returned object, and an unknown name gives nullptr.
StandinService* StandinServer::findService(const std::string& name)
{
    for (auto& service : services_) {
        if (service->name() == name) {
            return service.get();
        }
    }
    return nullptr;
}

} // namespace quorvane::standin
