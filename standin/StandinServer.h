#pragma once

// The stand-in server: every StandinService of the registry, multiplexed
// under its name, over HTTP POST "/thrift/binary" on a TLS socket, served by
// a thread per connection. A wrapping processor in front of the services
// records each call in the journal and applies injected faults.

#include "StandinCertificates.h"
#include "StandinFaults.h"
#include "StandinJournal.h"
#include "StandinLongTexts.h"
#include "StandinService.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace apache::thrift::server {
class TThreadedServer;
}

namespace quorvane::standin {

struct StandinOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0; // 0: a free port
    // Certificate and key, from files (PEM) or given as PEM text. With
    // neither, a fresh self-signed certificate for "localhost" and
    // "127.0.0.1" is made at construction.
    std::string certificateFile;
    std::string privateKeyFile;
    std::string certificatePem;
    std::string privateKeyPem;
    // What the TLS layer offers, to play an outdated server: the oldest and
    // newest protocol version (TLS1_VERSION ...; 0 leaves it as it is) and
    // the TLS 1.2 cipher list (OpenSSL's syntax; empty leaves the default).
    int tlsMinVersion = 0;
    int tlsMaxVersion = 0;
    std::string tlsCiphers;
    // The account the main service's logon accepts. An empty password is
    // replaced by a random one (read it back through adminAccount()).
    StandinAccount admin{"admin", "", ""};
};

class StandinServer {
public:
    // Creates the services and loads or makes the certificate; throws
    // std::runtime_error when a file or the certificate cannot be used.
    explicit StandinServer(StandinOptions options = {});
    ~StandinServer();

    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Returns once the server listens (port() is then known). Throws when it
    // cannot listen.
    void start();
    // Stops accepting, ends every connection and joins the server thread.
    void stop();
    bool isRunning() const;

    int port() const;
    const std::string& bindAddress() const { return options_.bindAddress; }
    const std::string& certificatePem() const { return certificatePem_; }
    // SHA-256 of the certificate, 64 lower-case hex characters.
    const std::string& certificateFingerprint() const { return fingerprint_; }
    StandinAccount adminAccount() const { return context_.adminAccount(); }

    StandinContext& context() { return context_; }
    StandinJournal& journal() { return journal_; }
    StandinFaults& faults() { return faults_; }
    // Long texts on the wire from short stored ones (StandinLongTexts.h).
    StandinLongTexts& longTexts() { return longTexts_; }

    // The server names (SNI) clients sent in their TLS handshakes, oldest
    // first; an empty string for a handshake without one.
    std::vector<std::string> tlsServerNames() const;

    // Every service back to its sample data; journal, faults and the seen
    // server names cleared. Issued tokens stay valid.
    void reset();

    // The service registered under a name ("qv", ...), or nullptr.
    StandinService* findService(const std::string& name);

    // The service under a name as its own class, for tests that reach into
    // an area's state. Throws std::logic_error when absent or of another class.
    template <class T>
    T& service(const std::string& name)
    {
        T* typed = dynamic_cast<T*>(findService(name));
        if (!typed) {
            throw std::logic_error("the stand-in has no service \"" + name + "\" of that class");
        }
        return *typed;
    }

    // Called by the TLS layer; records a handshake's server name.
    void noteServerName(const std::string& name);

private:
    void presentOwnCertificate();
    StandinOptions options_;
    StandinContext context_;
    StandinJournal journal_;
    StandinFaults faults_;
    StandinLongTexts longTexts_;
    std::vector<std::unique_ptr<StandinService>> services_;
    std::string certificatePem_;
    std::string privateKeyPem_;
    std::string fingerprint_;

    mutable std::mutex serverNamesMutex_;
    std::vector<std::string> serverNames_;

    std::shared_ptr<apache::thrift::server::TThreadedServer> server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace quorvane::standin
