#pragma once

// What the Client Policies and the Server Policies tabs the RD Gateway and
// the RD Web Client pages share (SharedTab) have in common: the table of
// the page's policies (those not marked deleted) with the selection kept on
// its policy across a refill, its context menu, the editor run on a new
// policy or on a copy of a listed one (which replaces the listed policy
// only when the editor is accepted), delete, and on the web client the
// switch between its own policies and the gateway's. The row actions act on
// the selected policy only. Each tab is a PolicyTabOf<its table, proxy and
// editor> and adds its form and what its kind of policy shows and does of
// its own.

#include "PageHost.h"
#include "mytableview.h"
#include "policyedits.h"
#include "policyselection.h"
#include "policysource.h"
#include "sharedtab.h"
#include "rowactions.h"

#include <QAction>
#include <QHeaderView>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTableView>

#include <functional>
#include <optional>

class QCheckBox;
class QPoint;
class QPushButton;

namespace veltrano::gui {

// The parts of a policy tab's form the shared code drives.
struct PolicyTabParts {
    MyTableView* list;
    // The summary or the details of the picked policy.
    QWidget* shown;
    QPushButton* create;
    // The switch to the page's own policies; left out where the source has
    // none.
    QCheckBox* useOwn;
    // The first column of the table that gives way to the last one.
    int firstFittedColumn;
    // The kind of policy in the actions' names ("Client" gives
    // "rdgwClientPolicyEditAction").
    const char* kind;
};

class PolicyTab : public SharedTab
{
    Q_OBJECT

public:
    ~PolicyTab() override;

    // Filler: the table from the cache, the selection kept on its policy
    // (built tab only; a tab built later fills itself).
    virtual void updateList() = 0;
    // The switch between the own policies and the gateway's from the
    // configuration, without running its change slot.
    void fillSwitch();
    // The page's own policies are in use (not the gateway's); none before a
    // configuration is loaded.
    std::optional<bool> ownPoliciesInUse() const { return sourceBase().ownInUse(); }

protected slots:
    // The summary or the details follow the selected row (the index is not
    // read).
    virtual void policySelected(const QModelIndex& index = QModelIndex()) = 0;
    virtual void deletePolicy() = 0;

private slots:
    void editPolicy();
    void contextMenu(const QPoint& pos);
    // The switch ticked (the own policies) or not (the gateway's).
    void useOwnPoliciesCheckbox(int state);
    virtual void createNewPolicy() = 0;
    virtual void editPolicySpecific(const QModelIndex& index) = 0;
    void useOwnPolicies(bool own);

protected:
    PolicyTab(PageHost& host, TabObjectNames names, QWidget* parent);

    void refill() override;

    // For build(), after the form is set up on the tab: names its objects
    // after the page, leaves the switch out where the source has none, sets
    // the table up on `proxy` and wires the parts; makes the Edit and Delete
    // actions of the context menu.
    void setUpParts(const PolicyTabParts& parts, QSortFilterProxyModel* proxy);
    // An action of the table's context menu, after those made before it; it
    // carries the page's name for it (actionName) and sits with the page's
    // objects, and goes with the tab.
    template <typename Tab>
    QAction* addMenuAction(const QString& text, const QString& name, void (Tab::*slot)())
    {
        QAction* action = addMenuAction(text, name);
        connect(action, &QAction::triggered, static_cast<Tab*>(this), slot);
        return action;
    }
    // The page's name for an action of this tab: its prefix, the kind of
    // policy and `action` ("rdgwClientPolicy" and "EditAction").
    QString actionName(const QString& action) const;
    // Before the context menu opens on `row` of the table.
    virtual void prepareMenu(int row);

    virtual bool hasSelectedPolicy() const = 0;
    virtual const PolicySourceBase& sourceBase() const = 0;

    // The form is set up (build()); the parts are there.
    bool hasParts() const { return m_parts.list != nullptr; }
    QTableView* list() const { return m_parts.list; }

private:
    QAction* addMenuAction(const QString& text, const QString& name);

    PolicyTabParts m_parts{};
    bool m_hasSwitch = false;
    QList<QAction*> m_menuActions;
};

// A policy tab whose table shows the policies as `Model` through `Proxy`
// (which leaves out those marked deleted) and edits them with `Editor`.
template <typename Model, typename Proxy, typename Editor>
class PolicyTabOf : public PolicyTab
{
public:
    using Ptr = typename Model::Item;
    using List = typename Model::List;

    void updateList() override
    {
        // The tab fills itself when it is built.
        if (!m_model)
            return;
        QTableView* view = list();
        const List policies = listed();
        // The selection stays on the same policy (a move or a delete changes
        // the rows around it).
        const Ptr selected = selectedPolicy();
        m_model->setList(policies);
        view->sortByColumn(0, Qt::AscendingOrder);
        selectPolicy(view, m_proxy, m_model, selected);
        policySelected();
        listFilled();
        view->horizontalHeader()->setStretchLastSection(true);
    }

    void sessionEnded() override
    {
        // Nothing of the server the console no longer talks to stays behind.
        if (!m_model)
            return;
        m_model->setList({});
        clearShown();
    }

    // The selected policy, or null.
    Ptr selectedPolicy() const
    {
        if (!m_model)
            return {};
        return veltrano::gui::selectedPolicy(list(), m_proxy, m_model);
    }

protected:
    PolicyTabOf(PageHost& host, TabObjectNames names, PolicySource<Ptr> source, QWidget* parent)
        : PolicyTab(host, names, parent)
        , m_source(std::move(source))
    {
    }

    // For build(): the table and its proxy, then the shared set-up.
    void setUpParts(const PolicyTabParts& parts)
    {
        m_model = new Model(this);
        m_proxy = new Proxy(this);
        m_proxy->setSourceModel(m_model);
        PolicyTab::setUpParts(parts, m_proxy);
    }

    // What differs between the kinds of policy.
    // The policies as the table gets them.
    virtual List listed() const { return m_source.policies(); }
    // After the table was filled.
    virtual void listFilled() {}
    // A new policy before the editor opens on it.
    virtual void prepareNew(const Ptr&) {}
    // A policy just marked deleted, before the tables are refilled.
    virtual void deleted(const Ptr&) {}
    // The session ended: the summary or the details show nothing.
    virtual void clearShown() = 0;

    bool hasSelectedPolicy() const override { return bool(selectedPolicy()); }
    const PolicySourceBase& sourceBase() const override { return m_source; }
    const PolicySource<Ptr>& source() const { return m_source; }
    const Proxy* proxy() const { return m_proxy; }

private:
    void createNewPolicy() override
    {
        const std::function<void(const Ptr&)> prepare = [this](const Ptr& policy) { prepareNew(policy); };
        if (createPolicy<Editor>(m_source, host().dialogParent(), prepare))
            host().updateSaveEnabled();
    }

    void editPolicySpecific(const QModelIndex& index) override
    {
        if (!editPolicyCopy<Editor>(m_source, policyOfRow(m_model, m_proxy, index), host().dialogParent()))
            return;
        policySelected();
        host().updateSaveEnabled();
    }

    void deletePolicy() override
    {
        const Ptr policy = selectedPolicy();
        if (!policy)
            return;
        const SelectionClearedAfterDelete cleared(list());
        policy->setLastUpdated(-1);
        deleted(policy);
        m_source.refresh();
        host().updateSaveEnabled();
    }

    PolicySource<Ptr> m_source;
    Model* m_model = nullptr;
    Proxy* m_proxy = nullptr;
};

} // namespace veltrano::gui
