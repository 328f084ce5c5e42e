#pragma once

// The plug-in contract of the stand-in server: one StandinService per
// multiplexed service name, all sharing one StandinContext.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace apache::thrift {
class TProcessor;
}

namespace quorvane::standin {

// The administrator account the main service's logon accepts. The stand-in
// has no built-in password: its owner sets one (or a generated one).
struct StandinAccount {
    std::string user;
    std::string domain;
    std::string password;
};

// State shared by every service of one stand-in: the sessions issued by the
// main service's logon, and one lock that guards all in-memory state (the
// server is threaded; handlers take the lock for the whole call).
class StandinContext {
public:
    StandinContext();

    // Issues a fresh random token and remembers it.
    std::string issueToken();
    // Throws veltrano::thrift::common::Unauthorized when the token was not issued
    // (or was revoked). Every token-taking method calls this first.
    void requireToken(const std::string& token) const;
    void revokeAllTokens();

    // Seconds since 1970 (UTC); what the server stores in place of a 0 marker.
    int64_t now() const;
    // A strictly increasing number, for ids and timestamps that must differ.
    int64_t nextSerial();

    std::recursive_mutex& mutex() const { return mutex_; }

    void setAdminAccount(const StandinAccount& account);
    StandinAccount adminAccount() const;

private:
    mutable std::recursive_mutex mutex_;
    std::set<std::string> tokens_;
    int64_t serial_ = 1000;
    StandinAccount admin_;
};

class StandinService {
public:
    virtual ~StandinService() = default;
    // Multiplexed name: "qv", "gw", "waa", "aca", "sec", "wca".
    virtual std::string name() const = 0;
    // The generated processor around this service's handler.
    virtual std::shared_ptr<apache::thrift::TProcessor> processor() = 0;
    // Puts the sample data back (tests call it between cases).
    virtual void reset() = 0;
};

} // namespace quorvane::standin
