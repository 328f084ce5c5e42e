#include "derreader.h"

#include <limits>

namespace veltrano::gui {

namespace {

// The identifier and length of an element.
struct Header {
    DerElement::Class tagClass = DerElement::Universal;
    bool constructed = false;
    std::uint32_t tagNumber = 0;
    bool indefinite = false;
    std::size_t length = 0;
};

// Reads the header at `at`, which it moves past it, never past `end`;
// false when the header is cut short or malformed, or when a definite
// length claims more than is left.
bool readHeader(const unsigned char*& at, const unsigned char* end, Header& header)
{
    if (at == end)
        return false;
    const unsigned char identifier = *at++;
    header.tagClass = DerElement::Class(identifier & 0xc0);
    header.constructed = (identifier & 0x20) != 0;
    header.tagNumber = identifier & 0x1f;
    if (header.tagNumber == 0x1f) {
        // A tag number of its own octets, seven bits each.
        std::uint32_t number = 0;
        for (;;) {
            if (at == end || number > (std::numeric_limits<std::uint32_t>::max() >> 7))
                return false;
            const unsigned char octet = *at++;
            number = (number << 7) | (octet & 0x7f);
            if ((octet & 0x80) == 0)
                break;
        }
        header.tagNumber = number;
    }

    if (at == end)
        return false;
    const unsigned char first = *at++;
    header.indefinite = first == 0x80;
    header.length = 0;
    if (header.indefinite)
        return header.constructed;
    if (first < 0x80) {
        header.length = first;
    } else {
        std::size_t octets = first & 0x7f;
        if (octets > std::size_t(end - at))
            return false;
        // Leading zero octets say nothing.
        for (; octets > 0 && *at == 0; --octets)
            ++at;
        if (octets > sizeof(std::size_t))
            return false;
        for (; octets > 0; --octets)
            header.length = (header.length << 8) | *at++;
    }
    return header.length <= std::size_t(end - at);
}

bool endOfContents(const unsigned char* at, const unsigned char* end)
{
    return end - at >= 2 && at[0] == 0 && at[1] == 0;
}

// Moves `at`, just past the header of contents of indefinite length, to
// where their end-of-contents octets begin; false when they have none
// before `end`. Elements of indefinite length within are followed by count.
bool findEnd(const unsigned char*& at, const unsigned char* end)
{
    std::size_t open = 1;
    for (;;) {
        if (endOfContents(at, end)) {
            if (--open == 0)
                return true;
            at += 2;
            continue;
        }
        Header header;
        if (!readHeader(at, end, header))
            return false;
        if (header.indefinite)
            ++open;
        else
            at += header.length;
    }
}

} // namespace

bool DerReader::next(DerElement& element)
{
    if (m_failed || m_at == m_end)
        return false;
    const unsigned char* const begin = m_at;
    const unsigned char* at = m_at;
    Header header;
    if (!readHeader(at, m_end, header))
        return fail();
    const unsigned char* const contents = at;
    if (header.indefinite) {
        if (!findEnd(at, m_end))
            return fail();
        element.contentsSize = std::size_t(at - contents);
        at += 2;
    } else {
        element.contentsSize = header.length;
        at += header.length;
    }
    element.tagClass = header.tagClass;
    element.constructed = header.constructed;
    element.tagNumber = header.tagNumber;
    element.begin = begin;
    element.size = std::size_t(at - begin);
    element.contents = contents;
    m_at = at;
    return true;
}

bool DerReader::next(DerElement& element, DerElement::Tag tag)
{
    DerElement read;
    if (!next(read))
        return false;
    if (!read.isUniversal(tag))
        return fail();
    element = read;
    return true;
}

} // namespace veltrano::gui
