#pragma once

// A stand-in whose texts are long on the wire while it stores short ones:
// replies are written through a protocol that writes a string as the
// stored string followed by one long filler, shared by every reply (written
// from it, never copied into a reply's records), and requests are read
// through one that takes that filler off again, so that a key the console
// sends back (a user name, a token) finds its record as stored.
//
// Every string of every reply, or only the strings a test marked (stored
// with kLongTextMarker before them): a field added to a record later is long
// too, without a list of fields. Binary fields (icons, pictures) are left as
// they are, and so are the strings under fields or in replies of methods
// named as kept (the logon's token, the versions the console checks).

#include <thrift/protocol/TProtocol.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace quorvane::standin {

// Stored before a string, this marks it long when only marked ones are.
inline const std::string kLongTextMarker = "\x01long\x01";

struct LongTextOptions {
    // Written after every long string; none: replies as stored.
    std::shared_ptr<const std::string> filler;
    // Every string, or only those stored with kLongTextMarker.
    bool everyString = true;
    // Replies of these methods (without the service's prefix) are written as
    // stored.
    std::set<std::string> keptMethods;
    // Strings under fields of these names are written as stored.
    std::set<std::string> keptFields;
};

// A transport that sends a shared text from where it is kept: the text goes
// to the wire from it when the message is sent, never copied into the
// message's buffer, so that a reply carrying it many times costs its own
// bytes only. The long-text writer hands the filler to a transport that is
// one; to any other it writes the filler's bytes.
class SharedTextSink {
public:
    // `text` follows what was written so far; it is held until the message
    // is sent.
    virtual void writeShared(std::shared_ptr<const std::string> text) = 0;

protected:
    ~SharedTextSink() = default;
};

class StandinLongTexts {
public:
    void set(LongTextOptions options);
    void clear() { set({}); }
    LongTextOptions options() const;

    // What a test stores for `text`: one of more than a thousand characters
    // as kLongTextMarker, the marked strings then written as `text` (and
    // only those); a shorter one as it is, long texts off.
    std::string storedFor(const std::string& text);

    // `out` writing long texts, `in` taking their filler off; each as it is
    // when long texts are off.
    std::shared_ptr<apache::thrift::protocol::TProtocol>
    writer(std::shared_ptr<apache::thrift::protocol::TProtocol> out) const;
    std::shared_ptr<apache::thrift::protocol::TProtocol>
    reader(std::shared_ptr<apache::thrift::protocol::TProtocol> in) const;

    // The bytes of long texts written on the wire so far, by every stand-in
    // of the process: what a client had to read of them.
    static std::uint64_t bytesWritten();

private:
    std::shared_ptr<const LongTextOptions> current() const;

    mutable std::mutex mutex_;
    std::shared_ptr<const LongTextOptions> options_;
};

} // namespace quorvane::standin
