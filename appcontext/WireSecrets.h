#pragma once

// The secrets of the wire records the console receives and sends (the
// server's cookie key, the custom-integration tokens, the SecureOn
// passwords, the local users' passwords, the two-factor users' TOTP seeds
// and registration tokens, the RADIUS secret, the GeoIP access token, the
// ACME external-account HMAC keys, the workstation agents' passwords),
// wiped before the records are let go (see veltrano::data::wipeSecret).

#include "SecretText.h"

#include "authenticator_types.h"
#include "common_types.h"
#include "main_types.h"
#include "security_types.h"
#include "webaccess_types.h"
#include "webclient_types.h"

namespace veltrano::kmqquorvane {

inline void wipeWireSecrets(veltrano::thrift::ServerConfig& config)
{
    veltrano::data::wipeSecret(config.cookiesha256key);
}

inline void wipeWireSecrets(std::vector<veltrano::thrift::WOLEntry>& entries)
{
    for (auto& entry : entries)
        veltrano::data::wipeSecret(entry.SecureOnPW);
}

inline void wipeWireSecrets(veltrano::thrift::AllData& data)
{
    wipeWireSecrets(data.serverConfig);
    wipeWireSecrets(data.wolEntries);
}

inline void wipeWireSecrets(veltrano::thrift::rdwebaccess::VLWorkStationAgent& agent)
{
    veltrano::data::wipeSecret(agent.password);
}

inline void wipeWireSecrets(std::vector<veltrano::thrift::rdwebaccess::VLWorkStationAgent>& agents)
{
    for (auto& agent : agents)
        wipeWireSecrets(agent);
}

inline void wipeWireSecrets(veltrano::thrift::rdwebaccess::AllData& data)
{
    wipeWireSecrets(data.workstationAgents);
}

inline void wipeWireSecrets(veltrano::thrift::rdwebclient::AllData& data)
{
    for (auto& token : data.customIntegrationTokens)
        veltrano::data::wipeSecret(token.token);
}

inline void wipeWireSecrets(veltrano::thrift::common::QVUserDatabase& database)
{
    for (auto& user : database.users)
        veltrano::data::wipeSecret(user.password);
}

inline void wipeWireSecrets(veltrano::thrift::rdauthenticator::AllData& data)
{
    veltrano::data::wipeSecret(data.serverconfig.npsSecret);
    for (auto& user : data.authenticators) {
        for (auto& registration : user.authenticators)
            veltrano::data::wipeSecret(registration.secretBase32);
        for (auto& token : user.activeTokens.tokens)
            veltrano::data::wipeSecret(token);
    }
}

inline void wipeWireSecrets(veltrano::thrift::rdauthenticator::QRCodeData& data)
{
    veltrano::data::wipeSecret(data.shortLivingAuthenticatorAutorizationToken);
    veltrano::data::wipeSecret(data.usedToken);
}

inline void wipeWireSecrets(veltrano::thrift::security::ServerConfig& config)
{
    veltrano::data::wipeSecret(config.geoipToken);
    for (auto& provider : config.acmeProviders)
        veltrano::data::wipeSecret(provider.externalAccountBindingHMAC);
}

inline void wipeWireSecrets(veltrano::thrift::security::AllData& data)
{
    wipeWireSecrets(data.serverconfig);
}

} // namespace veltrano::kmqquorvane
