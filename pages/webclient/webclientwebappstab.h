#pragma once

// The Webapps tab of the RD Web Client settings: the idle timeout and the
// custom web apps with their root folders.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebClientWebAppsTab;
}

namespace veltrano::gui::webclient {

class WebClientWebAppsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientWebAppsTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientWebAppsTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientWebAppsTab* ui() const { return m_ui.get(); }

protected:
    void build() override;

private:
    std::unique_ptr<Ui::WebClientWebAppsTab> m_ui;
};

} // namespace veltrano::gui::webclient
