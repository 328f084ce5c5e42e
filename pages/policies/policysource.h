#pragma once

// What the page that adds a client or server policy tab tells it: where its
// policies live in the application context, and the parts only one page has
// (the web client's switch between its own policies and the gateway's).

#include "gateway/QPolicies.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

namespace veltrano::gui {

// What a policy tab reads of its source whatever its kind of policy: the
// switch and the names of its actions.
struct PolicySourceBase {
    // The page's own policies in use (true) or the gateway's (false); none
    // before a configuration is loaded. Unset on a page without the switch.
    std::function<std::optional<bool>()> ownPolicies;
    std::function<void(bool)> setOwnPolicies;
    // The page's own policies are in use: always on a page without the
    // switch; none before a configuration is loaded.
    std::optional<bool> ownInUse() const { return ownPolicies ? ownPolicies() : std::optional<bool>(true); }
    // Names the context-menu actions ("rdgw" gives "rdgwClientPolicyEditAction").
    QString actionPrefix;
};

template <typename Ptr>
struct PolicySource : PolicySourceBase {
    // The policies of the cache (deleted ones included: the tab leaves them
    // out), adding one, and refilling the tables when the cache changed
    // (through the fillers).
    std::function<QList<Ptr>()> policies;
    std::function<void(const Ptr&)> add;
    std::function<void()> refresh;
    // False while there is nothing to add a new policy to (no configuration
    // loaded); unset means always.
    std::function<bool()> canCreate;
    // The margins of the server policy's fields, where the page sets them.
    std::optional<QMargins> fieldsMargins;
};

using ClientPolicySource = PolicySource<veltrano::data::QClientPolicyPtr>;
using ServerPolicySource = PolicySource<veltrano::data::QServerPolicyPtr>;

} // namespace veltrano::gui
