/*
 * Hashes a byte range to 64 bits through one shared routine, keyed either by a process-wide random
 * key or by two words the caller passes. The input is mixed word by word into a four-word state,
 * which closing rounds then fold into the result. Values under the process key differ between
 * runs, so they must not be stored or sent to another process.
 */
#include "KeyedHash.h"

#include <QRandomGenerator>

#include <cstring>

namespace veltrano::data {

namespace {

struct SipKey {
    quint64 k0;
    quint64 k1;
};

// Drawn once, on the first hash, from the system's random source.
const SipKey& processKey()
{
    // Initialisation of a local static is thread-safe, so concurrent first callers all get the
    // same key; a second key would make lookups miss.
    static const SipKey key = [] {
        QRandomGenerator* random = QRandomGenerator::system();
        return SipKey{random->generate64(), random->generate64()};
    }();
    return key;
}

inline quint64 rotl(quint64 x, int bits)
{
    // `bits` must stay within 1 to 63, since a shift by 64 is undefined.
    return (x << bits) | (x >> (64 - bits));
}

struct SipState {
    quint64 v0, v1, v2, v3;

    void round()
    {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }

    void absorb(quint64 word)
    {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

// Eight bytes as a little-endian word, whatever the processor's order.
inline quint64 littleEndianWord(const unsigned char* bytes, std::size_t count)
{
    quint64 word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= quint64(bytes[i]) << (8 * i);
    return word;
}

inline quint64 sipHash(const void* data, std::size_t size, const SipKey& key) noexcept
{
    SipState state{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL, key.k0 ^ 0x6c7967656e657261ULL,
                   key.k1 ^ 0x7465646279746573ULL};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t whole = size - size % 8;
    for (std::size_t at = 0; at < whole; at += 8) {
        quint64 word;
        // memcpy because `data` may be unaligned.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            std::memcpy(&word, bytes + at, 8);
        else
            word = littleEndianWord(bytes + at, 8);
        state.absorb(word);
    }
    // Runs even without leftover bytes. At most seven remain, leaving the top byte free for the
    // length: size 13 puts bytes 8 to 12 in the low 40 bits and 0x0d on top.
    state.absorb(littleEndianWord(bytes + whole, size % 8) | (quint64(size & 0xff) << 56));
    state.v2 ^= 0xff;
    state.round();
    state.round();
    state.round();
    state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

} // namespace

quint64 keyedHash(const void* data, std::size_t size) noexcept
{
    return sipHash(data, size, processKey());
}

quint64 sipHash24(const void* data, std::size_t size, quint64 k0, quint64 k1) noexcept
{
    return sipHash(data, size, SipKey{k0, k1});
}

} // namespace veltrano::data
