// The "Client Policies" and "Server Policies" tabs: the web client's own
// connection and resource policies, or the RD Gateway's. Edits change the
// cached lists and their change markers; Save writes them.

#include "webclientpage.h"

#include "gateway/columnfit.h"
#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "gateway/QPolicyModels.h"
#include "policyorder.h"
#include "tableselection.h"
#include "ui_mainwindow.h"
#include "webclient/QServerConfig.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>

namespace veltrano::gui::webclient {

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyFilterProxyModel;
using veltrano::data::QClientPolicyModel;
using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicy;
using veltrano::data::QServerPolicyFilterProxyModel;
using veltrano::data::QServerPolicyModel;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdwebclient::QServerConfigPtr;

namespace {

bool isChecked(int state)
{
    return state != Qt::Unchecked;
}

QString methodsText(quint8 methods)
{
    switch (methods) {
    case QClientPolicy::MethodEither:
        return WebClientPage::tr("password or smart card");
    case QClientPolicy::MethodPassword:
        return WebClientPage::tr("password");
    case QClientPolicy::MethodSmartCard:
        return WebClientPage::tr("smartcard");
    default:
        return QString();
    }
}

QString devicesText(quint8 redirection, qint16 options)
{
    if (redirection == QClientPolicy::RedirectCustom) {
        struct Device {
            qint16 bit;
            const char* name;
        };
        static const Device devices[] = {
            {QClientPolicy::Drives, QT_TRANSLATE_NOOP("veltrano::gui::webclient::WebClientPage", "Drives")},
            {QClientPolicy::Clipboard, QT_TRANSLATE_NOOP("veltrano::gui::webclient::WebClientPage", "Clipboard")},
            {QClientPolicy::Printers, QT_TRANSLATE_NOOP("veltrano::gui::webclient::WebClientPage", "Printers")},
            {QClientPolicy::SerialPorts, QT_TRANSLATE_NOOP("veltrano::gui::webclient::WebClientPage", "SerialPorts")},
            {QClientPolicy::PlugAndPlay,
             QT_TRANSLATE_NOOP("veltrano::gui::webclient::WebClientPage", "Plug and Play devices")},
        };
        QStringList names;
        for (const Device& device : devices) {
            if (options & device.bit)
                names << WebClientPage::tr(device.name);
        }
        return names.join(QLatin1Char(','));
    }
    if (redirection == QClientPolicy::RedirectAll)
        return WebClientPage::tr("None (device redirection is allowed for all client devices)");
    return WebClientPage::tr("All (device redirection is not allowed for any client devices)");
}

} // namespace

void WebClientPage::initPolicies()
{
    Ui_MainWindow* form = ui();

    QTableView* clients = form->webclientClientPoliciesList;
    connect(clients, &QTableView::customContextMenuRequested, this, &WebClientPage::rdwcClientPolicyContextMenu);
    connect(clients, &QTableView::clicked, this, &WebClientPage::rdwcClientPolicySelected);
    connect(clients, &QTableView::doubleClicked, this, &WebClientPage::rdwcEditClientPolicySpecific);
    connect(form->webclientClientPoliciesCreatePushButton, &QPushButton::clicked, this,
            &WebClientPage::rdwcCreateNewClientPolicy);
    m_rdwcClientPolicyDeleteAction = new QAction(tr("Delete"), this);
    m_rdwcClientPolicyEditAction = new QAction(tr("Edit"), this);
    m_rdwcClientPolicyMoveUpAction = new QAction(tr("Move up"), this);
    m_rdwcClientPolicyMoveDownAction = new QAction(tr("Move down"), this);
    connect(m_rdwcClientPolicyDeleteAction, &QAction::triggered, this, &WebClientPage::rdwcDeleteClientPolicy);
    connect(m_rdwcClientPolicyEditAction, &QAction::triggered, this, &WebClientPage::rdwcEditClientPolicy);
    connect(m_rdwcClientPolicyMoveUpAction, &QAction::triggered, this, &WebClientPage::rdwcMoveUpClientPolicy);
    connect(m_rdwcClientPolicyMoveDownAction, &QAction::triggered, this, &WebClientPage::rdwcMoveDownClientPolicy);
    connect(form->webclientClientPoliciesUseGatewayCheckBox, &QCheckBox::stateChanged, this,
            &WebClientPage::rdwcClientPoliciesUseGatewayCheckbox);

    QTableView* servers = form->webclientServerPoliciesList;
    connect(servers, &QTableView::customContextMenuRequested, this, &WebClientPage::rdwcServerPolicyContextMenu);
    connect(servers, &QTableView::clicked, this, &WebClientPage::rdwcServerPolicySelected);
    connect(servers, &QTableView::doubleClicked, this, &WebClientPage::rdwcEditServerPolicySpecific);
    m_rdwcServerPolicyDeleteAction = new QAction(tr("Delete"), this);
    m_rdwcServerPolicyEditAction = new QAction(tr("Edit"), this);
    connect(m_rdwcServerPolicyDeleteAction, &QAction::triggered, this, &WebClientPage::rdwcDeleteServerPolicy);
    connect(m_rdwcServerPolicyEditAction, &QAction::triggered, this, &WebClientPage::rdwcEditServerPolicy);
    connect(form->webclientServerPoliciesCreatePushButton, &QPushButton::clicked, this,
            &WebClientPage::rdwcCreateNewServerPolicy);
    connect(form->webclientServerPoliciesUseGatewayCheckBox, &QCheckBox::stateChanged, this,
            &WebClientPage::rdwcServerPoliciesUseGatewayCheckbox);
    form->webclientServerPoliciesStatusFrame->hide();

    // Policy texts come from the server and are shown as they are.
    form->webclientClientPoliciesSummary->setOpenLinks(false);
    for (QLabel* label : {form->webclientServerPoliciesStatusTextLabel, form->webclientServerPoliciesDescriptionTextLabel,
                          form->webclientServerPoliciesAllowedServerTextLabel,
                          form->webclientServerPoliciesAllowedPortTextLabel})
        label->setTextFormat(Qt::PlainText);
}

// ---- use the gateway's policies or the own ones -----------------------------------------

void WebClientPage::rdwcClientPoliciesUseGatewayCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    cfg->setUseGatewayClientPolicies(!isChecked(state));
    rdwcClientPoliciesUseGateway(isChecked(state));
    host().updateSaveEnabled();
}

