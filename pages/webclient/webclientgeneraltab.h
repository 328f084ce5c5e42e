#pragma once

// The General tab of the RD Web Client settings: which web apps are off,
// their links and the most concurrent connections.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebClientGeneralTab;
}

namespace veltrano::gui::webclient {

class WebClientGeneralTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientGeneralTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientGeneralTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientGeneralTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientGeneralTab> m_ui;
};

} // namespace veltrano::gui::webclient
