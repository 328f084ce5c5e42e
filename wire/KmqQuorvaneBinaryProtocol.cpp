#include "KmqQuorvaneBinaryProtocol.h"

#include "common_types.h"
#include "webaccess_types.h"
#include "webclient_types.h"

#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TTransportException.h>

#include <algorithm>

namespace apache::thrift::protocol {

using transport::KmqQuorvaneTransportLimits;
using transport::TTransportException;

// The records of the longest lists fit the memory charged per record.
static_assert(sizeof(veltrano::thrift::rdwebaccess::Resource) <= KmqQuorvaneTransportLimits::kRecordBytes);
static_assert(sizeof(veltrano::thrift::common::RDGatewayConnectionStatistic) <= KmqQuorvaneTransportLimits::kRecordBytes);
static_assert(sizeof(veltrano::thrift::rdwebclient::ProxyStatistic) <= KmqQuorvaneTransportLimits::kRecordBytes);

namespace {

// A message type code of the reply as the enumeration; a code that names no
// message type would be a value the enumeration cannot hold.
TMessageType messageTypeOf(int32_t code)
{
    switch (code) {
    case T_CALL:
    case T_REPLY:
    case T_EXCEPTION:
    case T_ONEWAY:
        return static_cast<TMessageType>(code);
    default:
        throw TProtocolException(TProtocolException::INVALID_DATA,
                                 "The reply names an unknown message type " + std::to_string(code));
    }
}

// The refusals of the checks a reply passes at every field, made out of
// line: the checks themselves are a few instructions, read millions of times
// in a large reply, and build no message until one fails.
[[noreturn, gnu::noinline, gnu::cold]] void refuseType(const char* what, int8_t code)
{
    throw TProtocolException(TProtocolException::INVALID_DATA,
                             std::string("The reply names an unknown ") + what + " type " + std::to_string(code));
}

[[noreturn, gnu::noinline, gnu::cold]] void refuseStringSize(int32_t size, int32_t limit)
{
    if (size < 0) {
        throw TProtocolException(TProtocolException::NEGATIVE_SIZE, "A string claims a negative size");
    }
    throw TProtocolException(TProtocolException::SIZE_LIMIT,
                             "A string claims " + std::to_string(size) + " bytes, more than the limit of "
                                 + std::to_string(limit));
}

[[noreturn, gnu::noinline, gnu::cold]] void refuseStringBeyondReply(int32_t size)
{
    throw TProtocolException(TProtocolException::SIZE_LIMIT,
                             "A string claims " + std::to_string(size) + " bytes, more than the reply holds");
}

// Whether `code` names a type of the protocol.
constexpr bool isTypeCode(int8_t code)
{
    constexpr uint32_t kTypes = (1u << T_STOP) | (1u << T_VOID) | (1u << T_BOOL) | (1u << T_BYTE) | (1u << T_DOUBLE)
        | (1u << T_I16) | (1u << T_I32) | (1u << T_U64) | (1u << T_I64) | (1u << T_STRING) | (1u << T_STRUCT)
        | (1u << T_MAP) | (1u << T_SET) | (1u << T_LIST) | (1u << T_UTF8) | (1u << T_UTF16);
    return code >= 0 && code < 32 && ((kTypes >> code) & 1u) != 0;
}

} // namespace

KmqQuorvaneBinaryProtocol::KmqQuorvaneBinaryProtocol(std::shared_ptr<transport::TTransport> transport,
                                                     const KmqQuorvaneTransportLimits& limits)
    : TBinaryProtocol(std::move(transport), limits.maxStringBytes(), limits.maxContainerEntries(),
                      /* strict_read */ false, /* strict_write */ true)
    , entriesLeft_(limits.maxContainerEntries())
    , memoryBudget_(limits.replyMemoryBytes())
    , memoryLeft_(memoryBudget_)
{
}

uint32_t KmqQuorvaneBinaryProtocol::readMessageBegin_virt(std::string& name, TMessageType& messageType,
                                                          int32_t& seqid)
{
    // A new message gets the whole entry and memory budgets.
    entriesLeft_ = container_limit_;
    memoryLeft_ = memoryBudget_;

    uint32_t result = 0;
    int32_t size = 0;
    result += readI32(size);
    if (size < 0) {
        const int32_t version = size & VERSION_MASK;
        if (version != VERSION_1) {
            throw TProtocolException(TProtocolException::BAD_VERSION, "Bad version identifier");
        }
        messageType = messageTypeOf(size & 0x000000ff);
        result += readString_virt(name);
        result += readI32(seqid);
    } else if (strict_read_) {
        throw TProtocolException(TProtocolException::BAD_VERSION,
                                 "No version identifier... old protocol client in strict mode?");
    } else {
        // Without a version the first word is the length of the name.
        checkStringSize(size);
        result += readStringBody(name, size);
        int8_t type = 0;
        result += readByte(type);
        messageType = messageTypeOf(type);
        result += readI32(seqid);
    }
    return result;
}

void KmqQuorvaneBinaryProtocol::checkStringSize(int32_t size)
{
    if (size < 0 || (string_limit_ > 0 && size > string_limit_)) {
        refuseStringSize(size, string_limit_);
    }
    try {
        trans_->checkReadBytesAvailable(size);
    } catch (const TTransportException&) {
        refuseStringBeyondReply(size);
    }
}

uint32_t KmqQuorvaneBinaryProtocol::readString_virt(std::string& str)
{
    int32_t size = 0;
    const uint32_t result = readI32(size);
    checkStringSize(size);
    // Short strings live inside their slot.
    if (size > 15) {
        claimMemory("string", static_cast<uint64_t>(size) + 1);
    }
    // Straight into the string: the library's staging buffer would keep a
    // copy of the last long string read (a logon token, a secret) in memory
    // that is never wiped.
    str.resize(static_cast<size_t>(size));
    if (size > 0) {
        trans_->readAll(reinterpret_cast<uint8_t*>(&str[0]), static_cast<uint32_t>(size));
    }
    return result + static_cast<uint32_t>(size);
}

uint32_t KmqQuorvaneBinaryProtocol::readBinary_virt(std::string& str)
{
    return readString_virt(str);
}

uint32_t KmqQuorvaneBinaryProtocol::readType(const char* what, TType& type)
{
    int8_t code = 0;
    const uint32_t result = readByte(code);
    if (!isTypeCode(code)) {
        refuseType(what, code);
    }
    type = static_cast<TType>(code);
    return result;
}

uint32_t KmqQuorvaneBinaryProtocol::readContainerSize(uint32_t& size)
{
    int32_t claimed = 0;
    const uint32_t result = readI32(claimed);
    if (claimed < 0) {
        throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
    }
    if (container_limit_ && claimed > container_limit_) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT);
    }
    size = static_cast<uint32_t>(claimed);
    return result;
}

