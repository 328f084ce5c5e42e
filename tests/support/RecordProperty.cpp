/*
 * Finds the first byte where two printed records part, walks back to the field holding it, and
 * shows both values from that field's start, escaped and cut short.
 */
#include "RecordProperty.h"

#include <algorithm>
#include <cctype>

namespace quorvane::testsupport {

namespace {

// The printed value from `start` on, at most a line's worth, with control
// characters made visible.
std::string snippet(const std::string& text, std::size_t start, std::size_t end)
{
    std::string out;
    const std::size_t stop = std::min(text.size(), end);
    for (std::size_t i = start; i < stop; ++i) {
        // Unsigned, since a negative char would pass for a control character; UTF-8 bytes from
        // 0x80 up go out unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (stop < text.size())
        out += "...";
    return out;
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

std::string firstDifference(const std::string& stored, const std::string& sent)
{
    const std::size_t common = std::min(stored.size(), sent.size());
    std::size_t at = 0;
    while (at < common && stored[at] == sent[at])
        ++at;
    // A text that is only the beginning of the other still counts as different.
    if (at == common && stored.size() == sent.size())
        return {};
    // The field: the last "name=" after "(" or ", " before the difference.
    std::string field = "?";
    std::size_t valueStart = at;
    // Looks back only through the part both texts share, so valueStart fits both: "R(a=1, b=22)"
    // against "R(a=1, b=23)" gives "b: stored 22) | sent 23)".
    for (std::size_t eq = at; eq-- > 0;) {
        if (stored[eq] != '=')
            continue;
        std::size_t begin = eq;
        while (begin > 0 && isNameChar(stored[begin - 1]))
            --begin;
        if (begin == eq || begin == 0)
            continue;
        const bool afterOpen = stored[begin - 1] == '(';
        const bool afterComma = begin >= 2 && stored[begin - 1] == ' ' && stored[begin - 2] == ',';
        if (!afterOpen && !afterComma)
            continue;
        field = stored.substr(begin, eq - begin);
        valueStart = eq + 1;
        break;
    }
    // Counted from the difference, not the value's start, so a late difference in a long value
    // still shows.
    const std::size_t end = at + 48;
    return field + ": stored " + snippet(stored, valueStart, end) + " | sent " + snippet(sent, valueStart, end);
}

} // namespace quorvane::testsupport
