// The fill of the built tabs from the web-client configuration
// (rdwcUpdateConfig), and the page's slots of the "Settings" and "Custom
// Integration" tabs, which forward to the tabs (built first). Every change
// goes into the current web-client configuration; Save writes it.

#include "webclientpage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "clientpoliciestab.h"
#include "logonmessagetab.h"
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

// ---- fill ---------------------------------------------------------------------------

void WebClientPage::rdwcUpdateConfig()
{
    // With no configuration the tabs keep what they show; emptying them is not done here.
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    // Only the built tabs: a tab built later fills itself.
    host().rejectedInput().acceptWithin(this);
    m_logonMessageTab->fill();
    m_systemMessageTab->fill();
    // Passes the call down to the General, Webapps, Security and Logging tabs. Before the Settings
    // tab is built those four do not exist and the call returns at once.
    m_settingsTab->updateConfig();
    // The policy lists get no call here; they are brought up to date through
    // rdwcUpdateClientPolicyList and rdwcUpdateServerPolicyList.
    m_clientPoliciesTab->fillSwitch();
    m_serverPoliciesTab->fillSwitch();
    m_integrationTab->updateConfig();
}

// ---- logon message ---------------------------------------------------------------------

// ---- system message ---------------------------------------------------------------------

// ---- the settings' tabs and the Custom Integration tab: their slots --------------------

void WebClientPage::rdwcClientDisabledCheckBox(int state)
{
    // The General tab is created in the Settings tab's build(), and general() is null until then.
    // So a slot has to go through the built accessor and not through a stored pointer; the same
    // holds for the Webapps, Security and Logging tabs below.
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
    // The text goes on exactly as typed. The page neither parses nor checks it, so an empty or
    // half-typed number reaches the tab too.
    builtGeneralTab()->rdwcMaxConnections(text);
}

void WebClientPage::rdwcWebAppIdleTimeoutChanged(const QString& text)
{
    builtWebAppsTab()->rdwcWebAppIdleTimeoutChanged(text);
}

// Core, client, portal and custom integration each have the same three slots here: the check box,
// the path and the update. A further web app would need all three.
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

// The doubled Custom is right: the pattern is rdwcCustom, the app's name, then WebApp, and this
// app's name is CustomIntegration.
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

// Unlike the filler for the token list further down, the four update slots go through the built
// accessor and do not skip a tab that is not built.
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
    // Stores the flag only. The check box is not set from here, so a caller that passes a state of
    // its own does not change what the box shows.
    builtSecurityTab()->rdwcStrictCertificateCheckingCheckBox(state);
}

void WebClientPage::rdwcStrictUserAuthenticationCheckBox(int state)
{
    builtSecurityTab()->rdwcStrictUserAuthenticationCheckBox(state);
}

void WebClientPage::rdwcUpdateSettingsOrigins()
{
    // The tab must be built for this: it sets the model on the list view, which exists only after
    // setupUi. With no configuration loaded the list stays as it was.
    builtSecurityTab()->rdwcUpdateSettingsOrigins();
}

void WebClientPage::rdwcSettingsConfigureOrigins()
{
    // The tab runs its dialog with exec, so this call returns only once the dialog is closed, and
    // events are handled meanwhile. A caller should not rely on the configuration being the same
    // afterwards.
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

// Can be called whenever the tokens change. Going through the built accessor would create a tab
// nobody has opened just to fill it.
void WebClientPage::rdwcUpdateCustomIntegrationTokenList()
{
    // A filler: the tab not built yet fills itself when it is.
    if (isTabBuilt(m_integrationTab))
        m_integrationTab->rdwcUpdateCustomIntegrationTokenList();
}

// Both selections are handed on: what was newly selected and what was dropped, not the whole
// selection, as Qt's selectionChanged reports it.
void WebClientPage::rdwcCustomIntegrationTokenSelectionChanged(const QItemSelection& selected,
                                                               const QItemSelection& deselected)
{
    builtIntegrationTab()->rdwcCustomIntegrationTokenSelectionChanged(selected, deselected);
}

void WebClientPage::rdwcAddCustomIntegrationToken()
{
    builtIntegrationTab()->rdwcAddCustomIntegrationToken();
}

// The Specific slots, here and for copying, act on the row the caller names. Their plain
// counterparts carry no index, so the tab has to find the row itself.
void WebClientPage::rdwcEditCustomIntegrationTokenSpecific(const QModelIndex& index)
{
    builtIntegrationTab()->rdwcEditCustomIntegrationTokenSpecific(index);
}

void WebClientPage::rdwcEditCustomIntegrationToken()
{
    builtIntegrationTab()->rdwcEditCustomIntegrationToken();
}

// Deleting has no Specific form; the tab works out for itself what is to be deleted.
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
