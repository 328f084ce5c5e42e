#pragma once

// The "Allow-List" tab of the web-access page: the users and groups allowed
// to use web access, added through the user and group picker and removed one
// at a time, and the switch that turns the whole list off.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;

namespace veltrano::data::rdwebaccess {
class QAllowListDataModel;
}

namespace Ui {
class WebAccessAllowListTab;
}

namespace veltrano::gui::webaccess {

class WebAccessAllowListTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WebAccessAllowListTab> m_ui;

public:
    explicit WebAccessAllowListTab(PageHost& host, QWidget* parent = nullptr);
    ~WebAccessAllowListTab() override;

    Ui::WebAccessAllowListTab* ui() const { return m_ui.get(); }

    // Fillers: the list, its switch and usage count from the cache (the
    // same row selected again), and the controls as the switch says.
    void rdwaUpdateAllowList();
    void rdwaUpdateAllowListButtons();

    // The list, its count and its switch show nothing of that server.
    void sessionEnded() override;

private slots:
    void rdwaAllowListDisableCheckbox(int state);
    void rdwaSelectionChangedAllowList(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaAllowListCustomMenuInit();
    void rdwaAllowListCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddAllowListEntry();
    void rdwaStartDeleteAllowListEntry();

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::rdwebaccess::QAllowListDataModel* m_rdwaAllowListModel = nullptr;
    // The context menu: a child of the window (a menu needs a widget
    // parent), its actions children of the tab.
    QMenu* m_rdwaAllowListMenu = nullptr;
    QAction* m_rdwaAllowListAddAction = nullptr;
    QAction* m_rdwaAllowListDeleteAction = nullptr;
};

} // namespace veltrano::gui::webaccess
