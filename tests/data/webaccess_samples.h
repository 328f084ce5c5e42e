#pragma once

// The stand-in server's web-access sample data, as the console receives it:
// each record written and read back through the binary protocol, so that the
// set flags are those a reader leaves.

#include "webaccess/WebAccessStandin.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>

namespace webaccesssamples {

template <typename Record>
Record overTheWire(const Record& record)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    record.write(&protocol);
    Record received;
    received.read(&protocol);
    return received;
}

inline veltrano::thrift::rdwebaccess::AllData sampleData()
{
    quorvane::standin::StandinContext context;
    quorvane::standin::WebAccessStandin standin(context);
    return overTheWire(standin.data());
}

} // namespace webaccesssamples
