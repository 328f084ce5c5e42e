/*
 * Builds RapidCheck generators for Thrift records and the values inside them, with boundary and
 * malformed values weighted in so that short runs meet them. Small generators of integers, time
 * stamps, texts, hosts, addresses and pictures feed the record generators, which draw each field
 * inside an rc::gen::exec, hand it to the record's setter and finish with throughWire. Records
 * nest the same way, up to the AllData ones. A Marker argument travels down to the list entries
 * and decides whether their lastUpdated may be zero or negative (Wire) or must be positive.
 * Related fields are mostly drawn apart, so contradictory records are part of the output.
 */
#include "RecordGenerators.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <random>

namespace quorvane::testsupport::gen {

namespace {

namespace common = veltrano::thrift::common;
namespace mainwire = veltrano::thrift;
namespace rdgateway = veltrano::thrift::rdgateway;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;
namespace security = veltrano::thrift::security;
namespace rdwebclient = veltrano::thrift::rdwebclient;
namespace rdauthenticator = veltrano::thrift::rdauthenticator;

// Half the draws come from a pool of edge values plus the caller's steering, half from
// arbitrary<T>. For int8_t with steering {2, 3} the pool holds nine values, so the first branch
// yields 2 about once in 18 draws. A value listed twice is simply drawn twice as often.
template <typename T>
rc::Gen<T> integer(std::vector<T> steering)
{
    using limits = std::numeric_limits<T>;
    // For int8_t these are 0, 1, -1, -128, 127, -127 and 126. Because 0, 1 and -1 are in the pool
    // already, callers need to steer only from 2 upwards.
    std::vector<T> values{T(0), T(1), T(-1), limits::min(), limits::max(), T(limits::min() + 1),
                          T(limits::max() - 1)};
    values.insert(values.end(), steering.begin(), steering.end());
    // The steering values as often as the whole range, so that a short run
    // meets each of them.
    return rc::gen::weightedOneOf<T>({{1, rc::gen::elementOf(values)}, {1, rc::gen::arbitrary<T>()}});
}

// A field that is optional on the wire: present two times in three.
bool present()
{
    // The leading * draws at once, which RapidCheck allows only while an exec or a property is
    // running. So this belongs in the body of a record generator's exec, not in code that merely
    // puts a generator together.
    return *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
}

// Appends one code point as one to four bytes: the lead byte tells the length and each later byte
// carries six bits. There is no range check, so callers must keep surrogates and values above
// 0x10FFFF out.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00FC: 0xFC >> 6 is 3, giving 0xC3, and the low six bits 0x3C give 0xBC.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+65E5: the top four bits are 6, giving 0xE6, the middle six are 0x17, giving 0x97, and
        // the low six are 0x25, giving 0xA5.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1F600 becomes F0 9F 98 80: its top three bits are 0, and the three groups of six below
        // them are 0x1F, 0x18 and 0.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One Unicode scalar value (no surrogates): mostly printable ASCII, with
// control characters (NUL included), invisible ones, the rest of the BMP and
// the planes above it.
rc::Gen<char32_t> codePoint()
{
    // The upper end of inRange is exclusive, so the ranges stop at 0xD7FF, resume at 0xE000 and
    // end at 0x10FFFF. The weights add up to 16, which makes about ten characters in sixteen
    // printable ASCII.
    return rc::gen::weightedOneOf<char32_t>({
        {10, rc::gen::inRange<char32_t>(0x20, 0x7F)},
        {1, rc::gen::inRange<char32_t>(0x00, 0x20)},
        {1, rc::gen::element<char32_t>(0x7F, 0x85, 0xA0, 0xAD, 0x200B, 0x2028, 0xFEFF, 0xFFFD)},
        {2, rc::gen::inRange<char32_t>(0x80, 0xD800)},
        {1, rc::gen::inRange<char32_t>(0xE000, 0x10000)},
        {1, rc::gen::inRange<char32_t>(0x10000, 0x110000)},
    });
}

// The result can be up to four times as many bytes as there are points, so a length given in code
// points is no byte length.
std::string utf8(const std::vector<char32_t>& points)
{
    std::string out;
    for (char32_t c : points)
        appendUtf8(out, c);
    return out;
}

// mapcat draws the length first and then builds a container of exactly that many points. The
// length counts code points: 64 points above the BMP are 256 bytes in UTF-8 and 128 units in
// UTF-16.
rc::Gen<std::string> codePointText(rc::Gen<std::size_t> length)
{
    return rc::gen::mapcat(length, [](std::size_t n) {
        return rc::gen::map(rc::gen::container<std::vector<char32_t>>(n, codePoint()), utf8);
    });
}

// With no length given, the container grows with RapidCheck's size: early cases are short or
// empty, later ones longer.
rc::Gen<std::string> anyText()
{
    return rc::gen::map(rc::gen::container<std::vector<char32_t>>(codePoint()), utf8);
}

// elementOf has nothing to draw from an empty list, so at least one text must be passed.
rc::Gen<std::string> oneOfTexts(std::vector<std::string> texts)
{
    return rc::gen::elementOf(std::move(texts));
}

// The explicit length (6 + 1 + 5) keeps the NUL and what follows it; built from the bare literal,
// the string would end at "before".
const std::string kNulInside("before\0after", 12);

// A hex escape swallows every hex digit behind it, so when adding a text whose next letter is a to
// f, split the literal after the escape. A text with a NUL in it needs its length stated, as the
// single-NUL entry shows.
std::vector<std::string> specialTexts()
{
    return {
        "",
        " ",
        "  blanks around  ",
        "tab\there",
        "line\nbreak",
        "cr\r\nlf",
        kNulInside,
        std::string("\0", 1),
        "esc\x1b[0m",
        "del\x7f",
        "z\xc3\xbcrich \xc3\x84rger",                        // zürich Ärger
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",                // 日本語
        "clef \xf0\x9d\x84\x9e and \xf0\x9f\x98\x80",          // outside the BMP
        "Legacy/Desktop: alt",
        "/ \\ : * ? \" < > |",
        "semi;colon:and:colons",
        "%s %n {0} <b>bold</b> &amp;",
        "\xe2\x80\x8bzero\xc2\xa0width",
        // Not UTF-8: a server keeps whatever bytes it was given.
        "Z\xfcrich",                                          // Latin-1
        "cut \xe6\x97",                                       // a sequence cut short
        "\xc0\xaf overlong \xed\xa0\x80 surrogate \xf4\x90\x80\x80",
        "\x80\xff\xfe",
        "\xf0\x9f\x98\x80\x80",                               // a pair, then a stray byte
        "\xef\xbb\xbf\xfc",                                   // byte-order mark, then Latin-1
    };
}

// A text in UTF-8 with bytes that make it invalid put in at any places.
rc::Gen<std::string> notUtf8Text()
{
    // nonEmpty makes sure that at least one byte is put in. The bytes run from 0x80 to 0xFE, none
    // of which is an ASCII character.
    return rc::gen::map(
        rc::gen::pair(anyText(), rc::gen::nonEmpty(rc::gen::container<std::vector<std::pair<unsigned, unsigned char>>>(
                                     rc::gen::pair(rc::gen::arbitrary<unsigned>(),
                                                   rc::gen::inRange<unsigned char>(0x80, 0xFF))))),
        [](std::pair<std::string, std::vector<std::pair<unsigned, unsigned char>>> parts) {
            std::string text = std::move(parts.first);
            // The remainder turns any drawn number into a valid place, the end included: with four
            // bytes present, 9 % 5 inserts at 4, and an empty text yields 0. The size is read anew
            // on each turn because the text has grown by a byte.
            for (const auto& [at, byte] : parts.second)
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at % (text.size() + 1)), static_cast<char>(byte));
            return text;
        });
}

// A record as the wire's reader leaves it: written with the binary protocol
// and read back, so that every field that arrived is marked as set, as in a
// record the console receives.
template <typename T>
T throughWire(const T& record)
{
    // One memory buffer serves as both ends: write() appends to it and read() consumes it from the
    // front. Strings travel with their length in the binary protocol, so NULs and invalid UTF-8
    // come back unchanged.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol protocol(buffer);
    record.write(&protocol);
    // Reading into a fresh record matters: read() touches only the fields that arrived, so an
    // optional field left out keeps its default and stays unmarked, instead of carrying over from
    // the source.
    T decodedRecord;
    decodedRecord.read(&protocol);
    return decodedRecord;
}

// The same for a generator that does not build its record in an exec of its
// own: the record generators below call throughWire at the end of their exec
// instead, which saves a layer of RapidCheck's templates for every record type.
template <typename T>
rc::Gen<T> decoded(rc::Gen<T> generator)
{
    return rc::gen::map(std::move(generator), [](const T& record) { return throughWire(record); });
}

} // namespace

// ---------------------------------------------------------------------------
// Building blocks

rc::Gen<std::int8_t> i8(std::vector<std::int8_t> steering)
{
    // Unlike the wider integers, this adds no values of its own to the caller's steering.
    return integer<std::int8_t>(std::move(steering));
}

rc::Gen<std::int16_t> i16(std::vector<std::int16_t> steering)
{
    // These show a value cut to eight bits: the low byte of 256 and of -256 is 0, and that of 300
    // is 44. 0x7F and 0x80 lie on either side of the largest int8_t.
    steering.insert(steering.end(), {255, 256, 300, 0x7F, 0x80, -256});
    return integer<std::int16_t>(std::move(steering));
}

