#pragma once

// The Client Policies tab the RD Gateway and the RD Web Client pages share
// (PolicyTab): the table of the page's client policies in their order, the
// summary of the picked one and the button that creates one; on the web
// client also the switch between its own policies and the gateway's. A new
// policy comes last; move and delete keep the order without gaps; Save
// writes the cached policies with their change markers.
// Its form is one for both pages; each page passes the names its objects
// bear on it (a part it gives no name is not on its tab) and where its
// policies live (ClientPolicySource).

#include "clientpolicydialog.h"
#include "gateway/QPolicyModels.h"
#include "policytab.h"

#include <memory>

namespace Ui {
class ClientPoliciesTab;
}

namespace veltrano::gui {

class ClientPoliciesTab
    : public PolicyTabOf<veltrano::data::QClientPolicyModel, veltrano::data::QClientPolicyFilterProxyModel,
                         ClientPolicyDialog>
{
    Q_OBJECT

public:
    ClientPoliciesTab(PageHost& host, TabObjectNames names, ClientPolicySource source, QWidget* parent = nullptr);
    ~ClientPoliciesTab() override;

protected slots:
    void policySelected(const QModelIndex& index = QModelIndex()) override;

private slots:
    void moveUpPolicy();
    void moveDownPolicy();

protected:
    void build() override;

    // Client policies apply in their order: the table lists them so, with
    // an Order column, and a new one comes last; a delete closes the gap.
    List listed() const override;
    void listFilled() override;
    void prepareNew(const veltrano::data::QClientPolicyPtr& policy) override;
    void deleted(const veltrano::data::QClientPolicyPtr& policy) override;
    void clearShown() override;
    // Only client policies move: up when a policy has the order before it,
    // down when one has the order after it.
    void prepareMenu(int row) override;

private:
    void movePolicy(int step);
    // The width of the order column: 38 pixels on a plain screen, more
    // where its header needs it.
    int orderColumnWidth() const;

    std::unique_ptr<Ui::ClientPoliciesTab> m_ui;
    QAction* m_moveUpAction = nullptr;
    QAction* m_moveDownAction = nullptr;
};

} // namespace veltrano::gui
