#pragma once

// Running the policy editor of a client or server policy tab on a new
// policy or on a copy of a listed one (PolicyTabOf).

#include "AppContextQuorvaneAdmin.h"
#include "policysource.h"

#include <QDialog>
#include <QModelIndex>
#include <QSortFilterProxyModel>

#include <functional>

namespace veltrano::gui {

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
// (marked as changed) when it differs; false when nothing changed.
template <typename Editor, typename Ptr>
bool editPolicyCopy(const PolicySource<Ptr>& source, const Ptr& listed, QWidget* parent)
{
    if (!listed)
        return false;
    const auto copy = Ptr::create(*listed);
    Editor dialog(copy, false, parent, Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !policySessionAlive())
        return false;
    // OK on what was stored keeps the policy as the server has it.
    if (*copy == *listed)
        return false;
    *listed = *copy;
    listed->setLastUpdated(0);
    source.refresh();
    return true;
}

} // namespace veltrano::gui
