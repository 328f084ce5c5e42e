#pragma once

// The "NPS" tab of the server page: NPS support over RADIUS with its host,
// port, time-out, shared secret, switches, relaxed time and the users and
// groups it applies to, with the list's context menu ("Add", "Delete").

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStringListModel;

namespace Ui {
class NpsTab;
}

namespace veltrano::data::rdauthenticator {
class QServerConfig;
}

namespace veltrano::gui::twofactor {

class NpsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::NpsTab> m_ui;

public:
    explicit NpsTab(PageHost& host, QWidget* parent = nullptr);
    ~NpsTab() override;

    Ui::NpsTab* ui() const { return m_ui.get(); }

    // Filler, with the two-factor settings: the tab from the cache; hidden
    // unless the server offers NPS.
    void rdauUpdateNPS();

    // Empties every field, box and list, the shared secret with its "Show"
    // state among them.
    void sessionEnded() override;

private slots:
    void rdauNPSEnabledCheckBox(int p_checked);
    void rdauNPSContentEnabled(bool p_enabled);
    void rdauNPSHostChanged(const QString& p_new_val);
    void rdauNPSPortChanged(const QString& p_new_val);
    void rdauNPSTimeOutChanged(const QString& p_new_val);
    void rdauNPSSecretChanged(const QString& p_new_val);
    void rdauNPSRelaxTimeChanged(const QString& p_new_val);
    void rdauNPSRDGatewayEnabled(int p_state);
    void rdauNPSLogonWebSiteEnabled(int p_state);
    void rdauNPSRDWebClientConnectionEnabled(int p_state);
    void rdauNPSUserGroupsSelectionChanged(const QItemSelection& p_selection);
    void rdauNPSAddUserGroups();
    void rdauNPSRemoveUserGroups();
    // The NPS list's context menu ("Add", "Delete").
    void rdgwNPSUserGroupsContextMenu(const QPoint& p_widgetXY);

protected:
    void build() override;
    void refill() override;

private:
    // Stores the list of users and groups and shows it, nothing selected.
    void storeUserGroups(veltrano::data::rdauthenticator::QServerConfig& p_config, const QStringList& p_names);
    // A number field of the tab: refused with the reason (Save held) unless
    // it reads as a number from 1 to the maximum, else stored through `p_store`.
    void storeNumber(QLineEdit* p_field, QLabel* p_label, const QString& p_text, quint32 p_maximum,
                     const QString& p_reason,
                     const std::function<void(veltrano::data::rdauthenticator::QServerConfig&, quint32)>& p_store);
    void rdauInitNPSTab();
    // The label marked as a fill marks it where a stored value lacks while
    // NPS is on (an empty host, a port or time-out of 0), else as usual.
    void markLacking(QLabel* p_label, bool p_lacking);

    QStringListModel* m_npsUserGroupsModel = nullptr;
    QAction* m_npsAddAction = nullptr;
    QAction* m_npsDeleteAction = nullptr;
    QCheckBox* m_npsSecretShowCheckBox = nullptr;
};

} // namespace veltrano::gui::twofactor
