#pragma once

// The "WorkStation Addon" tab of the web-access page: the workstation agents
// with their errors (refreshed from the server while the tab is current),
// added, edited and deleted through the agent editor, and the switch of the
// whole add-on.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace veltrano::data::rdwebaccess {
class QVLWSAgentDataModel;
class QVLWSAgentDataFilterProxyModel;
} // namespace veltrano::data::rdwebaccess

namespace Ui {
class WorkstationAddonTab;
}

namespace veltrano::gui::webaccess {

class WorkstationAddonTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WorkstationAddonTab> m_ui;

public:
    // The workstation agents' errors are asked for this often while their
    // tab is current.
    static constexpr int kAgentRefreshMs = 10000;

    explicit WorkstationAddonTab(PageHost& host, QWidget* parent = nullptr);
    ~WorkstationAddonTab() override;

    Ui::WorkstationAddonTab* ui() const { return m_ui.get(); }

    // Filler: the agents from the cache, the add-on switch, and the list
    // usable as the saved switch says.
    void rdwaUpdateVLWSAgentList();

    // Runs the agents' refresh now and every kAgentRefreshMs (the tab is
    // built), while logged in and the tab is shown; stopTimers stops it.
    void startAgentRefresh();
    void stopTimers();
    bool isAgentRefreshRunning() const;

    // The refresh stops; the list and the switch show nothing of that server.
    void sessionEnded() override;

private slots:
    void rdwaStartAddVLWSAgent();
    void rdwaVLWSAgentUpdate();
    void rdwaVLWSPluginCheckbox(int p_state);
    void rdwaVLWSPluginEnabled(bool p_enabled);
    void rdwaVLWSAgentCustomMenuInit();
    void rdwaVLWSAgentCustomMenuRequested(const QPoint& p_pos);
    void rdwaSelectionChangedVLWSAgent(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaStartEditVLWSAgent();
    void rdwaStartDeleteVLWSAgent();

protected:
    void build() override;
    void refill() override;

private:
    // The refresh runs only for a live session's shown tab.
    bool refreshAllowed() const;
    // The reason the list and its actions are off on this server, told
    // below the list and by the list and its actions; empty: none.
    void showAddonMissing(const QString& reason);

    veltrano::data::rdwebaccess::QVLWSAgentDataModel* m_rdwaVLWSAgentModel = nullptr;
    veltrano::data::rdwebaccess::QVLWSAgentDataFilterProxyModel* m_rdwaVLWSAgentProxyModel = nullptr;
    // The context menu: a child of the window (a menu needs a widget
    // parent), its actions children of the tab.
    QMenu* m_rdwaVLWSAgentMenu = nullptr;
    QAction* m_rdwaVLWSAgentEditAction = nullptr;
    QAction* m_rdwaVLWSAgentAddAction = nullptr;
    QAction* m_rdwaVLWSAgentDeleteAction = nullptr;
    QTimer* m_rdwaRefreshTimer = nullptr;
    QLabel* m_addonMissingNote = nullptr;
};

} // namespace veltrano::gui::webaccess
