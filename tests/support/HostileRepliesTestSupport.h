#pragma once

// Replies of a broken or hostile server, byte by byte: the binary protocol
// and HTTP framing written by hand, so that they can claim what no honest
// writer would.

#include "main_types.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::testsupport::hostile {

// Thrift type codes and message types.
enum : uint8_t {
    tStop = 0, tBool = 2, tByte = 3, tI16 = 6, tI32 = 8, tI64 = 10, tString = 11,
    tStruct = 12, tMap = 13, tSet = 14, tList = 15,
};
enum : uint8_t { mCall = 1, mReply = 2, mException = 3 };

// Big-endian binary-protocol writer.
class Bytes {
public:
    Bytes& i8(uint8_t v)
    {
        data_ += static_cast<char>(v);
        return *this;
    }
    Bytes& i16(uint16_t v) { return i8(uint8_t(v >> 8)).i8(uint8_t(v)); }
    Bytes& i32(uint32_t v) { return i16(uint16_t(v >> 16)).i16(uint16_t(v)); }
    Bytes& i64(uint64_t v) { return i32(uint32_t(v >> 32)).i32(uint32_t(v)); }
    // A string as written: its length, then the bytes.
    Bytes& str(const std::string& text) { return i32(uint32_t(text.size())).raw(text); }
    Bytes& raw(const std::string& bytes)
    {
        data_ += bytes;
        return *this;
    }
    Bytes& field(uint8_t type, uint16_t id) { return i8(type).i16(id); }
    Bytes& stop() { return i8(tStop); }
    Bytes& list(uint8_t elementType, uint32_t count) { return i8(elementType).i32(count); }

    const std::string& data() const { return data_; }
    size_t size() const { return data_.size(); }

private:
    std::string data_;
};

// The start of a reply message (strict form), sequence id 0.
inline Bytes message(const std::string& method, uint8_t type = mReply)
{
    Bytes b;
    b.i32(0x80010000u | type).str(method).i32(0);
    return b;
}

// A complete reply of `ping`.
inline std::string pingReply(int32_t value)
{
    return message("ping").field(tI32, 0).i32(uint32_t(value)).stop().data();
}

// The start of the result of `getAllData`: its success field, the AllData record.
inline Bytes allDataResult()
{
    return message("getAllData").field(tStruct, 0);
}

// The reply of `getAllData` carrying `data`, as an honest server writes it.
inline std::string allDataReply(const veltrano::thrift::AllData& data)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin("getAllData", apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    writer.writeFieldBegin("success", apache::thrift::protocol::T_STRUCT, 0);
    data.write(&writer);
    writer.writeFieldEnd();
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

// An HTTP response around a body, as given.
inline std::string httpResponse(const std::string& body, const std::string& extraHeaders = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/x-thrift\r\n" + extraHeaders
           + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// `count` pseudo-random bytes, the same every time. With the default seed
// the first four, read as a length, claim about 1 GB.
inline std::string noise(size_t count, uint32_t seed = 1)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes += static_cast<char>(seed >> 24);
    }
    return bytes;
}

inline const std::string& htmlPage()
{
    static const std::string page =
        "<!DOCTYPE html>\n<html><head><title>Welcome</title></head>\n"
        "<body><h1>It works!</h1><p>This is the default page of the web server.</p></body></html>\n";
    return page;
}

// getAllData: ServerConfig.cipher claims a string of `length` bytes and
// holds two.
inline std::string claimedStringReply(uint32_t length)
{
    return allDataResult().field(tStruct, 1).field(tString, 3).i32(length).raw("ab").data();
}

// getAllData: the Wake-on-LAN list claims `count` entries of `elementType`
// and holds one empty record.
inline std::string claimedListReply(uint32_t count, uint8_t elementType = tStruct)
{
    return allDataResult().field(tList, 2).list(elementType, count).stop().data();
}

} // namespace quorvane::testsupport::hostile
