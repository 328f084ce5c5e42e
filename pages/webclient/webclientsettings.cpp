// The fill of the settings, the policy switches and the "Logon Message" and
// "System Message" tabs (rdwcUpdateConfig); those two tabs; and the page's
// slots of the "Settings" and "Custom Integration" tabs, which forward to the
// tabs (built first). Every change goes into the current web-client
// configuration; Save writes it.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "clientpoliciestab.h"
#include "logonmessagetab.h"
#include "messagetabs.h"
#include "systemmessagetab.h"
#include "serverpoliciestab.h"
#include "webclientcustomintegrationtab.h"
#include "webclientfields.h"
#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientsecuritytab.h"
#include "webclientsettingstab.h"
#include "webclientwebappstab.h"
#include "webclient/QServerConfig.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTextDocument>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QServerConfig;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::data::rdwebclient::QServerConfigPtr;

void WebClientPage::initMessages()
{
    MessageFields fields = messageFieldsOf<QServerConfig>([] { return config(); });
    // The web client's own system message, switched on.
    fields.systemMessageInUse = [] {
        const QServerConfigPtr cfg = config();
        return cfg && cfg->serviceMessageEnabled() && !cfg->useGatewayServiceMessage();
    };
    m_messages = new MessageTabs(host(), std::move(fields), 0, this);

    connect(m_logonMessageTab, &PageTab::built, this, [this] {
        connect(m_logonMessageTab->enable(), &QCheckBox::stateChanged, this, &WebClientPage::rdwcConsentCheckbox);
        connect(m_logonMessageTab->useGateway(), &QCheckBox::stateChanged, this,
                &WebClientPage::rdwcConsentMessageUseGatewayCheckbox);
        MessageTabWidgets widgets;
        m_logonMessageTab->addTo(widgets);
        m_messages->attachLogonTab(widgets);
        if (fillsTabs())
            fillLogonMessage(config());
    });
    connect(m_systemMessageTab, &PageTab::built, this, [this] {
        connect(m_systemMessageTab->enable(), &QCheckBox::stateChanged, this, &WebClientPage::rdwcMessagingCheckbox);
        connect(m_systemMessageTab->useGateway(), &QCheckBox::stateChanged, this,
                &WebClientPage::rdwcMessagingUseGatewayCheckbox);
        MessageTabWidgets widgets;
        m_systemMessageTab->addTo(widgets);
        m_messages->attachSystemTab(widgets);
        if (fillsTabs())
            fillSystemMessage(config());
    });
}

// ---- fill ---------------------------------------------------------------------------

void WebClientPage::rdwcUpdateConfig()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    // Only the built tabs: a tab built later fills itself.
    host().rejectedInput().acceptWithin(this);
    fillLogonMessage(cfg);
    fillSystemMessage(cfg);
    m_settingsTab->updateConfig();
    fillClientPolicySwitch(cfg);
    fillServerPolicySwitch(cfg);
    m_integrationTab->updateConfig();
}

void WebClientPage::fillLogonMessage(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_logonMessageTab))
        return;
    m_messages->fillLogon();
    quietly(m_logonMessageTab->enable(), [&](QCheckBox* w) { w->setChecked(cfg->consentMessageEnabled()); });
    quietly(m_logonMessageTab->preview(), [&](QPushButton* w) { w->setEnabled(!cfg->consentMessage().isEmpty()); });
    quietly(m_logonMessageTab->useGateway(), [&](QCheckBox* w) { w->setChecked(!cfg->useGatewayConsentMessage()); });
    // Enabled states; later calls win where two set the same widget.
    rdwcConsentEnabled(cfg->consentMessageEnabled());
    rdwcConsentMessageUseGateway(!cfg->useGatewayConsentMessage());
}

void WebClientPage::fillSystemMessage(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_systemMessageTab))
        return;
    // The message text and its period.
    m_messages->fillSystem();
    quietly(m_systemMessageTab->enable(), [&](QCheckBox* w) { w->setChecked(cfg->serviceMessageEnabled()); });
    quietly(m_systemMessageTab->useGateway(), [&](QCheckBox* w) { w->setChecked(!cfg->useGatewayServiceMessage()); });
    rdwcMessagingEnabled(cfg->serviceMessageEnabled());
    rdwcMessagingUseGateway(!cfg->useGatewayServiceMessage());
    // The warning follows the filled period, not one edited before a reload.
    m_messages->updateWarning();
}

void WebClientPage::fillClientPolicySwitch(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_clientPoliciesTab))
        return;
    // The web client's own policies, or the gateway's.
    quietly(m_clientPoliciesTab->useGateway(),
            [&](QCheckBox* w) { w->setChecked(!cfg->useGatewayClientPolicies()); });
    rdwcClientPoliciesUseGateway(!cfg->useGatewayClientPolicies());
}

