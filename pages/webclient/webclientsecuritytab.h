#pragma once

// The Security tab of the RD Web Client settings: the strict checks and the
// allowed origins.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebClientSecurityTab;
}

namespace veltrano::gui::webclient {

class WebClientSecurityTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientSecurityTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientSecurityTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientSecurityTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientSecurityTab> m_ui;
};

} // namespace veltrano::gui::webclient
