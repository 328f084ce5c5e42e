// Creating and editing the web client's own policies with the policy
// editors the RD Gateway page uses. An edit works on a copy that replaces
// the listed policy only when the editor is accepted.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "clientpolicydialog.h"
#include "policyorder.h"
#include "serverpolicydialog.h"
#include "ui_mainwindow.h"

namespace veltrano::gui::webclient {

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicy;
using veltrano::data::QServerPolicyPtr;

void WebClientPage::rdwcCreateNewClientPolicy()
{
    if (!config())
        return;
    const auto policy = QClientPolicyPtr::create();
    // Deleted policies keep their order until the save and take no part.
    policy->setPolicyOrder(static_cast<qint16>(nextClientPolicyOrder(context()->rdwcClientPolicies())));
    ClientPolicyDialog dialog(policy, true, host().dialogParent());
    // A session that ended meanwhile has nothing to add the policy to.
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    context()->rdwcAddClientPolicy(policy);
    context()->rdwcRefreshClientPoliciesIfModified();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcCreateNewServerPolicy()
{
    if (!config())
        return;
    const auto policy = QServerPolicyPtr::create();
    ServerPolicyDialog dialog(policy, true, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    context()->rdwcAddServerPolicy(policy);
    context()->rdwcRefreshServerPoliciesIfModified();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcEditClientPolicySpecific(const QModelIndex& index)
{
    const QClientPolicyPtr listed = clientPolicyAt(index);
    if (!listed)
        return;
    const auto copy = QClientPolicyPtr::create(*listed);
    ClientPolicyDialog dialog(copy, false, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    *listed = *copy;
    listed->setLastUpdated(0);
    context()->rdwcRefreshClientPoliciesIfModified();
    rdwcClientPolicySelected();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcEditClientPolicy()
{
    rdwcEditClientPolicySpecific(ui()->webclientClientPoliciesList->currentIndex());
}

void WebClientPage::rdwcEditServerPolicySpecific(const QModelIndex& index)
{
    const QServerPolicyPtr listed = serverPolicyAt(index);
    if (!listed)
        return;
    const auto copy = QServerPolicyPtr::create(*listed);
    ServerPolicyDialog dialog(copy, false, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    *listed = *copy;
    listed->setLastUpdated(0);
    context()->rdwcRefreshServerPoliciesIfModified();
    // The details show the edited policy, its groups included.
    m_rdwcServerPolicyGroupsModel.setStringList(listed->userGroups());
    ui()->webclientServerPoliciesUserGroupList->setModel(&m_rdwcServerPolicyGroupsModel);
    rdwcUpdateSelectedServerPolicy(listed);
    host().updateSaveEnabled();
}

void WebClientPage::rdwcEditServerPolicy()
{
    rdwcEditServerPolicySpecific(ui()->webclientServerPoliciesList->currentIndex());
}

} // namespace veltrano::gui::webclient
