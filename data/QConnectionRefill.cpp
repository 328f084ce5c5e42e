#include "QConnectionRefill.h"

#include <algorithm>
#include <array>
#include <utility>

namespace veltrano::data {

namespace {

// The id's bits sorted by each pass: 11, 11 and 10 of the upper half.
constexpr int kDigitBits = 11;
constexpr std::size_t kDigits = std::size_t(1) << kDigitBits;
constexpr int kPasses = 3;
// Fewer ids than this are sorted by comparison.
constexpr std::size_t kFewIds = 64;

constexpr unsigned digitShift(int pass)
{
    return 32u + unsigned(pass * kDigitBits);
}

} // namespace

void sortConnectionIds(std::vector<std::uint64_t>& ids, std::vector<std::uint64_t>& scratch)
{
    // Servers list their connections mostly by id.
    if (std::is_sorted(ids.begin(), ids.end()))
        return;
    const std::size_t count = ids.size();
    if (count < kFewIds) {
        std::sort(ids.begin(), ids.end());
        return;
    }
    // A stable pass per digit of the id, the lowest first: the records of
    // one id keep the order of their indexes (the lower half), as a sort of
    // the whole values gives it. Every digit counted in one walk.
    std::array<std::array<std::uint32_t, kDigits>, kPasses> counts{};
    for (const std::uint64_t id : ids) {
        for (int pass = 0; pass < kPasses; ++pass)
            ++counts[std::size_t(pass)][(id >> digitShift(pass)) & (kDigits - 1)];
    }
    scratch.resize(count);
    for (int pass = 0; pass < kPasses; ++pass) {
        std::array<std::uint32_t, kDigits>& at = counts[std::size_t(pass)];
        const unsigned shift = digitShift(pass);
        // Every id has the same digit here: the pass would change nothing.
        if (at[(ids.front() >> shift) & (kDigits - 1)] == count)
            continue;
        std::uint32_t start = 0;
        for (std::uint32_t& slot : at)
            start += std::exchange(slot, start);
        for (const std::uint64_t id : ids)
            scratch[at[(id >> shift) & (kDigits - 1)]++] = id;
        ids.swap(scratch);
    }
}

} // namespace veltrano::data
