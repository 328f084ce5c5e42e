#pragma once

// A scan of this process's memory for copies of secrets: the heap, the
// other threads' arenas and the large blocks no file backs, read as they
// were left, freed blocks included. A test keeps only the complements of
// the pieces of a secret it looks for (flippedForms), so that its own copies
// are not counted, lets the code under test hold the secret and let go of
// it, and counts what is left (memoryCopiesOfEach): a copy let go of
// without a wipe stands there until an allocation of its size takes the
// block again.
//
//   const auto forms = heapscan::flippedForms(secret);
//   ...                                        // the code holds and lets go
//   if (!heapscan::kHeapScan) QSKIP(heapscan::kNoHeapScan);
//   QCOMPARE(heapscan::memoryCopies(forms), 0);

#include <QList>
#include <QScopeGuard>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <openssl/crypto.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif

namespace heapscan {

// The heap scan means nothing in a build with the address sanitizer: it
// maps its shadow memory and its allocator's reserve as writable memory
// that no file backs (terabytes, which the scan would read for minutes),
// and it keeps freed blocks in a quarantine of its own instead of handing
// them to the next allocation. There the tests do their work as always,
// so that the sanitizer checks what the wipes and the retired data do with
// memory, and leave the scans out; the normal build checks the wipes.
#ifdef QV_ADDRESS_SANITIZER
constexpr bool kHeapScan = false;
#else
constexpr bool kHeapScan = true;
#endif
constexpr char kNoHeapScan[] = "the work ran; the heap scan does not apply under the address sanitizer";

// How often any of the byte strings whose complements are `flipped` stands
// in the writable memory of this process that no file backs (the heap, the
// other threads' arenas, large blocks of their own), in one pass. The test
// keeps only the complements, so that its own copies are not counted; the
// plain bytes exist on this thread's stack during the scan only, which is
// left out (as is the maps text). Memory is read through /proc/self/mem into
// a block of the scan's own, left out too: another thread may give memory
// back while the scan runs (an arena shrinks, a large block goes), and such
// a range then reads as an error instead of ending the test.
//
// The scan takes no memory of the heap: what it reads there stays as it was
// left. A block given back holds what was written into it until the next
// allocation of its size takes it again; a scan that allocated (the maps
// text, its lines) would take back the very blocks a copy was left in, more
// or less of them from one run to the next, and find the copy only by
// chance.
//
// `groups` are the forms of several secrets, `counts` (as many) gets each
// one's copies: one pass over memory for all of them, each form at least
// eight bytes. The forms are looked for together, in the manner of Wu and
// Manber: the last two bytes of a window as long as the shortest form tell
// how far on the next form could start at the nearest, and where one could
// start here, the window's first eight bytes must hash as a form's do
// before it is compared whole. A scan for the hundreds of forms of a list
// of tokens costs no more than one for a single secret.
inline bool memoryCopiesOfEach(const QList<QList<std::string>>& groups, int* counts)
{
    char plain[8192];
    struct Needle {
        size_t at;
        size_t length;
        int group;
    };
    constexpr size_t kMostNeedles = 256;
    Needle needles[kMostNeedles];
    size_t needleCount = 0;
    size_t used = 0;
    size_t longest = 0;
    for (int group = 0; group < groups.size(); ++group) {
        counts[group] = -1;
        for (const std::string& form : groups.at(group)) {
            if (form.empty() || form.size() > sizeof plain - used || needleCount == kMostNeedles)
                return false;
            for (size_t i = 0; i < form.size(); ++i)
                plain[used + i] = char(~form[i]);
            needles[needleCount++] = {used, form.size(), group};
            used += form.size();
            longest = std::max(longest, form.size());
        }
    }
    const auto forget = qScopeGuard([&plain, used] { OPENSSL_cleanse(plain, used); });
    if (needleCount == 0)
        return false;
    size_t shortest = longest;
    for (size_t n = 0; n < needleCount; ++n)
        shortest = std::min(shortest, needles[n].length);
    if (shortest < sizeof(std::uint64_t))
        return false;
    // The block memory is read into, the one the maps text is read into,
    // and the tables of the search: how far each pair of bytes at a
    // window's end lets it move on, and a bit for each hash of a form's
    // first eight bytes.
    constexpr size_t kChunk = 1 << 20;
    constexpr size_t kMapsRoom = 8 << 20;
    constexpr size_t kShifts = 1 << 16;
    constexpr size_t kFilterWords = (1 << 16) / 64;
    constexpr size_t kMapped = kChunk + kMapsRoom + kShifts + kFilterWords * sizeof(std::uint64_t);
    void* mapped = mmap(nullptr, kMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    auto* chunk = static_cast<char*>(mapped);
    char* const mapsText = chunk + kChunk;
    auto* const shifts = reinterpret_cast<unsigned char*>(mapsText + kMapsRoom);
    auto* const filter = reinterpret_cast<std::uint64_t*>(shifts + kShifts);
    const auto release = qScopeGuard([chunk] {
        OPENSSL_cleanse(chunk, kChunk);
        munmap(chunk, kMapped);
    });
    // The hash of a form's first eight bytes, as the search takes it.
    constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ULL;
    std::memset(shifts, int(std::min<size_t>(shortest - 1, 255)), kShifts);
    std::uint16_t hashes[kMostNeedles];
    for (size_t n = 0; n < needleCount; ++n) {
        const char* form = plain + needles[n].at;
        for (size_t j = 0; j + 2 <= shortest; ++j) {
            std::uint16_t pair;
            std::memcpy(&pair, form + j, sizeof pair);
            shifts[pair] = static_cast<unsigned char>(std::min<size_t>(shifts[pair], shortest - 2 - j));
        }
        std::uint64_t first;
        std::memcpy(&first, form, sizeof first);
        hashes[n] = std::uint16_t((first * kHashFactor) >> 48);
        filter[hashes[n] / 64] |= std::uint64_t(1) << (hashes[n] % 64);
    }
    // Counts the forms in `size` bytes at `block`, those that end within
    // its first `counted` bytes left out. The loop calls nothing, so that
    // it runs fast in the test code's build, which does not inline much.
    const auto search = [&](const char* block, size_t size, size_t counted) {
        if (size < shortest)
            return;
        const char* const last = block + size - shortest;
        for (const char* at = block; at <= last;) {
            std::uint16_t pair;
            std::memcpy(&pair, at + shortest - 2, sizeof pair);
            if (const unsigned char shift = shifts[pair]) {
                at += shift;
                continue;
            }
            std::uint64_t first;
            std::memcpy(&first, at, sizeof first);
            const auto hash = std::uint16_t((first * kHashFactor) >> 48);
            if (filter[hash / 64] >> (hash % 64) & 1) {
                const size_t offset = size_t(at - block);
                for (size_t n = 0; n < needleCount; ++n) {
                    const Needle& needle = needles[n];
                    if (hashes[n] == hash && offset + needle.length <= size && offset + needle.length > counted
                        && std::memcmp(at, plain + needle.at, needle.length) == 0)
                        ++counts[needle.group];
                }
            }
            ++at;
        }
    };
    size_t mapsLength = 0;
    {
        const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (maps < 0)
            return false;
        for (ssize_t got; mapsLength < kMapsRoom
             && (got = read(maps, mapsText + mapsLength, kMapsRoom - mapsLength)) > 0;)
            mapsLength += size_t(got);
        close(maps);
    }
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0)
        return false;
    const auto closeMemory = qScopeGuard([memory] { close(memory); });
    const quint64 ownBegin = quint64(reinterpret_cast<quintptr>(chunk));
    const quint64 ownEnd = ownBegin + kMapped;
    for (int group = 0; group < groups.size(); ++group)
        counts[group] = 0;
    // Each line: "begin-end perms offset device inode [path]".
    for (size_t line = 0; line < mapsLength;) {
        const char* const text = mapsText + line;
        const char* const lineEnd = static_cast<const char*>(memchr(text, '\n', mapsLength - line));
        const size_t length = lineEnd ? size_t(lineEnd - text) : mapsLength - line;
        line += length + 1;
        char* after = nullptr;
        const quint64 regionBegin = std::strtoull(text, &after, 16);
        if (after == text || *after != '-')
            continue;
        const quint64 regionEnd = std::strtoull(after + 1, &after, 16);
        const char* perms = after + 1;
        if (perms + 2 > text + length || perms[0] != 'r' || perms[1] != 'w')
            continue;
        // The path: what follows the fifth field, blanks left out.
        const char* at = perms;
        for (int field = 0; field < 4 && at < text + length; ++field) {
            while (at < text + length && *at != ' ')
                ++at;
            while (at < text + length && *at == ' ')
                ++at;
        }
        const size_t pathLength = size_t(text + length - at);
        const bool anonymous = pathLength == 0 || (pathLength == 6 && std::memcmp(at, "[heap]", 6) == 0);
        if (!anonymous)
            continue;
        // The scan's own blocks may share a line with the memory beside them.
        quint64 parts[2][2] = {{regionBegin, regionEnd}, {0, 0}};
        if (ownBegin >= regionBegin && ownEnd <= regionEnd) {
            parts[0][1] = ownBegin;
            parts[1][0] = ownEnd;
            parts[1][1] = regionEnd;
        }
        for (const auto& part : parts) {
            const quint64 begin = part[0];
            const quint64 end = part[1];
            // Chunks that overlap by the longest needle's length less one
            // byte, so that a copy across two of them is found; a hit that
            // lies wholly in the overlap counts in the later chunk only.
            size_t counted = 0;
            for (quint64 from = begin; from < end;) {
                const size_t want = size_t(std::min<quint64>(kChunk, end - from));
                const ssize_t got = pread(memory, chunk, want, off_t(from));
                if (got > 0)
                    search(chunk, size_t(got), counted);
                if (from + want >= end)
                    break;
                from += want - (longest - 1);
                counted = longest - 1;
            }
        }
    }
    return true;
}

// memoryCopiesOfEach for one secret's forms; -1 when the scan failed.
inline int memoryCopies(const QList<std::string>& flipped)
{
    int count = -1;
    return memoryCopiesOfEach({flipped}, &count) ? count : -1;
}

// The complements of the pieces of a secret's text that are looked for as
// it may stand in memory: its bytes (wire records, transport buffers) and,
// unless `bytesOnly`, its UTF-16 form (QStrings). A block given back to the
// allocator has its first bytes overwritten, and one the allocator split has
// a header written into its middle: what is left of the secret there is
// still a secret. So a long text is looked for by three pieces (from its
// 17th character, from its middle, at its end), a short one as a whole.
// `at` gives the character code at an index: the text is read in place,
// never copied.
template <typename At>
QList<std::string> flippedPieces(int length, At at, bool bytesOnly)
{
    const int piece = length >= 64 ? 16 : 12;
    const bool whole = length < 2 * piece;
    QVector<int> starts;
    if (whole) {
        starts = {0};
    } else {
        for (const int start : {std::min(16, length - piece), (length - piece) / 2, length - piece}) {
            if (!starts.contains(start))
                starts.append(start);
        }
    }
    QList<std::string> forms;
    for (const int start : qAsConst(starts)) {
        std::string bytes;
        std::string utf16;
        for (int i = start; i < (whole ? length : start + piece); ++i) {
            const ushort c = at(i);
            bytes += char(~char(c));
            utf16 += char(~char(c & 0xff));
            utf16 += char(~char(c >> 8));
        }
        forms.append(bytes);
        if (!bytesOnly)
            forms.append(utf16);
    }
    return forms;
}

inline QList<std::string> flippedForms(const QString& text)
{
    return flippedPieces(text.size(), [&text](int i) { return text.at(i).unicode(); }, false);
}

// The byte form alone of a secret's pieces, as wire buffers and records
// hold it.
inline QList<std::string> flippedBytes(const QString& text)
{
    return flippedPieces(text.size(), [&text](int i) { return text.at(i).unicode(); }, true);
}

inline QList<std::string> flippedBytes(const std::string& text)
{
    return flippedPieces(int(text.size()), [&text](int i) { return ushort(uchar(text[size_t(i)])); }, true);
}

} // namespace heapscan