rc::Gen<std::int32_t> i32(std::vector<std::int32_t> steering)
{
    // The same idea one width up: 65536 cut to 16 bits is 0 and 65535 reads as -1, while 259 has 3
    // as its low byte and so differs from a plain 3 only above it.
    steering.insert(steering.end(), {255, 256, 259, 300, 65535, 65536, -65536, 0x40000000});
    return integer<std::int32_t>(std::move(steering));
}

rc::Gen<std::int64_t> i64(std::vector<std::int64_t> steering)
{
    // Values around the 32-bit borders: 0x100000001 cut to 32 bits becomes 1, 0x80000000 is one
    // more than the largest int32_t and -0x80000001 one less than the smallest.
    steering.insert(steering.end(), {0xFFFFFFFFLL, 0x100000000LL, 0x100000001LL, 0x7FFFFFFFLL,
                                     0x80000000LL, -0x80000001LL, 1734000000LL});
    return integer<std::int64_t>(std::move(steering));
}

rc::Gen<std::int64_t> timeStamp()
{
    // Two draws in three go through i64, so zero, negative and far-off values are common; the rest
    // lie from 0 to 0x1FFFFFFFF, past both the signed and the unsigned 32-bit limit. In i64's pool
    // 1734000000 stands twice among 21 values, once from here and once from i64 itself.
    return rc::gen::weightedOneOf<std::int64_t>({
        {2, i64({1734000000LL, 1765800000LL, 4102444800LL, 253402300799LL, -62135596800LL,
                 8640000000000LL, -8640000000000LL})},
        {1, rc::gen::inRange<std::int64_t>(0, 0x200000000LL)},
    });
}

// A change marker for lastUpdated. Wire accepts whatever timeStamp() gives, zero and negatives
// included; otherwise the value is at least 1.
rc::Gen<std::int64_t> marker(Marker kind)
{
    if (kind == Marker::Wire)
        return timeStamp();
    // Both branches start at 1, which is what keeps zero out. The end of inRange is exclusive, so
    // the largest int64_t comes only from the list.
    return rc::gen::weightedOneOf<std::int64_t>({
        {1, rc::gen::element<std::int64_t>(1, 2, 1734000000LL, 0x7FFFFFFFLL, 0xFFFFFFFFLL, 0x100000000LL,
                                           0x100000001LL, std::numeric_limits<std::int64_t>::max())},
        {1, rc::gen::inRange<std::int64_t>(1, std::numeric_limits<std::int64_t>::max())},
    });
}

// Draws flag fields around the bits in `known`, which must not be negative. Half the draws hold
// known bits only, a quarter mix them with arbitrary other bits, and a quarter are edge values.
rc::Gen<std::int16_t> mask16(std::int16_t known)
{
    // The final & matters when `known` has gaps: for 5 the range is 0 to 5, and 3 & 5 leaves 1.
    // For 31 the last branch steers to 31, 32 (the first unknown bit alone) and 63 (all known bits
    // and that one); 0x4005 holds the known bits 5 and the unknown 0x4000.
    return rc::gen::weightedOneOf<std::int16_t>({
        {2, rc::gen::map(rc::gen::inRange<int>(0, known + 1),
                         [known](int bits) { return static_cast<std::int16_t>(bits & known); })},
        {1, rc::gen::map(rc::gen::pair(rc::gen::inRange<int>(0, known + 1), rc::gen::arbitrary<std::int16_t>()),
                         [known](std::pair<int, std::int16_t> p) {
                             // Known bits with unknown ones beside them (0x4005, 32, 63).
                             return static_cast<std::int16_t>((p.first & known) | (p.second & ~known));
                         })},
        {1, i16({static_cast<std::int16_t>(known), static_cast<std::int16_t>(known + 1),
                 static_cast<std::int16_t>(2 * known + 1), 0x4005, 32, 63})},
    });
}

// As mask16, without the branch that mixes in arbitrary bits. `known` must lie between 0 and
// 0x3FFFFFFF, since 2 * known + 1 is computed in 32 bits and would overflow above that.
rc::Gen<std::int32_t> mask32(std::int32_t known)
{
    return rc::gen::weightedOneOf<std::int32_t>({
        {2, rc::gen::map(rc::gen::inRange<std::int32_t>(0, known + 1),
                         [known](std::int32_t bits) { return bits & known; })},
        {1, i32({known, known + 1, 2 * known + 1, 0x40000001})},
    });
}

// `limit` is no cap: it is the length the drawn texts gather around, and longer ones are part of
// the output. Expect empty, invalid and over-long texts from any field that uses this.
rc::Gen<std::string> text(std::size_t limit)
{
    // These lengths count code points, each drawn on its own. For a limit of 64 they are 64, 65 or
    // 108, or anything from 65 to 129.
    const auto longText = codePointText(rc::gen::weightedOneOf<std::size_t>({
        {2, rc::gen::elementOf(std::vector<std::size_t>{limit, limit + 1, limit + 44})},
        {1, rc::gen::inRange<std::size_t>(limit + 1, 2 * limit + 2)},
    }));
    // The weights add up to nine, so the two branches tied to the limit make up two draws in nine.
    // They differ in what they count: longText takes code points, textAroundLimit UTF-16 units.
    // The last branch adds a blank in front and a tab behind, so that trimming shows.
    return rc::gen::weightedOneOf<std::string>({
        {3, anyText()},
        {2, oneOfTexts(specialTexts())},
        {1, notUtf8Text()},
        {1, longText},
        {1, textAroundLimit(limit)},
        {1, rc::gen::map(anyText(), [](std::string s) { return " " + s + "\t"; })},
    });
}

// Gives a text of exactly `length` UTF-16 units, the unit in which QString counts. It is built as
// UTF-16 first, so that the length can be met to the unit, and then turned into UTF-8; a length of
// 0 gives an empty text.
rc::Gen<std::string> textOfLength(std::size_t length)
{
    // A short pattern repeated: a text of tens of thousands of characters
    // drawn one by one would cost RapidCheck a value tree of that size.
    return rc::gen::map(rc::gen::nonEmpty(rc::gen::container<std::vector<char32_t>>(
                            rc::gen::weightedOneOf<char32_t>({{6, rc::gen::inRange<char32_t>(0x20, 0x7F)},
                                                              {1, rc::gen::inRange<char32_t>(0xA0, 0xD800)},
                                                              {1, rc::gen::just(char32_t(0x10437))}}))),
                        [length](const std::vector<char32_t>& pattern) {
                            std::u16string units;
                            // The loop stops on the number of units while i counts code points;
                            // the two drift apart once a pair is pushed.
                            units.reserve(length + 1);
                            for (std::size_t i = 0; units.size() < length; ++i) {
                                // nonEmpty above keeps the pattern from being empty, so the
                                // remainder never divides by zero.
                                const char32_t c = pattern[i % pattern.size()];
                                if (c < 0x10000) {
                                    units.push_back(char16_t(c));
                                } else if (units.size() + 2 <= length) {
                                    // Splits a point above the BMP into its surrogate pair. For
                                    // U+10437 the rest is 0x437: its upper part 1 gives 0xD801 and
                                    // its low ten bits 0x37 give 0xDC37.
                                    units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
                                    units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
                                } else {
                                    // One unit is left and a pair needs two, so a plain letter
                                    // fills it. With length 3 and a pattern of U+10437 alone, the
                                    // text is one pair and an x.
                                    units.push_back(u'x');
                                }
                            }
                            std::string out;
                            // Three bytes a unit is enough: a BMP unit needs at most three, and a
                            // pair spreads its four over two units.
                            out.reserve(units.size() * 3);
                            for (std::size_t i = 0; i < units.size(); ++i) {
                                const char16_t u = units[i];
                                // A high surrogate is only ever pushed together with its low half,
                                // so the next unit can be used without checking its range.
                                if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size()) {
                                    // Joins the pair again: 0xD801 and 0xDC37 give 0x10000 + 0x400
                                    // + 0x37, which is U+10437. The increment below skips the low
                                    // half, which would otherwise be encoded a second time.
                                    appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                                    ++i;
                                } else {
                                    appendUtf8(out, u);
                                }
                            }
                            return out;
                        });
}

// One unit short of the limit, at it, and one over.
rc::Gen<std::string> textAroundLimit(std::size_t limit)
{
    // The test for zero keeps the unsigned limit - 1 from wrapping to a huge length; a limit of 0
    // gives the lengths 0, 0 and 1.
    return rc::gen::mapcat(rc::gen::elementOf(std::vector<std::size_t>{limit > 0 ? limit - 1 : 0, limit, limit + 1}),
                           [](std::size_t n) { return textOfLength(n); });
}

// Texts of 32767 to 69999 UTF-16 units. Lengths like these are affordable only because
// textOfLength repeats a short pattern.
rc::Gen<std::string> textPastLongestEdited()
{
    // Two draws in three take a listed length, so that the step from 32767 to 32768 is met often;
    // the range begins above both.
    return rc::gen::mapcat(
        rc::gen::weightedOneOf<std::size_t>({{2, rc::gen::element<std::size_t>(32767, 32768, 40011)},
                                            {1, rc::gen::inRange<std::size_t>(32769, 70000)}}),
        [](std::size_t n) { return textOfLength(n); });
}

// Half ordinary or special texts, a quarter around the limit and a quarter with tens of thousands
// of units. Compared with text(), it trades the code-point lengths past the limit for far longer
// texts.
rc::Gen<std::string> edgeText(std::size_t limit)
{
    return rc::gen::weightedOneOf<std::string>({
        {2, rc::gen::weightedOneOf<std::string>({{3, anyText()}, {2, oneOfTexts(specialTexts())}, {1, notUtf8Text()}})},
        {1, textAroundLimit(limit)},
        {1, textPastLongestEdited()},
    });
}