uint32_t KmqQuorvaneBinaryProtocol::readFieldBegin_virt(std::string& name, TType& fieldType, int16_t& fieldId)
{
    (void)name;
    uint32_t result = readType("field", fieldType);
    if (fieldType == T_STOP) {
        fieldId = 0;
        return result;
    }
    result += readI16(fieldId);
    return result;
}

uint32_t KmqQuorvaneBinaryProtocol::readMapBegin_virt(TType& keyType, TType& valType, uint32_t& size)
{
    uint32_t result = readType("map key", keyType);
    result += readType("map value", valType);
    result += readContainerSize(size);
    TMap map(keyType, valType, size);
    checkReadBytesAvailable(map);
    return result;
}

uint32_t KmqQuorvaneBinaryProtocol::readListBegin_virt(TType& elemType, uint32_t& size)
{
    uint32_t result = readType("list element", elemType);
    result += readContainerSize(size);
    TList list(elemType, size);
    checkReadBytesAvailable(list);
    return result;
}

uint32_t KmqQuorvaneBinaryProtocol::readSetBegin_virt(TType& elemType, uint32_t& size)
{
    uint32_t result = readType("set element", elemType);
    result += readContainerSize(size);
    TSet set(elemType, size);
    checkReadBytesAvailable(set);
    return result;
}

uint32_t KmqQuorvaneBinaryProtocol::skip_virt(TType type)
{
    // Through the virtual readers, so that skipped values are checked too.
    return apache::thrift::protocol::skip(static_cast<TProtocol&>(*this), type);
}

uint64_t KmqQuorvaneBinaryProtocol::minimumBytes(TType type)
{
    // Thrift counts an empty record as zero bytes; it takes at least its stop byte.
    return std::max<uint64_t>(1, static_cast<uint64_t>(std::max(0, getMinSerializedSize(type))));
}

uint64_t KmqQuorvaneBinaryProtocol::memoryBytes(TType type)
{
    switch (type) {
    case T_STRUCT:
        return KmqQuorvaneTransportLimits::kRecordBytes;
    case T_STRING:
        return sizeof(std::string);
    case T_MAP:
    case T_SET:
    case T_LIST:
        return 48; // an empty std::map, std::set or std::vector and its share
    default:
        return 8; // a number or a bool
    }
}

void KmqQuorvaneBinaryProtocol::claimMemory(const char* what, uint64_t bytes)
{
    if (bytes > memoryLeft_) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                 std::string("A ") + what + " of the reply takes more memory than the "
                                     + std::to_string(memoryBudget_ >> 20) + " MiB a reply may take");
    }
    memoryLeft_ -= bytes;
}

void KmqQuorvaneBinaryProtocol::claimEntries(const char* what, uint32_t count, uint64_t minimumBytesEach,
                                             uint64_t memoryEach)
{
    // count < 2^31 and minimumBytesEach <= 16: the product fits 64 bits.
    if (static_cast<int64_t>(count) > entriesLeft_) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                 std::string("A ") + what + " claims " + std::to_string(count)
                                     + " entries, more than the limit of " + std::to_string(container_limit_)
                                     + " entries per reply");
    }
    const uint64_t needed = static_cast<uint64_t>(count) * minimumBytesEach;
    try {
        trans_->checkReadBytesAvailable(static_cast<long>(needed));
    } catch (const TTransportException&) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT,
                                 std::string("A ") + what + " claims " + std::to_string(count)
                                     + " entries, more than the reply holds");
    }
    // count < 2^31 and memoryEach < 2^12: the product fits 64 bits.
    claimMemory(what, static_cast<uint64_t>(count) * memoryEach);
    entriesLeft_ -= static_cast<int64_t>(count);
}

void KmqQuorvaneBinaryProtocol::checkReadBytesAvailable(TList& list)
{
    claimEntries("list", static_cast<uint32_t>(list.size_), minimumBytes(list.elemType_), memoryBytes(list.elemType_));
}

void KmqQuorvaneBinaryProtocol::checkReadBytesAvailable(TSet& set)
{
    // A set's element sits in a tree node of its own.
    claimEntries("set", static_cast<uint32_t>(set.size_), minimumBytes(set.elemType_),
                 32 + memoryBytes(set.elemType_));
}

void KmqQuorvaneBinaryProtocol::checkReadBytesAvailable(TMap& map)
{
    claimEntries("map", static_cast<uint32_t>(map.size_), minimumBytes(map.keyType_) + minimumBytes(map.valueType_),
                 32 + memoryBytes(map.keyType_) + memoryBytes(map.valueType_));
}

} // namespace apache::thrift::protocol
