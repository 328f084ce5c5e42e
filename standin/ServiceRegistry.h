#pragma once

#include "StandinService.h"

#include <memory>
#include <vector>

namespace quorvane::standin {

// Every service area the stand-in knows, in the order the console loads them.
std::vector<std::unique_ptr<StandinService>> makeAllServices(StandinContext& context);

} // namespace quorvane::standin
