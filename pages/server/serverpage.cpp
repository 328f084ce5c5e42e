// The server page: the frame of its tabs (banner and tab widget), the tabs
// put in when it is built, the window's fillers passed on to the tabs built
// so far, the routes to its tabs, and the two-factor tabs' visibility.

#include "serverpage.h"

#include "serverpage_tabstops.h"
#include "servertabtitles.h"
#include "ui_serverpage.h"

#include "advancedsettingstab.h"
#include "allowedmanagertab.h"
#include "authenticationtab.h"
#include "backuptab.h"
#include "certificatetab.h"
#include "kdcproxytab.h"
#include "loggingtab.h"
#include "npstab.h"
#include "overviewtab.h"
#include "reverseproxytab.h"
#include "settingstab.h"
#include "ssltab.h"
#include "twofactortab.h"
#include "twofactoruserstab.h"
#include "wakeonlantab.h"
#include "warningstab.h"
#include "webapptab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <iterator>
#include <type_traits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

// Creates the nine tabs in build() and then relays to them what the window reports. The tab
// pointers are null until build() has run, so the fillers return early on isBuilt(); after that a
// tab may still lack its own form, which is why some calls ask the tab's isBuilt() as well. The
// connection state and the release notice are kept in m_connected and m_updateNotice, so that a
// tab built later can replay them from its built signal. showRoute() goes straight to the tab
// widget and needs the page built first.
ServerPage::ServerPage(PageHost& host, QWidget* parent)
    : Page(host, parent)
    , m_ui(std::make_unique<Ui::ServerPage>())
{
    setFormTabBars(kServerTabBarsContext, kServerTabBars);
}

ServerPage::~ServerPage() = default;

void ServerPage::build()
{
    m_ui->setupUi(this);
    setUpBanner(m_ui->m_header_server, QStringLiteral(":/icons/server.svg"), QStringLiteral("Server"));

    m_overviewTab = new OverviewTab(host(), this);
    m_settingsTab = new SettingsTab(host(), this);
    m_certificateTab = new certificates::CertificateTab(host(), this);
    m_advancedTab = new AdvancedSettingsTab(host(), this);
    m_twoFactorTab = new twofactor::TwoFactorTab(host(), this);
    m_twoFactorUsersTab = new twofactor::TwoFactorUsersTab(host(), this);
    m_npsTab = new twofactor::NpsTab(host(), this);
    m_loggingTab = new LoggingTab(host(), this);
    m_warningsTab = new WarningsTab(host(), this);
    // In the order of their titles.
    PageTab* const tabs[] = {m_overviewTab,       m_settingsTab, m_certificateTab, m_advancedTab, m_twoFactorTab,
                             m_twoFactorUsersTab, m_npsTab,     m_loggingTab,      m_warningsTab};
    const FormTabBar& titles = kServerTabBars[0];
    // Strictly less, so at least one slot of the title list stays free for the closing nullptr. It
    // bounds the number only: a tab added to the array needs its title at the same place in the
    // table.
    static_assert(std::extent_v<decltype(tabs)> < std::extent_v<decltype(titles.titles)>);
    // Position alone pairs a tab with its title: index 4 gives m_twoFactorTab the title "2FA".
    // addTab also makes the tab widget the parent of the tab, in place of the page given above.
    for (std::size_t i = 0; i < std::size(tabs); ++i)
        m_ui->m_serverTabWidget->addTab(tabs[i], QCoreApplication::translate(kServerTabBarsContext, titles.titles[i]));
    // The two-factor settings show the NPS tab when the server offers it.
    m_npsTab->setTabShown(false);
    setFocusChainSegment(kFormTabStops_serverpage);

    QObject::connect(m_certificateTab, &certificates::CertificateTab::webFeedAddressChanged, m_overviewTab,
                     &OverviewTab::showWebFeedAddress);
    // This greys or enables the users tab; whether it is shown at all is set apart from that, in
    // rdauUpdateConfig() and rdauSetTabsVisible().
    QObject::connect(m_twoFactorTab, &twofactor::TwoFactorTab::authenticatorEnabledChanged, m_twoFactorUsersTab,
                     &PageTab::setTabEnabled);
    QObject::connect(m_settingsTab, &SettingsTab::webAccessSwitchChanged, this, &ServerPage::webAccessSwitchChanged);
    QObject::connect(m_settingsTab, &SettingsTab::updateLinkActivated, this, &ServerPage::updateLinkActivated);
    // A tab built later shows what the window said before.
    QObject::connect(m_overviewTab, &PageTab::built, this, [this]() { m_overviewTab->showConnected(m_connected); });
    // Both branches act, so the notice label follows m_updateNotice whatever state the form gave
    // it.
    QObject::connect(m_settingsTab, &PageTab::built, this, [this]() {
        if (m_updateNotice.shown)
            m_settingsTab->showUpdateNotice(m_updateNotice.text, m_updateNotice.format, m_updateNotice.palette,
                                            m_updateNotice.quoted);
        else
            m_settingsTab->hideUpdateNotice();
    });
}

