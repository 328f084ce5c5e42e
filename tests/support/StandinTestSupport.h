#pragma once

// A stand-in server for one test, and the client stack the console builds:
// KmqQuorvaneSSLSocketFactory -> TLS socket -> THttpClient on "/thrift/binary"
// -> TBinaryProtocol -> one TMultiplexedProtocol per service.

#include "StandinServer.h"

#include <memory>
#include <string>

// Declared only: a test that calls into the socket, the factory or the
// trust store includes its header itself (KmqQuorvaneSSLSocketFactory.h,
// TrustedFingerprintStore.h, <thrift/transport/THttpClient.h>), and one that
// makes a client includes its service's header.
namespace apache::thrift::transport {
class InMemoryTrustedFingerprintStore;
class KmqQuorvaneSSLSocketFactory;
class THttpClient;
class TSSLSocket;
}
namespace apache::thrift::protocol {
class TProtocol;
}

namespace quorvane::testsupport {

// One connection to host:port, as the console opens it.
class ClientConnection {
public:
    ClientConnection(std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> factory,
                     const std::string& host, int port);
    ~ClientConnection();

    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Opens the TCP connection; the TLS handshake (and the certificate
    // check) happens with the first request.
    void open();
    void close();

    std::shared_ptr<apache::thrift::transport::TSSLSocket> socket() const { return socket_; }
    std::shared_ptr<apache::thrift::transport::THttpClient> http() const { return http_; }
    // The multiplexed protocol for a service name ("qv", ...).
    std::shared_ptr<apache::thrift::protocol::TProtocol> protocol(const std::string& serviceName) const;

    template <class Client>
    std::shared_ptr<Client> client(const std::string& serviceName) const
    {
        return std::make_shared<Client>(protocol(serviceName));
    }

private:
    std::shared_ptr<apache::thrift::transport::TSSLSocket> socket_;
    std::shared_ptr<apache::thrift::transport::THttpClient> http_;
    std::shared_ptr<apache::thrift::protocol::TProtocol> binary_;
};

class StandinFixture {
public:
    // Starts the stand-in on a free port of 127.0.0.1; its fingerprint is
    // trusted for "127.0.0.1:<port>" in trustStore().
    explicit StandinFixture(standin::StandinOptions options = {});
    ~StandinFixture();

    StandinFixture(const StandinFixture&) = delete;
    StandinFixture& operator=(const StandinFixture&) = delete;

    standin::StandinServer& server() { return *server_; }
    int port() const { return server_->port(); }
    const std::string& host() const { return host_; }

    std::shared_ptr<apache::thrift::transport::InMemoryTrustedFingerprintStore> trustStore() const
    {
        return trustStore_;
    }
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> socketFactory() const
    {
        return factory_;
    }

    // A new, opened connection through the fixture's factory; port -1 is
    // the stand-in's.
    std::unique_ptr<ClientConnection> connect(const std::string& host = "127.0.0.1", int port = -1);

    // The fixture's own connection to the stand-in, opened on first use.
    ClientConnection& connection();
    // Drops the fixture's connection; the next use opens a new one.
    void disconnect();

    template <class Client>
    std::shared_ptr<Client> client(const std::string& serviceName)
    {
        return connection().client<Client>(serviceName);
    }

    // Logs on through "qv" with the stand-in's administrator account and
    // returns the token.
    std::string logon();

private:
    std::string host_ = "127.0.0.1";
    std::unique_ptr<standin::StandinServer> server_;
    std::shared_ptr<apache::thrift::transport::InMemoryTrustedFingerprintStore> trustStore_;
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> factory_;
    std::unique_ptr<ClientConnection> connection_;
};

// One stand-in for a whole test program, logged on once as its
// administrator: the set-up the service tests share.
//   initTestCase:    QVERIFY(session_.start(options));
//   init:            session_.server().reset();  // the token stays valid
//   cleanupTestCase: session_.stop();
class LoggedOnStandin {
public:
    // Starts the stand-in and logs on; false when the logon gave no token.
    bool start(standin::StandinOptions options = {});
    void stop();

    StandinFixture& fixture() { return *fixture_; }
    standin::StandinServer& server() { return fixture_->server(); }
    int port() const { return fixture_->port(); }
    // The logon token of start().
    const std::string& token() const { return token_; }

    template <class Client>
    std::shared_ptr<Client> client(const std::string& serviceName)
    {
        return fixture_->client<Client>(serviceName);
    }

private:
    std::unique_ptr<StandinFixture> fixture_;
    std::string token_;
};

} // namespace quorvane::testsupport
