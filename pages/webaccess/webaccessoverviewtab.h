#pragma once

// The "Overview" tab of the web-access page: how many allow-list entries,
// remote connections, remote desktop servers, RD Gateway servers and
// workstation agents the cache holds, each with a button that opens its tab,
// and the web-feed address with its copy button.

#include "PageTab.h"

#include <memory>

namespace Ui {
class WebAccessOverviewTab;
}

namespace veltrano::gui::webaccess {

class WebAccessOverviewTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WebAccessOverviewTab> m_ui;

public:
    explicit WebAccessOverviewTab(PageHost& host, QWidget* parent = nullptr);
    ~WebAccessOverviewTab() override;

    Ui::WebAccessOverviewTab* ui() const { return m_ui.get(); }

    // Filler: the counters from the cache (entries deleted but not saved
    // do not count).
    void rdwaUpdateOverview();
    // The web-feed address on the overview, from the certificate and the
    // server's host name and port.
    void rdwaUpdateWebFeedAddress();

    // The counters of the emptied cache, no address.
    void sessionEnded() override;

signals:
    // A button asks for another tab of the page (WebAccessTabIndex::Tab).
    void tabRequested(int index);

private slots:
    void rdwaSwitch2AllowList();
    void rdwaSwitch2RemoteConnections();
    void rdwaSwitch2RemoteDesktopServers();
    void rdwaSwitch2RDGatewayServers();
    void rdwaSwitch2WorkstationAddon();
    void rdwaCopyWebFeedURL();

protected:
    void build() override;
    void refill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The address shows its start where the window is too narrow for it (a
    // large font on a small screen); its tool tip then holds it whole.
    void updateWebFeedTip();
};

} // namespace veltrano::gui::webaccess