void ServerPage::refill()
{
    refillBuiltTabs();
    // Which two-factor tabs show, built or not.
    rdauUpdateConfig();
}

void ServerPage::activate(bool checked)
{
    activateServer(checked);
}

void ServerPage::activateServer(bool p_checked)
{
    // Only the entry being switched on raises the page; being switched off must not bring it to
    // the front.
    if (p_checked)
        showInStack();
}

void ServerPage::updateServerSettings()
{
    if (!isBuilt() || !context()->serverConfig())
        return;
    m_settingsTab->updateServerSettings();
    // The settings tab sets its switch with signals blocked, so a fill does not make it emit this
    // itself. Without this line the web-access page would keep following the previous value.
    emit webAccessSwitchChanged();
    m_advancedTab->updateServerSettings();
    m_loggingTab->updateNetworkLogging();
    m_certificateTab->updateOverwriteHostname();
}

void ServerPage::updateOverview()
{
    if (isBuilt())
        m_overviewTab->updateOverview();
}

void ServerPage::updateCertificateInfo()
{
    if (isBuilt())
        m_certificateTab->updateCertificateInfo();
}

void ServerPage::updateWarningsErrors()
{
    if (isBuilt())
        m_warningsTab->updateWarningsErrors();
}

void ServerPage::updateWOLEntryList()
{
    // The entries sit two levels down, in a tab of the advanced settings, so both the page and
    // that outer tab have to be built before the inner one is asked for.
    if (isBuilt() && m_advancedTab->isBuilt())
        m_advancedTab->wakeOnLanTab()->updateWOLEntryList();
}

void ServerPage::rdauUpdateUserList()
{
    if (isBuilt())
        m_twoFactorUsersTab->rdauUpdateUserList();
}

void ServerPage::rdauUpdateConfig()
{
    if (!isBuilt())
        return;
    m_twoFactorTab->rdauUpdateConfig();
    m_npsTab->rdauUpdateNPS();
    AppContextQuorvaneAdmin* ctx = context();
    // Both conditions count: with two-factor support but no two-factor configuration loaded, the
    // users tab stays hidden.
    m_twoFactorUsersTab->setTabShown(ctx->isMFASupported() && ctx->rdauServerConfig());
}

void ServerPage::rdauSetTabsVisible(bool visible)
{
    if (!isBuilt())
        return;
    // The two directions differ: true shows the users tab only, while false hides three tabs. A
    // call with true after one with false therefore does not itself bring back "2FA" and "NPS".
    m_twoFactorUsersTab->setTabShown(visible);
    // Whether the server offers NPS is for the two-factor settings to say;
    // without two-factor support the three two-factor tabs go, as the fill
    // hides them (the "2FA" tab would take edits that go nowhere).
    if (!visible) {
        m_twoFactorTab->setTabShown(false);
        m_npsTab->setTabShown(false);
    }
}

