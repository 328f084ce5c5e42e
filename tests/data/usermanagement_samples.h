#pragma once

// The stand-in server's user database, as the console receives it from
// getUserDatabase: written and read back through the binary protocol.

#include "main/MainStandin.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>

namespace usermanagementsamples {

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

inline veltrano::thrift::common::QVUserDatabase sampleDatabase()
{
    quorvane::standin::StandinContext context;
    quorvane::standin::MainStandin standin(context);
    veltrano::thrift::common::QVUserDatabase database;
    standin.getUserDatabase(database, context.issueToken());
    return overTheWire(database);
}

} // namespace usermanagementsamples