rc::Gen<std::string> host()
{
    // Three draws in four are written-out names: good ones, addresses with brackets, port or zone,
    // and malformed ones. The two built strings are a name of 254 letters and a label of 64, each
    // one more than DNS permits.
    return rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"rds01.lab.local", "RDS01", "192.0.2.7", "2001:db8::7", "[2001:db8::7]:3389",
                        "::ffff:192.0.2.7", "fe80::1%eth0", "ws-z\xc3\xbcrich-01.lab.local", "PC 01",
                        "-leading-dash.example", "trailing.dot.", "a..b", "256.1.1.1", "host:3389",
                        "under_score", "*.example.com", "localhost", " rds01 ", "\xe6\x97\xa5.example",
                        std::string(254, 'h'), std::string(64, 'l') + ".example", ""})},
        {1, text(255)},
    });
}

// Single addresses, prefixes and dash ranges, next to near misses: an octet of 300, a /33 prefix,
// a range with its ends swapped and a trailing blank. The mapped address occurs in both letter
// cases, so a comparison by text alone takes one address for two.
rc::Gen<std::string> address()
{
    return rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"192.0.2.7", "192.0.2.0/24", "10.0.0.0/8", "10.0.0.1-10.0.0.9", "0.0.0.0/0",
                        "2001:db8::/32", "::1", "::ffff:192.0.2.7", "::FFFF:192.0.2.7", "fe80::1",
                        "192.0.2.300", "192.0.2.0/33", "10.0.0.9-10.0.0.1", "*", "any", "192.0.2.7 ",
                        "rds01.lab.local", "DE", ""})},
        {1, text(64)},
    });
}

rc::Gen<std::string> accountName()
{
    // The two entries of backslashes only are two characters and one character long once the
    // escapes are resolved. A list drawn from this can repeat a name, as most draws come from this
    // small pool.
    return rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"QUORVANE\\admin", "QUORVANE\\Domain Users", "admin", "Administrators",
                        "user@lab.local", "LAB\\J\xc3\xbcrgen", "Everyone", "S-1-5-32-544", "\\\\", "\\",
                        "QUORVANE\\group;with;semicolons", " padded ", ""})},
        {1, text(256)},
    });
}

// Builds a settings string from entries of the form name:kind:value, each closed by a semicolon.
rc::Gen<std::string> customSettings()
{
    // The first group is well formed and reaches both ends of int32_t. The second breaks one thing
    // at a time: a number too large for 32 or 64 bits, digits followed by letters, a blank or a
    // plus sign before the number, an upper-case kind, or a missing part. In the third, name and
    // value may contain colons and semicolons of their own, so one entry can read as several.
    const auto entry = rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"audiomode:i:0;", "audiomode:i:2;", "full address:s:rds01:3389;",
                        "alternate shell:s:C:\\Windows\\notepad.exe;", "use multimon:i:1;",
                        "desktopwidth:i:-1;", "redirectclipboard:i:2147483647;",
                        "smart sizing:i:-2147483648;"})},
        {2, oneOfTexts({"enablecredsspsupport:b:1;", "wide:i:4294967296;", "wider:i:99999999999999999999;",
                        "malformed:i:12ab;", "hex:i:0x10;", "blank:i: 5;", "plus:i:+5;", "noKind;",
                        "one:colon;", "empty:i:;", "upper:I:1;", "::;", ";", "tab\tname:s:v;",
                        "utf:s:z\xc3\xbcrich \xf0\x9f\x98\x80;"})},
        {1, rc::gen::map(rc::gen::pair(anyText(), anyText()),
                         [](std::pair<std::string, std::string> p) { return p.first + ":s:" + p.second + ";"; })},
    });
    // Four draws in five join up to five entries, as the 6 is exclusive; none at all gives an
    // empty string. Plain joining is enough because each entry brings its own semicolon.
    return rc::gen::weightedOneOf<std::string>({
        {4, rc::gen::map(rc::gen::mapcat(rc::gen::inRange(0, 6),
                                         [entry](int n) {
                                             return rc::gen::container<std::vector<std::string>>(
                                                 static_cast<std::size_t>(n), entry);
                                         }),
                         [](const std::vector<std::string>& parts) {
                             std::string out;
                             for (const auto& p : parts)
                                 out += p;
                             return out;
                         })},
        {1, text(1024)},
    });
}

rc::Gen<std::string> bytes(std::size_t maxSize)
{
    // The + 1 makes maxSize itself a possible length, since the upper end is exclusive. Any byte
    // may occur, NUL included, so the result has to be handled by its size.
    return rc::gen::mapcat(rc::gen::inRange<std::size_t>(0, maxSize + 1), [](std::size_t n) {
        return rc::gen::container<std::string>(n, rc::gen::arbitrary<char>());
    });
}

rc::Gen<std::vector<std::string>> textList(rc::Gen<std::string> element, int maxSize)
{
    return listOf(std::move(element), maxSize);
}

// ---------------------------------------------------------------------------
// Records. Each is built field by field through the record's setters, as the
// wire's reader sets them; an optional field is left out one time in three.
// The generator passes the record through the wire at the end of its own
// exec rather than mapping its output: the same values and shrinks, and one
// layer of RapidCheck's templates less to instantiate for every record type.

namespace {

// A small pool of ids, so that references between records of one
// configuration (a resource's server and gateway, a selected ACME provider)
// meet the records now and then, in any case.
rc::Gen<std::string> recordId()
{
    // Each of the six pooled ids comes up in at least one draw in eight (3/4 of 1/6), so two
    // independent draws agree in about one case in eleven or more. "id-1" and "ID-1" differ in
    // case only.
    return rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"id-1", "id-2", "ID-1", "id-3", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", ""})},
        {1, text(64)},
    });
}

// The id of a server entry: a server stores every entry with an id it gave
// it (an entry without one is a new entry of the console's own).
rc::Gen<std::string> serverEntryId(Marker m)
{
    if (m == Marker::Wire)
        return recordId();
    // "id-0" is not in recordId's pool, so an entry renamed here is hardly ever referred to by
    // another record. It also means that an empty reference matches no entry unless the marker is
    // Wire.
    return rc::gen::map(recordId(), [](std::string id) { return id.empty() ? std::string("id-0") : id; });
}

rc::Gen<std::string> portList()
{
    // The list takes in both sides of the port range (0 and 65536 around 1 to 65535), a separator
    // with nothing behind it, a blank after a separator, and separators alone.
    return rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"3389", "3389;", "*", "3389;443", "3389; 443", "1-65535", "0", "65536", "-1",
                        "abc", ";;", ""})},
        {1, text(256)},
    });
}

rc::Gen<std::string> macAddress()
{
    // One address in three notations, then one with five pairs only, one with letters that are not
    // hex digits, and one with a leading blank.
    return rc::gen::weightedOneOf<std::string>({
        {3, oneOfTexts({"00:11:22:33:44:55", "00-11-22-33-44-55", "001122334455", "00:11:22:33:44",
                        "ZZ:11:22:33:44:55", "ff:ff:ff:ff:ff:ff", " 00:11:22:33:44:55", ""})},
        {1, text(32)},
    });
}

} // namespace

