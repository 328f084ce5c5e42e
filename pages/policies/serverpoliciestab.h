#pragma once

// The Server Policies tab the RD Gateway and the RD Web Client pages share
// (PolicyTab): the table of the page's server policies by name, the details
// of the picked one and the button that creates one; on the web client also
// the switch between its own policies and the gateway's. Delete marks the
// cached policy; Save writes it. The details stay empty until a policy is
// picked.
// Its form is one for both pages; each page passes the names its objects
// bear on it (a part it gives no name is not on its tab) and where its
// policies live (ServerPolicySource).

#include "gateway/QPolicyModels.h"
#include "policytab.h"
#include "serverpolicydialog.h"
#include "shownstringlistmodel.h"

#include <memory>

namespace Ui {
class ServerPoliciesTab;
}

namespace veltrano::gui {

class ServerPoliciesTab
    : public PolicyTabOf<veltrano::data::QServerPolicyModel, veltrano::data::QServerPolicyFilterProxyModel,
                         ServerPolicyDialog>
{
    Q_OBJECT

public:
    ServerPoliciesTab(PageHost& host, TabObjectNames names, ServerPolicySource source, QWidget* parent = nullptr);
    ~ServerPoliciesTab() override;

protected slots:
    void policySelected(const QModelIndex& index = QModelIndex()) override;

private slots:
    void updateSelectedPolicy(const veltrano::data::QServerPolicyPtr& policy);

protected:
    void build() override;
    void clearShown() override;

private:
    std::unique_ptr<Ui::ServerPoliciesTab> m_ui;
    ShownStringListModel m_userGroupModel;
};

} // namespace veltrano::gui
