// The tabs the page shares with the RD Gateway page, with the web client's
// data: the "Client Policies" and "Server Policies" tabs (the web client's
// own connection and resource policies, or the RD Gateway's) and the "Logon
// Message" and "System Message" tabs (its own messages or the gateway's).
// Their logic is the shared tabs'; the page hands them where its data lives
// and keeps its slots as forwarders. The overview's links to the policies
// are the page's.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "clientpoliciestab.h"
#include "logonmessagetab.h"
#include "serverpoliciestab.h"
#include "systemmessagetab.h"
#include "ui_webclientpage.h"
#include "webclient/QServerConfig.h"
#include "webclientfields.h"
#include "webclienttabnames.h"

#include <QTabWidget>

namespace veltrano::gui::webclient {

using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdwebclient::QServerConfig;
using veltrano::data::rdwebclient::QServerConfigPtr;

namespace {

// Looks the context up at the moment of the call. The functions stored in the sources below
// capture nothing and come here each time, so a source holds no context pointer of its own.
veltrano::kmqquorvane::AppContextQuorvaneAdmin* sharedTabsContext()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

// Builds the functions through which the shared client policies tab reaches the web client's data.
// Nothing is read while building: each function looks up the context or the current configuration
// when the tab calls it, so a source made before a configuration is loaded stays usable
// afterwards.
ClientPolicySource clientPolicies()
{
    ClientPolicySource source;
    source.policies = [] { return sharedTabsContext()->rdwcClientPolicies(); };
    source.add = [](const QClientPolicyPtr& p) { sharedTabsContext()->rdwcAddClientPolicy(p); };
    source.refresh = [] { sharedTabsContext()->rdwcRefreshClientPoliciesIfModified(); };
    // A new policy needs a loaded configuration to belong to.
    source.canCreate = [] { return !currentConfig().isNull(); };
    // Three answers are possible: nullopt while no configuration is loaded, otherwise the negated
    // flag. A configuration that uses the gateway's policies (flag true) gives false, one with its
    // own policies gives true. The empty answer keeps "nothing loaded" apart from "the gateway's".
    source.ownPolicies = []() -> std::optional<bool> {
        const QServerConfigPtr cfg = currentConfig();
        return cfg ? std::optional<bool>(!cfg->useGatewayClientPolicies()) : std::nullopt;
    };
    // The stored flag has the opposite sense of the tab's switch: own = true stores false. Reading
    // and writing must both negate, or the switch would show the reverse of what was chosen at the
    // next fill. Needs a loaded configuration.
    source.setOwnPolicies = [](bool own) { currentConfig()->setUseGatewayClientPolicies(!own); };
    source.actionPrefix = QStringLiteral("rdwc");
    return source;
}

// Works over the server policy list and a flag of its own, so the two kinds are independent: a
// configuration can use its own client policies and the gateway's server policies at once, or the
// reverse.
ServerPolicySource serverPolicies()
{
    ServerPolicySource source;
    source.policies = [] { return sharedTabsContext()->rdwcServerPolicies(); };
    source.add = [](const QServerPolicyPtr& p) { sharedTabsContext()->rdwcAddServerPolicy(p); };
    source.refresh = [] { sharedTabsContext()->rdwcRefreshServerPoliciesIfModified(); };
    source.canCreate = [] { return !currentConfig().isNull(); };
    source.ownPolicies = []() -> std::optional<bool> {
        const QServerConfigPtr cfg = currentConfig();
        return cfg ? std::optional<bool>(!cfg->useGatewayServerPolicies()) : std::nullopt;
    };
    source.setOwnPolicies = [](bool own) { currentConfig()->setUseGatewayServerPolicies(!own); };
    source.actionPrefix = QStringLiteral("rdwc");
    // The details sit 11 pixels in on this page.
    source.fieldsMargins = QMargins(11, 0, 11, 0);
    return source;
}

// Called once for each message tab, so each gets a source object of its own, while both sources
// work on the one current configuration. The template gives the base; the assignments after it set
// the logon switch and the two choices between own and gateway message, and have to follow it to
// take effect.
MessageSource messages()
{
    MessageSource source = messageSourceOf<QServerConfig>([] { return currentConfig(); });
    source.logonEnabled = [] { return currentConfig()->consentMessageEnabled(); };
    source.setLogonEnabled = [](bool on) { currentConfig()->setConsentMessageEnabled(on); };
    source.logonSwitchGreysHint = true;
    // Negated like the policy flags, but with a plain bool as the answer: there is no value for
    // "nothing loaded", so this and the other message switches are to be asked only while a
    // configuration is loaded.
    source.ownLogon = [] { return !currentConfig()->useGatewayConsentMessage(); };
    source.setOwnLogon = [](bool own) { currentConfig()->setUseGatewayConsentMessage(!own); };
    source.ownSystem = [] { return !currentConfig()->useGatewayServiceMessage(); };
    source.setOwnSystem = [](bool own) { currentConfig()->setUseGatewayServiceMessage(!own); };
    return source;
}

} // namespace

// Has to run before the forwarding slots below, which go through these four pointers without a
// check. Each tab gets the host, the table that names its objects on this page and the source of
// its data.
void WebClientPage::createSharedTabs()
{
    m_clientPoliciesTab = new veltrano::gui::ClientPoliciesTab(host(), kWebClientClientPoliciesNames, clientPolicies());
    m_serverPoliciesTab = new veltrano::gui::ServerPoliciesTab(host(), kWebClientServerPoliciesNames, serverPolicies());
    m_logonMessageTab = new veltrano::gui::LogonMessageTab(host(), kWebClientLogonMessageNames, messages());
    m_systemMessageTab = new veltrano::gui::SystemMessageTab(host(), kWebClientSystemMessageNames, messages());
    createMonitoringTab();
}

// ---- client and server policies ------------------------------------------------------------

void WebClientPage::rdwcClientPoliciesUseGatewayCheckbox(int state) { m_clientPoliciesTab->useOwnPoliciesCheckbox(state); }
// The slots with an int hand on the check box state as Qt sends it (0 unchecked, 2 checked);
// decoding it is left to the tab. The slots with a bool take the decided value.
void WebClientPage::rdwcServerPoliciesUseGatewayCheckbox(int state) { m_serverPoliciesTab->useOwnPoliciesCheckbox(state); }
// Whatever the name suggests, the value reaches useOwnPolicies unchanged: true stands for the web
// client's own policies, false for the gateway's. The negation belongs in the source's
// setOwnPolicies alone; a second one here would turn the choice round.
void WebClientPage::rdwcClientPoliciesUseGateway(bool enabled) { m_clientPoliciesTab->useOwnPolicies(enabled); }
void WebClientPage::rdwcServerPoliciesUseGateway(bool enabled) { m_serverPoliciesTab->useOwnPolicies(enabled); }
void WebClientPage::rdwcUpdateClientPolicyList() { m_clientPoliciesTab->updateList(); }
void WebClientPage::rdwcUpdateServerPolicyList() { m_serverPoliciesTab->updateList(); }
void WebClientPage::rdwcClientPolicySelected(const QModelIndex& index) { m_clientPoliciesTab->policySelected(index); }
void WebClientPage::rdwcServerPolicySelected(const QModelIndex& index) { m_serverPoliciesTab->policySelected(index); }
void WebClientPage::rdwcUpdateSelectedServerPolicy(const QServerPolicyPtr& policy) { m_serverPoliciesTab->updateSelectedPolicy(policy); }
void WebClientPage::rdwcCreateNewClientPolicy() { m_clientPoliciesTab->createNewPolicy(); }
void WebClientPage::rdwcCreateNewServerPolicy() { m_serverPoliciesTab->createNewPolicy(); }
void WebClientPage::rdwcEditClientPolicySpecific(const QModelIndex& index) { m_clientPoliciesTab->editPolicySpecific(index); }
void WebClientPage::rdwcEditClientPolicy() { m_clientPoliciesTab->editPolicy(); }
void WebClientPage::rdwcEditServerPolicySpecific(const QModelIndex& index) { m_serverPoliciesTab->editPolicySpecific(index); }
void WebClientPage::rdwcEditServerPolicy() { m_serverPoliciesTab->editPolicy(); }
// Moving is offered for client policies only; the server policies have no such pair of slots here.
void WebClientPage::rdwcMoveUpClientPolicy() { m_clientPoliciesTab->moveUpPolicy(); }
void WebClientPage::rdwcMoveDownClientPolicy() { m_clientPoliciesTab->moveDownPolicy(); }
void WebClientPage::rdwcDeleteClientPolicy() { m_clientPoliciesTab->deletePolicy(); }
void WebClientPage::rdwcDeleteServerPolicy() { m_serverPoliciesTab->deletePolicy(); }
void WebClientPage::rdwcClientPolicyContextMenu(const QPoint& pos) { m_clientPoliciesTab->contextMenu(pos); }
void WebClientPage::rdwcServerPolicyContextMenu(const QPoint& pos) { m_serverPoliciesTab->contextMenu(pos); }

// ---- logon and system messages ------------------------------------------------------------

void WebClientPage::rdwcConsentMessageUseGatewayCheckbox(int state) { m_logonMessageTab->useOwnCheckbox(state); }
// As with the policies, true means the web client's own message, so custom is passed on without
// negation.
void WebClientPage::rdwcConsentMessageUseGateway(bool custom) { m_logonMessageTab->useOwnChanged(custom); }
void WebClientPage::rdwcConsentCheckbox(int state) { m_logonMessageTab->enableCheckbox(state); }
void WebClientPage::rdwcConsentEnabled(bool enabled) { m_logonMessageTab->enabledChanged(enabled); }
void WebClientPage::rdwcConsentText() { m_logonMessageTab->textChanged(); }
void WebClientPage::rdwcPreviewConsentMessage() { m_logonMessageTab->preview(); }
void WebClientPage::rdwcMessagingUseGatewayCheckbox(int state) { m_systemMessageTab->useOwnCheckbox(state); }
void WebClientPage::rdwcMessagingUseGateway(bool custom) { m_systemMessageTab->useOwnChanged(custom); }
void WebClientPage::rdwcMessagingCheckbox(int state) { m_systemMessageTab->enableCheckbox(state); }
void WebClientPage::rdwcMessagingEnabled(bool enabled) { m_systemMessageTab->enabledChanged(enabled); }
void WebClientPage::rdwcMessagingText() { m_systemMessageTab->textChanged(); }
// In these four slots 1 is the start of the period and 2 its end. Date and time arrive separately,
// so a new start moment may take two calls.
void WebClientPage::rdwcMessagingDate1Changed(const QDate& date) { m_systemMessageTab->startDateChanged(date); }
void WebClientPage::rdwcMessagingDate2Changed(const QDate& date) { m_systemMessageTab->endDateChanged(date); }
void WebClientPage::rdwcMessagingTime1Changed(const QTime& time) { m_systemMessageTab->startTimeChanged(time); }
void WebClientPage::rdwcMessagingTime2Changed(const QTime& time) { m_systemMessageTab->endTimeChanged(time); }
void WebClientPage::rdwcMessagingPreview() { m_systemMessageTab->preview(); }

// The argument only decides whether anything happens: null does nothing, and any other
// configuration leads to the same check, as updateWarning takes no argument.
void WebClientPage::rdwcMessagingUpdateWarning(const QServerConfigPtr& cfg)
{
    // The period of the current configuration: the only one the page shows.
    if (cfg)
        m_systemMessageTab->updateWarning();
}

// ---- overview links ------------------------------------------------------------------------------

void WebClientPage::rdwcSwitch2ClientPolicies()
{
    // Without a configuration it is not known whose policies apply, so the link does nothing.
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    // The link leads to the list that is in force. The gateway's list is filled before the switch,
    // so its page comes up with the rows already updated.
    if (cfg->useGatewayClientPolicies()) {
        host().fillers().rdgwUpdateClientPolicyList();
        host().switchToPage(veltrano::gui::GatewayClientPolicies);
        return;
    }
    // The same order within this page: first the list, then the tab. ClientPoliciesTab serves as a
    // position in the tab widget, so it has to agree with the order of the tabs there.
    rdwcUpdateClientPolicyList();
    ui()->webclientTabWidget->setCurrentIndex(ClientPoliciesTab);
}

// Decided by the server flag alone, so the two links can part: with the client flag true and the
// server flag false, the other link goes to the gateway's page and this one stays here.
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
