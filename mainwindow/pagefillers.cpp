// The area pages of the window: their creation, and the fillers the
// application context runs, each forwarded to the page that owns it.

#include "mainwindow.h"

#include "Page.h"
#include "certificatepage.h"
#include "gatewaypage.h"
#include "securitypage.h"
#include "serverpage.h"
#include "twofactorpage.h"
#include "usermanagementpage.h"
#include "wakeonlanpage.h"
#include "webaccesspage.h"
#include "webclientpage.h"

namespace veltrano::gui {

// Builds the area pages and relays each later refill to the page that draws it, so a caller needs
// to know only the window. Page creation has to come before the first filler, since the fillers
// use the page pointers directly. A page registered with a second argument is filed under that
// identifier; the certificate, Wake-on-LAN and two-factor pages are registered without one. The
// fillers hold no state and pass their arguments on unchanged, so what a refill shows is decided
// in the page.
void MainWindow::initAreaPages()
{
    // The server page's tabs: settings and lists, certificate, Wake-on-LAN.
    m_serverPage = new server::ServerPage(*this, this);
    // The unqualified ServerPage is the identifier the page is filed under; the class of the same
    // name is reached through its server namespace.
    addPage(m_serverPage, ServerPage);
    m_certificatePage = new certificates::CertificatePage(*this, this);
    // No identifier is passed, because this page fills a tab inside the server page and is not an
    // area of its own.
    addPage(m_certificatePage);
    m_wakeOnLanPage = new wakeonlan::WakeOnLanPage(*this, this);
    addPage(m_wakeOnLanPage);
    m_gatewayPage = new gateway::GatewayPage(*this, this);
    addPage(m_gatewayPage, GatewayPage);
    m_webAccessPage = new webaccess::WebAccessPage(*this, this);
    addPage(m_webAccessPage, WebAccessPage);
    m_userManagementPage = new usermanagement::UserManagementPage(*this, this);
    addPage(m_userManagementPage, UsersPage);
    // The two-factor tabs of the server page.
    m_twoFactorPage = new twofactor::TwoFactorPage(*this, this);
    addPage(m_twoFactorPage);
    m_securityPage = new security::SecurityPage(*this, this);
    // The identifier differs from the class name here: the security page is filed under
    // BastorinPage.
    addPage(m_securityPage, BastorinPage);
    m_webClientPage = new webclient::WebClientPage(*this, this);
    addPage(m_webClientPage, WebClientPage);
}

// One request refills two pages, because the Wake-on-LAN switch depends on the server settings but
// belongs to a page of its own.
void MainWindow::updateServerSettings()
{
    m_serverPage->updateServerSettings();
    m_wakeOnLanPage->updateWOLSwitch();
}

void MainWindow::updateWOLEntryList() { m_wakeOnLanPage->updateWOLEntryList(); }
void MainWindow::updateCertificateInfo() { m_certificatePage->updateCertificateInfo(); }

void MainWindow::rdauUpdateConfig() { m_twoFactorPage->rdauUpdateConfig(); }
void MainWindow::rdauUpdateUserList() { m_twoFactorPage->rdauUpdateUserList(); }
void MainWindow::rdauSetTabsVisible(bool visible) { m_twoFactorPage->rdauSetTabsVisible(visible); }

void MainWindow::rdgwUpdateClientPolicyList() { m_gatewayPage->rdgwUpdateClientPolicyList(); }
void MainWindow::rdgwUpdateServerPolicyList() { m_gatewayPage->rdgwUpdateServerPolicyList(); }
void MainWindow::rdgwUpdateServerStatusPage() { m_gatewayPage->rdgwUpdateServerStatusPage(); }
void MainWindow::rdgwUpdateClientStatistics() { m_gatewayPage->rdgwUpdateClientStatistics(); }
void MainWindow::rdgwUpdateConfig() { m_gatewayPage->rdgwUpdateConfig(); }

// Each part of the web-access page has its own filler, so a caller chooses which part to refill.
void MainWindow::rdwaUpdateOverview() { m_webAccessPage->rdwaUpdateOverview(); }
void MainWindow::rdwaUpdateResourceList() { m_webAccessPage->rdwaUpdateResourceList(); }
void MainWindow::rdwaUpdateTerminalServerList() { m_webAccessPage->rdwaUpdateTerminalServerList(); }
void MainWindow::rdwaUpdateGatewayServerList() { m_webAccessPage->rdwaUpdateGatewayServerList(); }
void MainWindow::rdwaUpdateVLWSAgentList() { m_webAccessPage->rdwaUpdateVLWSAgentList(); }
void MainWindow::rdwaUpdateAllowList() { m_webAccessPage->rdwaUpdateAllowList(); }
// Separate from the allow-list filler above, so the buttons can be brought up to date without
// asking for the list again.
void MainWindow::rdwaUpdateAllowListButtons() { m_webAccessPage->rdwaUpdateAllowListButtons(); }
void MainWindow::rdwaUpdateWebFeedSettings() { m_webAccessPage->rdwaUpdateWebFeedSettings(); }

void MainWindow::qvumUpdateDomain() { m_userManagementPage->qvumUpdateDomain(); }
void MainWindow::qvumUpdateUserList() { m_userManagementPage->qvumUpdateUserList(); }
void MainWindow::qvumUpdateGroupList() { m_userManagementPage->qvumUpdateGroupList(); }

// The flag goes through untouched; the security page decides what a status-only refill leaves
// alone.
void MainWindow::rdsecUpdateConfig(bool statusOnly) { m_securityPage->rdsecUpdateConfig(statusOnly); }
void MainWindow::rdsecUpdateDenyIpRangeList() { m_securityPage->rdsecUpdateDenyIpRangeList(); }
void MainWindow::rdsecUpdateAllowIpRangeList() { m_securityPage->rdsecUpdateAllowIpRangeList(); }
void MainWindow::rdsecUpdateBFPBlockedClientsList() { m_securityPage->rdsecUpdateBFPBlockedClientsList(); }

void MainWindow::rdwcUpdateConfig() { m_webClientPage->rdwcUpdateConfig(); }
void MainWindow::rdwcUpdateClientPolicyList() { m_webClientPage->rdwcUpdateClientPolicyList(); }
void MainWindow::rdwcUpdateServerPolicyList() { m_webClientPage->rdwcUpdateServerPolicyList(); }
void MainWindow::rdwcUpdateServerStatusPage() { m_webClientPage->rdwcUpdateServerStatusPage(); }
void MainWindow::rdwcUpdateClientStatistics() { m_webClientPage->rdwcUpdateClientStatistics(); }
void MainWindow::rdwcUpdateCustomIntegrationTokenList() { m_webClientPage->rdwcUpdateCustomIntegrationTokenList(); }

} // namespace veltrano::gui
