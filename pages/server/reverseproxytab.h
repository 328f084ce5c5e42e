#pragma once

// The "Reverse Proxy" tab of the server page's advanced settings: the
// addresses of the reverse proxies in front of the server (IPv4-mapped ones
// shown as IPv4), with add, delete and a context menu.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;

namespace veltrano::data {
class QReverseProxyModel;
}

namespace Ui {
class ReverseProxyTab;
}

namespace veltrano::gui::server {

class ReverseProxyTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::ReverseProxyTab> m_ui;

public:
    explicit ReverseProxyTab(PageHost& host, QWidget* parent = nullptr);
    ~ReverseProxyTab() override;

    Ui::ReverseProxyTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the list from the loaded server
    // configuration (off when the server keeps none).
    void updateReverseProxyList();
    void sessionEnded() override;

private slots:
    void addReverseProxy();
    void removeReverseProxy();
    void reverseProxyContextMenu(const QPoint& p_pos);
    void reverseProxySelectionChanged(const QItemSelection& p_selected, const QItemSelection& p_deselected);

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::QReverseProxyModel* m_reverseProxyModel = nullptr;
    QAction* m_reverseProxyAddAction = nullptr;
    QAction* m_reverseProxyDeleteAction = nullptr;
};

} // namespace veltrano::gui::server
