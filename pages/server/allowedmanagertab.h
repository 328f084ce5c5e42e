#pragma once

// The "Allowed Manager" tab of the server page's advanced settings: the IP
// ranges administrators may connect from, in configuration order, with add,
// edit, delete and a context menu.

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QModelIndex;
class QStringListModel;

namespace Ui {
class AllowedManagerTab;
}

namespace veltrano::gui::server {

class AllowedManagerTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::AllowedManagerTab> m_ui;

public:
    explicit AllowedManagerTab(PageHost& host, QWidget* parent = nullptr);
    ~AllowedManagerTab() override;

    Ui::AllowedManagerTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the list from the loaded server
    // configuration (off when the server keeps none).
    void updateAdminIpRangeList();
    void sessionEnded() override;

private slots:
    void addAdminIpRange();
    void editAdminIpRange();
    void removeAdminIpRange();
    void adminIpRangeContextMenu(const QPoint& p_pos);
    void editAdminIpRangeIndex(const QModelIndex& p_index);
    void adminIpRangeSelectionChanged(const QItemSelection& p_selected, const QItemSelection& p_deselected);

protected:
    void build() override;
    void refill() override;

private:
    QStringListModel* m_adminIpRangeModel = nullptr;
    QAction* m_adminIpRangeAddAction = nullptr;
    QAction* m_adminIpRangeEditAction = nullptr;
    QAction* m_adminIpRangeDeleteAction = nullptr;
};

} // namespace veltrano::gui::server
