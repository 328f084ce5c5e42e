#pragma once

// What the client and server policy tabs do alike with their source: the
// switch between the page's own policies and the gateway's, and running the
// policy editor on a new policy or on a copy of a listed one. Each tab keeps
// its own editor, its order rules and what it shows.

#include "AppContextQuorvaneAdmin.h"
#include "policysource.h"

#include <QCheckBox>
#include <QDialog>
#include <QModelIndex>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>

namespace veltrano::gui {

// The switch shows the configuration's choice without running its change
// slot; none before a configuration is loaded.
template <typename Ptr>
std::optional<bool> showOwnPolicies(const PolicySource<Ptr>& source, QCheckBox* box)
{
    const std::optional<bool> own = source.ownPolicies ? source.ownPolicies() : std::nullopt;
    if (own) {
        const QSignalBlocker blocker(box);
        box->setChecked(*own);
    }
    return own;
}

// The switch ticked (own policies) or not (the gateway's), stored; none
// when there is nothing to store it in.
template <typename Ptr>
std::optional<bool> storeOwnPolicies(const PolicySource<Ptr>& source, int state)
{
    if (!source.setOwnPolicies || !source.ownPolicies || !source.ownPolicies())
        return std::nullopt;
    const bool own = state != Qt::Unchecked;
    source.setOwnPolicies(own);
    return own;
}

// The policy of a row of the tab's own proxy; null for any other index.
template <typename Model>
auto policyOfRow(const Model* model, const QSortFilterProxyModel* proxy, const QModelIndex& proxyIndex)
    -> decltype(model->itemAt(QModelIndex()))
{
    if (!model || !proxyIndex.isValid() || proxyIndex.model() != proxy)
        return {};
    return model->itemAt(proxy->mapToSource(proxyIndex));
}

// The editor closed while the session lasts: what it changed is kept.
inline bool policySessionAlive()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->isLoggedIn();
}

// Runs `Editor` on a new policy (`prepare` sets what the tab gives it) and
// adds the accepted one to the source; false when nothing was added.
template <typename Editor, typename Ptr>
bool createPolicy(const PolicySource<Ptr>& source, QWidget* parent, const std::function<void(const Ptr&)>& prepare = {})
{
    if (source.canCreate && !source.canCreate())
        return false;
    const auto policy = Ptr::create();
    if (prepare)
        prepare(policy);
    Editor dialog(policy, true, parent, Qt::WindowFlags());
    // The session may have ended while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || !policySessionAlive())
        return false;
    source.add(policy);
    source.refresh();
    return true;
}

// Runs `Editor` on a copy of `listed`, which the accepted copy replaces
// (marked as changed); false when nothing changed.
template <typename Editor, typename Ptr>
bool editPolicyCopy(const PolicySource<Ptr>& source, const Ptr& listed, QWidget* parent)
{
    if (!listed)
        return false;
    const auto copy = Ptr::create(*listed);
    Editor dialog(copy, false, parent, Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !policySessionAlive())
        return false;
    *listed = *copy;
    listed->setLastUpdated(0);
    source.refresh();
    return true;
}

} // namespace veltrano::gui
