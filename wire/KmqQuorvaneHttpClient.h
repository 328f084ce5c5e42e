#pragma once

// The HTTP client transport under every service client of the console: a
// THttpClient that reads exactly one reply per request, within the limits of
// KmqQuorvaneTransportLimits.
//
// - One exchange runs from the first byte written for a request to readEnd()
//   after its reply. When the transport below is a KmqQuorvaneSSLSocket, the
//   call deadline runs for exactly that span.
// - The reply's body is read whole (or chunk by chunk) and never beyond:
//   asking for more than it holds fails at once instead of waiting on the
//   open connection. The bytes it still holds are kept as the transport's
//   remaining message size, so the protocol can check a claimed size against
//   them before allocating anything.
// - A Content-Length above the body limit fails before the body is read;
//   header lines, chunk framing and chunked bodies are held to the limits by
//   a byte budget below the HTTP parser.
// - An exchange that fails half-way drops the connection: nothing of a
//   broken reply can be taken for the answer to a later call.
// - The request and reply buffers are wiped after each exchange and when the
//   transport goes: they carry the session token and whatever secrets the
//   calls carry. A wipe covers the bytes written into a buffer since the
//   last one, not the whole block a large reply once grew it to.

#include "KmqQuorvaneTransportLimits.h"

#include <thrift/transport/THttpClient.h>

#include <cstdint>
#include <memory>
#include <string>

namespace apache::thrift::transport {

class KmqQuorvaneSSLSocket;
class KmqQuorvaneReplyBudget;

class KmqQuorvaneHttpClient : public THttpClient {
public:
    KmqQuorvaneHttpClient(std::shared_ptr<TTransport> transport, std::string host, std::string path,
                          const KmqQuorvaneTransportLimits& limits = {});
    ~KmqQuorvaneHttpClient() override;

    const KmqQuorvaneTransportLimits& limits() const { return limits_; }

    // True once the request of the running (or last) exchange was written
    // whole: a call that fails after that may have been carried out.
    bool requestSent() const { return requestSent_; }

    void open() override;
    void close() override;
    void flush() override;
    uint32_t readEnd() override;

    uint32_t read_virt(uint8_t* buf, uint32_t len) override;
    uint32_t readAll_virt(uint8_t* buf, uint32_t len) override;
    void write_virt(const uint8_t* buf, uint32_t len) override;

protected:
    void parseHeader(char* header) override;

private:
    enum class Exchange {
        Idle,    // no request under way
        Request, // a request is being written
        Reply,   // the request was sent; its reply is being read
        Broken,  // an exchange failed half-way; the connection was dropped
    };

    void beginExchange();
    void checkUsable();
    void breakExchange() noexcept;
    uint32_t readBody(uint8_t* buf, uint32_t len);
    // readAll_virt where the buffer holds less than asked: the body read on.
    uint32_t readAllFetching(uint8_t* buf, uint32_t len);
    // Reads the headers when a reply starts, then its whole body or its
    // next chunk into the read buffer; the bytes added.
    uint32_t fetchBody();
    // readContent into a read buffer that is wiped whenever it grows.
    uint32_t readContentWiped(uint32_t size);
    uint64_t chunkSize(const char* line) const;
    void updateRemaining();
    // Overwrites everything the HTTP buffers hold or held.
    void wipeBuffers() noexcept;

    KmqQuorvaneTransportLimits limits_;
    std::shared_ptr<KmqQuorvaneReplyBudget> budget_;
    std::shared_ptr<KmqQuorvaneSSLSocket> socket_;
    Exchange exchange_ = Exchange::Idle;
    bool bodyComplete_ = false;
    bool requestSent_ = false;
    uint64_t bodyReceived_ = 0;
    // How far into their blocks the request and reply buffers were written
    // since their last wipe: what the next wipe overwrites.
    uint32_t writeWritten_ = 0;
    uint32_t readWritten_ = 0;
};

} // namespace apache::thrift::transport
