#pragma once

#include "StandinService.h"

#include "common_types.h"

#include <string>

namespace quorvane::standin {

// The logon of the gateway and web-access services: the same administrator
// account as the main service's logon, asked for with administrator access,
// answered by a fresh token. Throws Unauthorized for anything else, and always
// while no password is set.
std::string adminLogon(StandinContext& context, const veltrano::thrift::common::LoginAuthInfo& authinfo,
    bool adminAccess);

} // namespace quorvane::standin
