#pragma once

// The "Remote Desktop Servers" tab of the web-access page: the remote
// desktop servers the resources point to, added with temporary ids, edited
// in their editor, and deleted only while no resource refers to them.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;

namespace veltrano::data::rdwebaccess {
class QTerminalServerDataModel;
class QTerminalServerFilterProxyModel;
} // namespace veltrano::data::rdwebaccess

namespace Ui {
class TerminalServersTab;
}

namespace veltrano::gui::webaccess {

class TerminalServersTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::TerminalServersTab> m_ui;

public:
    explicit TerminalServersTab(PageHost& host, QWidget* parent = nullptr);
    ~TerminalServersTab() override;

    Ui::TerminalServersTab* ui() const { return m_ui.get(); }

    // Filler: the list from the cache, keeping the sort and the selection,
    // and the overview's count.
    void rdwaUpdateTerminalServerList();

    // The list shows nothing of that server.
    void sessionEnded() override;

public slots:
    void rdwaSelectionChangedTerminalServer(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaTerminalServerCustomMenuInit();
    void rdwaTerminalServerCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddTerminalServer();
    void rdwaStartEditTerminalServer();
    void rdwaStartDeleteTerminalServer();

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::rdwebaccess::QTerminalServerDataModel* m_rdwaTerminalServerModel = nullptr;
    veltrano::data::rdwebaccess::QTerminalServerFilterProxyModel* m_rdwaTerminalServerProxyModel = nullptr;
    // The context menu: a child of the window (a menu needs a widget
    // parent), its actions children of the tab.
    QMenu* m_rdwaTerminalServerMenu = nullptr;
    QAction* m_rdwaTerminalServerEditAction = nullptr;
    QAction* m_rdwaTerminalServerAddAction = nullptr;
    QAction* m_rdwaTerminalServerDeleteAction = nullptr;
};

} // namespace veltrano::gui::webaccess
