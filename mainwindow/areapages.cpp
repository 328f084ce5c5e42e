#include "areapages.h"

#include "FillBuilt.h"
#include "Page.h"
#include "PageHost.h"
#include "gatewaypage.h"
#include "securitypage.h"
#include "serverpage.h"
#include "usermanagementpage.h"
#include "webaccesspage.h"
#include "webclientcustomintegrationtab.h"
#include "webclientpage.h"

namespace veltrano::gui {

// A filler reaches a built page only (fillBuilt): a page not built yet fills
// itself from the cache once it is built (Page::refill). What the server
// reports now (the monitoring figures and lists, the blocked clients) is
// asked for only by the tab on screen (PageTab::isOnScreen): a load or
// Refresh passes every other tab by, and a tab asks for its list when it is
// shown again.

void AreaPages::createAreaPages(PageHost& host, const std::function<void(Page*, int)>& add)
{
    m_serverPage = new server::ServerPage(host);
    add(m_serverPage, ServerPage);
    m_gatewayPage = new gateway::GatewayPage(host);
    add(m_gatewayPage, GatewayPage);
    m_webAccessPage = new webaccess::WebAccessPage(host);
    add(m_webAccessPage, WebAccessPage);
    QObject::connect(m_serverPage, &server::ServerPage::webAccessSwitchChanged, m_webAccessPage,
                     [this]() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateCustomWebApp); });
    m_userManagementPage = new usermanagement::UserManagementPage(host);
    add(m_userManagementPage, UsersPage);
    m_securityPage = new security::SecurityPage(host);
    add(m_securityPage, BastorinPage);
    m_webClientPage = new webclient::WebClientPage(host);
    add(m_webClientPage, WebClientPage);
}

// The server page is built with the window: it passes its fillers on to the
// tabs built so far (a tab fills itself from the cache when it is built).
void AreaPages::updateServerSettings() { m_serverPage->updateServerSettings(); }
void AreaPages::updateOverview() { m_serverPage->updateOverview(); }
void AreaPages::updateWOLEntryList() { m_serverPage->updateWOLEntryList(); }
void AreaPages::updateCertificateInfo() { m_serverPage->updateCertificateInfo(); }
void AreaPages::updateWarningsErrors() { m_serverPage->updateWarningsErrors(); }

void AreaPages::rdauUpdateConfig() { m_serverPage->rdauUpdateConfig(); }
void AreaPages::rdauUpdateUserList() { m_serverPage->rdauUpdateUserList(); }
void AreaPages::rdauSetTabsVisible(bool visible) { m_serverPage->rdauSetTabsVisible(visible); }

void AreaPages::rdgwUpdateClientPolicyList() { fillBuilt<ConnectionPage>(m_gatewayPage, &ConnectionPage::updateClientPolicyList); }
void AreaPages::rdgwUpdateServerPolicyList() { fillBuilt<ConnectionPage>(m_gatewayPage, &ConnectionPage::updateServerPolicyList); }
// The live figures and lists are asked for on the tab on the screen only.
void AreaPages::rdgwUpdateServerStatusPage() { fillBuilt<ConnectionPage>(m_gatewayPage, &ConnectionPage::updateShownServerStatus); }
void AreaPages::rdgwUpdateClientStatistics() { fillBuilt<ConnectionPage>(m_gatewayPage, &ConnectionPage::updateShownSessions); }
void AreaPages::rdgwUpdateConfig() { fillBuilt<ConnectionPage>(m_gatewayPage, &ConnectionPage::updateConfig); }

void AreaPages::rdwaUpdateOverview() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateOverview); }
void AreaPages::rdwaUpdateResourceList() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateResourceList); }
void AreaPages::rdwaUpdateTerminalServerList() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateTerminalServerList); }
void AreaPages::rdwaUpdateGatewayServerList() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateGatewayServerList); }
void AreaPages::rdwaUpdateVLWSAgentList() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateVLWSAgentList); }
void AreaPages::rdwaUpdateAllowList() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateAllowList); }
void AreaPages::rdwaUpdateAllowListButtons() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateAllowListButtons); }
void AreaPages::rdwaUpdateWebFeedSettings() { fillBuilt(m_webAccessPage, &webaccess::WebAccessPage::rdwaUpdateWebFeedSettings); }

void AreaPages::qvumUpdateDomain() { fillBuilt(m_userManagementPage, &usermanagement::UserManagementPage::qvumUpdateDomain); }
void AreaPages::qvumUpdateUserList() { fillBuilt(m_userManagementPage, &usermanagement::UserManagementPage::qvumUpdateUserList); }
void AreaPages::qvumUpdateGroupList() { fillBuilt(m_userManagementPage, &usermanagement::UserManagementPage::qvumUpdateGroupList); }

void AreaPages::rdsecUpdateConfig(bool statusOnly) { fillBuilt(m_securityPage, &security::SecurityPage::rdsecUpdateConfig, statusOnly); }
void AreaPages::rdsecUpdateDenyIpRangeList() { fillBuilt(m_securityPage, &security::SecurityPage::rdsecUpdateDenyIpRangeList); }
void AreaPages::rdsecUpdateAllowIpRangeList() { fillBuilt(m_securityPage, &security::SecurityPage::rdsecUpdateAllowIpRangeList); }
void AreaPages::rdsecUpdateBFPBlockedClientsList() { fillBuilt(m_securityPage, &security::SecurityPage::rdsecUpdateBFPBlockedClientsList); }

void AreaPages::rdwcUpdateConfig() { fillBuilt<ConnectionPage>(m_webClientPage, &ConnectionPage::updateConfig); }
void AreaPages::rdwcUpdateClientPolicyList() { fillBuilt<ConnectionPage>(m_webClientPage, &ConnectionPage::updateClientPolicyList); }
void AreaPages::rdwcUpdateServerPolicyList() { fillBuilt<ConnectionPage>(m_webClientPage, &ConnectionPage::updateServerPolicyList); }
void AreaPages::rdwcUpdateServerStatusPage() { fillBuilt<ConnectionPage>(m_webClientPage, &ConnectionPage::updateShownServerStatus); }
void AreaPages::rdwcUpdateClientStatistics() { fillBuilt<ConnectionPage>(m_webClientPage, &ConnectionPage::updateShownSessions); }
void AreaPages::rdwcUpdateCustomIntegrationTokenList()
{
    if (m_webClientPage && m_webClientPage->isBuilt())
        fillBuilt(m_webClientPage->customIntegrationTab(), &webclient::WebClientCustomIntegrationTab::rdwcUpdateCustomIntegrationTokenList);
}

} // namespace veltrano::gui
