#include "StandinTestSupport.h"

#include "KmqQuorvaneSSLSocketFactory.h"
#include "TrustedFingerprintStore.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/transport/THttpClient.h>

#if __has_include("QuorvaneService.h")
#include "QuorvaneService.h"
// Without the generated header the rest still builds, and logon() throws instead.
#define HAVE_QUORVANE_SERVICE 1
#endif

#include <stdexcept>

namespace quorvane::testsupport {

using apache::thrift::transport::InMemoryTrustedFingerprintStore;
using apache::thrift::transport::KmqQuorvaneSSLSocketFactory;

ClientConnection::ClientConnection(std::shared_ptr<KmqQuorvaneSSLSocketFactory> factory,
                                   const std::string& host, int port)
    : socket_(factory->createSocket(host, port))
{
    // The Host header carries the port unless it is the default one.
    const std::string hostHeader = port == 443 ? host : host + ":" + std::to_string(port);
    http_ = std::make_shared<apache::thrift::transport::THttpClient>(socket_, hostHeader, "/thrift/binary");
    binary_ = std::make_shared<apache::thrift::protocol::TBinaryProtocol>(http_);
}

ClientConnection::~ClientConnection()
{
    close();
}

void ClientConnection::open()
{
    http_->open();
}

void ClientConnection::close()
{
    // The check lets the destructor run after an explicit close(), or when open() was never
    // called.
    if (http_->isOpen()) {
        http_->close();
    }
}

std::shared_ptr<apache::thrift::protocol::TProtocol> ClientConnection::protocol(const std::string& serviceName) const
{
    // Every protocol made here wraps the same binary_, so clients of different services must take
    // turns on one HTTP transport. The service name prefixes each call, as in "qv:logon".
    return std::make_shared<apache::thrift::protocol::TMultiplexedProtocol>(binary_, serviceName);
}

StandinFixture::StandinFixture(standin::StandinOptions options)
    : trustStore_(std::make_shared<InMemoryTrustedFingerprintStore>())
    , factory_(std::make_shared<KmqQuorvaneSSLSocketFactory>())
{
    // A write to a connection the peer has closed would otherwise raise SIGPIPE, which by default
    // ends the test program.
    apache::thrift::transport::ignoreSigpipe();
    server_ = std::make_unique<standin::StandinServer>(std::move(options));
    server_->start();
    host_ = server_->bindAddress();
    // The key includes the port, so this has to follow start().
    trustStore_->trust(apache::thrift::transport::trustedCertificateKey(host_, server_->port()),
                       server_->certificateFingerprint());
    factory_->setTrustedFingerprintStore(trustStore_);
}

StandinFixture::~StandinFixture()
{
    // Closes the fixture's connection while the server still runs. Connections handed out by
    // connect() belong to their callers.
    connection_.reset();
    server_->stop();
}

std::unique_ptr<ClientConnection> StandinFixture::connect(const std::string& host, int port)
{
    auto connection = std::make_unique<ClientConnection>(factory_, host, port < 0 ? server_->port() : port);
    connection->open();
    return connection;
}

ClientConnection& StandinFixture::connection()
{
    // If connect() throws, connection_ stays empty and the next call tries again.
    if (!connection_) {
        connection_ = connect(host_);
    }
    return *connection_;
}

void StandinFixture::disconnect()
{
    connection_.reset();
}

std::string StandinFixture::logon()
{
#ifdef HAVE_QUORVANE_SERVICE
    const auto admin = server_->adminAccount();
    veltrano::thrift::common::LoginAuthInfo info;
    info.__set_userName(admin.user);
    info.__set_domain(admin.domain);
    info.__set_password(admin.password);
    std::string token;
    client<veltrano::thrift::QuorvaneServiceClient>("qv")->logon(token, info, true);
    return token;
#else
    throw std::logic_error("the main service is not built yet");
#endif
}

bool LoggedOnStandin::start(standin::StandinOptions options)
{
    // On a repeated start() the new fixture is built before the old one is destroyed.
    fixture_ = std::make_unique<StandinFixture>(std::move(options));
    token_ = fixture_->logon();
    return !token_.empty();
}

void LoggedOnStandin::stop()
{
    token_.clear();
    fixture_.reset();
}

} // namespace quorvane::testsupport
