#include "serverlisttab.h"

#include "serverlisttab_tabstops.h"

#include "gatewayservereditdialog.h"
#include "tableviews.h"
#include "listmenu.h"
#include "terminalservereditdialog.h"
#include "webaccesstabnames.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "ui_serverlisttab.h"

#include "webaccess/QResourceData.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QVLWSAgentData.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;
using veltrano::gui::rdwebaccess::GatewayServerEditDialog;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;

// ---- what both tabs share ---------------------------------------------------------

ServerListTab::ServerListTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent)
    : PageTab(host, parent)
    , m_names(names)
    , m_nameCount(count)
{
    // The first row names the tab itself: it carries the page's name before
    // its form is set up.
    setObjectName(QLatin1String(names[0].page));
}

ServerListTab::~ServerListTab() = default;

QTableView* ServerListTab::view() const
{
    return m_ui->serverList;
}

QPushButton* ServerListTab::addButton() const
{
    return m_ui->serverAddButton;
}

QPushButton* ServerListTab::deleteButton() const
{
    return m_ui->serverDeleteButton;
}

QPushButton* ServerListTab::editButton() const
{
    return m_ui->serverEditButton;
}

void ServerListTab::build()
{
    m_ui = std::make_unique<Ui::ServerListTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_serverlisttab);
    nameTabObjects(this, m_names, m_nameCount);

    QTableView* list = view();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ServerListTab::customMenuRequested);
    // The first fill gives the view its model and so its selection model.
    updateList();
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ServerListTab::selectionChanged);
    connect(list, &QAbstractItemView::doubleClicked, this, &ServerListTab::editServer);
    enableWithSelection(list, {deleteButton(), editButton()});
    connect(addButton(), &QPushButton::clicked, this, &ServerListTab::addServer);
    connect(deleteButton(), &QPushButton::clicked, this, &ServerListTab::deleteServer);
    connect(editButton(), &QPushButton::clicked, this, &ServerListTab::editServer);

    m_menu = new QMenu(host().dialogParent());
    m_editAction = new QAction(tr("Edit"), this);
    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    customMenuInit();
}

void ServerListTab::refill()
{
    if (context()->isWebAccessSupported())
        updateList();
}

void ServerListTab::sessionEnded()
{
    fillList(false);
}

void ServerListTab::updateList()
{
    fillList(true);
    host().fillers().rdwaUpdateOverview();
}

void ServerListTab::selectionChanged()
{
    updateSelectionButtons(view());
}

void ServerListTab::customMenuInit()
{
    connect(m_editAction, &QAction::triggered, this, &ServerListTab::editServer);
    connect(m_addAction, &QAction::triggered, this, &ServerListTab::addServer);
    connect(m_deleteAction, &QAction::triggered, this, &ServerListTab::deleteServer);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(view(), m_editAction, m_deleteAction);
}

void ServerListTab::customMenuRequested(const QPoint& pos)
{
    if (!hasCurrentServer())
        return;
    m_menu->clear();
    // Adding is offered by the Add button only.
    m_addAction->setEnabled(false);
    m_editAction->setEnabled(true);
    m_deleteAction->setEnabled(true);
    m_menu->addAction(m_addAction);
    m_menu->addAction(m_editAction);
    m_menu->addAction(m_deleteAction);
    popupListMenu(m_menu, view(), pos);
}

void ServerListTab::refuseDelete(const QString& text) const
{
    QMessageBox box(host().dialogParent());
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.exec();
}

template <class Model, class Proxy>
void ServerListTab::fill(Model*& model, Proxy*& proxy, const typename Model::List& list)
{
    fillListTable(view(), model, proxy, list, this);
}

template <class Model, class Proxy>
auto ServerListTab::currentServer(Model* model, Proxy* proxy) const
{
    using Item = typename Model::Item;
    return model ? model->itemAt(selectedSourceIndex(view(), proxy)) : Item();
}

template <class Editor, class Data>
bool ServerListTab::runEditor(Data& server) const
{
    Editor editor(&server, host().dialogParent());
    return editor.exec() == QDialog::Accepted;
}

template <class Editor, class Model, class Proxy, class Refresh>
void ServerListTab::editCurrent(Model* model, Proxy* proxy, Refresh refresh)
{
    const auto cached = currentServer(model, proxy);
    if (!cached)
        return;
    auto copy = *cached;
    if (!runEditor<Editor>(copy) || copy == *cached)
        return;
    *cached = copy;
    cached->setLastUpdated(0);
    refresh();
    host().updateSaveEnabled();
}

// ---- remote desktop servers -------------------------------------------------------

TerminalServersTab::TerminalServersTab(PageHost& host, QWidget* parent)
    : ServerListTab(host, kTerminalServersNames, parent)
{
}

TerminalServersTab::~TerminalServersTab() = default;

void TerminalServersTab::fillList(bool fromCache)
{
    fill(m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel,
         fromCache ? context()->rdwaTerminalServers() : QList<QTerminalServerDataPtr>());
}

bool TerminalServersTab::hasCurrentServer() const
{
    return bool(currentServer(m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel));
}

void TerminalServersTab::rdwaUpdateTerminalServerList()
{
    updateList();
}

