/*
 * Keeps the session tokens, serial counter and administrator account behind one recursive mutex. A
 * token passes requireToken from the issueToken call that stored it until revokeAllTokens. A
 * handler already holding mutex() can call these methods without deadlocking.
 */
#include "StandinService.h"

#include "common_types.h"

#include <openssl/rand.h>

#include <chrono>
#include <stdexcept>

namespace quorvane::standin {

StandinContext::StandinContext() = default;

std::string StandinContext::issueToken()
{
    unsigned char bytes[24];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw std::runtime_error("no random numbers for a token");
    }
    static const char hex[] = "0123456789abcdef";
    std::string token;
    // High nibble first: 0xA7 becomes "a7", so 24 bytes give 48 characters.
    for (unsigned char b : bytes) {
        token += hex[b >> 4];
        token += hex[b & 0x0f];
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    tokens_.insert(token);
    return token;
}

void StandinContext::requireToken(const std::string& token) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (token.empty() || tokens_.count(token) == 0) {
        throw veltrano::thrift::common::Unauthorized();
    }
}

void StandinContext::revokeAllTokens()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    tokens_.clear();
}

int64_t StandinContext::now() const
{
    using namespace std::chrono;
    // Whole seconds, so calls close together can return the same value; use nextSerial() where
    // values must differ.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t StandinContext::nextSerial()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Increments before returning: the first serial is 1001.
    return ++serial_;
}

void StandinContext::setAdminAccount(const StandinAccount& account)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    admin_ = account;
}

StandinAccount StandinContext::adminAccount() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return admin_;
}

} // namespace quorvane::standin
