/*
 * Fills the details panel beside the server policy table from the selected policy. build() sets up
 * the form and hands its widgets to the base class, leaving the panel hidden. After that,
 * policySelected() loads the user groups and passes the policy to updateSelectedPolicy(), which
 * writes the labels and shows the panel. clearShown() empties and hides it again.
 */
#include "serverpoliciestab.h"

#include "serverpoliciestab_tabstops.h"

#include "ui_serverpoliciestab.h"

#include "QDataDisplay.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QListView>

using veltrano::data::QServerPolicyPtr;

namespace veltrano::gui {

ServerPoliciesTab::ServerPoliciesTab(PageHost& host, TabObjectNames names, ServerPolicySource source, QWidget* parent)
    : PolicyTabOf(host, names, std::move(source), parent)
    , m_ui(std::make_unique<Ui::ServerPoliciesTab>())
{
}

// Defined here because the unique_ptr to the form needs its complete type, which the header only
// forward declares.
ServerPoliciesTab::~ServerPoliciesTab() = default;

void ServerPoliciesTab::build()
{
    // Must come first: it creates the widgets that the rest of build() uses.
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_serverpoliciestab);
    // Server policies have no order: every column but the last may give way.
    setUpParts({m_ui->serverPolicyList, m_ui->serverPolicyDetails, m_ui->createServerPolicyButton,
                m_ui->serverPoliciesUseGateway, 0, "Server"});
    if (source().fieldsMargins)
        m_ui->serverPolicyFieldsLayout->setContentsMargins(*source().fieldsMargins);
    // Attached once; later selections only replace the model's strings.
    m_ui->userGroupList->setModel(&m_userGroupModel);
    // The details appear with the first picked policy; server texts are
    // shown as text, never as markup.
    m_ui->serverPolicyDetails->hide();
    for (QLabel* label : {m_ui->statusText, m_ui->descriptionText, m_ui->portsText, m_ui->addressesText})
        label->setTextFormat(Qt::PlainText);
}

// Needs build() to have run, as the labels are used here without a hasParts() check.
void ServerPoliciesTab::clearShown()
{
    m_userGroupModel.setStringList({});
    for (QLabel* label : {m_ui->statusText, m_ui->descriptionText, m_ui->portsText, m_ui->addressesText})
        label->clear();
    m_ui->serverPolicyDetails->hide();
}

// ---- details -----------------------------------------------------------------------

void ServerPoliciesTab::policySelected(const QModelIndex&)
{
    if (!hasParts())
        return;
    const QServerPolicyPtr policy = selectedPolicy();
    // Without a selection the labels keep their old texts, hidden with the panel; clearShown() is
    // what empties them.
    if (!policy) {
        m_userGroupModel.setStringList({});
        m_ui->serverPolicyDetails->hide();
        return;
    }
    m_userGroupModel.setStringList(policy->userGroups());
    updateSelectedPolicy(policy);
}

void ServerPoliciesTab::updateSelectedPolicy(const QServerPolicyPtr& policy)
{
    if (!policy || !hasParts())
        return;
    m_ui->statusText->setText(policy->enabled() ? tr("enabled") : tr("disabled"));
    // A text of megabytes is shown by its start, as a cell shows it.
    using veltrano::data::shownInCell;
    m_ui->descriptionText->setText(shownInCell(policy->policyDescription()));
    // An empty port list means no restriction, so it reads "any", while "3389" is shown as it is.
    m_ui->portsText->setText(policy->portList().isEmpty() ? tr("any") : shownInCell(policy->portList()));
    m_ui->addressesText->setText(policy->computerIps().isEmpty()
                                     ? tr("any")
                                     : shownInCell(policy->computerIps(), QStringLiteral(";")));
    m_ui->serverPolicyDetails->setEnabled(true);
    m_ui->serverPolicyDetails->show();
}

} // namespace veltrano::gui
