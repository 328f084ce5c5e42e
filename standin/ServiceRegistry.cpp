/*
 * Builds the list of service areas, each made with the same context and handed to the caller as
 * its sole owner.
 */
#include "ServiceRegistry.h"

// Each area lives in its own folder and provides
//   std::unique_ptr<StandinService> make<Area>Standin(StandinContext&);
// in <area>/<Area>Standin.h.
#include "main/MainStandin.h"
#include "gateway/GatewayStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "authenticator/AuthenticatorStandin.h"
#include "security/SecurityStandin.h"
#include "webclient/WebClientStandin.h"

namespace quorvane::standin {

std::vector<std::unique_ptr<StandinService>> makeAllServices(StandinContext& context)
{
    std::vector<std::unique_ptr<StandinService>> services;
    // The order of these calls is the order of the returned list, so a new area belongs at its
    // place in the loading order, not simply at the end.
    services.push_back(makeMainStandin(context));
    services.push_back(makeGatewayStandin(context));
    services.push_back(makeWebAccessStandin(context));
    services.push_back(makeAuthenticatorStandin(context));
    services.push_back(makeSecurityStandin(context));
    services.push_back(makeWebClientStandin(context));
    return services;
}

} // namespace quorvane::standin
