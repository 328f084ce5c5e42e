#pragma once

// The "RD Gateway Servers" tab of the web-access page: the RD Gateway
// servers the resources and workstation agents point to, added with
// temporary ids, edited in their editor, and deleted only while nothing
// refers to them.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;

namespace veltrano::data::rdwebaccess {
class QGatewayServerDataModel;
class QGatewayServerFilterProxyModel;
} // namespace veltrano::data::rdwebaccess

namespace Ui {
class GatewayServersTab;
}

namespace veltrano::gui::webaccess {

class GatewayServersTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::GatewayServersTab> m_ui;

public:
    explicit GatewayServersTab(PageHost& host, QWidget* parent = nullptr);
    ~GatewayServersTab() override;

    Ui::GatewayServersTab* ui() const { return m_ui.get(); }

    // Filler: the list from the cache, keeping the sort and the selection,
    // and the overview's count.
    void rdwaUpdateGatewayServerList();

    // The list shows nothing of that server.
    void sessionEnded() override;

public slots:
    void rdwaSelectionChangedGatewayServer(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaGatewayServerCustomMenuInit();
    void rdwaGatewayServerCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddGatewayServer();
    void rdwaStartEditGatewayServer();
    void rdwaStartDeleteGatewayServer();

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::rdwebaccess::QGatewayServerDataModel* m_rdwaGatewayServerModel = nullptr;
    veltrano::data::rdwebaccess::QGatewayServerFilterProxyModel* m_rdwaGatewayServerProxyModel = nullptr;
    // The context menu: a child of the window (a menu needs a widget
    // parent), its actions children of the tab.
    QMenu* m_rdwaGatewayServerMenu = nullptr;
    QAction* m_rdwaGatewayServerEditAction = nullptr;
    QAction* m_rdwaGatewayServerAddAction = nullptr;
    QAction* m_rdwaGatewayServerDeleteAction = nullptr;
};

} // namespace veltrano::gui::webaccess
