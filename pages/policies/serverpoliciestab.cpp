#include "serverpoliciestab.h"

#include "serverpoliciestab_tabstops.h"

#include "Page.h"
#include "PageHost.h"
#include "gateway/QPolicyModels.h"
#include "policyedits.h"
#include "policyselection.h"
#include "serverpolicydialog.h"
#include "tableviews.h"
#include "ui_serverpoliciestab.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using veltrano::data::QServerPolicyFilterProxyModel;
using veltrano::data::QServerPolicyModel;
using veltrano::data::QServerPolicyPtr;

namespace veltrano::gui {

ServerPoliciesTab::ServerPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count,
                                     ServerPolicySource source, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::ServerPoliciesTab>())
    , m_names(names)
    , m_nameCount(count)
    , m_source(std::move(source))
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

ServerPoliciesTab::~ServerPoliciesTab() = default;

void ServerPoliciesTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_serverpoliciestab);
    nameTabObjects(this, m_names, m_nameCount);
    m_hasSwitch = bool(m_source.ownPolicies);
    if (!m_hasSwitch)
        leaveOutPart(m_ui->serverPoliciesUseGateway);
    if (m_source.fieldsMargins)
        m_ui->serverPolicyFieldsLayout->setContentsMargins(*m_source.fieldsMargins);

    QTableView* view = m_ui->serverPolicyList;
    m_model = new QServerPolicyModel(this);
    m_proxy = new QServerPolicyFilterProxyModel(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSourceModel(m_model);
    setUpTableView(view);
    view->setModel(m_proxy);
    // Long names, groups and server lists give way to the Status column,
    // which stays in sight at any font size.
    fitColumnsOnFirstFill(view, 0, ColumnFit::KeepLastInView);
    view->sortByColumn(0, Qt::AscendingOrder);
    m_ui->userGroupList->setModel(&m_userGroupModel);
    connect(view, &QWidget::customContextMenuRequested, this, &ServerPoliciesTab::contextMenu);
    connect(view, &QAbstractItemView::doubleClicked, this, &ServerPoliciesTab::editPolicySpecific);
    // The details follow the selection: a current row that is not selected
    // shows none.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { policySelected(); });
    connect(m_ui->createServerPolicyButton, &QPushButton::clicked, this, &ServerPoliciesTab::createNewPolicy);
    // The details appear with the first picked policy; server texts are
    // shown as text, never as markup.
    m_ui->serverPolicyDetails->hide();
    for (QLabel* label : {m_ui->statusText, m_ui->descriptionText, m_ui->portsText, m_ui->addressesText})
        label->setTextFormat(Qt::PlainText);
    if (m_hasSwitch)
        connect(m_ui->serverPoliciesUseGateway, &QCheckBox::stateChanged, this,
                &ServerPoliciesTab::useOwnPoliciesCheckbox);

    // The actions carry the names of the page's design: they sit with the
    // page's objects.
    const QString server = m_source.actionPrefix + QStringLiteral("ServerPolicy");
    m_editAction = makeAction(tr("Edit"), server + QStringLiteral("EditAction"), &ServerPoliciesTab::editPolicy);
    m_deleteAction =
        makeAction(tr("Delete"), server + QStringLiteral("DeleteAction"), &ServerPoliciesTab::deletePolicy);
}

void ServerPoliciesTab::refill()
{
    updateList();
    fillSwitch();
}

QAction* ServerPoliciesTab::makeAction(const QString& text, const QString& name, void (ServerPoliciesTab::*slot)())
{
    auto* action = new QAction(text, page() ? static_cast<QObject*>(page()) : this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    connect(this, &QObject::destroyed, action, &QObject::deleteLater);
    return action;
}

// ---- the table --------------------------------------------------------------------

void ServerPoliciesTab::updateList()
{
    if (!m_model)
        return;
    QTableView* view = m_ui->serverPolicyList;
    const QServerPolicyPtr selected = selectedPolicy();
    m_model->setList(m_source.policies());
    view->sortByColumn(0, Qt::AscendingOrder);
    selectPolicy(view, m_proxy, m_model, selected);
    policySelected();
    view->horizontalHeader()->setStretchLastSection(true);
}

void ServerPoliciesTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind.
    if (!m_model)
        return;
    m_model->setList({});
    m_userGroupModel.setStringList({});
    for (QLabel* label : {m_ui->statusText, m_ui->descriptionText, m_ui->portsText, m_ui->addressesText})
        label->clear();
    m_ui->serverPolicyDetails->hide();
}