void WebClientPage::fillServerPolicySwitch(const QServerConfigPtr& cfg)
{
    if (!cfg || !isTabBuilt(m_serverPoliciesTab))
        return;
    quietly(m_serverPoliciesTab->useGateway(),
            [&](QCheckBox* w) { w->setChecked(!cfg->useGatewayServerPolicies()); });
    rdwcServerPoliciesUseGateway(!cfg->useGatewayServerPolicies());
}

// ---- logon message ---------------------------------------------------------------------

void WebClientPage::rdwcConsentMessageUseGatewayCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    const bool custom = isChecked(state);
    cfg->setUseGatewayConsentMessage(!custom);
    rdwcConsentMessageUseGateway(custom);
    host().updateSaveEnabled();
}

void WebClientPage::rdwcConsentMessageUseGateway(bool custom)
{
    // A tab not built yet shows the cache when it is.
    if (!isTabBuilt(m_logonMessageTab))
        return;
    m_logonMessageTab->enable()->setEnabled(custom);
    m_logonMessageTab->buttonFrame()->setEnabled(custom);
    m_logonMessageTab->edit()->setEnabled(custom);
}

void WebClientPage::rdwcConsentCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    cfg->setConsentMessageEnabled(isChecked(state));
    rdwcConsentEnabled(isChecked(state));
    host().updateSaveEnabled();
}

void WebClientPage::rdwcConsentEnabled(bool enabled)
{
    // A tab not built yet shows the cache when it is.
    if (!isTabBuilt(m_logonMessageTab))
        return;
    m_logonMessageTab->preview()->setEnabled(enabled);
    m_logonMessageTab->edit()->setEnabled(enabled);
    m_logonMessageTab->hint()->setEnabled(enabled);
}

void WebClientPage::rdwcConsentText()
{
    m_messages->logonTextChanged();
}

void WebClientPage::rdwcPreviewConsentMessage()
{
    m_messages->previewLogonMessage();
}

// ---- system message ---------------------------------------------------------------------

void WebClientPage::rdwcMessagingUseGatewayCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    const bool custom = isChecked(state);
    cfg->setUseGatewayServiceMessage(!custom);
    rdwcMessagingUseGateway(custom);
    m_messages->updateWarning();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcMessagingUseGateway(bool custom)
{
    // A tab not built yet shows the cache when it is.
    if (!isTabBuilt(m_systemMessageTab))
        return;
    m_systemMessageTab->enable()->setEnabled(custom);
    m_systemMessageTab->hint()->setEnabled(custom);
    m_systemMessageTab->edit()->setEnabled(custom);
    m_systemMessageTab->period()->setEnabled(custom);
}

void WebClientPage::rdwcMessagingCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    cfg->setServiceMessageEnabled(isChecked(state));
    rdwcMessagingEnabled(isChecked(state));
    m_messages->updateWarning();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcMessagingEnabled(bool enabled)
{
    // A tab not built yet shows the cache when it is.
    if (!isTabBuilt(m_systemMessageTab))
        return;
    m_systemMessageTab->preview()->setEnabled(enabled);
    m_systemMessageTab->edit()->setEnabled(enabled);
}

void WebClientPage::rdwcMessagingText()
{
    m_messages->systemTextChanged();
}

void WebClientPage::rdwcMessagingDate1Changed(const QDate& date)
{
    m_messages->startDateChanged(date);
}

void WebClientPage::rdwcMessagingDate2Changed(const QDate& date)
{
    m_messages->endDateChanged(date);
}

void WebClientPage::rdwcMessagingTime1Changed(const QTime& time)
{
    m_messages->startTimeChanged(time);
}

void WebClientPage::rdwcMessagingTime2Changed(const QTime& time)
{
    m_messages->endTimeChanged(time);
}

void WebClientPage::rdwcMessagingUpdateWarning(const QServerConfigPtr& cfg)
{
    // The period of the current configuration: the only one the page shows.
    if (cfg)
        m_messages->updateWarning();
}

void WebClientPage::rdwcMessagingPreview()
{
    m_messages->previewSystemMessage();
}

// ---- the settings' tabs and the Custom Integration tab: their slots --------------------

void WebClientPage::rdwcClientDisabledCheckBox(int state)
{
    builtGeneralTab()->rdwcClientDisabledCheckBox(state);
}

void WebClientPage::rdwcPortalDisabledCheckBox(int state)
{
    builtGeneralTab()->rdwcPortalDisabledCheckBox(state);
}

void WebClientPage::rdwcCustomIntegrationDisabledCheckBox(int state)
{
    builtGeneralTab()->rdwcCustomIntegrationDisabledCheckBox(state);
}

void WebClientPage::rdwcMaxConnections(const QString& text)
{
    builtGeneralTab()->rdwcMaxConnections(text);
}

void WebClientPage::rdwcWebAppIdleTimeoutChanged(const QString& text)
{
    builtWebAppsTab()->rdwcWebAppIdleTimeoutChanged(text);
}

void WebClientPage::rdwcCustomCoreWebAppCheckbox(int state)
{
    builtWebAppsTab()->rdwcCustomCoreWebAppCheckbox(state);
}

void WebClientPage::rdwcCustomClientWebAppCheckbox(int state)
{
    builtWebAppsTab()->rdwcCustomClientWebAppCheckbox(state);
}

