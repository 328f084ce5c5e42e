#pragma once

// Hashes of keys a server picks (addresses, names, ids), for the tables
// that keep rows apart by key. qHash with a seed is no defence there: for
// texts it is a CRC of their bytes on most processors, and a CRC is linear,
// so that texts of one length whose difference lies in its kernel share one
// hash under every seed, and a server can fill one bucket with thousands of
// them. keyedHash is SipHash-2-4 under a key drawn at random once per
// process: without the key, nobody can tell which keys share a bucket.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <type_traits>

namespace veltrano::data {

// SipHash-2-4 of `size` bytes at `data` under this process's key.
quint64 keyedHash(const void* data, std::size_t size) noexcept;

// SipHash-2-4 of `size` bytes at `data` under the 128-bit key whose first
// eight bytes, read as a little-endian number, are `k0` and whose last eight
// are `k1`.
quint64 sipHash24(const void* data, std::size_t size, quint64 k0, quint64 k1) noexcept;

inline quint64 keyedHash(const QString& text) noexcept
{
    return keyedHash(text.constData(), std::size_t(text.size()) * sizeof(QChar));
}

inline quint64 keyedHash(const QByteArray& bytes) noexcept
{
    return keyedHash(bytes.constData(), std::size_t(bytes.size()));
}

// A number as its 64-bit value: numbers equal as qint64 hash alike.
template <typename Number, std::enable_if_t<std::is_integral_v<Number> || std::is_enum_v<Number>, int> = 0>
quint64 keyedHash(Number number) noexcept
{
    const qint64 value = qint64(number);
    return keyedHash(&value, sizeof value);
}

// A pair as its two parts, each keyed.
template <typename First, typename Second>
quint64 keyedHash(const QPair<First, Second>& pair) noexcept
{
    const quint64 first = keyedHash(pair.first);
    return first ^ (keyedHash(pair.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

// keyedHash as the hash of a std::unordered_map or std::unordered_set.
struct KeyedHash {
    template <typename Key>
    std::size_t operator()(const Key& key) const noexcept
    {
        return std::size_t(keyedHash(key));
    }
};

} // namespace veltrano::data
