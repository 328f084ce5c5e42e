/*
 * Gives the web client's tabs shared access to the application context: the current configuration,
 * flags written into it and links to the server's web applications. The configuration is fetched
 * anew at each use, and a missing one becomes an empty result or no action.
 */
#include "webclientfields.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "inputchecks.h"
#include "linkfocus.h"
#include "webclient/QServerConfig.h"

#include <QLabel>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfigPtr;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

QServerConfigPtr currentConfig()
{
    return AppContextQuorvaneAdmin::instance()->rdwcServerConfig();
}

std::optional<bool> ownClientPolicies()
{
    const QServerConfigPtr cfg = currentConfig();
    // The stored flag speaks of the gateway's policies, so it is inverted. An empty optional keeps
    // "not loaded" apart from false.
    return cfg ? std::optional<bool>(!cfg->useGatewayClientPolicies()) : std::nullopt;
}

std::optional<bool> ownServerPolicies()
{
    const QServerConfigPtr cfg = currentConfig();
    return cfg ? std::optional<bool>(!cfg->useGatewayServerPolicies()) : std::nullopt;
}

void storeFlag(PageHost& host, ConfigFlagSetter setter, int state)
{
    const QServerConfigPtr cfg = currentConfig();
    if (!cfg)
        return;
    ((*cfg).*setter)(isChecked(state));
    host.updateSaveEnabled();
}

QString linkRefusal()
{
    const AppContextQuorvaneAdmin::ServiceHost service = AppContextQuorvaneAdmin::instance()->serviceHost();
    return veltrano::gui::InputCheck::serviceHostProblem(service.host, service.port);
}

QString webAppLink(const QString& url, const QString& text, const QString& refusal)
{
    // An empty URL without a refusal gives an empty string, so the surrounding text then has
    // neither link nor reason.
    if (!refusal.isEmpty() || url.isEmpty())
        return refusal.toHtmlEscaped();
    // Both values go into one arg call, which replaces the markers in a single pass. With chained
    // calls, a "%2F" in the URL would be taken for the marker %2.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

void showLinks(QLabel* label)
{
    // Set explicitly so that the text is read as rich text without Qt having to detect it.
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    markLinkOnTabFocus(label);
}

} // namespace veltrano::gui::webclient
