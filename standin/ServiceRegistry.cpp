#include "ServiceRegistry.h"

// Each area lives in its own folder and provides
//   std::unique_ptr<StandinService> make<Area>Standin(StandinContext&);
// in <area>/<Area>Standin.h. Areas not written yet are simply absent.
#if __has_include("main/MainStandin.h")
#include "main/MainStandin.h"
#define HAVE_MAIN_STANDIN 1
#endif
#if __has_include("gateway/GatewayStandin.h")
#include "gateway/GatewayStandin.h"
#define HAVE_GATEWAY_STANDIN 1
#endif
#if __has_include("webaccess/WebAccessStandin.h")
#include "webaccess/WebAccessStandin.h"
#define HAVE_WEBACCESS_STANDIN 1
#endif
#if __has_include("authenticator/AuthenticatorStandin.h")
#include "authenticator/AuthenticatorStandin.h"
#define HAVE_AUTHENTICATOR_STANDIN 1
#endif
#if __has_include("security/SecurityStandin.h")
#include "security/SecurityStandin.h"
#define HAVE_SECURITY_STANDIN 1
#endif
#if __has_include("webclient/WebClientStandin.h")
#include "webclient/WebClientStandin.h"
#define HAVE_WEBCLIENT_STANDIN 1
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