void WebClientPage::rdwcServerPoliciesUseGatewayCheckbox(int state)
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    cfg->setUseGatewayServerPolicies(!isChecked(state));
    rdwcServerPoliciesUseGateway(isChecked(state));
    host().updateSaveEnabled();
}

void WebClientPage::rdwcClientPoliciesUseGateway(bool enabled)
{
    ui()->webclientClientPoliciesList->setEnabled(enabled);
    ui()->webclientClientPoliciesSummary->setEnabled(enabled);
    ui()->webclientClientPoliciesCreatePushButton->setEnabled(enabled);
}

void WebClientPage::rdwcServerPoliciesUseGateway(bool enabled)
{
    ui()->webclientServerPoliciesList->setEnabled(enabled);
    ui()->webclientServerPoliciesStatusFrame->setEnabled(enabled);
    ui()->webclientServerPoliciesCreatePushButton->setEnabled(enabled);
}

// ---- fillers -----------------------------------------------------------------------------

void WebClientPage::rdwcUpdateClientPolicyList()
{
    QList<QClientPolicyPtr> list = context()->rdwcClientPolicies();
    std::sort(list.begin(), list.end(), veltrano::gui::policyOrderLessThan);

    QTableView* view = ui()->webclientClientPoliciesList;
    // The selection stays on its policies, wherever a move or an edit puts
    // them.
    QList<const void*> selected;
    if (m_rdwcClientPolicyModel) {
        selected = selectedEntries(view, m_rdwcClientPolicyProxy, m_rdwcClientPolicyModel);
        m_rdwcClientPolicyModel->setList(list);
    } else {
        m_rdwcClientPolicyModel = new QClientPolicyModel(list, this);
        m_rdwcClientPolicyProxy = new QClientPolicyFilterProxyModel(this);
        m_rdwcClientPolicyProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        m_rdwcClientPolicyProxy->setSourceModel(m_rdwcClientPolicyModel);
        view->setModel(m_rdwcClientPolicyProxy);
        fitColumnsOnFirstFill(view);
    }
    view->sortByColumn(0, Qt::AscendingOrder);
    selectEntries(view, m_rdwcClientPolicyProxy, m_rdwcClientPolicyModel, selected);
    view->setColumnWidth(0, static_cast<int>(38 * host().dialogParent()->devicePixelRatioF()));
    view->horizontalHeader()->setStretchLastSection(true);
}

