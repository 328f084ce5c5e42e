#pragma once

// The Settings tab of the RD Gateway page: forced messaging, the most
// concurrent connections and the access logs. The page fills it and wires
// its fields when it is built.

#include "PageTab.h"

#include <memory>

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

    // The tab's form; its widgets exist once the tab is built.
    Ui::GatewaySettingsTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::GatewaySettingsTab> m_ui;
};

} // namespace veltrano::gui::gateway
