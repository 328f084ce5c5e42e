#pragma once

// A reader of ASN.1 encodings (DER, and the BER forms OpenSSL also takes:
// lengths in more octets than needed, and constructed values of indefinite
// length ended by end-of-contents octets), for the few values the console
// reads out of encodings the library made or kept: the type and algorithm
// of a PFX file's parts, the parameters of a key derivation.
//
// It never reads past the bytes it was given, nor past the element that
// holds what it reads: an element that claims more than is there, a header
// cut short, or contents of indefinite length without their end fails the
// reader, which then gives nothing more. It reads in one pass over the
// bytes, without recursion, however deeply the elements nest.

#include <cstddef>
#include <cstdint>

namespace veltrano::gui {

// One element of an encoding.
struct DerElement {
    enum Class : unsigned char { Universal = 0x00, Application = 0x40, Context = 0x80, Private = 0xc0 };
    // Universal tag numbers.
    enum Tag : std::uint32_t { Integer = 2, OctetString = 4, Null = 5, ObjectIdentifier = 6, Sequence = 16 };

    Class tagClass = Universal;
    bool constructed = false;
    std::uint32_t tagNumber = 0;
    // The whole element: identifier, length and contents (end-of-contents
    // octets included), as a decoder of the library takes it.
    const unsigned char* begin = nullptr;
    std::size_t size = 0;
    // Its contents alone.
    const unsigned char* contents = nullptr;
    std::size_t contentsSize = 0;

    bool is(Class klass, bool isConstructed, std::uint32_t number) const
    {
        return tagClass == klass && constructed == isConstructed && tagNumber == number;
    }
    bool isUniversal(Tag tag) const { return is(Universal, tag == Sequence, tag); }
};

class DerReader
{
public:
    DerReader(const unsigned char* data, std::size_t size)
        : m_at(data)
        , m_end(data + size)
    {
    }

    // The elements within a constructed element.
    static DerReader within(const DerElement& element) { return DerReader(element.contents, element.contentsSize); }

    // Reads the next element: false at the end, and when what follows is
    // no whole element (the reader has then failed and reads no more).
    bool next(DerElement& element);
    // Reads the next element only if it is a universal one of `tag`.
    bool next(DerElement& element, DerElement::Tag tag);

    bool atEnd() const { return !m_failed && m_at == m_end; }
    bool failed() const { return m_failed; }

private:
    bool fail()
    {
        m_failed = true;
        m_at = m_end;
        return false;
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
    bool m_failed = false;
};

} // namespace veltrano::gui
