#pragma once

// The Logging tab of the RD Web Client settings: the access logs.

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

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientLoggingTab> m_ui;
};

} // namespace veltrano::gui::webclient
