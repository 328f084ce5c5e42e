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

namespace {

// A fill of a page from the cache: at once on a built page; a page not built
// yet remembers it (the newest per filler) and runs it once it is built, so
// that it shows what the cache holds then.
template <class P>
void fillPage(P* page, const char* filler, void (P::*fill)())
{
    page->whenBuilt(QLatin1String(filler), [page, fill]() { (page->*fill)(); });
}

// What the server reports at this moment (the monitoring figures and lists):
// only a built page shows it. A page not built yet asks for it when its tab
// is shown, as every refresh of those tabs does.
template <class P>
void refreshShownPage(P* page, void (P::*refresh)())
{
    if (page->isBuilt())
        (page->*refresh)();
}

} // namespace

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
                     [this]() { fillPage(m_webAccessPage, "rdwaUpdateCustomWebApp", &webaccess::WebAccessPage::rdwaUpdateCustomWebApp); });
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

void AreaPages::rdgwUpdateClientPolicyList() { fillPage(m_gatewayPage, "rdgwUpdateClientPolicyList", &gateway::GatewayPage::rdgwUpdateClientPolicyList); }
void AreaPages::rdgwUpdateServerPolicyList() { fillPage(m_gatewayPage, "rdgwUpdateServerPolicyList", &gateway::GatewayPage::rdgwUpdateServerPolicyList); }
void AreaPages::rdgwUpdateServerStatusPage() { refreshShownPage(m_gatewayPage, &gateway::GatewayPage::rdgwUpdateServerStatusPage); }
void AreaPages::rdgwUpdateClientStatistics() { refreshShownPage(m_gatewayPage, &gateway::GatewayPage::rdgwUpdateClientStatistics); }
void AreaPages::rdgwUpdateConfig() { fillPage(m_gatewayPage, "rdgwUpdateConfig", &gateway::GatewayPage::rdgwUpdateConfig); }

void AreaPages::rdwaUpdateOverview() { fillPage(m_webAccessPage, "rdwaUpdateOverview", &webaccess::WebAccessPage::rdwaUpdateOverview); }
void AreaPages::rdwaUpdateResourceList() { fillPage(m_webAccessPage, "rdwaUpdateResourceList", &webaccess::WebAccessPage::rdwaUpdateResourceList); }
void AreaPages::rdwaUpdateTerminalServerList() { fillPage(m_webAccessPage, "rdwaUpdateTerminalServerList", &webaccess::WebAccessPage::rdwaUpdateTerminalServerList); }
void AreaPages::rdwaUpdateGatewayServerList() { fillPage(m_webAccessPage, "rdwaUpdateGatewayServerList", &webaccess::WebAccessPage::rdwaUpdateGatewayServerList); }
void AreaPages::rdwaUpdateVLWSAgentList() { fillPage(m_webAccessPage, "rdwaUpdateVLWSAgentList", &webaccess::WebAccessPage::rdwaUpdateVLWSAgentList); }
void AreaPages::rdwaUpdateAllowList() { fillPage(m_webAccessPage, "rdwaUpdateAllowList", &webaccess::WebAccessPage::rdwaUpdateAllowList); }
void AreaPages::rdwaUpdateAllowListButtons() { fillPage(m_webAccessPage, "rdwaUpdateAllowListButtons", &webaccess::WebAccessPage::rdwaUpdateAllowListButtons); }
void AreaPages::rdwaUpdateWebFeedSettings() { fillPage(m_webAccessPage, "rdwaUpdateWebFeedSettings", &webaccess::WebAccessPage::rdwaUpdateWebFeedSettings); }

void AreaPages::qvumUpdateDomain() { fillPage(m_userManagementPage, "qvumUpdateDomain", &usermanagement::UserManagementPage::qvumUpdateDomain); }
void AreaPages::qvumUpdateUserList() { fillPage(m_userManagementPage, "qvumUpdateUserList", &usermanagement::UserManagementPage::qvumUpdateUserList); }
void AreaPages::qvumUpdateGroupList() { fillPage(m_userManagementPage, "qvumUpdateGroupList", &usermanagement::UserManagementPage::qvumUpdateGroupList); }

void AreaPages::rdsecUpdateConfig(bool statusOnly)
{
    // A page not built yet shows everything once it is: the whole fill.
    if (m_securityPage->isBuilt()) {
        m_securityPage->rdsecUpdateConfig(statusOnly);
        return;
    }
    security::SecurityPage* page = m_securityPage;
    page->whenBuilt(QStringLiteral("rdsecUpdateConfig"), [page]() { page->rdsecUpdateConfig(false); });
}
void AreaPages::rdsecUpdateDenyIpRangeList() { fillPage(m_securityPage, "rdsecUpdateDenyIpRangeList", &security::SecurityPage::rdsecUpdateDenyIpRangeList); }
void AreaPages::rdsecUpdateAllowIpRangeList() { fillPage(m_securityPage, "rdsecUpdateAllowIpRangeList", &security::SecurityPage::rdsecUpdateAllowIpRangeList); }
void AreaPages::rdsecUpdateBFPBlockedClientsList() { refreshShownPage(m_securityPage, &security::SecurityPage::rdsecUpdateBFPBlockedClientsList); }

void AreaPages::rdwcUpdateConfig() { fillPage(m_webClientPage, "rdwcUpdateConfig", &webclient::WebClientPage::rdwcUpdateConfig); }
void AreaPages::rdwcUpdateClientPolicyList() { fillPage(m_webClientPage, "rdwcUpdateClientPolicyList", &webclient::WebClientPage::rdwcUpdateClientPolicyList); }
void AreaPages::rdwcUpdateServerPolicyList() { fillPage(m_webClientPage, "rdwcUpdateServerPolicyList", &webclient::WebClientPage::rdwcUpdateServerPolicyList); }
void AreaPages::rdwcUpdateServerStatusPage() { refreshShownPage(m_webClientPage, &webclient::WebClientPage::rdwcUpdateServerStatusPage); }
void AreaPages::rdwcUpdateClientStatistics() { refreshShownPage(m_webClientPage, &webclient::WebClientPage::rdwcUpdateClientStatistics); }
void AreaPages::rdwcUpdateCustomIntegrationTokenList() { fillPage(m_webClientPage, "rdwcUpdateCustomIntegrationTokenList", &webclient::WebClientPage::rdwcUpdateCustomIntegrationTokenList); }

} // namespace veltrano::gui
