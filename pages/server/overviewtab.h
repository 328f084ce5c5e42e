#pragma once

// The "Overview" tab of the server page: one box per server component with
// its state, the links that start the server's web applications and the
// web-feed address; a "Not connected" notice while there is no session.
// Every fill rewrites all of it from the context; the tab keeps no state.
// Until its form is built (first shown) the fills pass it by.

#include "PageTab.h"

#include <QString>

#include <memory>

namespace Ui {
class OverviewTab;
}

namespace veltrano::gui::server {

class OverviewTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::OverviewTab> m_ui;

public:
    explicit OverviewTab(PageHost& host, QWidget* parent = nullptr);
    ~OverviewTab() override;

    Ui::OverviewTab* ui() const { return m_ui.get(); }

    // Filler: the component boxes and links from the server information
    // (asked of the server) and the capability flags.
    void updateOverview();
    // The web-feed address derived from the certificate, or the reason there
    // is none; both empty: no session.
    void showWebFeedAddress(const QString& address, const QString& refusal);
    // The overview while connected, the "Not connected" notice otherwise.
    void showConnected(bool connected);
    // The component boxes and links without a server.
    void sessionEnded() override;

protected:
    void build() override;
    // The component boxes (asked of the server) and the web-feed address.
    void refill() override;
};

} // namespace veltrano::gui::server
