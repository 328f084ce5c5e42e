#pragma once

// The Settings tab of the RD Gateway page: forced messaging, the most
// concurrent connections and the access logs. Every change goes into the
// cached gateway configuration and re-evaluates Save; a number out of range
// is refused with its reason (the rejected-input rule).

#include "PageTab.h"

#include <memory>

class QString;

namespace Ui {
class GatewaySettingsTab;
}

namespace veltrano::gui::gateway {

class GatewaySettingsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit GatewaySettingsTab(PageHost& host, QWidget* parent = nullptr);
    ~GatewaySettingsTab() override;

    // Filler: the fields from the cached configuration, without running a
    // change slot (built tab only).
    void fill();
    void sessionEnded() override;

protected:
    void build() override;
    void refill() override;

private slots:
    // The form's fields: each change goes into the cached configuration.
    void rdgwMaxConnections(const QString& text);
    void rdgwConsentForceCheckbox(int state);
    void rdgwAccessLogCheckbox(int state);
    void rdgwAccessLogWindowsCheckbox(int state);

private:
    std::unique_ptr<Ui::GatewaySettingsTab> m_ui;
};

} // namespace veltrano::gui::gateway
