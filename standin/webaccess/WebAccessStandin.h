#pragma once

// Stand-in for the web-access administration service ("waa") together with
// the seven end-user methods it inherits: the web feed's resources with their
// icons, terminal and gateway servers, standard settings, allow list,
// workstation agents with their connection test, RDP files and the directory
// look-ups.

#include "StandinService.h"
#include "gateway/DirectorySample.h"

#include "RDWebAccessAdminService.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvane::standin {

class WebAccessStandin : public StandinService, public veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceIf {
public:
    // Prefix of the ids the console gives entries it has not saved yet.
    static constexpr const char* kTemporaryIdPrefix = "RDWEBACCESS-TEMP-ID-";

    explicit WebAccessStandin(StandinContext& context);

    std::string name() const override { return "waa"; }
    std::shared_ptr<apache::thrift::TProcessor> processor() override;
    void reset() override;

    // --- scripting and inspection for tests (take the context lock) ---------
    // The stored state; agents carry their stored passwords here.
    veltrano::thrift::rdwebaccess::AllData data() const;
    void setData(const veltrano::thrift::rdwebaccess::AllData& data);
    int saveCount() const;

    // Workstation agent test: the next tests finish after `polls` calls of
    // getFutureVLWorkStationResult (0: the first answer is final) with the
    // given outcome (error 0 is success).
    void setAgentTestBehaviour(int polls, int32_t error, const std::string& errorString);
    // getFutureVLWorkStationResult calls received for one test.
    int agentTestPolls(int32_t futureResultId) const;
    std::vector<int32_t> cancelledAgentTests() const;
    veltrano::thrift::rdwebaccess::VLWorkStationAgent lastTestedAgent() const;
    // What getUpdatedAgentData reports next for an agent.
    void setAgentLastError(int32_t agentId, const std::string& lastError);

    // getRDPFileforResource answers InvalidData for this resource id.
    void refuseRdpFileFor(const std::string& resourceId);

    DirectorySample directory() const;
    void setDirectory(const DirectorySample& directory);

    // --- RDWebAccessClientServiceIf ------------------------------------------
    void getVersion(veltrano::thrift::rdwebaccess::VersionInfo& _return) override;
    void getClientConfig(veltrano::thrift::rdwebaccess::ClientConfig& _return, const std::string& authToken) override;
    void refreshAuthToken(veltrano::thrift::common::LogonExResults& _return, const std::string& authToken) override;
    void getWebDataForUser(std::vector<veltrano::thrift::rdwebaccess::WebData>& _return, const std::string& authToken,
        int32_t iconType) override;
    void getServerWebInfo(veltrano::thrift::common::ServerWebInfo& _return, const std::string& authToken) override;
    void getStatusOfResources(std::vector<veltrano::thrift::rdwebaccess::WebDataResponseHolder>& _return,
        const std::string& authToken, const std::vector<std::string>& resourceIds) override;
    bool sendResourceCommand(const std::string& authToken, const std::string& resourceId, int16_t command) override;

    // --- RDWebAccessAdminServiceIf -------------------------------------------
    void logon(std::string& _return, const veltrano::thrift::common::LoginAuthInfo& authinfo, bool AdminAccess) override;
    void getAllData(veltrano::thrift::rdwebaccess::AllData& _return, const std::string& authToken,
        int32_t iconType) override;
    void saveAllData(const std::string& authToken, const veltrano::thrift::rdwebaccess::AllData& data) override;
    void restoreDefaultStdSettings(std::vector<veltrano::thrift::rdwebaccess::StdSettings>& _return,
        const std::string& authToken) override;
    void testVLWorkStationAgentConnection(veltrano::thrift::rdwebaccess::VLWorkStationTestResult& _return,
        const std::string& authToken, const veltrano::thrift::rdwebaccess::VLWorkStationAgent& agent) override;
    void getFutureVLWorkStationResult(veltrano::thrift::rdwebaccess::VLWorkStationTestResult& _return,
        const std::string& authToken, int32_t futureResultId) override;
    void cancelVLWorkStationResult(const std::string& authToken, int32_t futureResultId) override;
    void getRDPFileforResource(std::string& _return, const std::string& authToken,
        const veltrano::thrift::rdwebaccess::Resource& resource,
        const veltrano::thrift::rdwebaccess::TerminalServer& terminalserver,
        const veltrano::thrift::rdwebaccess::GatewayServer& gatewayserver,
        const std::vector<veltrano::thrift::rdwebaccess::StdSettings>& stdsettings) override;
    void getUpdatedAgentData(std::vector<veltrano::thrift::rdwebaccess::VLWorkStationAgent>& _return,
        const std::string& authToken) override;
    void getDomainsInfo(std::vector<veltrano::thrift::common::DomainInfo>& _return, const std::string& authToken) override;
    void getUserGroupsInfo(std::vector<veltrano::thrift::common::UserGroupInfo>& _return, const std::string& authToken,
        const std::string& domain, const std::string& username, const std::string& password, const std::string& filter,
        int32_t filteroptions, int32_t objectType) override;
    void checkUserName(std::vector<veltrano::thrift::common::UserGroupInfoResolve>& _return,
        const std::string& authToken, const std::vector<std::string>& username) override;
    void resolveWellKnownSid(std::string& _return, const std::string& authToken, int16_t wellKnownEnum) override;

private:
    struct AgentTest {
        int remainingPolls = 0;
        int polls = 0;
        bool cancelled = false;
        int32_t error = 0;
        std::string errorString;
    };

    std::vector<veltrano::thrift::rdwebaccess::VLWorkStationAgent> agentsForConsole() const;
    std::string newId(const char* prefix);

    StandinContext& context_;
    DirectorySample directory_;
    veltrano::thrift::rdwebaccess::AllData data_;
    int saves_ = 0;
    int testPolls_ = 0;
    int32_t testError_ = 0;
    std::string testErrorString_;
    std::map<int32_t, AgentTest> agentTests_;
    std::vector<int32_t> cancelledTests_;
    veltrano::thrift::rdwebaccess::VLWorkStationAgent lastTestedAgent_;
    std::set<std::string> refusedRdpResources_;
};

std::unique_ptr<StandinService> makeWebAccessStandin(StandinContext& context);

// The standard RDP settings a fresh server starts with.
std::vector<veltrano::thrift::rdwebaccess::StdSettings> defaultStdSettings();

} // namespace quorvane::standin
