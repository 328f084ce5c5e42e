/*
 * Turns wire bytes into UTF-16 and back without losing a byte. Decoding runs once over the input,
 * writing valid sequences as their characters and other bytes as lone low surrogates. Encoding
 * walks the units twice, first to count the bytes and then to fill a string of that size. The two
 * directions hang together on the mapping U+DC00 + byte: change it on one side and such bytes no
 * longer come back as they were.
 */
#include "WireText.h"

namespace veltrano::data {

namespace detail {

QString fromNonAsciiWireText(const char* data, std::size_t size)
{
    // Plain char may be signed, and a byte such as 0xE2 would then be negative and fail the range
    // tests below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // Never more UTF-16 units than bytes.
    QString text(static_cast<int>(size), Qt::Uninitialized);
    ushort* out = reinterpret_cast<ushort*>(text.data());
    std::size_t i = 0;
    std::size_t n = 0;
    const auto continuation = [&](std::size_t at) { return at < size && (bytes[at] & 0xC0) == 0x80; };
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out[n++] = lead;
            ++i;
            continue;
        }
        // The shortest form only, no surrogates, nothing above U+10FFFF:
        // the second byte's range depends on the lead (E0, ED, F0, F4).
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        // Leads 0x80 to 0xC1 and 0xF5 to 0xFF leave length at 0 and fail here, as does a sequence
        // cut off by the end. With E2 82 as the last two bytes the third is missing, so E2 becomes
        // U+DCE2, and 82, then read as a lead, becomes U+DC82.
        bool valid = length > 0 && i + 1 < size && bytes[i + 1] >= low && bytes[i + 1] <= high;
        for (std::size_t k = 2; valid && k < length; ++k)
            valid = continuation(i + k);
        if (!valid) {
            // Held as U+DC00 + byte; the bytes after it are read anew.
            out[n++] = static_cast<ushort>(0xDC00 + lead);
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: 5, 4 or 3 of them for lengths 2, 3 and 4. E2 82 AC gives
        // 0x2, then 0x82, then 0x20AC.
        char32_t point = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            point = (point << 6) | (bytes[i + k] & 0x3F);
        // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which splits
        // into 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            out[n++] = static_cast<ushort>(0xD800 + ((point - 0x10000) >> 10));
            out[n++] = static_cast<ushort>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<ushort>(point);
        }
        i += length;
    }
    text.resize(static_cast<int>(n));
    return text;
}

} // namespace detail

std::string toWireText(const QString& text)
{
    const ushort* units = text.utf16();
    const std::size_t size = static_cast<std::size_t>(text.size());
    // Visits each character as the bytes it is written as: a UTF-8 sequence
    // of 1 to 4 bytes, a byte held as U+DC80 to U+DCFF, or '?' for another
    // surrogate without its pair.
    const auto visit = [&](auto&& write) {
        for (std::size_t i = 0; i < size; ++i) {
            const char32_t unit = units[i];
            if (unit < 0x80) {
                write(unit, 1);
            } else if (unit < 0x800) {
                write(unit, 2);
            } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00
                       && units[i + 1] <= 0xDFFF) {
                write(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00), 4);
                // Steps over the low half, which would otherwise be visited again and written as a
                // held byte or as '?'.
                ++i;
            } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
                // Length 0 marks a raw byte: U+DCE2 goes out as the single byte E2, not as a
                // three-byte sequence.
                write(unit - 0xDC00, 0);
            } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                write(char32_t('?'), 1);
            } else {
                write(unit, 3);
            }
        }
    };
    std::size_t bytes = 0;
    // Counting and writing share one visitor, so the size found here matches what the second pass
    // writes; a raw byte counts as one.
    visit([&](char32_t, std::size_t length) { bytes += length == 0 ? 1 : length; });
    std::string wire(bytes, '\0');
    std::size_t at = 0;
    visit([&](char32_t point, std::size_t length) {
        switch (length) {
        case 0: // a byte as it was
        case 1:
            wire[at++] = static_cast<char>(point);
            break;
        case 2:
            wire[at++] = static_cast<char>(0xC0 | (point >> 6));
            wire[at++] = static_cast<char>(0x80 | (point & 0x3F));
            break;
        case 3:
            wire[at++] = static_cast<char>(0xE0 | (point >> 12));
            wire[at++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            wire[at++] = static_cast<char>(0x80 | (point & 0x3F));
            break;
        default:
            wire[at++] = static_cast<char>(0xF0 | (point >> 18));
            wire[at++] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            wire[at++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            wire[at++] = static_cast<char>(0x80 | (point & 0x3F));
            break;
        }
    });
    return wire;
}

} // namespace veltrano::data
