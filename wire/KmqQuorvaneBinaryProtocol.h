#pragma once

// The binary protocol of the console's calls: Thrift's TBinaryProtocol with
// its lenient reading and strict writing, given string and container limits
// (see KmqQuorvaneTransportLimits), and stricter about what a reply claims:
//
// - a string, list, set or map size is checked before anything is allocated
//   for it: against the limits and against the bytes the reply still holds
//   (the transport's remaining message size, which KmqQuorvaneHttpClient
//   keeps exact); every entry is taken to need at least one byte, an empty
//   record included;
// - all lists, sets and maps of one reply together may claim at most the
//   container limit of entries, so nested containers cannot multiply it;
// - what the claimed entries and strings of one reply will take in memory
//   stays within the reply's memory budget (replyMemoryBytes), whatever
//   the wire's bytes expand to;
// - no arithmetic on a claimed size can overflow;
// - skipping an unknown field goes through the same checks.

#include "KmqQuorvaneTransportLimits.h"

#include <thrift/protocol/TBinaryProtocol.h>

#include <cstdint>
#include <memory>
#include <string>

namespace apache::thrift::protocol {

class KmqQuorvaneBinaryProtocol : public TBinaryProtocol {
public:
    KmqQuorvaneBinaryProtocol(std::shared_ptr<transport::TTransport> transport,
                              const transport::KmqQuorvaneTransportLimits& limits = {});

    uint32_t readMessageBegin_virt(std::string& name, TMessageType& messageType, int32_t& seqid) override;
    uint32_t readString_virt(std::string& str) override;
    uint32_t readBinary_virt(std::string& str) override;
    uint32_t skip_virt(TType type) override;

    void checkReadBytesAvailable(TList& list) override;
    void checkReadBytesAvailable(TSet& set) override;
    void checkReadBytesAvailable(TMap& map) override;

    // What the reply being read has been charged in memory so far.
    uint64_t memoryCharged() const { return memoryBudget_ - memoryLeft_; }

private:
    void checkStringSize(int32_t size);
    void claimEntries(const char* what, uint32_t count, uint64_t minimumBytesEach, uint64_t memoryEach);
    void claimMemory(const char* what, uint64_t bytes);
    // At least one byte per element on the wire, whatever its type.
    uint64_t minimumBytes(TType type);
    // What an element of the type takes in its container once read.
    static uint64_t memoryBytes(TType type);

    int64_t entriesLeft_;
    uint64_t memoryBudget_;
    uint64_t memoryLeft_;
};

} // namespace apache::thrift::protocol
