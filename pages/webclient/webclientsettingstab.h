#pragma once

// The Settings tab of the RD Web Client page: a tab widget of four tabs of
// their own (General, Webapps, Security, Logging), each built when first
// shown; each wires its own fields and fills itself when it is built.

#include "PageTab.h"

#include <memory>

class QTabWidget;

namespace Ui {
class WebClientSettingsTab;
}

namespace veltrano::gui::webclient {

class WebClientGeneralTab;
class WebClientLoggingTab;
class WebClientSecurityTab;
class WebClientWebAppsTab;

class WebClientSettingsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientSettingsTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientSettingsTab() override;

    // The tab widget of the four settings tabs; null before the tab is built.
    QTabWidget* tabs() const;
    // The four tabs; null before this tab is built.
    WebClientGeneralTab* general() const { return m_general; }
    WebClientWebAppsTab* webApps() const { return m_webApps; }
    WebClientSecurityTab* security() const { return m_security; }
    WebClientLoggingTab* logging() const { return m_logging; }

    // Filler: the four tabs that are built, from the current configuration.
    void updateConfig();

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientSettingsTab> m_ui;
    WebClientGeneralTab* m_general = nullptr;
    WebClientWebAppsTab* m_webApps = nullptr;
    WebClientSecurityTab* m_security = nullptr;
    WebClientLoggingTab* m_logging = nullptr;
};

} // namespace veltrano::gui::webclient
