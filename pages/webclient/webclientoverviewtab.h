#pragma once

// The Overview tab of the RD Web Client page: the counters of the sessions
// and policies, and the buttons to the monitoring and the policy tabs. The
// page fills it and wires its buttons when it is built.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebClientOverviewTab;
}

namespace veltrano::gui::webclient {

class WebClientOverviewTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientOverviewTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientOverviewTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientOverviewTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientOverviewTab> m_ui;
};

} // namespace veltrano::gui::webclient
