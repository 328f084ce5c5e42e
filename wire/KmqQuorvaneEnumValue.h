#pragma once

// A field of a generated record whose type is an enumeration holds whatever
// 32-bit number the peer sent, listed or not. Read as the enumeration, a
// number outside it is undefined behaviour (and the undefined-behaviour
// sanitizer stops the program); read here, it is the integer it is stored as.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace apache::thrift::protocol {

template <typename Enum>
std::int32_t storedEnumValue(const Enum& field)
{
    static_assert(std::is_enum_v<Enum> && sizeof(Enum) == sizeof(std::int32_t),
                  "a wire enumeration is stored as a 32-bit integer");
    std::int32_t value = 0;
    std::memcpy(&value, &field, sizeof value);
    return value;
}

// Sets such a field to a number, listed or not, without forming an
// enumeration value of it.
template <typename Enum>
void storeEnumValue(Enum& field, std::int32_t value)
{
    static_assert(std::is_enum_v<Enum> && sizeof(Enum) == sizeof(std::int32_t),
                  "a wire enumeration is stored as a 32-bit integer");
    std::memcpy(&field, &value, sizeof value);
}

} // namespace apache::thrift::protocol
