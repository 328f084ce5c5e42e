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
// - skipping an unknown field goes through the same checks;
// - a message, field or element type byte that names no type is refused as
//   invalid data before it is taken for one.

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
    uint32_t readFieldBegin_virt(std::string& name, TType& fieldType, int16_t& fieldId) override;
    uint32_t readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size) override;
    uint32_t readListBegin_virt(TType& elemType, uint32_t& size) override;
    uint32_t readSetBegin_virt(TType& elemType, uint32_t& size) override;
    uint32_t skip_virt(TType type) override;

    void checkReadBytesAvailable(TList& list) override;
    void checkReadBytesAvailable(TSet& set) override;
    void checkReadBytesAvailable(TMap& map) override;

    // What the reply being read has been charged in memory so far.
    uint64_t memoryCharged() const { return memoryBudget_ - memoryLeft_; }

private:
    void checkStringSize(int32_t size);
    // The type a byte of the reply names; unknown codes throw.
    uint32_t readType(const char* what, TType& type);
    // A container's size, checked as the binary protocol does.
    uint32_t readContainerSize(uint32_t& size);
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
