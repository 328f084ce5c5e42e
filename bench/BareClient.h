#pragma once

// What the load and Connect benchmarks share: the stand-in's seeding at a
// scale (StandinScale.h), and the bare generated clients that make the console's remote calls with
// nothing else (no conversion, no cache, no window).
//
// The bare side lets go of its previous answers as the console does: swapped
// out (the generated records have no move operations) and handed to a
// the worker pool once its calls have answered (RetiredData, the console's
// own mechanism), so that a benchmark treats that work on both sides alike.

#include "AppContextQuorvaneAdmin.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "RetiredData.h"
#include "StandinScale.h"
#include "StandinServer.h"
#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDSecurityAdminService.h"
#include "RDWebAccessAdminService.h"
#include "RDWebClientAdminService.h"

#include <thrift/TConfiguration.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/THttpClient.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::bench {

using namespace quorvane::standin;

// Thrift refuses a message above 100 MB by default; larger scales than the
// default N need more. Both sides get the same limit.
constexpr int kMaxMessageSize = 1024 * 1024 * 1024;

// The console's remote calls made with bare generated clients over one
// connection of the same kind.
class BareClient {
public:
    BareClient(std::string host, int port, const std::string& fingerprint)
        : host_(std::move(host))
        , port_(port)
    {
        using namespace apache::thrift;
        auto store = std::make_shared<transport::InMemoryTrustedFingerprintStore>();
        store->trust(transport::trustedCertificateKey(host_, port_), fingerprint);
        factory_ = std::make_shared<transport::KmqQuorvaneSSLSocketFactory>(transport::SSLTLS);
        factory_->authenticate(false);
        factory_->setTrustedFingerprintStore(store);
    }

    // A new TLS connection and its clients.
    void connect()
    {
        using namespace apache::thrift;
        auto socket = factory_->createSocket(host_, port_);
        http_ = std::make_shared<transport::THttpClient>(socket, host_ + ":" + std::to_string(port_), "/thrift/binary",
                                                         std::make_shared<TConfiguration>(kMaxMessageSize));
        auto binary = std::make_shared<protocol::TBinaryProtocol>(http_);
        auto mux = [&](const char* name) { return std::make_shared<protocol::TMultiplexedProtocol>(binary, name); };
        qv_ = std::make_shared<veltrano::thrift::QuorvaneServiceClient>(mux("qv"));
        gw_ = std::make_shared<veltrano::thrift::rdgateway::RDGatewayServiceClient>(mux("gw"));
        waa_ = std::make_shared<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient>(mux("waa"));
        aca_ = std::make_shared<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient>(mux("aca"));
        sec_ = std::make_shared<veltrano::thrift::security::RDSecurityAdminServiceClient>(mux("sec"));
        wca_ = std::make_shared<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient>(mux("wca"));
        http_->open();
    }

    void close()
    {
        if (http_)
            http_->close();
    }

    // getVersion and logon, as the console's Connect.
    void logOn(const std::string& user, const std::string& domain, const std::string& password)
    {
        qv_->getVersion(version_);
        veltrano::thrift::common::LoginAuthInfo info;
        info.useOtherAuthInfo = false;
        info.userName = user;
        info.domain = domain;
        info.password = password;
        qv_->logon(token_, info, true);
    }

    // Every call of the console's load of the areas the server reports; the
    // answers are kept until the next run replaces them, as a client that
    // uses them would. With `fillerCalls`, also the calls the console's page
    // fillers make on a Connect, where it makes them: the overview's server
    // information after the server area (the other pages are filled from the
    // load's answers when they are first shown, and the certificate view
    // reuses the load's certificate and server information).
    void load(bool fillerCalls = false)
    {
        const auto& supported = version_;
        veltrano::kmqquorvane::RetiredData::Batch retiring(retired_);
        Answers answers;
        qv_->getAllData(answers.all, token_);
        qv_->downloadCertificate(answers.pem, token_);
        if (fillerCalls)
            qv_->getInfo(answers.info, token_);
        if (supported.isGatewaySupported)
            gw_->getConfig(answers.gateway, token_);
        if (supported.isWebAccessSupported)
            waa_->getAllData(answers.webAccess, token_, veltrano::thrift::common::ResourceType::TYPE_ICON);
        if (supported.isUserManagementSupported)
            qv_->getUserDatabase(answers.users, token_);
        if (supported.isMFASupported)
            aca_->getAllData(answers.authenticator, token_);
        if (supported.isBastorinSupported)
            sec_->getAllData(answers.security, token_);
        if (supported.isRDWebClientSupported)
            wca_->getAllData(answers.webClient, token_);
        swap(answers_, answers);
        retired_.keepContents(answers);
    }

    // Waits until the worker has let go of the previous answers.
    void waitForRetired() { retired_.waitUntilIdle(); }

    // One of the calls a page makes when it is first shown, by the name the
    // stand-in's journal gives it ("gw:getServerStatistic"), its answer
    // read and dropped; false, calling nothing, for a call this does not
    // know.
    bool call(const std::string& serviceMethod)
    {
        if (serviceMethod == "gw:getServerStatistic") {
            veltrano::thrift::rdgateway::RDGatewayServerStatistic statistic;
            gw_->getServerStatistic(statistic, token_);
            return true;
        }
        if (serviceMethod == "wca:getServerStatistic") {
            veltrano::thrift::rdwebclient::ServerStatistic statistic;
            wca_->getServerStatistic(statistic, token_);
            return true;
        }
        if (serviceMethod == "qv:ping") {
            qv_->ping(1);
            return true;
        }
        return false;
    }

private:
    struct Answers {
        veltrano::thrift::AllData all;
        std::string pem;
        veltrano::thrift::ServerInfo info;
        veltrano::thrift::rdgateway::RDGatewayConfig gateway;
        veltrano::thrift::rdwebaccess::AllData webAccess;
        veltrano::thrift::common::QVUserDatabase users;
        veltrano::thrift::rdauthenticator::AllData authenticator;
        veltrano::thrift::security::AllData security;
        veltrano::thrift::rdwebclient::AllData webClient;

        // The generated records have no move operations (an assignment would
        // copy them): their own swap exchanges the contents.
        friend void swap(Answers& a, Answers& b)
        {
            using std::swap;
            swap(a.all, b.all);
            swap(a.pem, b.pem);
            swap(a.info, b.info);
            swap(a.gateway, b.gateway);
            swap(a.webAccess, b.webAccess);
            swap(a.users, b.users);
            swap(a.authenticator, b.authenticator);
            swap(a.security, b.security);
            swap(a.webClient, b.webClient);
        }
    };

    std::string host_;
    int port_;
    std::string token_;
    veltrano::thrift::VersionInfo version_;
    Answers answers_;
    veltrano::kmqquorvane::RetiredData retired_;
    std::shared_ptr<apache::thrift::transport::KmqQuorvaneSSLSocketFactory> factory_;
    std::shared_ptr<apache::thrift::transport::THttpClient> http_;
    std::shared_ptr<veltrano::thrift::QuorvaneServiceClient> qv_;
    std::shared_ptr<veltrano::thrift::rdgateway::RDGatewayServiceClient> gw_;
    std::shared_ptr<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient> waa_;
    std::shared_ptr<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient> aca_;
    std::shared_ptr<veltrano::thrift::security::RDSecurityAdminServiceClient> sec_;
    std::shared_ptr<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient> wca_;
};

} // namespace quorvane::bench
