#pragma once

// Stand-in for the gateway administration service ("gw"): the gateway
// configuration with its client and server policies, live counters, a list of
// live connections that moves on with every poll, disconnects and messages,
// the Wake-on-LAN test and the directory look-ups.

#include "StandinService.h"
#include "gateway/DirectorySample.h"

#include "RDGatewayService.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::standin {

class GatewayStandin : public StandinService, public veltrano::thrift::rdgateway::RDGatewayServiceIf {
public:
    explicit GatewayStandin(StandinContext& context);

    std::string name() const override { return "gw"; }
    std::shared_ptr<apache::thrift::TProcessor> processor() override;
    void reset() override;

    // --- scripting and inspection for tests (take the context lock) ---------
    veltrano::thrift::rdgateway::RDGatewayConfig config() const;
    void setConfig(const veltrano::thrift::rdgateway::RDGatewayConfig& config);

    // The connections as the next poll starts from; every getConnectionStatistics
    // call moves durations and byte counts on, and the connection marked
    // transient by setTransientConnection shows on every other poll only.
    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> connections() const;
    void setConnections(std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> connections);
    void setTransientConnection(const veltrano::thrift::common::RDGatewayConnectionStatistic& connection);
    int connectionPolls() const;

    std::vector<std::string> disconnectedSessions() const;
    std::vector<std::string> disconnectedUsers() const;
    // (conGUID, message) in the order received.
    std::vector<std::pair<std::string, std::string>> adminMessages() const;
    // (mac, secureOn) of every testWoL call.
    std::vector<std::pair<std::string, std::string>> wakeOnLanRequests() const;
    int saveCount() const;

    DirectorySample directory() const;
    void setDirectory(const DirectorySample& directory);

    // --- RDGatewayServiceIf ---------------------------------------------------
    void getVersion(veltrano::thrift::rdgateway::VersionInfo& _return) override;
    void logon(std::string& _return, const veltrano::thrift::common::LoginAuthInfo& authinfo, bool AdminAccess) override;
    void getConfig(veltrano::thrift::rdgateway::RDGatewayConfig& _return, const std::string& authToken) override;
    bool saveConfig(const std::string& authToken, const veltrano::thrift::rdgateway::RDGatewayConfig& config) override;
    void getServerStatistic(veltrano::thrift::rdgateway::RDGatewayServerStatistic& _return, const std::string& authToken) override;
    void getConnectionStatistics(std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic>& _return,
        const std::string& authToken) override;
    void disconnectSession(const std::string& authToken, const std::string& conGUID) override;
    void disconnectUser(const std::string& authToken, const std::string& userName) override;
    void sendAdminMessage(const std::string& authToken, const std::string& conGUID, const std::string& message) override;
    bool testWoL(const std::string& authToken, const std::string& mac, const std::string& secureOn) override;
    void getDomainsInfo(std::vector<veltrano::thrift::common::DomainInfo>& _return, const std::string& authToken) override;
    void getUserGroupsInfo(std::vector<veltrano::thrift::common::UserGroupInfo>& _return, const std::string& authToken,
        const std::string& domain, const std::string& username, const std::string& password, const std::string& filter,
        int32_t filteroptions, int32_t objectType) override;
    void checkUserName(std::vector<veltrano::thrift::common::UserGroupInfoResolve>& _return, const std::string& authToken,
        const std::vector<std::string>& username) override;

private:
    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> liveConnections() const;

    StandinContext& context_;
    DirectorySample directory_;
    veltrano::thrift::rdgateway::RDGatewayConfig config_;
    std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic> connections_;
    veltrano::thrift::common::RDGatewayConnectionStatistic transient_;
    bool hasTransient_ = false;
    int polls_ = 0;
    std::vector<std::string> disconnectedSessions_;
    std::vector<std::string> disconnectedUsers_;
    std::vector<std::pair<std::string, std::string>> adminMessages_;
    std::vector<std::pair<std::string, std::string>> wolRequests_;
    int saves_ = 0;
};

std::unique_ptr<StandinService> makeGatewayStandin(StandinContext& context);

} // namespace quorvane::standin
