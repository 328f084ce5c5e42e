#pragma once

// The BFP - Blocked Clients tab of the security page: the clients the server
// blocks now (asked for while the tab is shown, by the page's poll), with
// Unblock.

#include "PageTab.h"

#include <QItemSelection>

#include <memory>

class QAction;
class QPoint;
class QSortFilterProxyModel;

namespace veltrano::data::security {
class QBFPEntryModel;
}

namespace Ui {
class BlockedClientsTab;
}

namespace veltrano::gui::security {

class BlockedClientsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::BlockedClientsTab> m_ui;

public:
    explicit BlockedClientsTab(PageHost& host, QWidget* parent = nullptr);
    ~BlockedClientsTab() override;

    Ui::BlockedClientsTab* ui() const { return m_ui.get(); }

    void sessionEnded() override;

public slots:
    // Asks the server for the blocked clients and shows them, while the tab
    // is on screen (nothing otherwise).
    void rdsecUpdateBFPBlockedClientsList();

private slots:
    void rdsecBFPUnblock();
    void rdsecBFPBlockedClientsSelectionChanged(const QItemSelection& selection);
    void rdsecBFPBlockedClientsContextMenu(const QPoint& pos);

protected:
    void build() override;

private:
    veltrano::data::security::QBFPEntryModel* m_rdsecBFPModel = nullptr;
    QSortFilterProxyModel* m_rdsecBFPProxy = nullptr;
    QAction* m_rdsecBFPUnblockAction = nullptr;
};

} // namespace veltrano::gui::security
