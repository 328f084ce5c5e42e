#pragma once

// Certificates the administrator has trusted explicitly, one per server key.
//
// The TLS socket factory asks its store, after a handshake whose certificate
// did not verify against the trusted roots, which SHA-256 fingerprint was
// trusted for the server being reached. The key is the host name as typed,
// lower-cased, a colon and the port ("127.0.0.1:8443"), built with
// trustedCertificateKey() so that every caller spells it the same way.

#include <map>
#include <mutex>
#include <string>

namespace apache::thrift::transport {

class TrustedFingerprintStore {
public:
    virtual ~TrustedFingerprintStore() = default;

    // The fingerprint (64 lower-case hex characters) trusted for the key,
    // or an empty string when nothing was trusted for it.
    virtual std::string trustedFingerprint(const std::string& key) const = 0;
};

// A store kept in memory only; thread-safe. Tests use it, and the console
// may use it for trust given for the current run only.
class InMemoryTrustedFingerprintStore : public TrustedFingerprintStore {
public:
    std::string trustedFingerprint(const std::string& key) const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = fingerprints_.find(key);
        return it == fingerprints_.end() ? std::string() : it->second;
    }

    // Trusts the fingerprint for the key, replacing what was trusted before.
    void trust(const std::string& key, const std::string& fingerprint)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fingerprints_[key] = fingerprint;
    }

    void forget(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fingerprints_.erase(key);
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fingerprints_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> fingerprints_;
};

} // namespace apache::thrift::transport