void WebClientPage::rdwcUpdateServerPolicyList()
{
    const QList<QServerPolicyPtr> list = context()->rdwcServerPolicies();
    QTableView* view = ui()->webclientServerPoliciesList;
    QList<const void*> selected;
    if (m_rdwcServerPolicyModel) {
        selected = selectedEntries(view, m_rdwcServerPolicyProxy, m_rdwcServerPolicyModel);
        m_rdwcServerPolicyModel->setList(list);
    } else {
        m_rdwcServerPolicyModel = new QServerPolicyModel(list, this);
        m_rdwcServerPolicyProxy = new QServerPolicyFilterProxyModel(this);
        m_rdwcServerPolicyProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        m_rdwcServerPolicyProxy->setSourceModel(m_rdwcServerPolicyModel);
        view->setModel(m_rdwcServerPolicyProxy);
        fitColumnsOnFirstFill(view, 0);
    }
    view->sortByColumn(0, Qt::AscendingOrder);
    selectEntries(view, m_rdwcServerPolicyProxy, m_rdwcServerPolicyModel, selected);
    view->horizontalHeader()->setStretchLastSection(true);
}

QClientPolicyPtr WebClientPage::clientPolicyAt(const QModelIndex& proxyIndex) const
{
    if (!m_rdwcClientPolicyModel || proxyIndex.model() != m_rdwcClientPolicyProxy)
        return QClientPolicyPtr();
    const QModelIndex source = m_rdwcClientPolicyProxy->mapToSource(proxyIndex);
    if (!source.isValid())
        return QClientPolicyPtr();
    return source.data(QClientPolicyModel::PolicyRole).value<QClientPolicyPtr>();
}

QServerPolicyPtr WebClientPage::serverPolicyAt(const QModelIndex& proxyIndex) const
{
    if (!m_rdwcServerPolicyModel || proxyIndex.model() != m_rdwcServerPolicyProxy)
        return QServerPolicyPtr();
    const QModelIndex source = m_rdwcServerPolicyProxy->mapToSource(proxyIndex);
    if (!source.isValid())
        return QServerPolicyPtr();
    return source.data(QServerPolicyModel::PolicyRole).value<QServerPolicyPtr>();
}

// ---- details -------------------------------------------------------------------------------

void WebClientPage::rdwcClientPolicySelected(const QModelIndex&)
{
    const QClientPolicyPtr policy = clientPolicyAt(ui()->webclientClientPoliciesList->currentIndex());
    if (!policy)
        return;
    const QString groups = policy->userGroupMemebership().join(QLatin1Char(','));
    const QStringList clientList = policy->clientComputerGroupMembership();
    const QString clients = clientList.isEmpty() ? QStringLiteral("any") : clientList.join(QLatin1Char(','));
    const QString summary =
        tr("<b>If the User is member of the following groups:</b><br/>%1<br/><b>and the client computer IP address "
           "matches the following IP addresses / ranges:</b><br/>%2<br/><b>and uses the following supported Windows "
           "authentication methods:</b><br/>%3<br/><b>then allow the user to connect to this RD Gateway server and "
           "disable device redirection for the following client devices:</b><br/>%4")
            .arg(groups.toHtmlEscaped(), clients.toHtmlEscaped(), methodsText(policy->methodes()).toHtmlEscaped(),
                 devicesText(policy->redirection(), policy->customDeviceOptions()).toHtmlEscaped());
    ui()->webclientClientPoliciesSummary->setText(summary);
}

void WebClientPage::rdwcServerPolicySelected(const QModelIndex&)
{
    const QServerPolicyPtr policy = serverPolicyAt(ui()->webclientServerPoliciesList->currentIndex());
    if (!policy)
        return;
    m_rdwcServerPolicyGroupsModel.setStringList(policy->userGroups());
    ui()->webclientServerPoliciesUserGroupList->setModel(&m_rdwcServerPolicyGroupsModel);
    rdwcUpdateSelectedServerPolicy(policy);
}

void WebClientPage::rdwcUpdateSelectedServerPolicy(const QServerPolicyPtr& policy)
{
    if (!policy)
        return;
    Ui_MainWindow* form = ui();
    form->webclientServerPoliciesStatusTextLabel->setText(policy->enabled() ? tr("enabled") : tr("disabled"));
    form->webclientServerPoliciesDescriptionTextLabel->setText(policy->policyDescription());
    form->webclientServerPoliciesAllowedPortTextLabel->setText(policy->portList().isEmpty() ? tr("any")
                                                                                            : policy->portList());
    form->webclientServerPoliciesAllowedServerTextLabel->setText(
        policy->computerIps().isEmpty() ? tr("any") : policy->computerIps().join(QLatin1Char(';')));
    form->webclientServerPoliciesStatusFrame->setEnabled(true);
    form->webclientServerPoliciesStatusFrame->show();
}