void ServerPage::showConnected(bool connected)
{
    // Stored ahead of the isBuilt() check, so a state reported before the page exists still
    // reaches the overview once that is built.
    m_connected = connected;
    if (!isBuilt())
        return;
    m_overviewTab->showConnected(connected);
    if (!connected) {
        // Clearing the flag is enough, as the handler in build() reads the text and palette only
        // while it is set.
        m_updateNotice.shown = false;
        if (m_settingsTab->isBuilt())
            m_settingsTab->hideUpdateNotice();
        // Index 0 is the overview, the first entry of the array in build().
        m_ui->m_serverTabWidget->setCurrentIndex(0);
    }
}

void ServerPage::showUpdateNotice(const QString& text, Qt::TextFormat format, const QPalette& palette,
                                  const QString& quoted)
{
    // Replaces the earlier notice as a whole and is kept even when the label can be set at once,
    // since the Settings tab may be built only later.
    m_updateNotice = UpdateNotice{true, text, format, palette, quoted};
    if (isBuilt() && m_settingsTab->isBuilt())
        m_settingsTab->showUpdateNotice(text, format, palette, quoted);
}

AdvancedSettingsTab* ServerPage::builtAdvancedTab() const
{
    if (!m_advancedTab)
        return nullptr;
    // The inner tabs and their tab widget are used right after this call, so the outer form has to
    // be set up by then.
    m_advancedTab->ensureBuilt();
    return m_advancedTab;
}

bool ServerPage::showRoute(MainWindowRoute route)
{
    QTabWidget* server = m_ui->m_serverTabWidget;
    // The tab is built before it opens: a route may lead to a field of it.
    const auto open = [server](PageTab* tab) {
        tab->ensureBuilt();
        return selectTab(server, tab);
    };
    // Opens a tab in two steps, the outer one in the page and the inner one in the advanced
    // settings. tabOf is a pointer to the accessor of the inner tab; if the outer tab cannot be
    // selected, the inner one is neither built nor selected.
    const auto advanced = [&](auto tabOf) {
        AdvancedSettingsTab* outer = builtAdvancedTab();
        if (!open(outer))
            return false;
        PageTab* inner = (outer->*tabOf)();
        inner->ensureBuilt();
        return selectTab(outer->tabWidget(), inner);
    };
    switch (route) {
    case ServerOverview: return open(m_overviewTab);
    case ServerSettings: return open(m_settingsTab);
    case ServerCertificate: return open(m_certificateTab);
    // The advanced settings have no view of their own, so their general route lands on Allowed
    // Manager, the first of their tabs.
    case ServerAdvancedSettings:
    case ServerAdvancedAllowedManager: return advanced(&AdvancedSettingsTab::allowedManagerTab);
    case ServerAdvancedAuthentication: return advanced(&AdvancedSettingsTab::authenticationTab);
    case ServerAdvancedSSL: return advanced(&AdvancedSettingsTab::sslTab);
    case ServerAdvancedWebApp: return advanced(&AdvancedSettingsTab::webAppTab);
    case ServerAdvancedReverseProxy: return advanced(&AdvancedSettingsTab::reverseProxyTab);
    case ServerAdvancedWOL: return advanced(&AdvancedSettingsTab::wakeOnLanTab);
    case ServerAdvancedBackup: return advanced(&AdvancedSettingsTab::backupTab);
    case ServerAdvancedKDC: return advanced(&AdvancedSettingsTab::kdcProxyTab);
    case Server2FA: return open(m_twoFactorTab);
    case Server2FAUsers: return open(m_twoFactorUsersTab);
    case ServerNPS: return open(m_npsTab);
    case ServerLogging: return open(m_loggingTab);
    case ServerWarningsErrors: return open(m_warningsTab);
    default: return false;
    }
}

} // namespace veltrano::gui::server