void ServerPoliciesTab::fillSwitch()
{
    if (!m_model || !m_hasSwitch)
        return;
    if (const std::optional<bool> own = showOwnPolicies(m_source, m_ui->serverPoliciesUseGateway))
        useOwnPolicies(*own);
}

void ServerPoliciesTab::useOwnPoliciesCheckbox(int state)
{
    const std::optional<bool> own = storeOwnPolicies(m_source, state);
    if (!own)
        return;
    useOwnPolicies(*own);
    host().updateSaveEnabled();
}

void ServerPoliciesTab::useOwnPolicies(bool own)
{
    if (!m_model)
        return;
    m_ui->serverPolicyList->setEnabled(own);
    m_ui->serverPolicyDetails->setEnabled(own);
    m_ui->createServerPolicyButton->setEnabled(own);
}

QServerPolicyPtr ServerPoliciesTab::policyAt(const QModelIndex& proxyIndex) const
{
    return policyOfRow(m_model, m_proxy, proxyIndex);
}

QServerPolicyPtr ServerPoliciesTab::selectedPolicy() const
{
    if (!m_model)
        return {};
    return veltrano::gui::selectedPolicy(m_ui->serverPolicyList, m_proxy, m_model);
}

// ---- details -----------------------------------------------------------------------

void ServerPoliciesTab::policySelected(const QModelIndex&)
{
    if (!m_model)
        return;
    const QServerPolicyPtr policy = selectedPolicy();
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
    if (!policy || !m_model)
        return;
    m_ui->statusText->setText(policy->enabled() ? tr("enabled") : tr("disabled"));
    m_ui->descriptionText->setText(policy->policyDescription());
    m_ui->portsText->setText(policy->portList().isEmpty() ? tr("any") : policy->portList());
    m_ui->addressesText->setText(policy->computerIps().isEmpty() ? tr("any")
                                                                 : policy->computerIps().join(QLatin1Char(';')));
    m_ui->serverPolicyDetails->setEnabled(true);
    m_ui->serverPolicyDetails->show();
}

// ---- create, edit, delete ---------------------------------------------------------------

void ServerPoliciesTab::createNewPolicy()
{
    if (createPolicy<ServerPolicyDialog>(m_source, host().dialogParent()))
        host().updateSaveEnabled();
}

void ServerPoliciesTab::editPolicySpecific(const QModelIndex& index)
{
    if (!editPolicyCopy<ServerPolicyDialog>(m_source, policyAt(index), host().dialogParent()))
        return;
    policySelected();
    host().updateSaveEnabled();
}

void ServerPoliciesTab::editPolicy()
{
    if (!selectedPolicy())
        return;
    editPolicySpecific(m_ui->serverPolicyList->selectionModel()->selectedRows(0).value(0));
}

void ServerPoliciesTab::deletePolicy()
{
    const QServerPolicyPtr policy = selectedPolicy();
    if (!policy)
        return;
    const SelectionClearedAfterDelete cleared(m_ui->serverPolicyList);
    policy->setLastUpdated(-1);
    m_source.refresh();
    host().updateSaveEnabled();
}

void ServerPoliciesTab::contextMenu(const QPoint&)
{
    if (!selectedPolicy())
        return;
    QMenu menu(host().dialogParent());
    menu.addAction(m_editAction);
    menu.addAction(m_deleteAction);
    menu.exec(QCursor::pos());
}

// ---- widgets ---------------------------------------------------------------------------

QTableView* ServerPoliciesTab::list() const
{
    return m_ui->serverPolicyList;
}

QFrame* ServerPoliciesTab::details() const
{
    return m_ui->serverPolicyDetails;
}

QPushButton* ServerPoliciesTab::createButton() const
{
    return m_ui->createServerPolicyButton;
}

QFormLayout* ServerPoliciesTab::fieldsLayout() const
{
    return m_ui->serverPolicyFieldsLayout;
}

QCheckBox* ServerPoliciesTab::useGateway() const
{
    return m_hasSwitch ? m_ui->serverPoliciesUseGateway : nullptr;
}

} // namespace veltrano::gui
