#pragma once

// The Logging tab of the RD Web Client settings: the access logs. Every
// change goes into the current web-client configuration; Save writes it.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebClientLoggingTab;
}

namespace veltrano::gui::webclient {

class WebClientLoggingTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientLoggingTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientLoggingTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientLoggingTab* ui() const { return m_ui.get(); }

    // Filler: both check boxes and the log file's name from the current
    // configuration, without running a change slot (built tab only).
    void updateConfig();
    void sessionEnded() override;

protected:
    void build() override;
    void refill() override;

private slots:
    // The form's widgets.
    void rdwcAccessLogCheckbox(int state);
    void rdwcAccessLogWindowsCheckbox(int state);

private:
    std::unique_ptr<Ui::WebClientLoggingTab> m_ui;
};

} // namespace veltrano::gui::webclient
