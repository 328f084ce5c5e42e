#pragma once

// The "KDC Proxy" tab of the server page's advanced settings: the switch of
// the server's KDC proxy and the status the server reported with the last
// load.

#include "PageTab.h"

#include <memory>

class QStringListModel;

namespace Ui {
class KdcProxyTab;
}

namespace veltrano::gui::server {

class KdcProxyTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::KdcProxyTab> m_ui;

public:
    explicit KdcProxyTab(PageHost& host, QWidget* parent = nullptr);
    ~KdcProxyTab() override;

    Ui::KdcProxyTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the switch and the status; nothing
    // on a server without a KDC proxy.
    void updateKDCProxySettings();
    void sessionEnded() override;

private slots:
    void kdcProxyEnabledCheckBox(int p_state);
    void updateKDCServerInfos();

protected:
    void build() override;
    void refill() override;

private:
    // The proxies the server reported.
    QStringListModel* m_kdcProxyModel = nullptr;
};

} // namespace veltrano::gui::server
