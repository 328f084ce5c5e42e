#pragma once

// The RD Web Client role of the stand-in ("wca"): its settings, own client
// and server policies, custom-integration tokens, and the browser sessions it
// proxies. Sessions age between polls (durations, idle times and byte counts
// move on every getProxyStatistics); disconnects and admin messages are
// recorded for tests to inspect.

#include "StandinService.h"

#include "webclient_types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::standin {

class WebClientStandin : public StandinService {
public:
    explicit WebClientStandin(StandinContext& context);
    ~WebClientStandin() override;

    std::string name() const override;
    std::shared_ptr<apache::thrift::TProcessor> processor() override;
    void reset() override;

    struct AdminMessage {
        int32_t connectionID = 0;
        std::string message;
        bool delivered = false; // a session with that id existed
    };

    // --- Scripting and inspection (tests) -------------------------------
    // The stored configuration, as the last save left it.
    veltrano::thrift::rdwebclient::AllData data() const;
    void setData(const veltrano::thrift::rdwebclient::AllData& data);

    // The proxied sessions; connectedOn is a time, the durations are derived
    // from it on every poll.
    void setSessions(const std::vector<veltrano::thrift::rdwebclient::ProxyStatistic>& sessions);
    std::vector<veltrano::thrift::rdwebclient::ProxyStatistic> sessions() const;

    std::vector<int32_t> disconnectedSessions() const;
    std::vector<std::string> disconnectedUsers() const;
    std::vector<AdminMessage> adminMessages() const;
    // User names for which single sign-on tokens were issued.
    std::vector<std::string> ssoTokenUsers() const;

    // Accounts (name to password) for which single sign-on tokens are
    // issued, besides the stand-in's administrator account.
    void setSSOAccounts(const std::map<std::string, std::string>& accounts);

    // While set, generateCustomIntegrationToken answers an empty text, as a
    // server does that cannot produce a token.
    void setTokenGenerationRefused(bool refused);

    // Whether the server can log to the Windows event log (it reports this).
    void setWindowsEventLogSupported(bool supported);

    struct State;

private:
    StandinContext& context_;
    std::shared_ptr<State> state_;
};

std::unique_ptr<StandinService> makeWebClientStandin(StandinContext& context);

} // namespace quorvane::standin
