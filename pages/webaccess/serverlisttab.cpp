/*
 * Builds one form for both server lists and supplies the calls in which the two kinds differ. The
 * base class connects buttons, double click, row keys and context menu to the same virtual add,
 * edit and delete, whose shared steps are in the header's template. Those steps call back here:
 * cached() feeds the table, added() and changed() pass an accepted change to the application
 * context, and refusesDelete() can stop a deletion. The form and the actions exist only once
 * build() has run, so view() and the button accessors depend on it.
 */
#include "serverlisttab.h"

#include "serverlisttab_tabstops.h"

#include "gatewayservereditdialog.h"
#include "rowactions.h"
#include "listmenu.h"
#include "terminalservereditdialog.h"
#include "webaccesstabnames.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "ui_serverlisttab.h"

#include "webaccess/QResourceData.h"
#include "webaccess/QVLWSAgentData.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;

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

// Defined here because the header only forward-declares the form class, and unique_ptr needs the
// complete type to delete it.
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
    // Has to follow setupUi(), which creates the objects to be named. Both tabs instantiate the
    // same form, so the table passed to the constructor is what tells their objects apart.
    nameTabObjects(this, m_names, m_nameCount);

    QTableView* list = view();
    // Edit and delete work on the one server that currentServer() returns, so more than one
    // selected row would have no meaning here.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ServerListTab::customMenuRequested);
    // The first fill gives the view its model and so its selection model;
    // the buttons follow the selection from then on.
    updateList();
    connect(list, &QAbstractItemView::doubleClicked, this, &ServerListTab::editServer);
    enableWithSelection(list, {deleteButton(), editButton()});
    connect(addButton(), &QPushButton::clicked, this, &ServerListTab::addServer);
    connect(deleteButton(), &QPushButton::clicked, this, &ServerListTab::deleteServer);
    connect(editButton(), &QPushButton::clicked, this, &ServerListTab::editServer);

    m_menu = new QMenu(host().dialogParent());
    m_editAction = new QAction(tr("Edit"), this);
    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    connect(m_editAction, &QAction::triggered, this, &ServerListTab::editServer);
    connect(m_addAction, &QAction::triggered, this, &ServerListTab::addServer);
    connect(m_deleteAction, &QAction::triggered, this, &ServerListTab::deleteServer);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(view(), m_editAction, m_deleteAction);
}

void ServerListTab::refill()
{
    // Without web access support the list and the overview stay as they are. The first fill in
    // build() does not go through this check.
    if (context()->isWebAccessSupported())
        updateList();
}

void ServerListTab::sessionEnded()
{
    // An empty list takes the same path as a normal fill, so the cache is not read. Unlike
    // updateList(), this leaves the overview's count alone.
    fillList(false);
}

void ServerListTab::updateList()
{
    fillList(true);
    host().fillers().rdwaUpdateOverview();
}

void ServerListTab::customMenuRequested(const QPoint& pos)
{
    // The selected row decides, not the position of the click. With no server selected no menu
    // opens, which is why Edit and Delete can be enabled below without another check.
    if (!hasCurrentServer())
        return;
    // clear() deletes only actions the menu owns. These three belong to the tab, so they survive
    // and can be added again for each popup.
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
    // exec() blocks until the box is closed, so refusesDelete() returns to deleteServer() only
    // after the message has been dismissed.
    QMessageBox box(host().dialogParent());
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.exec();
}

// ---- remote desktop servers -------------------------------------------------------

TerminalServersTab::TerminalServersTab(PageHost& host, QWidget* parent)
    : ServerListTabOf(host, kTerminalServersNames, parent)
{
}

TerminalServersTab::~TerminalServersTab() = default;

TerminalServersTab::List TerminalServersTab::cached() const
{
    return context()->rdwaTerminalServers();
}

void TerminalServersTab::added(Data& server)
{
    context()->rdwaAddTerminalServer(server);
}

void TerminalServersTab::changed()
{
    // Called after lastUpdated was set to 0 or -1 on the cached server, so the context already
    // holds the change.
    context()->rdwaRefreshTerminalServersIfModified();
}

bool TerminalServersTab::refusesDelete(const Ptr& server) const
{
    QList<QResourceDataPtr> users;
    // False lets deleteServer() go on and mark the server as deleted.
    if (!context()->rdwaResourcesUsingTerminalServer(server, users))
        return false;
    QString titles;
    // Each title ends with a break: "A&B" and "C" become "A&amp;B<br>C<br>". The break that
    // follows %2 in the message then leaves a blank line before its last sentence.
    for (const QResourceDataPtr& resource : qAsConst(users))
        titles += resource->title().toHtmlEscaped() + QStringLiteral("<br>");
    // Both values go into one arg() call, which replaces them in a single pass. A server title
    // that itself contains "%2" is therefore shown as it is, and not filled with the resource
    // titles.
    refuseDelete(tr("The terminal server <b>[%1]</b> is used by following resources:<br><br><b>%2</b><br>The "
                    "terminal server can only be removed, if it is not used anywhere!")
                     .arg(server->title().toHtmlEscaped(), titles));
    return true;
}

// ---- RD Gateway servers -----------------------------------------------------------

GatewayServersTab::GatewayServersTab(PageHost& host, QWidget* parent)
    : ServerListTabOf(host, kGatewayServersNames, parent)
{
}

GatewayServersTab::~GatewayServersTab() = default;

GatewayServersTab::List GatewayServersTab::cached() const
{
    return context()->rdwaGatewayServers();
}

void GatewayServersTab::added(Data& server)
{
    context()->rdwaAddGatewayServer(server);
}

void GatewayServersTab::changed()
{
    context()->rdwaRefreshGatewayServersIfModified();
}

bool GatewayServersTab::refusesDelete(const Ptr& server) const
{
    QList<QResourceDataPtr> resources;
    QList<QVLWSAgentDataPtr> agents;
    // One call fills both lists, and a reference from either kind is enough to refuse. If only
    // agents refer to the server, the message still has the resources heading, with nothing listed
    // under it.
    if (!context()->rdwaUsersOfGatewayServer(server, resources, agents))
        return false;
    QString resourceText;
    for (const QResourceDataPtr& resource : qAsConst(resources))
        resourceText += QStringLiteral("<br>") + resource->title().toHtmlEscaped();
    QString agentText;
    // Here the break comes first, because the text follows its heading directly. An agent on host
    // "ts1" with port 8080 adds "<br>ts1:8080".
    for (const QVLWSAgentDataPtr& agent : qAsConst(agents))
        agentText += QStringLiteral("<br>") + agent->host().toHtmlEscaped() + QLatin1Char(':')
            + QString::number(agent->port());
    refuseDelete(tr("The gateway server <b>[%1]</b> is used by following resources:<br><b>%2</b><br><br>and "
                    "VLWSAgents:<br><b>%3</b><br><br>The gateway server can only be removed, if it is not used "
                    "anywhere!")
                     .arg(server->title().toHtmlEscaped(), resourceText, agentText));
    return true;
}

} // namespace veltrano::gui::webaccess
