// The slots and fillers of the web client's design, as the window and the
// forms know them: each forwards to the page's frame (ConnectionPage) or to
// the tab that does the work. A settings' or Custom Integration tab is built
// first, as a click on its widgets finds it; a filler reaches built tabs only.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "QSortedConnectionModels.h"
#include "RejectedInput.h"
#include "clientpoliciestab.h"
#include "logonmessagetab.h"
#include "monitoringtab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "webclient/QServerConfig.h"
#include "webclientcustomintegrationtab.h"
#include "webclientfields.h"
#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientoverviewtab.h"
#include "webclientsecuritytab.h"
#include "webclientsettingstab.h"
#include "webclientwebappstab.h"

namespace veltrano::gui::webclient {

using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdwebclient::QProxyStatisticPtr;
using veltrano::data::rdwebclient::QServerConfigPtr;

// ---- frame and overview ---------------------------------------------------------------

void WebClientPage::activateRDWebClient(bool checked) { activate(checked); }
// The index is dropped: currentTabChanged takes no argument and has to find out the current tab by
// itself.
void WebClientPage::rdwcCurrentTabChanged(int) { currentTabChanged(); }
void WebClientPage::rdwcStopTimers() { stopRefreshTimers(); }
// The target is fixed by the method and not passed as an index, so callers of these three slots do
// not depend on the order of the tabs.
void WebClientPage::rdwcSwitch2ClientStats() { showSessionsTab(); }
void WebClientPage::rdwcSwitch2ClientPolicies() { showClientPoliciesTab(); }
void WebClientPage::rdwcSwitch2ServerPolicies() { showServerPoliciesTab(); }
// Uses the tab pointer without a test, as do the other forwarders that name a tab member directly,
// so the page must have created its tabs before they are called. currentSession and
// rdwcUpdateCustomIntegrationTokenList are the exceptions.
void WebClientPage::rdwcUpdateServerStatusPage() { m_overviewTab->updateCounters(); }
// Whether the tab is on display is left to the tab to decide; nothing is tested here.
void WebClientPage::rdwcUpdateShownServerStatusPage() { m_overviewTab->updateCountersIfShown(); }

// ---- monitoring --------------------------------------------------------------------------

void WebClientPage::rdwcUpdateClientStatistics() { m_monitoringTab->updateSessions(); }
void WebClientPage::rdwcUpdateShownClientStatistics() { m_monitoringTab->updateSessionsIfShown(); }
// Takes a list that the caller already has, whereas the two updates above take none and leave it
// to the tab to get the sessions.
void WebClientPage::rdwcShowClientStatistics(const QList<QProxyStatisticPtr>& sessions) { m_monitoringTab->showList(sessions); }
void WebClientPage::rdwcStatSelected(const QModelIndex& index) { m_monitoringTab->sessionSelected(index); }
void WebClientPage::rdwcMonitoringContextMenu(const QPoint& pos) { m_monitoringTab->contextMenu(pos); }
// No session is passed here or in the next two slots, so the tab itself has to know which one is
// meant.
void WebClientPage::rdwcDisconnectSession() { m_monitoringTab->disconnectSession(); }
void WebClientPage::rdwcDisconnectUser() { m_monitoringTab->disconnectUser(); }
void WebClientPage::rdwcSendAdminMessage() { m_monitoringTab->sendAdminMessage(); }

QProxyStatisticPtr WebClientPage::currentSession() const
{
    // Can be asked before the monitoring tab exists. A null result then stands for no session, so
    // callers have to test it.
    return m_monitoringTab ? m_monitoringTab->currentItem() : QProxyStatisticPtr();
}

// ---- the configuration ---------------------------------------------------------------

void WebClientPage::rdwcUpdateConfig()
{
    // Without a configuration the tabs keep what they show, and the rejected input is left alone
    // too.
    if (!currentConfig())
        return;
    // Only the built tabs: a tab built later fills itself.
    host().rejectedInput().acceptWithin(this);
    // acceptWithin has run for the whole page by now, before the first field gets a new value.
    m_logonMessageTab->fill();
    m_systemMessageTab->fill();
    m_settingsTab->updateConfig();
    // Only the switch between own and gateway policies is filled here and in the next call. The
    // policy lists have fillers of their own, rdwcUpdateClientPolicyList and
    // rdwcUpdateServerPolicyList.
    m_clientPoliciesTab->fillSwitch();
    m_serverPoliciesTab->fillSwitch();
    // Renews the extra server's path and the text with the link, not the tokens. updateConfig
    // returns by itself when the tab is not built, so no test is needed here.
    m_integrationTab->updateConfig();
}

// ---- client and server policies ------------------------------------------------------------

void WebClientPage::rdwcClientPoliciesUseGatewayCheckbox(int state) { m_clientPoliciesTab->useOwnPoliciesCheckbox(state); }
// These check-box slots pass on a Qt check state, where Unchecked is 0, PartiallyChecked 1 and
// Checked 2. It is not a bool: a receiver has to convert it, as isChecked does by taking anything
// but Unchecked as on.
void WebClientPage::rdwcServerPoliciesUseGatewayCheckbox(int state) { m_serverPoliciesTab->useOwnPoliciesCheckbox(state); }
// Despite the slot's name, the flag goes unchanged to useOwnPolicies, so true means the web
// client's own policies and not the gateway's. The server slot below works the same way; inverting
// the value here would switch to the wrong set.
void WebClientPage::rdwcClientPoliciesUseGateway(bool enabled) { m_clientPoliciesTab->useOwnPolicies(enabled); }
void WebClientPage::rdwcServerPoliciesUseGateway(bool enabled) { m_serverPoliciesTab->useOwnPolicies(enabled); }
void WebClientPage::rdwcUpdateClientPolicyList() { m_clientPoliciesTab->updateList(); }
void WebClientPage::rdwcUpdateServerPolicyList() { m_serverPoliciesTab->updateList(); }
void WebClientPage::rdwcClientPolicySelected(const QModelIndex& index) { m_clientPoliciesTab->policySelected(index); }
void WebClientPage::rdwcServerPolicySelected(const QModelIndex& index) { m_serverPoliciesTab->policySelected(index); }
// Hands over a policy object instead of an index, so the caller need not know its row. Client
// policies have no forwarder of this kind.
void WebClientPage::rdwcUpdateSelectedServerPolicy(const QServerPolicyPtr& policy) { m_serverPoliciesTab->updateSelectedPolicy(policy); }
void WebClientPage::rdwcCreateNewClientPolicy() { m_clientPoliciesTab->createNewPolicy(); }
void WebClientPage::rdwcCreateNewServerPolicy() { m_serverPoliciesTab->createNewPolicy(); }
// The slots with Specific in their name act on the index they are given. The plain ones take none
// and leave the choice of the row to the tab.
void WebClientPage::rdwcEditClientPolicySpecific(const QModelIndex& index) { m_clientPoliciesTab->editPolicySpecific(index); }
void WebClientPage::rdwcEditClientPolicy() { m_clientPoliciesTab->editPolicy(); }
void WebClientPage::rdwcEditServerPolicySpecific(const QModelIndex& index) { m_serverPoliciesTab->editPolicySpecific(index); }
void WebClientPage::rdwcEditServerPolicy() { m_serverPoliciesTab->editPolicy(); }
// Moving exists for client policies only; server policies have no such pair.
void WebClientPage::rdwcMoveUpClientPolicy() { m_clientPoliciesTab->moveUpPolicy(); }
void WebClientPage::rdwcMoveDownClientPolicy() { m_clientPoliciesTab->moveDownPolicy(); }
void WebClientPage::rdwcDeleteClientPolicy() { m_clientPoliciesTab->deletePolicy(); }
void WebClientPage::rdwcDeleteServerPolicy() { m_serverPoliciesTab->deletePolicy(); }
// The position is passed on as it comes. Qt reports it in the coordinates of the widget that asked
// for the menu, so turning it into a screen position is not done here.
void WebClientPage::rdwcClientPolicyContextMenu(const QPoint& pos) { m_clientPoliciesTab->contextMenu(pos); }
void WebClientPage::rdwcServerPolicyContextMenu(const QPoint& pos) { m_serverPoliciesTab->contextMenu(pos); }

// ---- logon and system messages -------------------------------------------------------------

void WebClientPage::rdwcConsentMessageUseGatewayCheckbox(int state) { m_logonMessageTab->useOwnCheckbox(state); }
// As with the policies, the name speaks of the gateway but the value goes unchanged to
// useOwnChanged: true means a message of the web client's own. The same holds for
// rdwcMessagingUseGateway.
void WebClientPage::rdwcConsentMessageUseGateway(bool custom) { m_logonMessageTab->useOwnChanged(custom); }
void WebClientPage::rdwcConsentCheckbox(int state) { m_logonMessageTab->enableCheckbox(state); }
void WebClientPage::rdwcConsentEnabled(bool enabled) { m_logonMessageTab->enabledChanged(enabled); }
// No text comes with the call, so the tab has to read it from its own editor. rdwcMessagingText
// works the same way.
void WebClientPage::rdwcConsentText() { m_logonMessageTab->textChanged(); }
void WebClientPage::rdwcPreviewConsentMessage() { m_logonMessageTab->preview(); }
void WebClientPage::rdwcMessagingUseGatewayCheckbox(int state) { m_systemMessageTab->useOwnCheckbox(state); }
void WebClientPage::rdwcMessagingUseGateway(bool custom) { m_systemMessageTab->useOwnChanged(custom); }
void WebClientPage::rdwcMessagingCheckbox(int state) { m_systemMessageTab->enableCheckbox(state); }
void WebClientPage::rdwcMessagingEnabled(bool enabled) { m_systemMessageTab->enabledChanged(enabled); }
void WebClientPage::rdwcMessagingText() { m_systemMessageTab->textChanged(); }
// The period arrives in four separate parts, a date and a time for each end. The tab gets one part
// per call, so a new start date says nothing about the start time.
void WebClientPage::rdwcMessagingDate1Changed(const QDate& date) { m_systemMessageTab->startDateChanged(date); }
void WebClientPage::rdwcMessagingDate2Changed(const QDate& date) { m_systemMessageTab->endDateChanged(date); }
void WebClientPage::rdwcMessagingTime1Changed(const QTime& time) { m_systemMessageTab->startTimeChanged(time); }
void WebClientPage::rdwcMessagingTime2Changed(const QTime& time) { m_systemMessageTab->endTimeChanged(time); }
void WebClientPage::rdwcMessagingPreview() { m_systemMessageTab->preview(); }

// The argument is only tested for null and is not handed on. A caller that passes a different
// configuration still gets the warning for the current one.
void WebClientPage::rdwcMessagingUpdateWarning(const QServerConfigPtr& cfg)
{
    // The period of the current configuration: the only one the page shows.
    if (cfg)
        m_systemMessageTab->updateWarning();
}

// ---- the settings' tabs and the Custom Integration tab, built first --------------------

void WebClientPage::rdwcClientDisabledCheckBox(int state) { builtGeneralTab()->rdwcClientDisabledCheckBox(state); }
// Going through builtGeneralTab can build the tab as a side effect. That suits a user's change,
// but a background fill should test isBuilt, as rdwcUpdateCustomIntegrationTokenList does.
void WebClientPage::rdwcPortalDisabledCheckBox(int state) { builtGeneralTab()->rdwcPortalDisabledCheckBox(state); }
void WebClientPage::rdwcCustomIntegrationDisabledCheckBox(int state) { builtGeneralTab()->rdwcCustomIntegrationDisabledCheckBox(state); }
// The number comes as typed text and is neither checked nor converted here, and the same goes for
// the idle timeout in the next slot. Empty text is passed on too.
void WebClientPage::rdwcMaxConnections(const QString& text) { builtGeneralTab()->rdwcMaxConnections(text); }
void WebClientPage::rdwcWebAppIdleTimeoutChanged(const QString& text) { builtWebAppsTab()->rdwcWebAppIdleTimeoutChanged(text); }
// The core, client, portal and custom-integration applications have three slots each: check box,
// path and update. A change to the pattern of one has to be looked at for the other three.
void WebClientPage::rdwcCustomCoreWebAppCheckbox(int state) { builtWebAppsTab()->rdwcCustomCoreWebAppCheckbox(state); }
void WebClientPage::rdwcCustomClientWebAppCheckbox(int state) { builtWebAppsTab()->rdwcCustomClientWebAppCheckbox(state); }
void WebClientPage::rdwcCustomPortalWebAppCheckbox(int state) { builtWebAppsTab()->rdwcCustomPortalWebAppCheckbox(state); }
void WebClientPage::rdwcCustomCustomIntegrationWebAppCheckbox(int state) { builtWebAppsTab()->rdwcCustomCustomIntegrationWebAppCheckbox(state); }
void WebClientPage::rdwcCustomCoreWebAppPathChanged(const QString& text) { builtWebAppsTab()->rdwcCustomCoreWebAppPathChanged(text); }
void WebClientPage::rdwcCustomClientWebAppPathChanged(const QString& text) { builtWebAppsTab()->rdwcCustomClientWebAppPathChanged(text); }
void WebClientPage::rdwcCustomPortalWebAppPathChanged(const QString& text) { builtWebAppsTab()->rdwcCustomPortalWebAppPathChanged(text); }
void WebClientPage::rdwcCustomCustomIntegrationWebAppPathChanged(const QString& text) { builtWebAppsTab()->rdwcCustomCustomIntegrationWebAppPathChanged(text); }
// An update by name, yet this slot and the three after it go through builtWebAppsTab, so they do
// not skip a tab that is still unbuilt.
void WebClientPage::rdwcUpdateCustomCoreWebApp() { builtWebAppsTab()->rdwcUpdateCustomCoreWebApp(); }
void WebClientPage::rdwcUpdateCustomClientWebApp() { builtWebAppsTab()->rdwcUpdateCustomClientWebApp(); }
void WebClientPage::rdwcUpdateCustomPortalWebApp() { builtWebAppsTab()->rdwcUpdateCustomPortalWebApp(); }
void WebClientPage::rdwcUpdateCustomCustomIntegrationWebApp() { builtWebAppsTab()->rdwcUpdateCustomCustomIntegrationWebApp(); }
void WebClientPage::rdwcStrictCertificateCheckingCheckBox(int state) { builtSecurityTab()->rdwcStrictCertificateCheckingCheckBox(state); }
void WebClientPage::rdwcStrictUserAuthenticationCheckBox(int state) { builtSecurityTab()->rdwcStrictUserAuthenticationCheckBox(state); }
void WebClientPage::rdwcUpdateSettingsOrigins() { builtSecurityTab()->rdwcUpdateSettingsOrigins(); }
void WebClientPage::rdwcSettingsConfigureOrigins() { builtSecurityTab()->rdwcSettingsConfigureOrigins(); }
void WebClientPage::rdwcAccessLogCheckbox(int state) { builtLoggingTab()->rdwcAccessLogCheckbox(state); }
void WebClientPage::rdwcAccessLogWindowsCheckbox(int state) { builtLoggingTab()->rdwcAccessLogWindowsCheckbox(state); }
// The tab stores the text in the current configuration at once and re-evaluates Save, so code that
// only wants to show a path must not call this slot.
void WebClientPage::rdwcCustomIntegrationExtraServerChanged(const QString& text) { builtIntegrationTab()->rdwcCustomIntegrationExtraServerChanged(text); }

// Tests the pointer as well, so it can be called before the page has the tab. The tab tests
// isBuilt once more, which matters for its own calls, such as the one after adding a token.
void WebClientPage::rdwcUpdateCustomIntegrationTokenList()
{
    // A filler: the tab not built yet fills itself when it is.
    if (m_integrationTab && m_integrationTab->isBuilt())
        m_integrationTab->rdwcUpdateCustomIntegrationTokenList();
}

// The tab ignores both arguments and looks at what is selected in the table now, so a call with
// two empty selections also brings the row buttons up to date.
void WebClientPage::rdwcCustomIntegrationTokenSelectionChanged(const QItemSelection& selected,
                                                               const QItemSelection& deselected) { builtIntegrationTab()->rdwcCustomIntegrationTokenSelectionChanged(selected, deselected); }
// Returns only after the token dialog is closed. Nothing is added without a configuration, without
// a generated token, after Cancel, or when the session has ended in the meantime.
void WebClientPage::rdwcAddCustomIntegrationToken() { builtIntegrationTab()->rdwcAddCustomIntegrationToken(); }
// The index has to come from the table's proxy. One from the source model gives a null token in
// tokenAt, and the call does nothing.
void WebClientPage::rdwcEditCustomIntegrationTokenSpecific(const QModelIndex& index) { builtIntegrationTab()->rdwcEditCustomIntegrationTokenSpecific(index); }
void WebClientPage::rdwcEditCustomIntegrationToken() { builtIntegrationTab()->rdwcEditCustomIntegrationToken(); }
// Works on every selected row, while the edit and copy slots take a single one.
void WebClientPage::rdwcDeleteCustomIntegrationToken() { builtIntegrationTab()->rdwcDeleteCustomIntegrationToken(); }
// The index follows the same rule as for the edit: it belongs to the proxy, and any other leaves
// the clipboard unchanged.
void WebClientPage::rdwcCopyCustomIntegrationTokenSpecific(const QModelIndex& index) { builtIntegrationTab()->rdwcCopyCustomIntegrationTokenSpecific(index); }
void WebClientPage::rdwcCopyCustomIntegrationToken() { builtIntegrationTab()->rdwcCopyCustomIntegrationToken(); }
void WebClientPage::rdwcCustomIntegrationTokenContextMenu(const QPoint& pos) { builtIntegrationTab()->rdwcCustomIntegrationTokenContextMenu(pos); }
// Returns once the dialog is closed. Save is not re-evaluated afterwards, since the tab takes
// nothing over from the dialog.
void WebClientPage::rdwcCustomIntegrationSSOToken() { builtIntegrationTab()->rdwcCustomIntegrationSSOToken(); }

} // namespace veltrano::gui::webclient
