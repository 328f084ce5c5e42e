#pragma once

// The Allow-List tab of the security page: addresses and networks the
// security module always lets through (for GeoIP filtering, brute-force
// protection or both). Entries are marked 0 when added or changed and -1
// when deleted; a deleted entry stays hidden until Save.

#include "iplisttab.h"

#include <QItemSelection>

#include <memory>

class QAction;
class QPoint;

namespace veltrano::data::security {
class QIPorRangeEntryAllowFilterProxyModel;
class QIPorRangeEntryAllowModel;
} // namespace veltrano::data::security

namespace Ui {
class AllowListTab;
}

namespace veltrano::gui::security {

class AllowListTab : public IpListTab
{
    Q_OBJECT

    std::unique_ptr<Ui::AllowListTab> m_ui;

public:
    explicit AllowListTab(PageHost& host, QWidget* parent = nullptr);
    ~AllowListTab() override;

    Ui::AllowListTab* ui() const { return m_ui.get(); }

    // Filler: the list from the cached configuration.
    void rdsecUpdateAllowIpRangeList();
    void sessionEnded() override;

private slots:
    void rdsecAllowIpRangeEdit();
    void rdsecAllowIpRangeRemove();
    void rdsecAllowIpRangeAdd();
    void rdsecAllowIpRangeSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdsecAllowIpRangeContextMenu(const QPoint& pos);

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::security::QIPorRangeEntryAllowModel* m_rdsecAllowListModel = nullptr;
    veltrano::data::security::QIPorRangeEntryAllowFilterProxyModel* m_rdsecAllowListProxyModel = nullptr;
    QAction* m_rdsecAllowListAddAction = nullptr;
    QAction* m_rdsecAllowListEditAction = nullptr;
    QAction* m_rdsecAllowListDeleteAction = nullptr;
};

} // namespace veltrano::gui::security
