#include "ServiceRegistry.h"

// Each area lives in its own folder and provides
//   std::unique_ptr<StandinService> make<Area>Standin(StandinContext&);
// in <area>/<Area>Standin.h. Areas not written yet are simply absent: the
// build defines HAVE_<AREA>_STANDIN for each area header that exists.
#ifdef HAVE_MAIN_STANDIN
#include "main/MainStandin.h"
#endif
#ifdef HAVE_GATEWAY_STANDIN
#include "gateway/GatewayStandin.h"
#endif
#ifdef HAVE_WEBACCESS_STANDIN
#include "webaccess/WebAccessStandin.h"
#endif
#ifdef HAVE_AUTHENTICATOR_STANDIN
#include "authenticator/AuthenticatorStandin.h"
#endif
#ifdef HAVE_SECURITY_STANDIN
#include "security/SecurityStandin.h"
#endif
#ifdef HAVE_WEBCLIENT_STANDIN
#include "webclient/WebClientStandin.h"
#endif

namespace quorvane::standin {

std::vector<std::unique_ptr<StandinService>> makeAllServices(StandinContext& context)
{
    std::vector<std::unique_ptr<StandinService>> services;
#ifdef HAVE_MAIN_STANDIN
    services.push_back(makeMainStandin(context));
#endif
#ifdef HAVE_GATEWAY_STANDIN
    services.push_back(makeGatewayStandin(context));
#endif
#ifdef HAVE_WEBACCESS_STANDIN
    services.push_back(makeWebAccessStandin(context));
#endif
#ifdef HAVE_AUTHENTICATOR_STANDIN
    services.push_back(makeAuthenticatorStandin(context));
#endif
#ifdef HAVE_SECURITY_STANDIN
    services.push_back(makeSecurityStandin(context));
#endif
#ifdef HAVE_WEBCLIENT_STANDIN
    services.push_back(makeWebClientStandin(context));
#endif
    (void)context;
    return services;
}

} // namespace quorvane::standin
