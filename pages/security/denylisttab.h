#pragma once

// The Deny-List tab of the security page: addresses and networks the
// security module always refuses. Entries are marked 0 when added and -1
// when deleted; a deleted entry stays hidden until Save.

#include "iplisttab.h"

#include <QItemSelection>

#include <memory>

class QAction;
class QPoint;

namespace veltrano::data::security {
class QIPorRangeEntryDenyFilterProxyModel;
class QIPorRangeEntryDenyModel;
} // namespace veltrano::data::security

namespace Ui {
class DenyListTab;
}

namespace veltrano::gui::security {

class DenyListTab : public IpListTab
{
    Q_OBJECT

    std::unique_ptr<Ui::DenyListTab> m_ui;

public:
    explicit DenyListTab(PageHost& host, QWidget* parent = nullptr);
    ~DenyListTab() override;

    Ui::DenyListTab* ui() const { return m_ui.get(); }

    // Filler: the list from the cached configuration.
    void rdsecUpdateDenyIpRangeList();
    void sessionEnded() override;

private slots:
    void rdsecDenyIpRangeAdd();
    void rdsecDenyIpRangeRemove();
    void rdsecDenyIpRangeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdsecDenyIpRangeContextMenu(const QPoint& pos);

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::security::QIPorRangeEntryDenyModel* m_rdsecDenyListModel = nullptr;
    veltrano::data::security::QIPorRangeEntryDenyFilterProxyModel* m_rdsecDenyListProxyModel = nullptr;
    QAction* m_rdsecDenyListAddAction = nullptr;
    QAction* m_rdsecDenyListDeleteAction = nullptr;
};

} // namespace veltrano::gui::security
