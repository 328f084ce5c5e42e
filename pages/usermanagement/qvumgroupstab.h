#pragma once

// The "Groups" tab of the user-management page: the groups of the server's
// own domain with their members, added, edited and deleted (the server's
// own groups stay), or the note to set the domain up first.

#include "PageTab.h"

#include "usermanagement/QUserDatabase.h"
#include "usermanagement/QUserDatabaseModels.h"

#include <QItemSelection>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class QvumGroupsTab;
}

namespace veltrano::gui::usermanagement {

class QvumGroupsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::QvumGroupsTab> m_ui;

public:
    explicit QvumGroupsTab(PageHost& host, QWidget* parent = nullptr);
    ~QvumGroupsTab() override;

    Ui::QvumGroupsTab* ui() const { return m_ui.get(); }

    // Fillers: the list from the cache (the same row numbers selected
    // again); the list, or the note while the domain is not set up.
    void qvumUpdateGroupList();
    void showDomainState();

    // The row object of the view's current row, or null.
    veltrano::user::management::QQVGroupPtr selectedGroup() const;
    QMenu* groupMenu() const { return m_qvumGroupMenu; }

    // The list shows nothing of that server.
    void sessionEnded() override;

signals:
    // "Setup domain first" asks for the Domain tab.
    void domainRequested();

private slots:
    void qvumStartEditGroup();
    void qvumStartAddGroup();
    void qvumGroupsCustomMenuRequested(const QPoint& pos);
    void qvumStartDeleteGroup();
    void qvumGroupsCustomMenuInit();
    void qvumSelectionChangedGroup(const QItemSelection& selected, const QItemSelection& deselected);

protected:
    void build() override;
    void refill() override;

private:
    // Edit and Delete act on the selected row: off without
    // one (Delete also for the server's own accounts).
    void updateGroupButtons();

    veltrano::user::management::QQVGroupModel* m_qvumGroupModel = nullptr;
    veltrano::user::management::QQVGroupFilterProxyModel* m_qvumGroupProxy = nullptr;

    QMenu* m_qvumGroupMenu = nullptr;
    QAction* m_qvumGroupEditAction = nullptr;
    QAction* m_qvumGroupAddAction = nullptr;
    QAction* m_qvumGroupDeleteAction = nullptr;
};

} // namespace veltrano::gui::usermanagement