void WebClientPage::rdwcCustomPortalWebAppCheckbox(int state)
{
    builtWebAppsTab()->rdwcCustomPortalWebAppCheckbox(state);
}

void WebClientPage::rdwcCustomCustomIntegrationWebAppCheckbox(int state)
{
    builtWebAppsTab()->rdwcCustomCustomIntegrationWebAppCheckbox(state);
}

void WebClientPage::rdwcCustomCoreWebAppPathChanged(const QString& text)
{
    builtWebAppsTab()->rdwcCustomCoreWebAppPathChanged(text);
}

void WebClientPage::rdwcCustomClientWebAppPathChanged(const QString& text)
{
    builtWebAppsTab()->rdwcCustomClientWebAppPathChanged(text);
}

void WebClientPage::rdwcCustomPortalWebAppPathChanged(const QString& text)
{
    builtWebAppsTab()->rdwcCustomPortalWebAppPathChanged(text);
}

void WebClientPage::rdwcCustomCustomIntegrationWebAppPathChanged(const QString& text)
{
    builtWebAppsTab()->rdwcCustomCustomIntegrationWebAppPathChanged(text);
}

void WebClientPage::rdwcUpdateCustomCoreWebApp()
{
    builtWebAppsTab()->rdwcUpdateCustomCoreWebApp();
}

void WebClientPage::rdwcUpdateCustomClientWebApp()
{
    builtWebAppsTab()->rdwcUpdateCustomClientWebApp();
}

void WebClientPage::rdwcUpdateCustomPortalWebApp()
{
    builtWebAppsTab()->rdwcUpdateCustomPortalWebApp();
}

void WebClientPage::rdwcUpdateCustomCustomIntegrationWebApp()
{
    builtWebAppsTab()->rdwcUpdateCustomCustomIntegrationWebApp();
}

void WebClientPage::rdwcStrictCertificateCheckingCheckBox(int state)
{
    builtSecurityTab()->rdwcStrictCertificateCheckingCheckBox(state);
}

void WebClientPage::rdwcStrictUserAuthenticationCheckBox(int state)
{
    builtSecurityTab()->rdwcStrictUserAuthenticationCheckBox(state);
}

void WebClientPage::rdwcUpdateSettingsOrigins()
{
    builtSecurityTab()->rdwcUpdateSettingsOrigins();
}

void WebClientPage::rdwcSettingsConfigureOrigins()
{
    builtSecurityTab()->rdwcSettingsConfigureOrigins();
}

void WebClientPage::rdwcAccessLogCheckbox(int state)
{
    builtLoggingTab()->rdwcAccessLogCheckbox(state);
}

void WebClientPage::rdwcAccessLogWindowsCheckbox(int state)
{
    builtLoggingTab()->rdwcAccessLogWindowsCheckbox(state);
}

void WebClientPage::rdwcCustomIntegrationExtraServerChanged(const QString& text)
{
    builtIntegrationTab()->rdwcCustomIntegrationExtraServerChanged(text);
}

void WebClientPage::rdwcUpdateCustomIntegrationTokenList()
{
    // A filler: the tab not built yet fills itself when it is.
    if (isTabBuilt(m_integrationTab))
        m_integrationTab->rdwcUpdateCustomIntegrationTokenList();
}

void WebClientPage::rdwcCustomIntegrationTokenSelectionChanged(const QItemSelection& selected,
                                                               const QItemSelection& deselected)
{
    builtIntegrationTab()->rdwcCustomIntegrationTokenSelectionChanged(selected, deselected);
}

void WebClientPage::rdwcAddCustomIntegrationToken()
{
    builtIntegrationTab()->rdwcAddCustomIntegrationToken();
}

void WebClientPage::rdwcEditCustomIntegrationTokenSpecific(const QModelIndex& index)
{
    builtIntegrationTab()->rdwcEditCustomIntegrationTokenSpecific(index);
}

void WebClientPage::rdwcEditCustomIntegrationToken()
{
    builtIntegrationTab()->rdwcEditCustomIntegrationToken();
}

void WebClientPage::rdwcDeleteCustomIntegrationToken()
{
    builtIntegrationTab()->rdwcDeleteCustomIntegrationToken();
}

void WebClientPage::rdwcCopyCustomIntegrationTokenSpecific(const QModelIndex& index)
{
    builtIntegrationTab()->rdwcCopyCustomIntegrationTokenSpecific(index);
}

void WebClientPage::rdwcCopyCustomIntegrationToken()
{
    builtIntegrationTab()->rdwcCopyCustomIntegrationToken();
}

void WebClientPage::rdwcCustomIntegrationTokenContextMenu(const QPoint& pos)
{
    builtIntegrationTab()->rdwcCustomIntegrationTokenContextMenu(pos);
}

void WebClientPage::rdwcCustomIntegrationSSOToken()
{
    builtIntegrationTab()->rdwcCustomIntegrationSSOToken();
}

} // namespace veltrano::gui::webclient
