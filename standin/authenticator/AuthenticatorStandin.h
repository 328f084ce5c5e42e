#pragma once

// The two-factor area of the stand-in ("aca"): second-factor and NPS
// settings, users with their one-time tokens and registered authenticators,
// temporary exemptions and the registration QR data.

#include "StandinService.h"

#include "authenticator_types.h"

#include <memory>
#include <string>

namespace quorvane::standin {

class AuthenticatorStandin : public StandinService {
public:
    explicit AuthenticatorStandin(StandinContext& context);
    ~AuthenticatorStandin() override;

    std::string name() const override;
    std::shared_ptr<apache::thrift::TProcessor> processor() override;
    void reset() override;

    // --- Scripting and inspection (tests) -------------------------------
    // The stored area, as the last save left it.
    veltrano::thrift::rdauthenticator::AllData data() const;
    void setData(const veltrano::thrift::rdauthenticator::AllData& data);

    // An older server knows only fields 1 to 11 of the settings: it neither
    // sends nor keeps fields 12 to 23.
    void setLegacyServer(bool legacy);

    // Host name and port that the registration QR codes carry.
    void setQRCodeAddress(const std::string& host, int16_t port);

    struct State;

private:
    StandinContext& context_;
    std::shared_ptr<State> state_;
};

std::unique_ptr<StandinService> makeAuthenticatorStandin(StandinContext& context);

} // namespace quorvane::standin
