#pragma once

// The Overview tab of the RD Gateway page: the counters of the connections
// and policies, and the buttons to the monitoring and the policy tabs. The
// page fills it and wires its buttons when it is built.

#include "PageTab.h"

#include <memory>

namespace Ui {
class GatewayOverviewTab;
}

namespace veltrano::gui::gateway {

class GatewayOverviewTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit GatewayOverviewTab(PageHost& host, QWidget* parent = nullptr);
    ~GatewayOverviewTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::GatewayOverviewTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::GatewayOverviewTab> m_ui;
};

} // namespace veltrano::gui::gateway
