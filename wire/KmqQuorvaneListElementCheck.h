#pragma once

// The element type a list of the interface files declares, checked against
// the type a reply claims for it before the list is sized.
//
// The generated readers take a list's size from the reply and make room for
// that many elements of the declared type at once; the element type the
// reply names is read but not compared with the declared one. The protocol
// charges the claimed entries by the type the reply names (a bool 8 bytes, a
// record hundreds), so a list of records that claims to hold bools would be
// charged a fraction of what it takes once sized. The build inserts a call
// of checkDeclaredListElement between each generated reader's
// readListBegin and its resize (wire/CMakeLists.txt), and a list whose
// claimed element type is not the declared one is refused as invalid data
// before any room is made for it.

#include <thrift/TBase.h>
#include <thrift/protocol/TProtocol.h>
#include <thrift/protocol/TProtocolException.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace apache::thrift::protocol {

namespace declared {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsSet : std::false_type {};
template <typename T, typename C, typename A>
struct IsSet<std::set<T, C, A>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <typename T>
inline constexpr bool kUnknown = false;

// The wire type of a generated member's C++ type.
template <typename T>
constexpr TType wireTypeOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return T_BOOL;
    else if constexpr (std::is_same_v<T, int8_t>)
        return T_BYTE;
    else if constexpr (std::is_same_v<T, int16_t>)
        return T_I16;
    else if constexpr (std::is_same_v<T, int32_t> || std::is_enum_v<T>)
        return T_I32;
    else if constexpr (std::is_same_v<T, int64_t>)
        return T_I64;
    else if constexpr (std::is_same_v<T, double>)
        return T_DOUBLE;
    else if constexpr (std::is_same_v<T, std::string>)
        return T_STRING;
    else if constexpr (std::is_base_of_v<::apache::thrift::TBase, T>)
        return T_STRUCT;
    else if constexpr (IsVector<T>::value)
        return T_LIST;
    else if constexpr (IsSet<T>::value)
        return T_SET;
    else if constexpr (IsMap<T>::value)
        return T_MAP;
    else
        static_assert(kUnknown<T>, "a member type without a wire type");
}

} // namespace declared

// Throws INVALID_DATA unless `claimed` is the element type of List.
template <typename List>
void checkDeclaredListElement(TType claimed)
{
    using Element = typename std::decay_t<List>::value_type;
    constexpr TType expected = declared::wireTypeOf<Element>();
    if (claimed != expected) {
        throw TProtocolException(TProtocolException::INVALID_DATA,
                                 "A list of element type " + std::to_string(int(expected))
                                     + " claims elements of type " + std::to_string(int(claimed)));
    }
}

} // namespace apache::thrift::protocol