rc::Gen<common::ConnectionAuthorizationPolicy> clientPolicy(Marker m)
{
    // The lambda runs when a value is drawn, long after this function has returned, so m must be
    // captured by copy. The same holds for the other generators that take a marker.
    return rc::gen::exec([m] {
        common::ConnectionAuthorizationPolicy r;
        r.__set_uid(*i32({2, 1000}));
        r.__set_policyName(*text(256));
        r.__set_policyOrder(*i16({2, 3, 100}));
        r.__set_enabled(*rc::gen::arbitrary<bool>());
        // 259 is 256 + 3: it has the low bits of the steered 3 and a bit far above them, so the
        // two collapse into one if the value is cut to a byte.
        r.__set_methodes(*i32({2, 3, 4, 7, 259}));
        r.__set_userGroupMemebership(*textList(accountName()));
        r.__set_clientComputerGroupMembership(*textList(accountName()));
        r.__set_redirection(*i16({2, 3, 4, 7, 259}));
        // Five known bits, 0 to 31; 32 and up are the unknown ones mask16 mixes in.
        r.__set_customDeviceOptions(*mask16(31));
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<common::ResourceAuthorizationPolicy> serverPolicy(Marker m)
{
    return rc::gen::exec([m] {
        common::ResourceAuthorizationPolicy r;
        r.__set_uid(*i32({2, 1000}));
        r.__set_policyName(*text(256));
        r.__set_policyDescription(*text(256));
        r.__set_enabled(*rc::gen::arbitrary<bool>());
        r.__set_userGroups(*textList(accountName()));
        // The choice is made for each element, so a single list can hold addresses and host names
        // side by side.
        r.__set_computerIps(*textList(rc::gen::weightedOneOf<std::string>({{1, address()}, {1, host()}})));
        r.__set_portList(*portList());
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<common::QVDomain> qvDomain()
{
    return rc::gen::exec([] {
        common::QVDomain r;
        // No marker is passed in here, so this may be zero or negative; qvUserDatabase puts it
        // right where a positive value is required.
        r.__set_lastUpdated(*timeStamp());
        // The long name has 21 characters, against the 15 that a NetBIOS name may have and that
        // text(15) gathers around.
        r.__set_netBiosName(*rc::gen::weightedOneOf<std::string>(
            {{2, oneOfTexts({"QUORVANE", "LAB", "quorvane", "TOO-LONG-NETBIOS-NAME", ""})}, {1, text(15)}}));
        r.__set_dnsName(*rc::gen::weightedOneOf<std::string>({{1, host()}, {1, text(255)}}));
        return throughWire(r);
    });
}

rc::Gen<common::QVUser> qvUser(Marker m)
{
    return rc::gen::exec([m] {
        common::QVUser r;
        r.__set_uid(*i32({500, 1000}));
        r.__set_lastUpdated(*marker(m));
        r.__set_disabled(*rc::gen::arbitrary<bool>());
        r.__set_name(*accountName());
        r.__set_description(*text(256));
        // Drawn apart from the password, so a record may carry a password with the flag off, or
        // the flag with an empty password.
        r.__set_passwordSet(*rc::gen::arbitrary<bool>());
        r.__set_password(*text(128));
        // An absent list and an empty one are two different records: only __set_groups marks the
        // field as present, and write() leaves an unmarked optional field out. Assigning to the
        // member directly would lose the value on the wire.
        if (present())
            r.__set_groups(*textList(accountName()));
        return throughWire(r);
    });
}

rc::Gen<common::QVGroup> qvGroup(Marker m)
{
    return rc::gen::exec([m] {
        common::QVGroup r;
        r.__set_gid(*i32({500, 1000}));
        r.__set_lastUpdated(*marker(m));
        r.__set_name(*accountName());
        r.__set_description(*text(256));
        // These names are not taken from the users of the same database, so a group may list
        // members that do not exist there.
        r.__set_groupUsers(*textList(accountName()));
        return throughWire(r);
    });
}

rc::Gen<common::QVUserDatabase> qvUserDatabase(Marker m)
{
    return rc::gen::exec([m] {
        common::QVUserDatabase r;
        // Kept in a local so that its marker can be looked at before it goes into the record. With
        // Stored, a value of 0 or below is replaced by a positive one and 1734000000 stays; with
        // Wire nothing is changed.
        common::QVDomain domain = *qvDomain();
        // The domain's lastUpdated is a change marker like a list entry's.
        if (m == Marker::Stored && domain.lastUpdated <= 0)
            domain.__set_lastUpdated(*marker(m));
        r.__set_domain(domain);
        // Each user and group gets its own marker, uid or gid and name, so duplicates within a
        // list are possible.
        r.__set_users(*listOf(qvUser(m), 4));
        r.__set_groups(*listOf(qvGroup(m), 4));
        return throughWire(r);
    });
}

rc::Gen<common::CertInfo> certInfo()
{
    return rc::gen::exec([] {
        common::CertInfo r;
        r.__set_error(*i32({2, 3}));
        r.__set_version(*i32({3}));
        r.__set_serialNumber(*i32());
        r.__set_issuerName(*text(256));
        r.__set_alogoUsed(*text(64));
        // The dates of this record are strings and are drawn as free text, so most of them do not
        // parse as a date.
        r.__set_activationDate(*text(64));
        r.__set_expireDate(*text(64));
        r.__set_certHostName(*host());
        return throughWire(r);
    });
}

rc::Gen<common::RDGatewayConnectionStatistic> gatewayConnectionStatistic()
{
    return rc::gen::exec([] {
        common::RDGatewayConnectionStatistic r;
        r.__set_connectionCookie(*text(64));
        r.__set_connectionID(*i32());
        r.__set_userName(*accountName());
        r.__set_connectedOn(*timeStamp());
        // The durations and byte counts span the whole signed range and have no relation to
        // connectedOn: negative ones must be expected.
        r.__set_connectionDuration(*i64());
        r.__set_inactiveDuration(*i64());
        r.__set_targetComputer(*host());
        r.__set_clientIP(*address());
        // The field is signed and 16 bits wide, so a port above 32767 travels as a negative
        // number; 65535 is -1, which integer() keeps in its pool.
        r.__set_port(*i16({3389, 443}));
        r.__set_protocol(*i16({1, 2}));
        r.__set_byteSent(*i64());
        r.__set_bytesReceived(*i64());
        if (present())
            r.__set_transportMode(*i8({1, 2}));
        // The two country codes are left out independently, so one may arrive without the other.
        // When present they may still be empty or in lower case.
        if (present())
            r.__set_countryCodeClient(*rc::gen::weightedOneOf<std::string>({{2, oneOfTexts({"DE", "US", "", "de", "XX"})}, {1, text(8)}}));
        if (present())
            r.__set_countryCodeTarget(*rc::gen::weightedOneOf<std::string>({{2, oneOfTexts({"DE", "US", "", "de", "XX"})}, {1, text(8)}}));
        return throughWire(r);
    });
}

namespace {

// A picture of the given size: one colour with a few other pixels, or (with
// `noise`) every pixel its own, which no encoder can make small.
QImage picture(int width, int height, std::uint32_t seed, bool noise)
{
    // ARGB32 stores a pixel as one 32-bit QRgb, which is what allows the rows to be written
    // through a QRgb pointer below.
    QImage image(width, height, QImage::Format_ARGB32);
    // Or-ing in the top byte makes the ground opaque: a seed of 0x00123456 fills with 0xFF123456.
    image.fill(QColor::fromRgba(seed | 0xFF000000u));
    // The only source of randomness here is the seed, so RapidCheck gets the same picture again
    // when it replays or shrinks a case.
    std::mt19937 random(seed);
    if (noise) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = random();
        }
        return image;
    }
    // At most eight pixels change, fewer if the picture is smaller or a place is hit twice. An
    // empty picture skips the loop, and with it the division by zero in the remainder.
    for (int i = 0; i < std::min(width * height, 8); ++i) {
        // One number addresses the pixel row by row: in a picture five wide, 13 is column 3 of row
        // 2.
        const int at = int(random() % std::uint32_t(width * height));
        image.setPixel(at % width, at / width, random());
    }
    return image;
}

std::string png(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Written without compression: the quickest, and a picture of noise
    // would not shrink anyway.
    image.save(&buffer, "PNG", 100);
    // The copy goes by size, so the NUL bytes of the file are kept.
    return out.toStdString();
}

// Appends the low `bytes` bytes of the value, lowest first: 0x0102 in two bytes becomes 02 01.
// Higher bits are dropped without notice. `bytes` must not exceed 4, as a shift by 32 is undefined
// for a 32-bit value.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An ICO file of PNG pictures, each entry stating its picture's size.
std::string ico(const std::vector<QImage>& images)
{
    // The pictures are encoded before anything is written, because each directory entry states the
    // size and place of its picture.
    std::vector<std::string> pictures;
    for (const QImage& image : images)
        pictures.push_back(png(image));
    std::string out;
    // The six-byte file header: a reserved zero, type 1 for an icon, and the number of pictures.
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, std::uint32_t(images.size()), 2);
    // The first picture follows the header and one 16-byte entry per picture: at byte 38 for two
    // pictures, 6 + 2 * 16.
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        putLittleEndian(out, std::uint32_t(images[i].width() % 256), 1); // 0 stands for 256
        putLittleEndian(out, std::uint32_t(images[i].height() % 256), 1);
        // Colour count and a reserved byte, both zero, written as one two-byte value. After it
        // come one plane and 32 bits a pixel; with size and offset an entry adds up to 16 bytes,
        // which the starting offset relies on.
        putLittleEndian(out, 0, 2);
        putLittleEndian(out, 1, 2);
        putLittleEndian(out, 32, 2);
        putLittleEndian(out, std::uint32_t(pictures[i].size()), 4);
        putLittleEndian(out, offset, 4);
        // Moves on by the picture just entered. The pictures must therefore be appended below in
        // the order of their entries, with nothing between them.
        offset += std::uint32_t(pictures[i].size());
    }
    for (const std::string& picture : pictures)
        out += picture;
    return out;
}

} // namespace

rc::Gen<std::string> decodableIcon()
{
    return rc::gen::exec([] {
        // One to three pictures. The PNG branch below uses only the first, so the number matters
        // for an ICO alone.
        const int count = *rc::gen::inRange(1, 4);
        std::vector<QImage> images;
        for (int i = 0; i < count; ++i) {
            const int width = *rc::gen::inRange(1, 65);
            // Three in four are square; the others draw a height of their own, also from 1 to 64.
            const int height = *rc::gen::weightedOneOf<int>({{3, rc::gen::just(width)}, {1, rc::gen::inRange(1, 65)}});
            images.push_back(picture(width, height, *rc::gen::arbitrary<std::uint32_t>(), false));
        }
        return *rc::gen::element(0, 1) == 0 ? png(images.front()) : ico(images);
    });
}

rc::Gen<std::string> largeIcon()
{
    return rc::gen::exec([] {
        // As large as the console shows; now and then picture data that
        // does not shrink (some 256 KiB).
        const int side = *rc::gen::element(200, 255, 256);
        const bool noise = *rc::gen::weightedElement<bool>({{1, true}, {3, false}});
        const QImage image = picture(side, side, *rc::gen::arbitrary<std::uint32_t>(), noise);
        // A noisy picture of side 256 takes 256 * 256 * 4 = 262144 bytes of pixels.
        return *rc::gen::element(0, 1) == 0 ? png(image) : ico({image});
    });
}

rc::Gen<std::string> oversizedIcon()
{
    return rc::gen::exec([] {
        // A small file stating a picture beyond what the console decodes: a
        // PNG whose header says so, or an ICO entry of a picture too large.
        const int side = *rc::gen::element(257, 4096, 65535);
        if (*rc::gen::element(0, 1) == 0) {
            // The real picture has 16 by 16 pixels, so the file stays small however large a size
            // its header states.
            std::string data = png(picture(16, 16, *rc::gen::arbitrary<std::uint32_t>(), false));
            // IHDR's width and height, big-endian, after the signature and
            // the chunk's length and type; then the chunk's CRC again.
            for (int at : {16, 20}) {
                // Highest byte first: 4096 is written as 00 00 10 00, at 16 to 19 for the width
                // and 20 to 23 for the height.
                for (int i = 0; i < 4; ++i)
                    data[std::size_t(at + i)] = static_cast<char>((std::uint32_t(side) >> (8 * (3 - i))) & 0xFF);
            }
            // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes
            // from offset 12, ending at 29, where the stored CRC begins. With the old CRC left in
            // place, a reader could turn the file down as damaged before it ever looked at the
            // size.
            const std::uint32_t crc = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(data.data() + 12), 17));
            for (int i = 0; i < 4; ++i)
                data[std::size_t(29 + i)] = static_cast<char>((crc >> (8 * (3 - i))) & 0xFF);
            return data;
        }
        // The entry's one-byte fields hold 257 % 256 = 1, so the true size is found only in the
        // PNG inside.
        return ico({picture(257, 257, *rc::gen::arbitrary<std::uint32_t>(), false)});
    });
}

