#pragma once

// The Server Policies tab the RD Gateway and the RD Web Client pages share:
// the table of the page's server policies by name (those not marked
// deleted), the details of the picked one and the button that creates one;
// on the web client also the switch between its own policies and the
// gateway's. An edit works on a copy that replaces the listed policy only
// when the editor is accepted; delete marks the cached policy; Save writes
// it. The row actions act on the selected policy only, and the details stay
// empty until a policy is picked.
// Its form is one for both pages; each page passes the names its objects
// bear on it (a part it gives no name is not on its tab) and where its
// policies live (ServerPolicySource).

#include "PageTab.h"
#include "policysource.h"

#include <QModelIndex>
#include <QStringListModel>

#include <cstddef>
#include <memory>

class QAction;
class QCheckBox;
class QFormLayout;
class QFrame;
class QPoint;
class QPushButton;
class QTableView;

namespace veltrano::data {
class QServerPolicyModel;
class QServerPolicyFilterProxyModel;
} // namespace veltrano::data

namespace Ui {
class ServerPoliciesTab;
}

namespace veltrano::gui {

class ServerPoliciesTab : public PageTab
{
    Q_OBJECT

public:
    ServerPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count, ServerPolicySource source,
                      QWidget* parent = nullptr);
    template <std::size_t N>
    ServerPoliciesTab(PageHost& host, const TabObjectName (&names)[N], ServerPolicySource source,
                      QWidget* parent = nullptr)
        : ServerPoliciesTab(host, names, N, std::move(source), parent)
    {
    }
    ~ServerPoliciesTab() override;

    // Filler: the table from the cache, the selection kept on its policy
    // (built tab only; a tab built later fills itself).
    void updateList();
    // The switch between the own policies and the gateway's from the
    // configuration, without running its change slot.
    void fillSwitch();
    void sessionEnded() override;
    // The page's own policies are in use (not the gateway's); none before a
    // configuration is loaded.
    std::optional<bool> ownPoliciesInUse() const { return m_source.ownInUse(); }

    // The selected policy, or null.
    veltrano::data::QServerPolicyPtr selectedPolicy() const;

    QTableView* list() const;
    QFrame* details() const;
    QPushButton* createButton() const;
    QFormLayout* fieldsLayout() const;
    // The switch to the page's own policies; null on a page without.
    QCheckBox* useGateway() const;

public slots:
    // The details follow the selected row (the index is not read).
    void policySelected(const QModelIndex& index = QModelIndex());
    void updateSelectedPolicy(const veltrano::data::QServerPolicyPtr& policy);
    void createNewPolicy();
    void editPolicySpecific(const QModelIndex& index);
    void editPolicy();
    void deletePolicy();
    void contextMenu(const QPoint& pos);
    // The switch ticked (the own policies) or not (the gateway's).
    void useOwnPoliciesCheckbox(int state);
    void useOwnPolicies(bool own);

protected:
    void build() override;
    void refill() override;

private:
    QAction* makeAction(const QString& text, const QString& name, void (ServerPoliciesTab::*slot)());
    veltrano::data::QServerPolicyPtr policyAt(const QModelIndex& proxyIndex) const;

    std::unique_ptr<Ui::ServerPoliciesTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    ServerPolicySource m_source;
    bool m_hasSwitch = false;

    veltrano::data::QServerPolicyModel* m_model = nullptr;
    veltrano::data::QServerPolicyFilterProxyModel* m_proxy = nullptr;
    QStringListModel m_userGroupModel;
    QAction* m_editAction = nullptr;
    QAction* m_deleteAction = nullptr;
};

} // namespace veltrano::gui
