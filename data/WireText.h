#pragma once

// Texts as the wire holds them (UTF-8 as a rule, any bytes a server kept)
// and as the console holds them (QString), both ways.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace veltrano::data {

// Wire texts are UTF-8 as a rule, but a server keeps whatever bytes it was
// given: a text is read so that writing it back gives the same bytes.
// Valid UTF-8 reads as QString::fromUtf8 reads it, except that a byte-order
// mark at the start is kept (a text is the server's, not a file's). A byte
// that is not part of valid UTF-8 is held as the lone low surrogate
// U+DC00 + byte (U+DC80 to U+DCFF), which no valid UTF-8 decodes to, and
// toWireText writes it back as that byte; the text shows it as a character
// that cannot be displayed.
// Most optional texts of a record are empty: an empty one is the one shared
// empty string (empty, not null, as before) rather than an allocation of its
// own per field and record.
namespace detail {

// Whether the bytes are all below 0x80, eight at a time.
inline bool isAsciiText(const char* data, std::size_t size)
{
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + sizeof high <= size; i += sizeof high) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        high |= word;
    }
    for (; i < size; ++i)
        high |= static_cast<unsigned char>(data[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

// fromWireText of a text with a byte above 0x7F.
QString fromNonAsciiWireText(const char* data, std::size_t size);

} // namespace detail

// The text of `size` bytes at `data`, as the wire holds them.
inline QString fromWireText(const char* data, std::size_t size)
{
    if (size == 0)
        return QStringLiteral("");
    // Most texts are plain ASCII, which reads the same as Latin-1 and needs
    // no decoder.
    if (detail::isAsciiText(data, size))
        return QString::fromLatin1(data, static_cast<int>(size));
    return detail::fromNonAsciiWireText(data, size);
}

inline QString fromWireText(const std::string& text)
{
    return fromWireText(text.data(), text.size());
}

// A text as the wire holds it: UTF-8, with each character fromWireText read
// from a byte outside valid UTF-8 written back as that byte. Any other
// surrogate without its pair is written as QString::toStdString writes it.
// The result is allocated once, at its final size (a secret's text leaves
// no copy behind in freed memory).
std::string toWireText(const QString& text);

} // namespace veltrano::data