rc::Gen<std::string> iconData()
{
    // Four in nine are up to 48 arbitrary bytes, possibly none, which will hardly ever form a
    // picture; three in nine decode at ordinary sizes, and one in nine each is large or oversized.
    return rc::gen::weightedOneOf<std::string>({
        {4, bytes(48)},
        {3, decodableIcon()},
        {1, largeIcon()},
        {1, oversizedIcon()},
    });
}

rc::Gen<common::Icon> icon()
{
    return rc::gen::exec([] {
        common::Icon r;
        // The cast lets numbers through that may have no enumerator: the second branch covers the
        // whole int32_t range. The type is drawn apart from the data, so it says nothing about
        // what the data holds.
        r.__set_iconType(static_cast<common::ResourceType::type>(
            *rc::gen::weightedOneOf<std::int32_t>({{3, rc::gen::element<std::int32_t>(0, 1, 2, 3, 16, 32, 48, 64, 100, 256)},
                                                  {1, i32({4, 17, -1})}})));
        r.__set_data(*iconData());
        return throughWire(r);
    });
}

// main

rc::Gen<mainwire::UpdateInformation> updateInformation()
{
    return rc::gen::exec([] {
        mainwire::UpdateInformation r;
        r.__set_hashedOSID(*text(64));
        r.__set_software(*text(64));
        r.__set_vendor(*text(64));
        r.__set_kernelType(*text(64));
        r.__set_kernelVersion(*text(64));
        r.__set_platform(*text(64));
        r.__set_platformVersion(*text(64));
        r.__set_arch(*text(64));
        r.__set_version(*text(64));
        r.__set_branch(*text(64));
        r.__set_productDate(*text(64));
        r.__set_filterBranches(*text(64));
        return throughWire(r);
    });
}

