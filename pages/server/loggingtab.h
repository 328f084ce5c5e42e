#pragma once

// The "Logging" tab of the server page: the server's network-event log, on
// or off, and whether it records successes and errors.

#include "PageTab.h"

#include <memory>

namespace Ui {
class LoggingTab;
}

namespace veltrano::gui::server {

class LoggingTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::LoggingTab> m_ui;

public:
    explicit LoggingTab(PageHost& host, QWidget* parent = nullptr);
    ~LoggingTab() override;

    Ui::LoggingTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the switches and the log file's
    // name from the loaded server configuration.
    void updateNetworkLogging();
    void sessionEnded() override;

private slots:
    void networkLoggingEnable(bool p_on);
    void networkLoggingLogSuccess(bool p_on);
    void networkLoggingLogError(bool p_on);

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::server
