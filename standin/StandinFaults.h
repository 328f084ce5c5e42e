#pragma once

// Faults the stand-in injects into chosen calls, for tests of the console's
// error handling. Faults are keyed by "service:method" ("qv:getAllData");
// several faults for one method are used in the order they were added.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace quorvane::standin {

struct Fault {
    enum class Kind {
        DeclaredException, // reply with result field `exceptionId` set to an exception struct
        CloseConnection,   // close the connection without an answer
        Delay,             // wait, then answer normally
        RawReply,          // answer with `rawBody` as the HTTP body
        RawResponse,       // write `rawBody` straight onto the connection, below HTTP
        Stall,             // keep the connection open and send nothing: until the
                           // client hangs up or `delay` has passed, then close it
        SlowReply,         // the normal answer, `trickleBytes` every `trickle`
        Withhold,          // carry out the call, then send nothing of the answer:
                           // until the client hangs up or `delay` has passed
        Renegotiate,       // under TLS 1.2, ask for a renegotiation before
                           // answering; answer only once it is done
    };
    static constexpr int Always = -1;

    Kind kind = Kind::DeclaredException;
    int16_t exceptionId = 1;
    // When set, the exception struct carries it as string field 1 (for
    // exceptions with a message or reason field); otherwise it is empty.
    std::optional<std::string> exceptionMessage;
    std::chrono::milliseconds delay{0};
    std::string rawBody;
    // RawResponse: with an interval, one byte at a time that far apart;
    // then `fillerBytes` zero bytes, for as long as the client reads them.
    std::chrono::milliseconds trickle{0};
    uint32_t trickleBytes = 1;
    uint64_t fillerBytes = 0;
    // How many calls it hits; Always for every call.
    int times = 1;
};

class StandinFaults {
public:
    // The declared exception under result field id `exceptionId`.
    void throwDeclared(const std::string& serviceMethod, int16_t exceptionId,
                       std::optional<std::string> message = std::nullopt, int times = 1);
    // Unauthorized: result field id 1 with an empty struct.
    void throwUnauthorized(const std::string& serviceMethod, int times = 1);
    void closeConnection(const std::string& serviceMethod, int times = 1);
    void delay(const std::string& serviceMethod, std::chrono::milliseconds delay, int times = 1);
    // A server that stops answering but keeps the connection open.
    void stall(const std::string& serviceMethod, std::chrono::milliseconds atMost = std::chrono::minutes(5),
               int times = 1);
    // The right answer over a slow link: one byte of the HTTP response at a
    // time, `interval` apart.
    void slowReply(const std::string& serviceMethod, std::chrono::milliseconds interval, int times = 1);
    // The right answer over a slow but steady link: `bytes` of the HTTP
    // response at a time, `interval` apart.
    void steadyReply(const std::string& serviceMethod, uint32_t bytes, std::chrono::milliseconds interval,
                     int times = 1);
    // A server that carries out the call and then sends no answer, keeping
    // the connection open (as when the answer is lost on the way).
    void withholdAnswer(const std::string& serviceMethod,
                        std::chrono::milliseconds atMost = std::chrono::minutes(5), int times = 1);
    // A server that asks the client for a TLS renegotiation in the middle
    // of the call (TLS 1.2 and older only) and answers only after it; a
    // client that refuses gets the connection closed instead.
    void renegotiate(const std::string& serviceMethod, int times = 1);

    // What came of the renegotiations asked for so far (under TLS 1.3 there
    // is none to ask for: the connection is closed without counting).
    struct Renegotiations {
        int asked = 0;
        int completed = 0;
    };
    void noteRenegotiation(bool completed);
    Renegotiations renegotiations();
    void rawReply(const std::string& serviceMethod, std::string body, int times = 1);
    // The whole HTTP response as given (status line, headers, body), written
    // onto the connection as it stands; the connection stays open after it.
    // For servers that break HTTP or time: see Fault::trickle and fillerBytes.
    void rawResponse(const std::string& serviceMethod, std::string response,
                     std::chrono::milliseconds trickle = std::chrono::milliseconds(0),
                     uint64_t fillerBytes = 0, int times = 1);

    // A server that gives up on a large request while the client is still
    // sending it: once the header of a request whose body is larger than
    // `bytes` has come, it reads no more of it, closes its side of the
    // connection and then resets it, so that the client's next write is
    // refused as a broken pipe. Not tied to a method: the method stands in
    // the body that is never read.
    void resetLargeRequest(uint64_t bytes, int times = 1);
    // Whether a request with a body of `bytes` is to be reset so; used up
    // by one.
    bool takeLargeRequestReset(uint64_t bytes);

    void add(const std::string& serviceMethod, Fault fault);
    void clear();

    // The fault for this call, used up by one; nothing when none is pending.
    std::optional<Fault> take(const std::string& serviceMethod);

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<Fault>> faults_;
    Renegotiations renegotiations_;
    // resetLargeRequest: the least body that is reset, and how many times.
    uint64_t resetAbove_ = 0;
    int resets_ = 0;
};

} // namespace quorvane::standin
