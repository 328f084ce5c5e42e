#pragma once

// The Custom Integration tab of the RD Web Client page: the tokens, the
// single-sign-on token and the extra server's root folder. The page fills
// it and wires its widgets when it is built.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebClientCustomIntegrationTab;
}

namespace veltrano::gui::webclient {

class WebClientCustomIntegrationTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientCustomIntegrationTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientCustomIntegrationTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientCustomIntegrationTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientCustomIntegrationTab> m_ui;
};

} // namespace veltrano::gui::webclient
