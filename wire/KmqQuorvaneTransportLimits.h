#pragma once

// What one server may cost the console, in time and memory: every limit of
// the transport stack in one place.
//
// - Connecting (TCP connect and TLS handshake together) ends within
//   connectTimeout after the socket is opened.
// - Every remote call (writing the request and reading the whole reply) ends
//   within callTimeout, however slowly the server trickles its bytes.
// - The calls of one user action (a connect with its loads, a refresh, a
//   save with its reload) end within callTimeout all together: the owner
//   of the socket sets that deadline (setActionDeadline).
// - A call the socket marks as periodic (a status poll, the connection check)
//   also ends when the server sends nothing for pollSilence: a server that
//   stops answering but keeps the connection open costs the window that
//   long, not the whole call limit. A periodic call as a whole (all its
//   calls, when it makes several) ends within pollTimeout.
// - Once an answer has begun, every minimumRateWindow of it must bring
//   minimumRateBytes at least, whatever the limits above still allow: a
//   server that trickles its answer fails long before them, while a slow but
//   steady link stays far above the minimum.
// - A reply body is at most maxReplyBytes. A string claims at most as much;
//   all lists, sets and maps of one reply together claim at most one entry
//   per kBytesPerEntry bytes of that limit. Every claimed size is checked
//   against these limits and against the bytes the reply still holds before
//   anything is allocated for it.
// - What reading one reply may allocate is bounded too (replyMemoryBytes):
//   every claimed entry is charged what it costs in memory once read (a
//   record kRecordBytes, the most any record of a list takes; a string or a
//   number its slot; a map entry its node), and every string its bytes. An
//   empty record is one byte on the wire and hundreds in memory: without this
//   bound a reply of empty records within the body limit would cost many
//   times that limit.
//
// The largest replies of a server with 10 000 entries per list are about
// 6 MB; the defaults leave a wide margin and the application context lets
// settings raise them.

#include <thrift/transport/TTransportException.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace apache::thrift::transport {

struct KmqQuorvaneTransportLimits {
    static constexpr int kDefaultConnectTimeoutSeconds = 15;
    static constexpr int kDefaultCallTimeoutSeconds = 120;
    static constexpr int kDefaultPollSilenceSeconds = 10;
    // A gateway monitoring list of 5 000 sessions (about 1 MB) takes about
    // 20 s at 50 KB/s: a poll gets half as long again.
    static constexpr int kDefaultPollTimeoutSeconds = 30;
    static constexpr uint32_t kDefaultMinimumRateBytes = 1024;
    static constexpr int kDefaultMinimumRateSeconds = 10;
    static constexpr uint32_t kDefaultMaxReplyMegabytes = 64;
    // Status line, headers and chunk lines of one reply, beyond its body.
    static constexpr uint32_t kMaxHeaderBytes = 64 * 1024;
    // Body bytes per list, set or map entry of the entry budget of a reply.
    static constexpr uint32_t kBytesPerEntry = 64;
    // The largest body the protocol's 32-bit sizes allow.
    static constexpr uint32_t kMaxReplyBytesCeiling = 0x7fffffffu;
    // Memory charged per record of a list, set or map (the largest record
    // of a list takes 536 bytes, with the allocator's share about 550).
    static constexpr uint32_t kRecordBytes = 640;
    // What a reply may allocate, whatever its limit: small limits still
    // read their replies' records.
    static constexpr uint64_t kMinReplyMemoryBytes = 16 * 1024 * 1024;

    std::chrono::milliseconds connectTimeout{kDefaultConnectTimeoutSeconds * 1000};
    std::chrono::milliseconds callTimeout{kDefaultCallTimeoutSeconds * 1000};
    std::chrono::milliseconds pollSilence{kDefaultPollSilenceSeconds * 1000};
    std::chrono::milliseconds pollTimeout{kDefaultPollTimeoutSeconds * 1000};
    // 0: no minimum rate.
    uint32_t minimumRateBytes = kDefaultMinimumRateBytes;
    std::chrono::milliseconds minimumRateWindow{kDefaultMinimumRateSeconds * 1000};
    uint32_t maxReplyBytes = kDefaultMaxReplyMegabytes * 1024 * 1024;

    uint32_t replyBytes() const { return std::clamp<uint32_t>(maxReplyBytes, 1, kMaxReplyBytesCeiling); }
    int32_t maxStringBytes() const { return static_cast<int32_t>(replyBytes()); }
    int32_t maxContainerEntries() const
    {
        return static_cast<int32_t>(std::max<uint32_t>(1, replyBytes() / kBytesPerEntry));
    }
    // What reading one reply may allocate: as much as its body may hold
    // (64 MiB by default), at least kMinReplyMemoryBytes. A reply as large as
    // the largest replies of 10 000 entries per list takes about a tenth.
    uint64_t replyMemoryBytes() const { return std::max<uint64_t>(kMinReplyMemoryBytes, replyBytes()); }
};

// Which limit ended a call (see KmqQuorvaneTimeLimitException).
enum class KmqQuorvaneTimeLimit {
    Connect,  // connectTimeout: connecting with the handshake
    Call,     // callTimeout: one call
    Action,   // callTimeout: all calls of one user action together
    Poll,     // pollTimeout: one periodic call as a whole
    Silence,  // pollSilence: no byte in a periodic call for that long
    Rate,     // minimumRateBytes per minimumRateWindow once the answer began
};

// A call ended by one of the time limits: a TIMED_OUT transport failure that
// says which limit it was, how long that limit is and whether any of the
// server's answer had arrived by then.
class KmqQuorvaneTimeLimitException : public TTransportException {
public:
    KmqQuorvaneTimeLimitException(KmqQuorvaneTimeLimit limit, std::chrono::milliseconds length, bool answerBegun,
                                  const std::string& message)
        : TTransportException(TIMED_OUT, message)
        , limit_(limit)
        , length_(length)
        , answerBegun_(answerBegun)
    {
    }

    KmqQuorvaneTimeLimit limit() const { return limit_; }
    std::chrono::milliseconds length() const { return length_; }
    bool answerBegun() const { return answerBegun_; }

private:
    KmqQuorvaneTimeLimit limit_;
    std::chrono::milliseconds length_;
    bool answerBegun_;
};

} // namespace apache::thrift::transport
