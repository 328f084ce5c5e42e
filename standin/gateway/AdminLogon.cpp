/*
 * Compares a logon with the administrator account and issues a session token on a match; names
 * ignore ASCII case, while the password must match byte for byte.
 */
#include "AdminLogon.h"

#include "gateway/DirectorySample.h"

#include <openssl/crypto.h>

namespace quorvane::standin {

std::string adminLogon(StandinContext& context, const veltrano::thrift::common::LoginAuthInfo& authinfo,
    bool adminAccess)
{
    const StandinAccount admin = context.adminAccount();
    // Equal sizes come first, since CRYPTO_memcmp reads the same count from both.
    const bool passwordMatches = !admin.password.empty() && authinfo.password.size() == admin.password.size()
        && CRYPTO_memcmp(authinfo.password.data(), admin.password.data(), admin.password.size()) == 0;
    if (!adminAccess || authinfo.useOtherAuthInfo || !passwordMatches
        || asciiLower(authinfo.userName) != asciiLower(admin.user) || asciiLower(authinfo.domain) != asciiLower(admin.domain))
        throw veltrano::thrift::common::Unauthorized();
    return context.issueToken();
}

} // namespace quorvane::standin