void TerminalServersTab::rdwaSelectionChangedTerminalServer(const QItemSelection&, const QItemSelection&)
{
    selectionChanged();
}

void TerminalServersTab::rdwaTerminalServerCustomMenuInit()
{
    customMenuInit();
}

void TerminalServersTab::rdwaTerminalServerCustomMenuRequested(const QPoint& pos)
{
    customMenuRequested(pos);
}

void TerminalServersTab::rdwaStartAddTerminalServer()
{
    QTerminalServerData server;
    if (!runEditor<TerminalServerEditDialog>(server))
        return;
    // Gives the server its temporary id, refills the tab and enables Save.
    context()->rdwaAddTerminalServer(server);
    host().updateSaveEnabled();
}

void TerminalServersTab::rdwaStartEditTerminalServer()
{
    editCurrent<TerminalServerEditDialog>(m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel,
                                          [] { context()->rdwaRefreshTerminalServersIfModified(); });
}

void TerminalServersTab::rdwaStartDeleteTerminalServer()
{
    const QTerminalServerDataPtr server = currentServer(m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel);
    if (!server)
        return;
    QList<QResourceDataPtr> users;
    if (context()->rdwaResourcesUsingTerminalServer(server, users)) {
        QString titles;
        for (const QResourceDataPtr& resource : qAsConst(users))
            titles += resource->title().toHtmlEscaped() + QStringLiteral("<br>");
        refuseDelete(tr("The terminal server <b>[%1]</b> is used by following resources:<br><br><b>%2</b><br>The "
                        "terminal server can only be removed, if it is not used anywhere!")
                         .arg(server->title().toHtmlEscaped(), titles));
        return;
    }
    const SelectionClearedAfterDelete cleared(view());
    server->setLastUpdated(-1);
    context()->rdwaRefreshTerminalServersIfModified();
    host().updateSaveEnabled();
}

void TerminalServersTab::addServer()
{
    rdwaStartAddTerminalServer();
}

void TerminalServersTab::editServer()
{
    rdwaStartEditTerminalServer();
}

void TerminalServersTab::deleteServer()
{
    rdwaStartDeleteTerminalServer();
}

// ---- RD Gateway servers -----------------------------------------------------------

GatewayServersTab::GatewayServersTab(PageHost& host, QWidget* parent)
    : ServerListTab(host, kGatewayServersNames, parent)
{
}

GatewayServersTab::~GatewayServersTab() = default;

void GatewayServersTab::fillList(bool fromCache)
{
    fill(m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel,
         fromCache ? context()->rdwaGatewayServers() : QList<QGatewayServerDataPtr>());
}

bool GatewayServersTab::hasCurrentServer() const
{
    return bool(currentServer(m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel));
}

void GatewayServersTab::rdwaUpdateGatewayServerList()
{
    updateList();
}

void GatewayServersTab::rdwaSelectionChangedGatewayServer(const QItemSelection&, const QItemSelection&)
{
    selectionChanged();
}

void GatewayServersTab::rdwaGatewayServerCustomMenuInit()
{
    customMenuInit();
}

void GatewayServersTab::rdwaGatewayServerCustomMenuRequested(const QPoint& pos)
{
    customMenuRequested(pos);
}

void GatewayServersTab::rdwaStartAddGatewayServer()
{
    QGatewayServerData server;
    if (!runEditor<GatewayServerEditDialog>(server))
        return;
    context()->rdwaAddGatewayServer(server);
    host().updateSaveEnabled();
}

void GatewayServersTab::rdwaStartEditGatewayServer()
{
    editCurrent<GatewayServerEditDialog>(m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel,
                                         [] { context()->rdwaRefreshGatewayServersIfModified(); });
}

void GatewayServersTab::rdwaStartDeleteGatewayServer()
{
    const QGatewayServerDataPtr server = currentServer(m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel);
    if (!server)
        return;
    QList<QResourceDataPtr> resources;
    QList<QVLWSAgentDataPtr> agents;
    if (context()->rdwaUsersOfGatewayServer(server, resources, agents)) {
        QString resourceText;
        for (const QResourceDataPtr& resource : qAsConst(resources))
            resourceText += QStringLiteral("<br>") + resource->title().toHtmlEscaped();
        QString agentText;
        for (const QVLWSAgentDataPtr& agent : qAsConst(agents))
            agentText += QStringLiteral("<br>") + agent->host().toHtmlEscaped() + QLatin1Char(':')
                + QString::number(agent->port());
        refuseDelete(tr("The gateway server <b>[%1]</b> is used by following resources:<br><b>%2</b><br><br>and "
                        "VLWSAgents:<br><b>%3</b><br><br>The gateway server can only be removed, if it is not used "
                        "anywhere!")
                         .arg(server->title().toHtmlEscaped(), resourceText, agentText));
        return;
    }
    const SelectionClearedAfterDelete cleared(view());
    server->setLastUpdated(-1);
    context()->rdwaRefreshGatewayServersIfModified();
    host().updateSaveEnabled();
}

void GatewayServersTab::addServer()
{
    rdwaStartAddGatewayServer();
}

void GatewayServersTab::editServer()
{
    rdwaStartEditGatewayServer();
}

void GatewayServersTab::deleteServer()
{
    rdwaStartDeleteGatewayServer();
}

} // namespace veltrano::gui::webaccess
