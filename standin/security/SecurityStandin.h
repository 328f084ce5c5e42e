#pragma once

// The security module of the stand-in ("sec"): allow and deny lists, GeoIP,
// brute-force protection with its blocked clients, logon hours and ACME.
//
// Status that the real server changes over time (the GeoIP database update,
// the ACME request log, the HTTP listener for ACME challenges) moves one step
// per getAllData call once the matching action started; tests script those
// steps with the setters below.

#include "StandinService.h"

#include "security_types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::standin {

class SecurityStandin : public StandinService {
public:
    explicit SecurityStandin(StandinContext& context);
    ~SecurityStandin() override;

    std::string name() const override;
    std::shared_ptr<apache::thrift::TProcessor> processor() override;
    void reset() override;

    // Id of the provider whose directory URL the administrator enters.
    static constexpr int32_t kCustomAcmeProviderId = 10000;

    // --- Scripting and inspection (tests) -------------------------------
    // The stored configuration, as the last save left it.
    veltrano::thrift::security::ServerConfig config() const;
    void setConfig(const veltrano::thrift::security::ServerConfig& config);

    // Blocked clients; blockedUntil is the time left in seconds from now.
    void setBlockedClients(const std::vector<veltrano::thrift::security::BFPEntry>& entries);
    std::vector<veltrano::thrift::security::BFPEntry> blockedClients() const;

    // GeoIP database state reported before any manual update, and the states
    // that the polls after updateGeoIPDBManual walk through (the last one
    // stays). A state 6 carries errorText as geoipConnectionError.
    void setGeoIPStatus(int8_t status, const std::string& errorText = std::string());
    void setGeoIPUpdateSequence(const std::vector<int8_t>& states,
                                const std::string& errorText = std::string());
    int geoipManualUpdates() const;

    // The listener states that the polls after tryRestartHttpServer walk
    // through, and the answer that call gives.
    void setHttpServerStatus(const veltrano::thrift::security::ServerStatus& status);
    void setHttpRestartSequence(const std::vector<veltrano::thrift::security::ServerStatus>& states);
    void setHttpRestartAnswer(bool answer);

    // Log lines that the polls after requestNewAcmeCert append one by one
    // (logID and timestamp are filled in); the log is finished after the last.
    // An empty script uses the built-in successful request.
    void setAcmeRequestScript(const std::vector<veltrano::thrift::security::ACMELogEntry>& lines);
    // The last hosts and contacts asked for, and how often.
    std::vector<std::string> lastAcmeHosts() const;
    std::vector<std::string> lastAcmeContacts() const;
    int acmeRequests() const;

    // An older server knows neither the ACME challenge type nor the
    // persistent-challenge flag (fields 20 and 21 of its configuration).
    void setAcmeRequestTypeSupported(bool supported);

    // The ACME account the server reports; empty texts for a server that has
    // registered none yet (a successful request registers one).
    void setAcmeAccount(const std::string& accountURL, const std::string& caaIdentity);

    // Group membership used by checkLogonHoursForUser: account name to groups.
    // Names compare case-insensitively, with or without a "DOMAIN\" prefix.
    void setDirectory(const std::map<std::string, std::vector<std::string>>& userGroups);

    struct State;

private:
    StandinContext& context_;
    std::shared_ptr<State> state_;
};

std::unique_ptr<StandinService> makeSecurityStandin(StandinContext& context);

} // namespace quorvane::standin
