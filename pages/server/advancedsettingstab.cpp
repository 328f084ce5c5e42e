// The "Advanced Settings" tab of the server page: its tabs are put in when
// it is built, in the order of their titles.

#include "advancedsettingstab.h"

#include "advancedsettingstab_tabstops.h"
#include "allowedmanagertab.h"
#include "authenticationtab.h"
#include "backuptab.h"
#include "kdcproxytab.h"
#include "reverseproxytab.h"
#include "servertabtitles.h"
#include "ssltab.h"
#include "ui_advancedsettingstab.h"
#include "wakeonlantab.h"
#include "webapptab.h"

#include "AppContextQuorvaneAdmin.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <iterator>
#include <type_traits>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {

// Holds the inner tab widget of the advanced settings and passes the server's settings on to the
// eight tabs in it. build() creates the children with this object as their Qt parent, so the plain
// member pointers own nothing. updateServerSettings() first sets which tabs are available and then
// calls every child's own filler, while refill() only sets the availability. Both paths use
// pointers that build() fills, and tabWidget() is of use only after setupUi() has run there.
AdvancedSettingsTab::AdvancedSettingsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::AdvancedSettingsTab>())
{
    setObjectName(QStringLiteral("m_serverAdvancedTab"));
}

AdvancedSettingsTab::~AdvancedSettingsTab() = default;

QTabWidget* AdvancedSettingsTab::tabWidget() const
{
    return m_ui->serverAdvancedTabWidget;
}

void AdvancedSettingsTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_advancedsettingstab);

    m_allowedManagerTab = new AllowedManagerTab(host(), this);
    m_authenticationTab = new AuthenticationTab(host(), this);
    m_sslTab = new SslTab(host(), this);
    m_webAppTab = new WebAppTab(host(), this);
    m_reverseProxyTab = new ReverseProxyTab(host(), this);
    m_wakeOnLanTab = new wakeonlan::WakeOnLanTab(host(), this);
    m_backupTab = new BackupTab(host(), this);
    m_kdcProxyTab = new KdcProxyTab(host(), this);
    // In the order of their titles.
    PageTab* const tabs[] = {m_allowedManagerTab, m_authenticationTab, m_sslTab,    m_webAppTab,
                             m_reverseProxyTab,   m_wakeOnLanTab,     m_backupTab, m_kdcProxyTab};
    const FormTabBar& titles = kServerTabBars[1];
    // Titles are paired with tabs by index alone, so a tab added to the array needs its title at
    // the same position. The check covers the count, not the order: with 8 tabs the loop reads
    // titles 0 to 7, and the strict comparison asks for at least 9 entries.
    static_assert(std::extent_v<decltype(tabs)> < std::extent_v<decltype(titles.titles)>);
    for (std::size_t i = 0; i < std::size(tabs); ++i)
        tabWidget()->addTab(tabs[i], QCoreApplication::translate(kServerTabBarsContext, titles.titles[i]));
    tabWidget()->setCurrentIndex(0);
}

void AdvancedSettingsTab::updateServerSettings()
{
    // The child pointers are null until build() has run, so none of the calls below may be reached
    // earlier.
    if (!isBuilt())
        return;
    showSupportedTabs();
    // Each tab not built yet passes the fill by.
    m_allowedManagerTab->updateAdminIpRangeList();
    m_authenticationTab->updateServerSettings();
    m_sslTab->updateServerSettings();
    m_webAppTab->updateServerSettings();
    m_reverseProxyTab->updateReverseProxyList();
    m_wakeOnLanTab->updateWOLSwitch();
    m_backupTab->updateBackupSettings();
    m_kdcProxyTab->updateKDCProxySettings();
}

void AdvancedSettingsTab::refill()
{
    showSupportedTabs();
}

void AdvancedSettingsTab::showSupportedTabs()
{
    AppContextQuorvaneAdmin* ctx = context();
    // Without a loaded configuration the tabs keep the availability they had.
    if (!ctx->serverConfig())
        return;
    m_wakeOnLanTab->setTabEnabled(ctx->isWOLSupported());
    QTabWidget* tabs = tabWidget();
    // The position is looked up through the page pointer, so reordering the tabs in build() cannot
    // switch the wrong one.
    tabs->setTabEnabled(tabs->indexOf(m_backupTab), ctx->isBackupSupported());
    tabs->setTabVisible(tabs->indexOf(m_kdcProxyTab), ctx->isKDCProxySupported());
}

} // namespace veltrano::gui::server
