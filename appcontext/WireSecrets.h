#pragma once

// The secrets of the wire records the console receives and sends (the
// server's cookie key, the custom-integration tokens), wiped before the
// records are let go (see veltrano::data::wipeSecret).

#include "SecretText.h"

#include "main_types.h"
#include "webclient_types.h"

namespace veltrano::kmqquorvane {

inline void wipeWireSecrets(veltrano::thrift::ServerConfig& config)
{
    veltrano::data::wipeSecret(config.cookiesha256key);
}

inline void wipeWireSecrets(veltrano::thrift::AllData& data)
{
    wipeWireSecrets(data.serverConfig);
}

inline void wipeWireSecrets(veltrano::thrift::rdwebclient::AllData& data)
{
    for (auto& token : data.customIntegrationTokens)
        veltrano::data::wipeSecret(token.token);
}

} // namespace veltrano::kmqquorvane
