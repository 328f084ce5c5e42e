#include "areapages.h"

#include "Page.h"
#include "PageHost.h"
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

void AreaPages::createAreaPages(PageHost& host, const std::function<void(Page*, int)>& add)
{
    m_serverPage = new server::ServerPage(host);
    // The Certificate, Wake-on-LAN and two-factor tabs sit on the server
    // page's form; their parts are children of the page.
    PageHost* pageHost = &host;
    QObject::connect(m_serverPage, &Page::built, m_serverPage, [this, pageHost]() {
        m_certificatePage = new certificates::CertificatePage(*pageHost, *m_serverPage);
        m_wakeOnLanPage = new wakeonlan::WakeOnLanPage(*pageHost, *m_serverPage);
        m_twoFactorPage = new twofactor::TwoFactorPage(*pageHost, *m_serverPage);
    });
    add(m_serverPage, ServerPage);
    m_gatewayPage = new gateway::GatewayPage(host);
    add(m_gatewayPage, GatewayPage);
    m_webAccessPage = new webaccess::WebAccessPage(host);
    add(m_webAccessPage, WebAccessPage);
    QObject::connect(m_serverPage, &server::ServerPage::webAccessSwitchChanged, m_webAccessPage,
                     [this]() { m_webAccessPage->rdwaUpdateCustomWebApp(); });
    m_userManagementPage = new usermanagement::UserManagementPage(host);
    add(m_userManagementPage, UsersPage);
    m_securityPage = new security::SecurityPage(host);
    add(m_securityPage, BastorinPage);
    m_webClientPage = new webclient::WebClientPage(host);
    add(m_webClientPage, WebClientPage);
}

void AreaPages::updateServerSettings()
{
    m_serverPage->updateServerSettings();
    m_wakeOnLanPage->updateWOLSwitch();
}

void AreaPages::updateWOLEntryList() { m_wakeOnLanPage->updateWOLEntryList(); }
void AreaPages::updateCertificateInfo() { m_certificatePage->updateCertificateInfo(); }

void AreaPages::rdauUpdateConfig() { m_twoFactorPage->rdauUpdateConfig(); }
void AreaPages::rdauUpdateUserList() { m_twoFactorPage->rdauUpdateUserList(); }
void AreaPages::rdauSetTabsVisible(bool visible) { m_twoFactorPage->rdauSetTabsVisible(visible); }

void AreaPages::rdgwUpdateClientPolicyList() { m_gatewayPage->rdgwUpdateClientPolicyList(); }
void AreaPages::rdgwUpdateServerPolicyList() { m_gatewayPage->rdgwUpdateServerPolicyList(); }
void AreaPages::rdgwUpdateServerStatusPage() { m_gatewayPage->rdgwUpdateServerStatusPage(); }
void AreaPages::rdgwUpdateClientStatistics() { m_gatewayPage->rdgwUpdateClientStatistics(); }
void AreaPages::rdgwUpdateConfig() { m_gatewayPage->rdgwUpdateConfig(); }

void AreaPages::rdwaUpdateOverview() { m_webAccessPage->rdwaUpdateOverview(); }
void AreaPages::rdwaUpdateResourceList() { m_webAccessPage->rdwaUpdateResourceList(); }
void AreaPages::rdwaUpdateTerminalServerList() { m_webAccessPage->rdwaUpdateTerminalServerList(); }
void AreaPages::rdwaUpdateGatewayServerList() { m_webAccessPage->rdwaUpdateGatewayServerList(); }
void AreaPages::rdwaUpdateVLWSAgentList() { m_webAccessPage->rdwaUpdateVLWSAgentList(); }
void AreaPages::rdwaUpdateAllowList() { m_webAccessPage->rdwaUpdateAllowList(); }
void AreaPages::rdwaUpdateAllowListButtons() { m_webAccessPage->rdwaUpdateAllowListButtons(); }
void AreaPages::rdwaUpdateWebFeedSettings() { m_webAccessPage->rdwaUpdateWebFeedSettings(); }

void AreaPages::qvumUpdateDomain() { m_userManagementPage->qvumUpdateDomain(); }
void AreaPages::qvumUpdateUserList() { m_userManagementPage->qvumUpdateUserList(); }
void AreaPages::qvumUpdateGroupList() { m_userManagementPage->qvumUpdateGroupList(); }

void AreaPages::rdsecUpdateConfig(bool statusOnly) { m_securityPage->rdsecUpdateConfig(statusOnly); }
void AreaPages::rdsecUpdateDenyIpRangeList() { m_securityPage->rdsecUpdateDenyIpRangeList(); }
void AreaPages::rdsecUpdateAllowIpRangeList() { m_securityPage->rdsecUpdateAllowIpRangeList(); }
void AreaPages::rdsecUpdateBFPBlockedClientsList() { m_securityPage->rdsecUpdateBFPBlockedClientsList(); }

void AreaPages::rdwcUpdateConfig() { m_webClientPage->rdwcUpdateConfig(); }
void AreaPages::rdwcUpdateClientPolicyList() { m_webClientPage->rdwcUpdateClientPolicyList(); }
void AreaPages::rdwcUpdateServerPolicyList() { m_webClientPage->rdwcUpdateServerPolicyList(); }
void AreaPages::rdwcUpdateServerStatusPage() { m_webClientPage->rdwcUpdateServerStatusPage(); }
void AreaPages::rdwcUpdateClientStatistics() { m_webClientPage->rdwcUpdateClientStatistics(); }
void AreaPages::rdwcUpdateCustomIntegrationTokenList() { m_webClientPage->rdwcUpdateCustomIntegrationTokenList(); }

} // namespace veltrano::gui
