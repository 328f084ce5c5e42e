#include "webclientsettingstab.h"

#include "webclientsettingstab_tabstops.h"

#include "ui_webclientsettingstab.h"

#include "webclientgeneraltab.h"
#include "webclientloggingtab.h"
#include "webclientsecuritytab.h"
#include "webclientwebappstab.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace veltrano::gui::webclient {

WebClientSettingsTab::WebClientSettingsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientSettingsTab>())
{
    setObjectName(QStringLiteral("webclientSettingsTab"));
}

WebClientSettingsTab::~WebClientSettingsTab() = default;

QTabWidget* WebClientSettingsTab::tabs() const
{
    return m_general ? m_ui->webclientSettingsTabWidget : nullptr;
}

void WebClientSettingsTab::build()
{
    m_ui->setupUi(this);
    m_general = new WebClientGeneralTab(host());
    m_webApps = new WebClientWebAppsTab(host());
    m_security = new WebClientSecurityTab(host());
    m_logging = new WebClientLoggingTab(host());
    // The titles are the page's (it knows them before it is built).
    const std::pair<PageTab*, const char*> tabs[] = {
        {m_general, QT_TRANSLATE_NOOP("WebClientPage", "General")},
        {m_webApps, QT_TRANSLATE_NOOP("WebClientPage", "Webapps")},
        {m_security, QT_TRANSLATE_NOOP("WebClientPage", "Security")},
        {m_logging, QT_TRANSLATE_NOOP("WebClientPage", "Logging")},
    };
    // The first tab is current: it is shown (and built) with this tab, the
    // others when they are picked.
    for (const auto& [tab, title] : tabs)
        m_ui->webclientSettingsTabWidget->addTab(tab, QCoreApplication::translate("WebClientPage", title));
    setFocusChainSegment(kFormTabStops_webclientsettingstab);
}

void WebClientSettingsTab::updateConfig()
{
    // Each fills itself only once built.
    if (!m_general)
        return;
    m_general->updateConfig();
    m_logging->updateConfig();
    m_webApps->updateConfig();
    m_security->updateConfig();
}

} // namespace veltrano::gui::webclient
