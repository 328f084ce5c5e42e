#include "QConnectionRefill.h"

#include <boost/sort/spreadsort/integer_sort.hpp>

#include <algorithm>

namespace veltrano::data {

void sortConnectionIds(std::vector<std::uint64_t>& ids)
{
    // Servers list their connections mostly by id.
    if (std::is_sorted(ids.begin(), ids.end()))
        return;
    boost::sort::spreadsort::integer_sort(ids.begin(), ids.end());
}

} // namespace veltrano::data