rc::Gen<common::SSLConfig> sslConfig()
{
    // The four flags are independent, so all sixteen combinations occur, the one with no version
    // enabled among them.
    return rc::gen::exec([] {
        common::SSLConfig r;
        r.__set_tlsv10(*rc::gen::arbitrary<bool>());
        r.__set_tlsv11(*rc::gen::arbitrary<bool>());
        r.__set_tlsv12(*rc::gen::arbitrary<bool>());
        r.__set_tlsv13(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<mainwire::ServerConfig> serverConfig()
{
    return rc::gen::exec([] {
        mainwire::ServerConfig r;
        r.__set_port(*i16({443, 80, 8443, 3389}));
        // The two long digit strings have 22 and 23 places, more than the 20 that a 64-bit integer
        // can need, so the value works only as text.
        r.__set_cookiesha256key(*rc::gen::weightedOneOf<std::string>(
            {{1, oneOfTexts({"5820471936258047193625", "0", "12345678901234567890123"})}, {1, text(64)}}));
        r.__set_cipher(*rc::gen::weightedOneOf<std::string>(
            {{1, oneOfTexts({"ALL:+HIGH:!EXPORT:!LOW:!MEDIUM:@SECLEVEL=1", "HIGH:!aNULL"})}, {1, text(1024)}}));
        r.__set_lastUpdated(*timeStamp());
        r.__set_webAccessDisabled(*rc::gen::arbitrary<bool>());
        r.__set_gatewayDisabled(*rc::gen::arbitrary<bool>());
        r.__set_operatingSystem(*text(128));
        r.__set_version(*text(64));
        // An update that is present has been through the wire already and goes through again as
        // part of this record; the second trip changes nothing.
        if (present())
            r.__set_update(*updateInformation());
        if (present())
            r.__set_sslConfig(*sslConfig());
        if (present())
            r.__set_adminIpRanges(*textList(address()));
        // The three network-event fields each on its own.
        if (present())
            r.__set_networkEventsLogEnabled(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_networkEventsFileName(*text(260));
        // Two known bits, so the edge branch adds 4 and 7. Since each of the three fields has its
        // own present(), all three arrive together in 8 cases of 27 and none of them in 1 of 27.
        if (present())
            r.__set_networkEventsMask(*mask32(3));
        if (present())
            r.__set_overwriteHostname(*host());
        if (present())
            r.__set_reverseProxyIps(*textList(address()));
        if (present())
            r.__set_rdwebClientDisabled(*rc::gen::arbitrary<bool>());
        // A number in spite of its name: 0 and 1 come from integer()'s pool, and 2 and 3 are
        // steered in beside them.
        if (present())
            r.__set_webLogonDisabled(*i8({2, 3}));
        if (present())
            r.__set_webLogonCustomApp(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_webLogonCustomAppPath(*text(260));
        if (present())
            r.__set_wolEnabled(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_backupEnabled(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_automaticBackupEnabed(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_automaticBackupMaxFiles(*i32({10, 100}));
        if (present())
            r.__set_automaticBackupInterval(*i32({604800, 86400, 3600}));
        if (present())
            r.__set_serverID(*recordId());
        if (present())
            r.__set_kdcProxyEnabled(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<mainwire::WOLEntry> wolEntry(Marker m)
{
    return rc::gen::exec([m] {
        mainwire::WOLEntry r;
        r.__set_id(*i32());
        r.__set_lastUpdated(*marker(m));
        r.__set_HostIP(*host());
        r.__set_MACAddress(*macAddress());
        // Half of these use the notations of macAddress, malformed ones included.
        r.__set_SecureOnPW(*rc::gen::weightedOneOf<std::string>({{1, macAddress()}, {1, text(32)}}));
        return throughWire(r);
    });
}

rc::Gen<mainwire::WOLProxy> wolProxy(Marker m)
{
    return rc::gen::exec([m] {
        mainwire::WOLProxy r;
        r.__set_id(*i32());
        r.__set_lastUpdated(*marker(m));
        r.__set_host(*host());
        r.__set_port(*i16({9, 7, 443}));
        return throughWire(r);
    });
}

rc::Gen<mainwire::KDCProxyInfo> kdcProxyInfo()
{
    return rc::gen::exec([] {
        mainwire::KDCProxyInfo r;
        // Independent of the message, so an active proxy may still carry a deactivation text and
        // an inactive one may have none.
        r.__set_active(*rc::gen::arbitrary<bool>());
        r.__set_deactivationMessage(*text(512));
        r.__set_kdcProxies(*textList(host()));
        return throughWire(r);
    });
}

rc::Gen<mainwire::BackupInfo> backupInfo()
{
    return rc::gen::exec([] {
        mainwire::BackupInfo r;
        // The three counts are not derived from the list of files: they need not match its length
        // and may be negative.
        r.__set_upgradeBackups(*i32());
        r.__set_automaticBackups(*i32());
        r.__set_manualBackups(*i32());
        r.__set_backupDirectory(*text(260));
        r.__set_backupFiles(*textList(text(260)));
        return throughWire(r);
    });
}

rc::Gen<mainwire::ServerInfo> serverInfo()
{
    return rc::gen::exec([] {
        mainwire::ServerInfo r;
        r.__set_gatewayDisabled(*rc::gen::arbitrary<bool>());
        r.__set_webAccessDisabled(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_rdWebClientDisabled(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<mainwire::AllData> mainAllData(Marker m)
{
    return rc::gen::exec([m] {
        mainwire::AllData r;
        r.__set_serverConfig(*serverConfig());
        // The ids of the entries are plain i32() draws, mostly from a small pool, so two entries
        // of one list can share an id.
        r.__set_wolEntries(*listOf(wolEntry(m), 4));
        r.__set_wolProxies(*listOf(wolProxy(m), 4));
        if (present())
            r.__set_backupInfo(*backupInfo());
        if (present())
            r.__set_kdcProxyInfo(*kdcProxyInfo());
        return throughWire(r);
    });
}

// gateway

rc::Gen<rdgateway::RDGatewayServerConfig> gatewayServerConfig()
{
    return rc::gen::exec([] {
        rdgateway::RDGatewayServerConfig r;
        r.__set_consentEnabled(*rc::gen::arbitrary<bool>());
        r.__set_consentForced(*rc::gen::arbitrary<bool>());
        r.__set_consentMessage(*text(4096));
        r.__set_serviceMessageEnabled(*rc::gen::arbitrary<bool>());
        r.__set_serviceMessage(*text(4096));
        // Start and end are drawn apart, so the end may come before the start, and either may be
        // zero or negative.
        r.__set_serviceMessageStart(*timeStamp());
        r.__set_serviceMessageEnd(*timeStamp());
        r.__set_maxConnections(*i16({30, 100}));
        r.__set_lastUpdated(*timeStamp());
        r.__set_accessLogEnabled(*rc::gen::arbitrary<bool>());
        r.__set_accessLogFileName(*text(260));
        if (present())
            r.__set_windowsEventLogSupported(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_windowsEventLog(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<rdgateway::RDGatewayConfig> gatewayConfig(Marker m)
{
    return rc::gen::exec([m] {
        rdgateway::RDGatewayConfig r;
        r.__set_connectionAuthorizations(*listOf(clientPolicy(m), 4));
        r.__set_resourceAuthorizations(*listOf(serverPolicy(m), 4));
        r.__set_serverConfig(*gatewayServerConfig());
        // The configuration's own time stamp ignores the marker; m reaches only the policies in
        // the two lists.
        r.__set_lastUpdated(*timeStamp());
        return throughWire(r);
    });
}

rc::Gen<rdgateway::RDGatewayServerStatistic> gatewayServerStatistic()
{
    return rc::gen::exec([] {
        rdgateway::RDGatewayServerStatistic r;
        r.__set_totalConnections(*i32());
        r.__set_userConnected(*i32());
        r.__set_resourcenConnected(*i32());
        r.__set_connectionAuthPol(*i32());
        r.__set_resourceAuthPol(*i32());
        return throughWire(r);
    });
}

// web access

rc::Gen<rdwebaccess::Resource> resource(Marker m)
{
    return rc::gen::exec([m] {
        rdwebaccess::Resource r;
        r.__set_id(*recordId());
        r.__set_title(*text(256));
        // Both slashes occur as separators, alone and between names, and one folder has blanks
        // around it.
        r.__set_folder(*rc::gen::weightedOneOf<std::string>(
            {{1, oneOfTexts({"", "\\", "/", "Office", "Office/Legacy", "Office\\Legacy", " Office "})},
             {2, text(256)}}));
        // 300 does not fit in a byte, where it would become 44; 0 and 1 are already in integer()'s
        // pool.
        r.__set_type(*i16({2, 3, 300}));
        r.__set_redirect_clipboard(*rc::gen::arbitrary<bool>());
        r.__set_redirect_printers(*rc::gen::arbitrary<bool>());
        r.__set_redirect_comports(*rc::gen::arbitrary<bool>());
        r.__set_redirect_smartcards(*rc::gen::arbitrary<bool>());
        r.__set_devicestoredirect(*rc::gen::weightedOneOf<std::string>(
            {{2, oneOfTexts({"*", "", "DynamicDevices;", "USB\\VID_1234&PID_5678;", "*;extra"})}, {1, text(256)}}));
        r.__set_drivestoredirect(*rc::gen::weightedOneOf<std::string>(
            {{2, oneOfTexts({"*", "", "C:;D:;", "DynamicDrives;", "c:", "*;DynamicDrives"})}, {1, text(256)}}));
        // Both references use the pool that serverEntryId draws from, so they sometimes meet a
        // listed server or gateway, and often point to none or are empty.
        r.__set_serverID(*recordId());
        r.__set_gatewayID(*recordId());
        r.__set_accessControl(*textList(accountName()));
        r.__set_lastUpdated(*marker(m));
        // May name settings that also have a field of their own below, such as audiomode or
        // desktopwidth, with a different value there.
        r.__set_customSettings(*customSettings());
        r.__set_shellWorkingDirectory(*text(260));
        r.__set_remoteApplicationCmdLine(*text(1024));
        r.__set_remoteApplicationProgram(*text(260));
        r.__set_icon(*icon());
        r.__set_connectionType(*i16({2, 3, 4, 5, 6, 7, 8}));
        r.__set_networkautodetect(*rc::gen::arbitrary<bool>());
        r.__set_disableWallpaper(*rc::gen::arbitrary<bool>());
        r.__set_allowFontSmoothing(*rc::gen::arbitrary<bool>());
        r.__set_allowDesktopComposition(*rc::gen::arbitrary<bool>());
        r.__set_disableFullWindowDrag(*rc::gen::arbitrary<bool>());
        r.__set_disableMenuAnims(*rc::gen::arbitrary<bool>());
        r.__set_disableThemes(*rc::gen::arbitrary<bool>());
        r.__set_autoreconnectionEnabled(*rc::gen::arbitrary<bool>());
        r.__set_bitmapcachepersistenable(*rc::gen::arbitrary<bool>());
        // 8193 is steered in beside 8192 to cross that size by one. Zero and negative sizes come
        // from integer()'s pool.
        r.__set_desktopwidth(*i32({200, 640, 800, 1024, 1920, 4096, 8192, 8193}));
        r.__set_desktopheight(*i32({200, 480, 600, 768, 1080, 2160, 8192, 8193}));
        r.__set_screenModeId(*i16({2, 3, 4}));
        r.__set_sessionBpp(*i16({8, 15, 16, 24, 32, 33}));
        r.__set_useMultimon(*rc::gen::arbitrary<bool>());
        r.__set_spanMonitors(*rc::gen::arbitrary<bool>());
        r.__set_displayconnectionbar(*rc::gen::arbitrary<bool>());
        r.__set_audiomode(*i16({2, 3}));
        r.__set_audiocapturemode(*i16({2}));
        r.__set_keyboardhook(*i16({2, 3}));
        r.__set_authenticationLevel(*i16({2, 3, 4}));
        if (present())
            r.__set_redirectWebAuthn(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_redirectLocation(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_camerasToRedirect(*rc::gen::weightedOneOf<std::string>(
                {{2, oneOfTexts({"*", "", "\\\\?\\usb#vid_0c45;", "*;-\\\\?\\usb#vid_0c45"})}, {1, text(256)}}));
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::TerminalServer> terminalServer(Marker m)
{
    return rc::gen::exec([m] {
        rdwebaccess::TerminalServer r;
        // Never empty unless the marker is Wire. Ids may repeat within a list, and in different
        // letter case.
        r.__set_id(*serverEntryId(m));
        r.__set_title(*text(256));
        r.__set_hostname(*host());
        r.__set_alternateHostname(*host());
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::GatewayServer> gatewayServer(Marker m)
{
    return rc::gen::exec([m] {
        rdwebaccess::GatewayServer r;
        r.__set_id(*serverEntryId(m));
        r.__set_title(*text(256));
        r.__set_hostname(*host());
        r.__set_lastUpdated(*marker(m));
        r.__set_gatewayusagemethod(*i16({2, 3, 4, 5}));
        r.__set_gatewayprofileusagemethod(*i16({2}));
        r.__set_promptcredentialonce(*i16({2}));
        r.__set_gatewaycredentialssource(*i16({2, 3, 4, 5}));
        if (present())
            r.__set_ignoredforrdwebclient(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::StdSettings> stdSettings(Marker m)
{
    return rc::gen::exec([m] {
        rdwebaccess::StdSettings r;
        r.__set_type(*i16({2, 300}));
        // The names with colons and a semicolon contain the very characters that separate the
        // parts of a settings string.
        r.__set_name(*rc::gen::weightedOneOf<std::string>(
            {{2, oneOfTexts({"audiomode", "full address", "use multimon", "session bpp", "name:with:colons",
                             "semi;colon", ""})},
             {1, text(256)}}));
        r.__set_lastUpdated(*marker(m));
        // The two values are optional each on its own, whatever the type says: a record has both
        // in 4 cases of 9 and neither in 1 of 9.
        if (present())
            r.__set_stringdata(*text(1024));
        if (present())
            r.__set_intdata(*i32());
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::VLWorkStationAgent> workstationAgent(Marker m)
{
    return rc::gen::exec([m] {
        rdwebaccess::VLWorkStationAgent r;
        r.__set_id(*i32());
        r.__set_host(*host());
        // This port is 32 bits wide, unlike the i16 ports of other records, so 65535 stays
        // positive and 65536, one too many, can be expressed.
        r.__set_port(*i32({3389, 443, 65535, 65536}));
        r.__set_username(*accountName());
        r.__set_password(*text(256));
        r.__set_accessControl(*textList(accountName()));
        r.__set_lastUpdated(*marker(m));
        r.__set_enabled(*rc::gen::arbitrary<bool>());
        r.__set_lastError(*text(1024));
        // Not derived from the password drawn above, so the two may contradict each other.
        r.__set_hasPassword(*rc::gen::arbitrary<bool>());
        r.__set_gatewayID(*recordId());
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::AllowList> allowList()
{
    return rc::gen::exec([] {
        rdwebaccess::AllowList r;
        r.__set_disabled(*rc::gen::arbitrary<bool>());
        r.__set_items(*textList(rc::gen::weightedOneOf<std::string>({{1, address()}, {1, host()}}), 8));
        r.__set_lastUpdated(*timeStamp());
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::ServerConfig> webAccessServerConfig()
{
    return rc::gen::exec([] {
        rdwebaccess::ServerConfig r;
        r.__set_lastUpdated(*timeStamp());
        r.__set_signRDPFiles(*rc::gen::arbitrary<bool>());
        r.__set_workstationPluginEnabled(*rc::gen::arbitrary<bool>());
        r.__set_webFeedName(*text(256));
        r.__set_webFeedDescription(*text(1024));
        r.__set_webAppIdleTimeout(*i32({5, 30, 1440}));
        r.__set_webAppDisabled(*rc::gen::arbitrary<bool>());
        r.__set_customWebApp(*rc::gen::arbitrary<bool>());
        r.__set_customWebAppPath(*text(260));
        return throughWire(r);
    });
}

rc::Gen<rdwebaccess::AllData> webAccessAllData(Marker m)
{
    return rc::gen::exec([m] {
        rdwebaccess::AllData r;
        r.__set_config(*webAccessServerConfig());
        // The lists are drawn one after the other without knowing of each other. A resource finds
        // its server or gateway only when both happened to draw the same pooled id, so dangling
        // references are normal here.
        r.__set_resources(*listOf(resource(m), 3));
        r.__set_workstationAgents(*listOf(workstationAgent(m), 3));
        r.__set_terminalServers(*listOf(terminalServer(m), 3));
        r.__set_gatewayServers(*listOf(gatewayServer(m), 3));
        r.__set_stdValues(*listOf(stdSettings(m), 4));
        r.__set_allowList(*allowList());
        return throughWire(r);
    });
}

// security

rc::Gen<security::IpOrRangeEntry> ipOrRangeEntry(Marker m)
{
    return rc::gen::exec([m] {
        security::IpOrRangeEntry r;
        r.__set_ipOrRange(*address());
        r.__set_optionsMask(*mask32(3));
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<security::BFPEntry> bfpEntry()
{
    return rc::gen::exec([] {
        security::BFPEntry r;
        r.__set_ip(*address());
        r.__set_countryCode(*rc::gen::weightedOneOf<std::string>({{2, oneOfTexts({"DE", "US", "", "XX"})}, {1, text(8)}}));
        // The events are in no order and may repeat or be negative.
        r.__set_events(*listOf(timeStamp(), 4));
        // Drawn by i64 and not by timeStamp(), so small numbers such as 60 stand beside the large
        // ones.
        r.__set_blockedUntil(*i64({60, 3600}));
        return throughWire(r);
    });
}

rc::Gen<security::LogonHours> logonHours(Marker m)
{
    return rc::gen::exec([m] {
        // Each call draws a new value, which works because it is called inside the exec. 86399 is
        // the last second of a day, 86400 its full length and 86401 one too many; from and to are
        // independent, so a day may end before it begins.
        const auto daySeconds = [] { return *i32({3600, 28800, 61200, 86340, 86399, 86400, 86401}); };
        security::LogonHours r;
        r.__set_lastUpdated(*marker(m));
        r.__set_name(*accountName());
        r.__set_disconnectAfterHours(*rc::gen::arbitrary<bool>());
        r.__set_isGroup(*rc::gen::arbitrary<bool>());
        r.__set_logonType(*i8({2, 3, 4}));
        r.__set_mondayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_mondayFromTime(daySeconds());
        r.__set_mondayToTime(daySeconds());
        r.__set_tuesdayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_tuesdayFromTime(daySeconds());
        r.__set_tuesdayToTime(daySeconds());
        r.__set_wednesdayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_wednesdayFromTime(daySeconds());
        r.__set_wednesdayToTime(daySeconds());
        r.__set_thursdayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_thursdayFromTime(daySeconds());
        r.__set_thursdayToTime(daySeconds());
        r.__set_fridayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_fridayFromTime(daySeconds());
        r.__set_fridayToTime(daySeconds());
        r.__set_saturdayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_saturdayFromTime(daySeconds());
        r.__set_saturdayToTime(daySeconds());
        r.__set_sundayEnabled(*rc::gen::arbitrary<bool>());
        r.__set_sundayFromTime(daySeconds());
        r.__set_sundayToTime(daySeconds());
        return throughWire(r);
    });
}

rc::Gen<security::ACMEProvider> acmeProvider(Marker m)
{
    return rc::gen::exec([m] {
        security::ACMEProvider r;
        r.__set_lastUpdated(*marker(m));
        // 10000 is the provider whose directory the administrator enters.
        r.__set_id(*i32({2, 3, 10, 10000}));
        r.__set_description(*text(256));
        r.__set_direcotryUrl(*rc::gen::weightedOneOf<std::string>(
            {{1, oneOfTexts({"https://acme.example/directory", "http://acme.example/dir", "not a url", ""})},
             {1, text(1024)}}));
        // Independent of the key identifier and the HMAC below, so the flag may be on with either
        // of them empty.
        r.__set_externalAccountBinding(*rc::gen::arbitrary<bool>());
        r.__set_externalAccountBindingKeyIdentifier(*text(256));
        r.__set_externalAccountBindingHMAC(*text(256));
        r.__set_documentationLink(*text(1024));
        r.__set_renewDaysBeforeExpiry(*i32({30, 89, 90}));
        r.__set_eccCertificate(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<security::ACMELogEntry> acmeLogEntry()
{
    return rc::gen::exec([] {
        security::ACMELogEntry r;
        r.__set_type(*i8({2, 3}));
        r.__set_timestamp(*timeStamp());
        r.__set_message(*text(1024));
        r.__set_details(*text(4096));
        // Neither the ids nor the time stamps rise along a list of entries, so their order must
        // not be taken from the list.
        r.__set_logID(*i32());
        return throughWire(r);
    });
}

rc::Gen<security::ServerConfig> securityServerConfig(Marker m)
{
    return rc::gen::exec([m] {
        security::ServerConfig r;
        r.__set_geoipEnabled(*rc::gen::arbitrary<bool>());
        r.__set_geoipToken(*text(256));
        r.__set_geoipAutoUpdate(*rc::gen::arbitrary<bool>());
        r.__set_geoipLastChanged(*timeStamp());
        r.__set_geoipLite(*rc::gen::arbitrary<bool>());
        // The list mixes separators, lower case, a repeated code and a trailing comma. The text
        // with a NUL states its length, 2 + 1 + 2, or it would end after the first code.
        r.__set_geoipAllowedIsos(*rc::gen::weightedOneOf<std::string>(
            {{2, oneOfTexts({"DE,AT,CH", "DE;AT", "de,at", "DE,DE", "", std::string("DE\0AT", 5), "XX,ZZ,"})},
             {1, text(1024)}}));
        r.__set_bfpEnabled(*rc::gen::arbitrary<bool>());
        r.__set_bfpMaxFailedLogins(*i32({3, 5, 10}));
        r.__set_bfpWatchingTimeSpan(*i32({60, 300, 3600}));
        r.__set_allowList(*listOf(ipOrRangeEntry(m), 5));
        r.__set_denyList(*listOf(ipOrRangeEntry(m), 5));
        r.__set_logonHoursEnabled(*rc::gen::arbitrary<bool>());
        r.__set_logonHours(*listOf(logonHours(m), 4));
        r.__set_lastUpdated(*timeStamp());
        r.__set_acmeEnabled(*rc::gen::arbitrary<bool>());
        r.__set_acmeHosts(*textList(host()));
        r.__set_acmeContactEmails(*textList(rc::gen::weightedOneOf<std::string>(
            {{1, oneOfTexts({"admin@lab.local", "no-at-sign", "a@b", " admin@lab.local", ""})}, {1, text(256)}})));
        // Drawn into a local first because the selection below needs the ids. The test for an
        // empty list comes first there: it keeps inRange from being given an empty range and the
        // index from reaching into an empty vector. With providers listed, half the draws pick one
        // of their ids; the other half can still hit one by chance.
        const auto providers = *listOf(acmeProvider(m), 3);
        r.__set_acmeProviders(providers);
        // Now and then the id of a listed provider, else any.
        if (!providers.empty() && *rc::gen::arbitrary<bool>())
            r.__set_selectedAcmeProvider(providers[*rc::gen::inRange<std::size_t>(0, providers.size())].id);
        else
            r.__set_selectedAcmeProvider(*i32({2}));
        if (present())
            r.__set_acmeRequestType(*i8({2, 3}));
        if (present())
            r.__set_acmePersistentChallengeInstalled(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<security::AllData> securityAllData(Marker m)
{
    return rc::gen::exec([m] {
        security::AllData r;
        r.__set_serverconfig(*securityServerConfig(m));
        if (present())
            r.__set_geoipConnectionError(*text(1024));
        if (present())
            r.__set_geoipUpdateStatus(*i8({2, 3, 4, 5, 6, 7}));
        // Gives three cases to tell apart: no log, an empty log, and one with up to three entries.
        if (present())
            r.__set_acmeLog(*listOf(acmeLogEntry(), 3));
        if (present())
            r.__set_acmeLogFinished(*rc::gen::arbitrary<bool>());
        if (present()) {
            // Built by hand without a throughWire of its own; it makes the trip as part of r.
            security::ServerStatus status;
            status.__set_status(*i8({2, 3, 4, 5}));
            status.__set_message(*text(1024));
            r.__set_httpServerStatus(status);
        }
        if (present())
            r.__set_acmeAccountURL(*text(1024));
        if (present())
            r.__set_acmeCAAIdentity(*text(1024));
        return throughWire(r);
    });
}

// web client

rc::Gen<rdwebclient::ServerConfig> webClientServerConfig()
{
    return rc::gen::exec([] {
        rdwebclient::ServerConfig r;
        r.__set_lastUpdated(*timeStamp());
        // A small number where the neighbouring Disabled fields are flags, so values other than 0
        // and 1 occur.
        r.__set_coreWebAppDisabled(*i8({2, 3}));
        r.__set_customCoreWebApp(*rc::gen::arbitrary<bool>());
        r.__set_customCoreWebAppPath(*text(260));
        r.__set_clientWebAppDisabled(*rc::gen::arbitrary<bool>());
        r.__set_customClientWebApp(*rc::gen::arbitrary<bool>());
        r.__set_customClientWebAppPath(*text(260));
        r.__set_portalWebAppDisabled(*rc::gen::arbitrary<bool>());
        r.__set_customPortalWebApp(*rc::gen::arbitrary<bool>());
        r.__set_customPortalWebAppPath(*text(260));
        r.__set_customIntegrationDisabled(*rc::gen::arbitrary<bool>());
        r.__set_customCustomIntegrationWebApp(*rc::gen::arbitrary<bool>());
        r.__set_customCustomIntegrationWebAppPath(*text(260));
        r.__set_webAppIdleTimeout(*i32({5, 30, 1440}));
        r.__set_maxConnections(*i16({100, 30}));
        // The useGateway switches are independent of the client's own consent and service message
        // fields, so both sources may be filled at once.
        r.__set_useGatewayClientPolicies(*rc::gen::arbitrary<bool>());
        r.__set_useGatewayServerPolicies(*rc::gen::arbitrary<bool>());
        r.__set_useGatewayConsentMessage(*rc::gen::arbitrary<bool>());
        r.__set_useGatewayServiceMessage(*rc::gen::arbitrary<bool>());
        r.__set_consentMessageEnabled(*rc::gen::arbitrary<bool>());
        r.__set_consentMessage(*text(4096));
        r.__set_serviceMessageEnabled(*rc::gen::arbitrary<bool>());
        r.__set_serviceMessage(*text(4096));
        r.__set_serviceMessageStart(*timeStamp());
        r.__set_serviceMessageEnd(*timeStamp());
        r.__set_accessLogEnabled(*rc::gen::arbitrary<bool>());
        r.__set_accessLogFileName(*text(260));
        r.__set_windowsEventLogSupported(*rc::gen::arbitrary<bool>());
        r.__set_windowsEventLog(*rc::gen::arbitrary<bool>());
        r.__set_strictCertificateChecking(*rc::gen::arbitrary<bool>());
        r.__set_strictUserAuthentication(*rc::gen::arbitrary<bool>());
        // Full origins with and without a port, the star, the word null, and a host without a
        // scheme.
        r.__set_extraCORSOrigins(*textList(rc::gen::weightedOneOf<std::string>(
            {{1, oneOfTexts({"https://portal.example", "http://localhost:8080", "*", "null", "portal.example", ""})},
             {1, text(256)}})));
        r.__set_customIntegrationExtraServerPath(*text(260));
        return throughWire(r);
    });
}

rc::Gen<rdwebclient::CustomIntegrationToken> customIntegrationToken(Marker m)
{
    return rc::gen::exec([m] {
        rdwebclient::CustomIntegrationToken r;
        r.__set_lastUpdated(*marker(m));
        r.__set_id(*i32({2}));
        r.__set_token(*text(256));
        r.__set_tokenDescription(*text(256));
        r.__set_enabled(*rc::gen::arbitrary<bool>());
        r.__set_allowedIPs(*textList(address()));
        return throughWire(r);
    });
}

rc::Gen<rdwebclient::ProxyStatistic> proxyStatistic()
{
    return rc::gen::exec([] {
        rdwebclient::ProxyStatistic r;
        r.__set_connectionID(*i32());
        r.__set_userName(*accountName());
        r.__set_connectedOn(*timeStamp());
        r.__set_connectionDuration(*i64());
        r.__set_inactivityDuration(*i64());
        r.__set_targetComputer(*host());
        r.__set_targetComputerPort(*i16({3389}));
        r.__set_clientComputer(*address());
        r.__set_clientComputerPort(*i16({443}));
        r.__set_byteSent(*i64());
        r.__set_bytesReceived(*i64());
        // Both codes are set on each record here, while gatewayConnectionStatistic leaves them out
        // now and then.
        r.__set_countryCodeClient(*rc::gen::weightedOneOf<std::string>({{2, oneOfTexts({"DE", "US", "", "XX"})}, {1, text(8)}}));
        r.__set_countryCodeTarget(*rc::gen::weightedOneOf<std::string>({{2, oneOfTexts({"DE", "US", "", "XX"})}, {1, text(8)}}));
        return throughWire(r);
    });
}

rc::Gen<rdwebclient::ServerStatistic> webClientServerStatistic()
{
    return rc::gen::exec([] {
        rdwebclient::ServerStatistic r;
        r.__set_totalConnections(*i32());
        r.__set_userConnected(*i32());
        r.__set_resourcenConnected(*i32());
        r.__set_clientPolicies(*i32());
        r.__set_serverPolicies(*i32());
        return throughWire(r);
    });
}

rc::Gen<rdwebclient::AllData> webClientAllData(Marker m)
{
    return rc::gen::exec([m] {
        rdwebclient::AllData r;
        r.__set_serverConfig(*webClientServerConfig());
        // The same policy generators as in gatewayConfig, so the policies of both records have the
        // same shape and edge cases.
        r.__set_clientPolicies(*listOf(clientPolicy(m), 4));
        r.__set_serverPolicies(*listOf(serverPolicy(m), 4));
        r.__set_customIntegrationTokens(*listOf(customIntegrationToken(m), 3));
        return throughWire(r);
    });
}

// authenticator

rc::Gen<rdauthenticator::ServerConfig> authenticatorServerConfig()
{
    return rc::gen::exec([] {
        rdauthenticator::ServerConfig r;
        r.__set_enabled(*rc::gen::arbitrary<bool>());
        r.__set_enableRDGateway(*rc::gen::arbitrary<bool>());
        r.__set_enableLogon(*rc::gen::arbitrary<bool>());
        r.__set_forced2FA(*rc::gen::arbitrary<bool>());
        r.__set_lastUpdated(*timeStamp());
        r.__set_authenticatorTimeout(*i32({30, 60, 300}));
        r.__set_autoRegistration(*rc::gen::arbitrary<bool>());
        r.__set_defaultTokenGenerationSize(*i8({4, 6, 8, 10, 20}));
        r.__set_customApp(*rc::gen::arbitrary<bool>());
        r.__set_customAppPath(*text(260));
        r.__set_qrCodeTimeout(*i32({60, 1200}));
        if (present())
            r.__set_relaxedMFATime(*i32({60, 3600}));
        // Each of the nps fields has its own present(), so npsEnabled may be on while the server,
        // the port or the secret is missing.
        if (present())
            r.__set_npsEnabled(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_npsPort(*i16({1812, 1645}));
        if (present())
            r.__set_npsServer(*host());
        if (present())
            r.__set_npsSecret(*text(128));
        if (present())
            r.__set_npsTimeout(*i16({60, 5}));
        if (present())
            r.__set_npsUserGroups(*textList(accountName()));
        if (present())
            r.__set_npsEnableRDGateway(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_npsEnableLogon(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_npsRelaxedMFATime(*i32({60, 3600}));
        if (present())
            r.__set_enableRDWebClientConnection(*rc::gen::arbitrary<bool>());
        if (present())
            r.__set_npsEnableRDWebClientConnection(*rc::gen::arbitrary<bool>());
        return throughWire(r);
    });
}

rc::Gen<rdauthenticator::TokenList> tokenList(Marker m)
{
    return rc::gen::exec([m] {
        rdauthenticator::TokenList r;
        // Drawn mostly from five short texts, so a list may hold the same token twice. "0000"
        // loses its meaning if it is read as a number.
        r.__set_tokens(*textList(rc::gen::weightedOneOf<std::string>(
            {{2, oneOfTexts({"1234", "12345678", "0000", "abcd", ""})}, {1, text(64)}})));
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<rdauthenticator::AuthenticatorRegistration> authenticatorRegistration(Marker m)
{
    return rc::gen::exec([m] {
        rdauthenticator::AuthenticatorRegistration r;
        r.__set_id(*recordId());
        r.__set_tokenUsed(*text(64));
        r.__set_secretBase32(*text(128));
        r.__set_registredAt(*timeStamp());
        r.__set_description(*text(256));
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<rdauthenticator::AuthenticatorUser> authenticatorUser(Marker m)
{
    return rc::gen::exec([m] {
        rdauthenticator::AuthenticatorUser r;
        r.__set_canAutoRegister(*rc::gen::arbitrary<bool>());
        // Has no relation to the tokens below: it may be negative or lie far beyond the end of the
        // list.
        r.__set_nextTokenNumber(*i32());
        r.__set_userName(*accountName());
        // The token list gets a marker of its own, separate from the user's, so either may be the
        // newer one.
        r.__set_activeTokens(*tokenList(m));
        r.__set_authenticators(*listOf(authenticatorRegistration(m), 3));
        r.__set_lastUpdated(*marker(m));
        return throughWire(r);
    });
}

rc::Gen<rdauthenticator::TemporaryDisabled2FAForUser> temporaryDisabled2FA(Marker m)
{
    return rc::gen::exec([m] {
        rdauthenticator::TemporaryDisabled2FAForUser r;
        r.__set_lastUpdated(*marker(m));
        r.__set_userName(*accountName());
        // A plain time stamp even when the marker is Stored: it may be zero, negative or long
        // past. Only lastUpdated follows m.
        r.__set_disabledUntil(*timeStamp());
        return throughWire(r);
    });
}

rc::Gen<rdauthenticator::QRCodeData> qrCodeData()
{
    return rc::gen::exec([] {
        rdauthenticator::QRCodeData r;
        r.__set_shortLivingAuthenticatorAutorizationToken(*text(256));
        r.__set_usedToken(*text(64));
        r.__set_quorvaneHostname(*host());
        r.__set_port(*i16({443}));
        r.__set_timeout(*i32({1200}));
        return throughWire(r);
    });
}

rc::Gen<rdauthenticator::AllData> authenticatorAllData(Marker m)
{
    return rc::gen::exec([m] {
        rdauthenticator::AllData r;
        r.__set_serverconfig(*authenticatorServerConfig());
        // Both lists take their names from accountName's small pool, so a user may appear in both,
        // in one only, or twice in the same list.
        r.__set_authenticators(*listOf(authenticatorUser(m), 3));
        r.__set_temporaryDisabled2FAForUsers(*listOf(temporaryDisabled2FA(m), 3));
        return throughWire(r);
    });
}

} // namespace quorvane::testsupport::gen
