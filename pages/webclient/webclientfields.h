#pragma once

// What the RD Web Client page's settings and Custom Integration tabs share:
// the current web-client configuration, fills that run no change slot, the
// check-box flags they store, and the links to the server's web apps.

#include <QSharedPointer>
#include <QSignalBlocker>
#include <QString>
#include <Qt>

#include <optional>

class QLabel;

namespace veltrano::data::rdwebclient {
class QServerConfig;
} // namespace veltrano::data::rdwebclient

namespace veltrano::gui {
class PageHost;
} // namespace veltrano::gui

namespace veltrano::gui::webclient {

// The current web-client configuration, or null before a load.
QSharedPointer<veltrano::data::rdwebclient::QServerConfig> currentConfig();
// The web client's own client or server policies are in use, not the
// gateway's; none before a load.
std::optional<bool> ownClientPolicies();
std::optional<bool> ownServerPolicies();

// A check state counts as on when it is not Unchecked.
inline bool isChecked(int state)
{
    return state != Qt::Unchecked;
}

// Sets a widget from the cache without running its change slot.
template <typename Widget, typename Set>
void quietly(Widget* widget, Set set)
{
    const QSignalBlocker blocker(widget);
    set(widget);
}

// Writes one flag of the current configuration from a check state and
// re-evaluates Save; nothing without a configuration.
using ConfigFlagSetter = void (veltrano::data::rdwebclient::QServerConfig::*)(bool);
void storeFlag(PageHost& host, ConfigFlagSetter setter, int state);

// Why the server's web applications get no links; empty when they do.
QString linkRefusal();
// A link to one of the server's web applications; with a reason why there
// is none, the reason as text in its place.
QString webAppLink(const QString& url, const QString& text, const QString& refusal);
// The label shows rich text and opens its links in the desktop's browser.
void showLinks(QLabel* label);

} // namespace veltrano::gui::webclient
