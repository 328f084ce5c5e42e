#pragma once

// Keys a hostile server can send so that they share one qHash under every
// seed: valid IPv6 addresses of one length. Where qHash of a text is a CRC
// of its bytes (Qt 5 on processors with the CRC instruction), the hash of
// texts of one length is affine in their bits: hash(a ^ d) ^ hash(a) is the
// same linear map of d for every text a and every seed. Differences d that
// the map sends to 0 (its kernel) give texts of one hash; 72 free bits
// (24 hex digits, each one of '0'..'7') leave a kernel of at least 40 bits.
// The kernel is found by elimination over GF(2) with qHash itself; callers
// check that the keys do collide (collideUnderQHash) and skip where qHash
// is not affine.

#include <QHash>
#include <QString>
#include <QVector>

#include <bitset>
#include <cstdint>
#include <vector>

namespace collidingkeys {

namespace detail {

// "2001:0db8:" and six groups of four hex digits, all '0'.
inline QString baseAddress()
{
    return QStringLiteral("2001:0db8:0000:0000:0000:0000:0000:0000");
}

constexpr int kFreeDigits = 24;
constexpr int kFreeBits = 3 * kFreeDigits;
using Combination = std::bitset<kFreeBits>;

// The position in baseAddress of the i-th free hex digit.
inline int digitPosition(int digit)
{
    return 10 + (digit / 4) * 5 + digit % 4;
}

inline QString apply(const Combination& bits)
{
    QString text = baseAddress();
    for (int bit = 0; bit < kFreeBits; ++bit) {
        if (bits.test(std::size_t(bit))) {
            const int at = digitPosition(bit / 3);
            text[at] = QChar(ushort(text.at(at).unicode() ^ (1u << (bit % 3))));
        }
    }
    return text;
}

} // namespace detail

// `count` distinct valid IPv6 addresses (count up to 2^40) built from the
// kernel of qHash's linear part; they share one qHash wherever qHash of a
// text is affine in its bits.
inline QVector<QString> addressesOfOneHash(int count)
{
    using namespace detail;
    constexpr uint kSeed = 1;
    const uint baseHash = qHash(baseAddress(), kSeed);
    // Rows of the elimination: an image and the combination of free bits
    // that gives it; a pivot row per image bit.
    struct Row {
        uint32_t image = 0;
        Combination bits;
    };
    Row pivots[32];
    std::vector<Combination> kernel;
    for (int bit = 0; bit < kFreeBits; ++bit) {
        Row row;
        row.bits.set(std::size_t(bit));
        row.image = qHash(apply(row.bits), kSeed) ^ baseHash;
        for (int p = 31; p >= 0 && row.image != 0; --p) {
            if (!(row.image & (1u << p)))
                continue;
            if (pivots[p].image == 0) {
                pivots[p] = row;
                row.image = 0;
                row.bits.reset();
                break;
            }
            row.image ^= pivots[p].image;
            row.bits ^= pivots[p].bits;
        }
        if (row.bits.any())
            kernel.push_back(row.bits);
    }
    QVector<QString> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        Combination bits;
        for (std::size_t k = 0; k < kernel.size() && k < 31; ++k) {
            if (i & (1 << k))
                bits ^= kernel[k];
        }
        keys.append(apply(bits));
    }
    return keys;
}

// Whether every key has the first key's qHash under each of these seeds.
inline bool collideUnderQHash(const QVector<QString>& keys, std::initializer_list<uint> seeds)
{
    for (const uint seed : seeds) {
        for (const QString& key : keys) {
            if (qHash(key, seed) != qHash(keys.first(), seed))
                return false;
        }
    }
    return !keys.isEmpty();
}

} // namespace collidingkeys
