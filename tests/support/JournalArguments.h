#pragma once

// The arguments of a call as the stand-in's journal kept it, read back with
// the binary protocol the console wrote them in.

#include "StandinJournal.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::testsupport {

template <typename Args>
Args sentArguments(const quorvane::standin::JournalEntry& entry)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    buffer->write(reinterpret_cast<const uint8_t*>(entry.message.data()), static_cast<uint32_t>(entry.message.size()));
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    std::string name;
    apache::thrift::protocol::TMessageType type;
    int32_t seqid = 0;
    protocol.readMessageBegin(name, type, seqid);
    Args args;
    args.read(&protocol);
    return args;
}

} // namespace quorvane::testsupport
