// The "Client Policies" and "Server Policies" tabs: the web client's own
// connection and resource policies, or the RD Gateway's. The tables, the
// editors, order, move and delete are the tabs the page shares with the RD
// Gateway page; the switch between the own policies and the gateway's, and
// the overview's links, are the page's.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "clientpoliciestab.h"
#include "policytabs.h"
#include "serverpoliciestab.h"
#include "ui_webclientpage.h"
#include "webclient/QServerConfig.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>

namespace veltrano::gui::webclient {

using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdwebclient::QServerConfigPtr;

void WebClientPage::initPolicies()
{
    PolicySource source;
    source.clientPolicies = [] { return context()->rdwcClientPolicies(); };
    source.addClientPolicy = [](const QClientPolicyPtr& p) { context()->rdwcAddClientPolicy(p); };
    source.refreshClientPolicies = [] { context()->rdwcRefreshClientPoliciesIfModified(); };
    source.serverPolicies = [] { return context()->rdwcServerPolicies(); };
    source.addServerPolicy = [](const QServerPolicyPtr& p) { context()->rdwcAddServerPolicy(p); };
    source.refreshServerPolicies = [] { context()->rdwcRefreshServerPoliciesIfModified(); };
    // A new policy needs a loaded configuration to belong to.
    source.canCreate = [] { return !config().isNull(); };
    m_policies = new PolicyTabs(host(), std::move(source), QStringLiteral("rdwc"), this);

    // Each tab is wired and filled when it is built.
    connect(m_clientPoliciesTab, &PageTab::built, this, [this] {
        PolicyTabWidgets widgets;
        m_clientPoliciesTab->addTo(widgets);
        m_policies->attachClientTab(widgets);
        connect(m_clientPoliciesTab->useGateway(), &QCheckBox::stateChanged, this,
                &WebClientPage::rdwcClientPoliciesUseGatewayCheckbox);
        if (fillsTabs()) {
            rdwcUpdateClientPolicyList();
            fillClientPolicySwitch(config());
        }
    });
    connect(m_serverPoliciesTab, &PageTab::built, this, [this] {
        PolicyTabWidgets widgets;
        m_serverPoliciesTab->addTo(widgets);
        // The details sit 11 pixels in on this page.
        m_serverPoliciesTab->fieldsLayout()->setContentsMargins(11, 0, 11, 0);
        m_policies->attachServerTab(widgets);
        connect(m_serverPoliciesTab->useGateway(), &QCheckBox::stateChanged, this,
                &WebClientPage::rdwcServerPoliciesUseGatewayCheckbox);
        if (fillsTabs()) {
            rdwcUpdateServerPolicyList();
            fillServerPolicySwitch(config());
        }
    });
}

// ---- use the gateway's policies or the own ones -----------------------------------------

void WebClientPage::rdwcClientPoliciesUseGatewayCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    const bool checked = state != Qt::Unchecked;
    cfg->setUseGatewayClientPolicies(!checked);
    rdwcClientPoliciesUseGateway(checked);
    host().updateSaveEnabled();
}

void WebClientPage::rdwcServerPoliciesUseGatewayCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    const bool checked = state != Qt::Unchecked;
    cfg->setUseGatewayServerPolicies(!checked);
    rdwcServerPoliciesUseGateway(checked);
    host().updateSaveEnabled();
}

void WebClientPage::rdwcClientPoliciesUseGateway(bool enabled)
{
    // A tab not built yet shows the cache when it is.
    if (!isTabBuilt(m_clientPoliciesTab))
        return;
    m_clientPoliciesTab->list()->setEnabled(enabled);
    m_clientPoliciesTab->summary()->setEnabled(enabled);
    m_clientPoliciesTab->createButton()->setEnabled(enabled);
}

void WebClientPage::rdwcServerPoliciesUseGateway(bool enabled)
{
    // A tab not built yet shows the cache when it is.
    if (!isTabBuilt(m_serverPoliciesTab))
        return;
    m_serverPoliciesTab->list()->setEnabled(enabled);
    m_serverPoliciesTab->details()->setEnabled(enabled);
    m_serverPoliciesTab->createButton()->setEnabled(enabled);
}

// ---- the shared tabs ---------------------------------------------------------------------

void WebClientPage::rdwcUpdateClientPolicyList()
{
    m_policies->updateClientPolicyList();
}

void WebClientPage::rdwcUpdateServerPolicyList()
{
    m_policies->updateServerPolicyList();
}

void WebClientPage::rdwcClientPolicySelected(const QModelIndex& index)
{
    m_policies->clientPolicySelected(index);
}

void WebClientPage::rdwcServerPolicySelected(const QModelIndex& index)
{
    m_policies->serverPolicySelected(index);
}

void WebClientPage::rdwcUpdateSelectedServerPolicy(const QServerPolicyPtr& policy)
{
    m_policies->updateSelectedServerPolicy(policy);
}

void WebClientPage::rdwcCreateNewClientPolicy()
{
    m_policies->createNewClientPolicy();
}

void WebClientPage::rdwcCreateNewServerPolicy()
{
    m_policies->createNewServerPolicy();
}

void WebClientPage::rdwcEditClientPolicySpecific(const QModelIndex& index)
{
    m_policies->editClientPolicySpecific(index);
}

void WebClientPage::rdwcEditClientPolicy()
{
    m_policies->editClientPolicy();
}

void WebClientPage::rdwcEditServerPolicySpecific(const QModelIndex& index)
{
    m_policies->editServerPolicySpecific(index);
}

void WebClientPage::rdwcEditServerPolicy()
{
    m_policies->editServerPolicy();
}

void WebClientPage::rdwcMoveUpClientPolicy()
{
    m_policies->moveUpClientPolicy();
}

void WebClientPage::rdwcMoveDownClientPolicy()
{
    m_policies->moveDownClientPolicy();
}

void WebClientPage::rdwcDeleteClientPolicy()
{
    m_policies->deleteClientPolicy();
}

void WebClientPage::rdwcDeleteServerPolicy()
{
    m_policies->deleteServerPolicy();
}

void WebClientPage::rdwcClientPolicyContextMenu(const QPoint& pos)
{
    m_policies->clientPolicyContextMenu(pos);
}

void WebClientPage::rdwcServerPolicyContextMenu(const QPoint& pos)
{
    m_policies->serverPolicyContextMenu(pos);
}

// ---- overview links ------------------------------------------------------------------------------

void WebClientPage::rdwcSwitch2ClientPolicies()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    if (cfg->useGatewayClientPolicies()) {
        host().fillers().rdgwUpdateClientPolicyList();
        host().switchToPage(veltrano::gui::GatewayClientPolicies);
        return;
    }
    rdwcUpdateClientPolicyList();
    ui()->webclientTabWidget->setCurrentIndex(ClientPoliciesTab);
}

void WebClientPage::rdwcSwitch2ServerPolicies()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    if (cfg->useGatewayServerPolicies()) {
        host().fillers().rdgwUpdateServerPolicyList();
        host().switchToPage(veltrano::gui::GatewayServerPolicies);
        return;
    }
    rdwcUpdateServerPolicyList();
    ui()->webclientTabWidget->setCurrentIndex(ServerPoliciesTab);
}

} // namespace veltrano::gui::webclient
