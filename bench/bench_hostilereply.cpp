// Memory of one hostile reply: what reading and converting a reply of empty
// records costs the console at its default limits (64 MiB of body), as the
// process's peak resident memory.
//
//   bench_hostilereply [records] [padding-MiB]   (defaults: 1048575, 0)
//
// The reply of getAllData carries `records` empty Wake-on-LAN records (one
// byte each on the wire; 1 048 575 is the most the entry limit of a 64 MiB
// reply lets a list claim) and `padding-MiB` of text in an unknown field
// after them, so that the body itself can be as large as the limit. It is
// read through the console's transport and protocol, from memory instead of
// a socket, and the records are converted as the load converts them. Prints
// whether the reply was refused, the memory charged and the peak resident
// memory, before and after.

#include "HostileRepliesTestSupport.h"
#include "KmqQuorvaneBinaryProtocol.h"
#include "KmqQuorvaneHttpClient.h"
#include "KmqQuorvaneTransportLimits.h"
#include "QuorvaneService.h"
#include "server/QWOL.h"

#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/transport/TVirtualTransport.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace apache::thrift;
namespace hostile = quorvane::testsupport::hostile;

namespace {

// The server's side of one exchange: the request is swallowed, the reply is
// read from memory.
class OneReply : public transport::TVirtualTransport<OneReply> {
public:
    explicit OneReply(std::string reply)
        : reply_(std::move(reply))
    {
    }
    bool isOpen() const override { return true; }
    void open() override {}
    void close() override {}
    uint32_t read(uint8_t* buf, uint32_t len)
    {
        len = static_cast<uint32_t>(std::min<size_t>(len, reply_.size() - position_));
        if (len == 0)
            throw transport::TTransportException(transport::TTransportException::END_OF_FILE);
        std::memcpy(buf, reply_.data() + position_, len);
        position_ += len;
        return len;
    }
    void write(const uint8_t*, uint32_t) {}
    void flush() override {}

private:
    std::string reply_;
    size_t position_ = 0;
};

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    const uint32_t records = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1048575u;
    const uint32_t paddingMiB = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 0u;

    hostile::Bytes body = hostile::allDataResult();
    body.field(hostile::tList, 2).list(hostile::tStruct, records);
    body.raw(std::string(records, char(hostile::tStop)));
    if (paddingMiB > 0)
        body.field(hostile::tString, 99).str(std::string(size_t(paddingMiB) << 20, 'x'));
    body.stop().stop();
    const double before = peakMiB();
    std::printf("reply: %u empty records, body %.1f MiB; peak before %.1f MiB\n", records,
                double(body.size()) / (1024.0 * 1024.0), before);

    std::string response = hostile::httpResponse(body.data());
    body = hostile::Bytes();
    transport::KmqQuorvaneTransportLimits limits; // the defaults
    auto http = std::make_shared<transport::KmqQuorvaneHttpClient>(std::make_shared<OneReply>(std::move(response)),
                                                                   "server", "/thrift/binary", limits);
    auto binary = std::make_shared<protocol::KmqQuorvaneBinaryProtocol>(http, limits);
    veltrano::thrift::QuorvaneServiceClient client(std::make_shared<protocol::TMultiplexedProtocol>(binary, "qv"));
    veltrano::thrift::AllData data;
    try {
        client.getAllData(data, "token");
        const auto entries = veltrano::data::QWOLEntry::fromThriftList(data.wolEntries);
        std::printf("accepted: %d entries converted, %.1f MiB charged\n", int(entries.size()),
                    double(binary->memoryCharged()) / (1024.0 * 1024.0));
    } catch (const std::exception& e) {
        std::printf("refused: %s (%.1f MiB charged)\n", e.what(), double(binary->memoryCharged()) / (1024.0 * 1024.0));
    }
    std::printf("peak resident %.1f MiB (budget of a reply %.0f MiB)\n", peakMiB(),
                double(limits.replyMemoryBytes()) / (1024.0 * 1024.0));
    return 0;
}