// ---- order, delete, menus ---------------------------------------------------------------------

void WebClientPage::swapClientPolicyOrder(int delta)
{
    const QClientPolicyPtr current = clientPolicyAt(ui()->webclientClientPoliciesList->currentIndex());
    if (!current)
        return;
    const int order = current->policyOrder();
    const QClientPolicyPtr neighbour = clientPolicyByOrder(context()->rdwcClientPolicies(), order + delta);
    if (!neighbour || neighbour == current)
        return;
    current->setPolicyOrder(static_cast<qint16>(order + delta));
    current->setLastUpdated(0);
    neighbour->setPolicyOrder(static_cast<qint16>(order));
    neighbour->setLastUpdated(0);
    context()->rdwcRefreshClientPoliciesIfModified();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcMoveUpClientPolicy()
{
    swapClientPolicyOrder(-1);
}

void WebClientPage::rdwcMoveDownClientPolicy()
{
    swapClientPolicyOrder(+1);
}

void WebClientPage::rdwcDeleteClientPolicy()
{
    const QClientPolicyPtr current = clientPolicyAt(ui()->webclientClientPoliciesList->currentIndex());
    if (!current)
        return;
    current->setLastUpdated(-1);
    // The policies behind it close the gap, up to the first missing order.
    const QList<QClientPolicyPtr> policies = context()->rdwcClientPolicies();
    for (int order = current->policyOrder();; ++order) {
        const QClientPolicyPtr next = clientPolicyByOrder(policies, order + 1);
        if (!next)
            break;
        next->setPolicyOrder(static_cast<qint16>(order));
        next->setLastUpdated(0);
    }
    context()->rdwcRefreshClientPoliciesIfModified();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcDeleteServerPolicy()
{
    const QServerPolicyPtr current = serverPolicyAt(ui()->webclientServerPoliciesList->currentIndex());
    if (!current)
        return;
    current->setLastUpdated(-1);
    context()->rdwcRefreshServerPoliciesIfModified();
    host().updateSaveEnabled();
}

void WebClientPage::rdwcClientPolicyContextMenu(const QPoint&)
{
    QTableView* view = ui()->webclientClientPoliciesList;
    const QModelIndex current = view->currentIndex();
    if (!clientPolicyAt(current))
        return;
    m_rdwcClientPolicyMoveUpAction->setEnabled(current.row() > 0);
    m_rdwcClientPolicyMoveDownAction->setEnabled(current.row() < m_rdwcClientPolicyProxy->rowCount() - 1);
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdwcClientPolicyEditAction);
    menu.addAction(m_rdwcClientPolicyDeleteAction);
    menu.addAction(m_rdwcClientPolicyMoveUpAction);
    menu.addAction(m_rdwcClientPolicyMoveDownAction);
    menu.exec(QCursor::pos());
}

void WebClientPage::rdwcServerPolicyContextMenu(const QPoint&)
{
    if (!serverPolicyAt(ui()->webclientServerPoliciesList->currentIndex()))
        return;
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdwcServerPolicyEditAction);
    menu.addAction(m_rdwcServerPolicyDeleteAction);
    menu.exec(QCursor::pos());
}

// ---- overview links ------------------------------------------------------------------------------

void WebClientPage::rdwcSwitch2ClientPolicies()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    if (cfg->useGatewayClientPolicies()) {
        host().fillers().rdgwUpdateClientPolicyList();
        host().switchToPage(veltrano::gui::GatewayClientPolicies);
        return;
    }
    rdwcUpdateClientPolicyList();
    ui()->webclientTabWidget->setCurrentIndex(ClientPoliciesTab);
}

void WebClientPage::rdwcSwitch2ServerPolicies()
{
    const QServerConfigPtr cfg = config();
    if (!cfg)
        return;
    if (cfg->useGatewayServerPolicies()) {
        host().fillers().rdgwUpdateServerPolicyList();
        host().switchToPage(veltrano::gui::GatewayServerPolicies);
        return;
    }
    rdwcUpdateServerPolicyList();
    ui()->webclientTabWidget->setCurrentIndex(ServerPoliciesTab);
}

} // namespace veltrano::gui::webclient
