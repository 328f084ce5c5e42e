#pragma once

// The Client Policies tab the RD Gateway and the RD Web Client pages share:
// the table of the page's client policies in their order (those not marked
// deleted), the summary of the picked one and the button that creates one;
// on the web client also the switch between its own policies and the
// gateway's. Create and edit run the policy editor (an edit works on a copy
// that replaces the listed policy only when the editor is accepted); move
// and delete change the cached policies and their change markers; Save
// writes them. The row actions act on the selected policy only.
// Its form is one for both pages; each page passes the names its objects
// bear on it (a part it gives no name is not on its tab) and where its
// policies live (ClientPolicySource).

#include "PageTab.h"
#include "policysource.h"

#include <QModelIndex>

#include <cstddef>
#include <memory>

class QAction;
class QCheckBox;
class QPoint;
class QPushButton;
class QTableView;
class QTextBrowser;

namespace veltrano::data {
class QClientPolicyModel;
class QClientPolicyFilterProxyModel;
} // namespace veltrano::data

namespace Ui {
class ClientPoliciesTab;
}

namespace veltrano::gui {

class ClientPoliciesTab : public PageTab
{
    Q_OBJECT

public:
    ClientPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count, ClientPolicySource source,
                      QWidget* parent = nullptr);
    template <std::size_t N>
    ClientPoliciesTab(PageHost& host, const TabObjectName (&names)[N], ClientPolicySource source,
                      QWidget* parent = nullptr)
        : ClientPoliciesTab(host, names, N, std::move(source), parent)
    {
    }
    ~ClientPoliciesTab() override;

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
    veltrano::data::QClientPolicyPtr selectedPolicy() const;

    QTableView* list() const;
    QTextBrowser* summary() const;
    QPushButton* createButton() const;
    // The switch to the page's own policies; null on a page without.
    QCheckBox* useGateway() const;

public slots:
    // The summary follows the selected row (the index is not read).
    void policySelected(const QModelIndex& index = QModelIndex());
    void createNewPolicy();
    void editPolicySpecific(const QModelIndex& index);
    void editPolicy();
    void deletePolicy();
    void moveUpPolicy();
    void moveDownPolicy();
    void contextMenu(const QPoint& pos);
    // The switch ticked (the own policies) or not (the gateway's).
    void useOwnPoliciesCheckbox(int state);
    void useOwnPolicies(bool own);

protected:
    void build() override;
    void refill() override;

private:
    QAction* makeAction(const QString& text, const QString& name, void (ClientPoliciesTab::*slot)());
    veltrano::data::QClientPolicyPtr policyAt(const QModelIndex& proxyIndex) const;
    void movePolicy(int step);
    // The width of the order column: 38 pixels on a plain screen, more
    // where its header needs it.
    int orderColumnWidth() const;

    std::unique_ptr<Ui::ClientPoliciesTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    ClientPolicySource m_source;
    bool m_hasSwitch = false;

    veltrano::data::QClientPolicyModel* m_model = nullptr;
    veltrano::data::QClientPolicyFilterProxyModel* m_proxy = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_moveUpAction = nullptr;
    QAction* m_moveDownAction = nullptr;
};

} // namespace veltrano::gui
