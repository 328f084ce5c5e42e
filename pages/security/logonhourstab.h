#pragma once

// The Logon Hours tab of the security page: the switch of logon-hours
// protection and the rules per user or group, edited in the logon-hours
// dialog, and the check of the hours that take effect for a user.

#include "PageTab.h"

#include "security/QLogonHours.h"

#include <QItemSelection>

#include <memory>

class QAction;
class QPoint;

namespace veltrano::data::security {
class QLogonHoursFilterProxyModel;
class QLogonHoursModel;
} // namespace veltrano::data::security

namespace Ui {
class LogonHoursTab;
}

namespace veltrano::gui::security {

class LogonHoursTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::LogonHoursTab> m_ui;

public:
    explicit LogonHoursTab(PageHost& host, QWidget* parent = nullptr);
    ~LogonHoursTab() override;

    Ui::LogonHoursTab* ui() const { return m_ui.get(); }

    // Filler: the switch and the rules from the cached configuration.
    void updateConfig();
    void sessionEnded() override;

private slots:
    void rdsecLogonHoursEdit();
    void rdsecLogonHoursAdd();
    void rdsecLogonHoursRemove();
    void rdsecLogonHoursEnabled(bool checked);
    void rdsecLogonHoursSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void rdsecLogonHoursContextMenu(const QPoint& pos);
    void rdsecLogonHoursCheckUser();
    void rdsecUpdateLogonHoursList();

protected:
    void build() override;
    void refill() override;

private:
    veltrano::data::security::QLogonHoursPtr selectedLogonHours() const;

    veltrano::data::security::QLogonHoursModel* m_rdsecLogonHoursModel = nullptr;
    veltrano::data::security::QLogonHoursFilterProxyModel* m_rdsecLogonHoursProxyModel = nullptr;
    QAction* m_rdsecLogonHoursAddAction = nullptr;
    QAction* m_rdsecLogonHoursEditAction = nullptr;
    QAction* m_rdsecLogonHoursDeleteAction = nullptr;
};

} // namespace veltrano::gui::security
