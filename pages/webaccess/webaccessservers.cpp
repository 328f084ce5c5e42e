// The "Remote Desktop Servers" and "RD Gateway Servers" tabs: the servers the
// resources and workstation agents point to, added with temporary ids,
// edited in their editors, and deleted only while nothing refers to them.

#include "webaccesspage.h"

#include "gatewayservereditdialog.h"
#include "terminalservereditdialog.h"
#include "tableviews.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "ui_webaccesspage.h"

#include "webaccess/QResourceData.h"
#include "webaccess/QServerDataModels.h"
#include "webaccess/QVLWSAgentData.h"

#include <QMenu>
#include <QMessageBox>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;
using veltrano::gui::rdwebaccess::GatewayServerEditDialog;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;

namespace {

// Blocks until the box is closed. The text is forced to rich text for its bold parts and line
// breaks, so callers must escape every title or host name they put into it.
void showRefusal(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.exec();
}

} // namespace

// Wires up the terminal server list, its buttons and its context menu. It is meant to run once per
// form: a second run would connect every signal again, and one click would then open two editors.
void WebAccessPage::initTerminalServerTab()
{
    auto* form = ui();
    setUpTableView(form->terminalServerView, QAbstractItemView::SingleSelection);
    connect(form->terminalServerView, &QWidget::customContextMenuRequested, this,
            &WebAccessPage::rdwaTerminalServerCustomMenuRequested);
    // The fill comes before the next connect because a Qt view has no selection model until it has
    // been given a model. Setting another model later would also replace the selection model and
    // leave this connection on the old one.
    rdwaUpdateTerminalServerList();
    connect(form->terminalServerView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebAccessPage::rdwaSelectionChangedTerminalServer);
    // The slot takes no index: it looks up the view's current row itself, which lets the double
    // click, the Edit button and the menu action share it.
    connect(form->terminalServerView, &QAbstractItemView::doubleClicked, this,
            &WebAccessPage::rdwaStartEditTerminalServer);
    // Only Delete and Edit act on a chosen row; Add works without one and is left out.
    enableWithSelection(form->terminalServerView, {form->TerminalServerDeleteButton, form->TerminalServerEditButton});
    connect(form->TerminalServerAddButton, &QPushButton::clicked, this, &WebAccessPage::rdwaStartAddTerminalServer);
    connect(form->TerminalServerDeleteButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaStartDeleteTerminalServer);
    connect(form->TerminalServerEditButton, &QPushButton::clicked, this, &WebAccessPage::rdwaStartEditTerminalServer);

    m_rdwaTerminalServerMenu = newMenu();
    m_rdwaTerminalServerEditAction = new QAction(tr("Edit"), this);
    m_rdwaTerminalServerAddAction = new QAction(tr("Add"), this);
    m_rdwaTerminalServerDeleteAction = new QAction(tr("Delete"), this);
    // Must follow the creation of the three actions, whose signals it connects.
    rdwaTerminalServerCustomMenuInit();
}

// Follows the same order as initTerminalServerTab(): the list is filled before its selection model
// is connected, and the actions exist before their signals are.
void WebAccessPage::initGatewayServerTab()
{
    auto* form = ui();
    setUpTableView(form->gatewayServerView, QAbstractItemView::SingleSelection);
    connect(form->gatewayServerView, &QWidget::customContextMenuRequested, this,
            &WebAccessPage::rdwaGatewayServerCustomMenuRequested);
    rdwaUpdateGatewayServerList();
    connect(form->gatewayServerView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebAccessPage::rdwaSelectionChangedGatewayServer);
    connect(form->gatewayServerView, &QAbstractItemView::doubleClicked, this,
            &WebAccessPage::rdwaStartEditGatewayServer);
    enableWithSelection(form->gatewayServerView, {form->GatewayServerDeleteButton, form->GatewayServerEditButton});
    connect(form->GatewayServerAddButton, &QPushButton::clicked, this, &WebAccessPage::rdwaStartAddGatewayServer);
    connect(form->GatewayServerDeleteButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaStartDeleteGatewayServer);
    connect(form->GatewayServerEditButton, &QPushButton::clicked, this, &WebAccessPage::rdwaStartEditGatewayServer);

    m_rdwaGatewayServerMenu = newMenu();
    m_rdwaGatewayServerEditAction = new QAction(tr("Edit"), this);
    m_rdwaGatewayServerAddAction = new QAction(tr("Add"), this);
    m_rdwaGatewayServerDeleteAction = new QAction(tr("Delete"), this);
    rdwaGatewayServerCustomMenuInit();
}

// ---- remote desktop servers -------------------------------------------------

void WebAccessPage::rdwaUpdateTerminalServerList()
{
    fillListTable(ui()->terminalServerView, m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel,
                  context()->rdwaTerminalServers(), this);
    // A changed list can change the overview's counter too, so each fill ends with a recount.
    rdwaUpdateOverview();
}

// The two selections are ignored; the buttons are set from the view's state as a whole.
void WebAccessPage::rdwaSelectionChangedTerminalServer(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->terminalServerView);
}

// Kept apart from the menu request, which runs on each right click: connecting there would add one
// more connection each time, and a third right click would make Edit open three editors.
void WebAccessPage::rdwaTerminalServerCustomMenuInit()
{
    connect(m_rdwaTerminalServerEditAction, &QAction::triggered, this, &WebAccessPage::rdwaStartEditTerminalServer);
    connect(m_rdwaTerminalServerAddAction, &QAction::triggered, this, &WebAccessPage::rdwaStartAddTerminalServer);
    connect(m_rdwaTerminalServerDeleteAction, &QAction::triggered, this,
            &WebAccessPage::rdwaStartDeleteTerminalServer);
}

void WebAccessPage::rdwaTerminalServerCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->terminalServerView;
    // Looks at the current row, not at the row under pos. With no current row there is nothing to
    // edit or delete, so no menu appears.
    if (!currentSourceIndex(view, m_rdwaTerminalServerProxyModel).isValid())
        return;
    // The menu is put together anew on each request. QMenu::clear() deletes only actions the menu
    // owns; these belong to the page and can be added again.
    m_rdwaTerminalServerMenu->clear();
    // Adding is offered by the Add button only.
    m_rdwaTerminalServerAddAction->setEnabled(false);
    m_rdwaTerminalServerEditAction->setEnabled(true);
    m_rdwaTerminalServerDeleteAction->setEnabled(true);
    m_rdwaTerminalServerMenu->addAction(m_rdwaTerminalServerAddAction);
    m_rdwaTerminalServerMenu->addAction(m_rdwaTerminalServerEditAction);
    m_rdwaTerminalServerMenu->addAction(m_rdwaTerminalServerDeleteAction);
    // Qt item views report pos in viewport coordinates, while popup() wants screen coordinates.
    // Unlike exec(), popup() returns at once, and the chosen action arrives through its triggered
    // signal.
    m_rdwaTerminalServerMenu->popup(view->viewport()->mapToGlobal(pos));
}

void WebAccessPage::rdwaStartAddTerminalServer()
{
    // The editor works on this local object, so cancelling leaves the cache untouched.
    QTerminalServerData server;
    TerminalServerEditDialog editor(&server, host().dialogParent());
    if (editor.exec() != QDialog::Accepted)
        return;
    // Gives the server its temporary id, refills the tab and enables Save.
    context()->rdwaAddTerminalServer(server);
    host().updateSaveEnabled();
}

// Edits a copy and writes it back only when the dialog was accepted and something differs.
// Cancelling, or pressing OK without a change, therefore neither alters the cached entry nor marks
// it.
void WebAccessPage::rdwaStartEditTerminalServer()
{
    // The view shows a proxy model, so its current row is translated to the source model before
    // the entry is looked up; a row number of the view may mean another entry there.
    const QModelIndex source = currentSourceIndex(ui()->terminalServerView, m_rdwaTerminalServerProxyModel);
    const QTerminalServerDataPtr cached = m_rdwaTerminalServerModel ? m_rdwaTerminalServerModel->itemAt(source)
                                                                    : QTerminalServerDataPtr();
    if (!cached)
        return;
    QTerminalServerData copy = *cached;
    TerminalServerEditDialog editor(&copy, host().dialogParent());
    if (editor.exec() != QDialog::Accepted || copy == *cached)
        return;
    *cached = copy;
    // Must come after the assignment, which brings along the lastUpdated() value of the copy. An
    // entry at 25 is copied at 25, written back at 25 and only then set to 0, the mark for an edit
    // as -1 is for a delete.
    cached->setLastUpdated(0);
    context()->rdwaRefreshTerminalServersIfModified();
    host().updateSaveEnabled();
}

// Deletes by marking: the entry stays in the cache with lastUpdated() at -1, and countNotDeleted()
// on the overview leaves it out. A server that resources still use is refused before anything is
// changed.
void WebAccessPage::rdwaStartDeleteTerminalServer()
{
    const QModelIndex source = currentSourceIndex(ui()->terminalServerView, m_rdwaTerminalServerProxyModel);
    const QTerminalServerDataPtr server = m_rdwaTerminalServerModel ? m_rdwaTerminalServerModel->itemAt(source)
                                                                    : QTerminalServerDataPtr();
    if (!server)
        return;
    // Filled by the call below, which returns true when the server is in use; the list then names
    // the resources for the message.
    QList<QResourceDataPtr> users;
    if (context()->rdwaResourcesUsingTerminalServer(server, users)) {
        // Each title is followed by a break, so A and B give "A<br>B<br>". Titles are escaped
        // because the box renders rich text.
        QString titles;
        for (const QResourceDataPtr& resource : qAsConst(users))
            titles += resource->title().toHtmlEscaped() + QStringLiteral("<br>");
        // Both strings go into one arg() call, which replaces the markers in a single pass: a
        // server titled "Lab %2" keeps its "%2", where chained calls would put the resource titles
        // there.
        showRefusal(host().dialogParent(),
                    tr("The terminal server <b>[%1]</b> is used by following resources:<br><br><b>%2</b><br>The "
                       "terminal server can only be removed, if it is not used anywhere!")
                        .arg(server->title().toHtmlEscaped(), titles));
        return;
    }
    server->setLastUpdated(-1);
    context()->rdwaRefreshTerminalServersIfModified();
    // Asked for directly, so that the buttons do not depend on the refresh causing a
    // selectionChanged signal.
    updateSelectionButtons(ui()->terminalServerView);
    host().updateSaveEnabled();
}

// ---- RD Gateway servers -------------------------------------------------------

void WebAccessPage::rdwaUpdateGatewayServerList()
{
    // Fills the view from the cached gateway servers; editing and deleting later look up their
    // entry through this same model and proxy.
    fillListTable(ui()->gatewayServerView, m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel,
                  context()->rdwaGatewayServers(), this);
    rdwaUpdateOverview();
}

void WebAccessPage::rdwaSelectionChangedGatewayServer(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->gatewayServerView);
}

// To be called once, like its terminal server counterpart, since each further call would make an
// action fire its slot once more.
void WebAccessPage::rdwaGatewayServerCustomMenuInit()
{
    connect(m_rdwaGatewayServerEditAction, &QAction::triggered, this, &WebAccessPage::rdwaStartEditGatewayServer);
    connect(m_rdwaGatewayServerAddAction, &QAction::triggered, this, &WebAccessPage::rdwaStartAddGatewayServer);
    connect(m_rdwaGatewayServerDeleteAction, &QAction::triggered, this, &WebAccessPage::rdwaStartDeleteGatewayServer);
}

void WebAccessPage::rdwaGatewayServerCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->gatewayServerView;
    // The current row decides here as well, and pos only places the menu.
    if (!currentSourceIndex(view, m_rdwaGatewayServerProxyModel).isValid())
        return;
    m_rdwaGatewayServerMenu->clear();
    // Shown but greyed out, as in the terminal server menu; adding goes through the button.
    m_rdwaGatewayServerAddAction->setEnabled(false);
    m_rdwaGatewayServerEditAction->setEnabled(true);
    m_rdwaGatewayServerDeleteAction->setEnabled(true);
    m_rdwaGatewayServerMenu->addAction(m_rdwaGatewayServerAddAction);
    m_rdwaGatewayServerMenu->addAction(m_rdwaGatewayServerEditAction);
    m_rdwaGatewayServerMenu->addAction(m_rdwaGatewayServerDeleteAction);
    m_rdwaGatewayServerMenu->popup(view->viewport()->mapToGlobal(pos));
}

// The new server reaches the context only after the dialog is accepted, and the state of Save is
// renewed after that.
void WebAccessPage::rdwaStartAddGatewayServer()
{
    QGatewayServerData server;
    GatewayServerEditDialog editor(&server, host().dialogParent());
    if (editor.exec() != QDialog::Accepted)
        return;
    context()->rdwaAddGatewayServer(server);
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaStartEditGatewayServer()
{
    const QModelIndex source = currentSourceIndex(ui()->gatewayServerView, m_rdwaGatewayServerProxyModel);
    const QGatewayServerDataPtr cached = m_rdwaGatewayServerModel ? m_rdwaGatewayServerModel->itemAt(source)
                                                                  : QGatewayServerDataPtr();
    if (!cached)
        return;
    // A separate object for the editor: the dialog can change it freely, and it also serves for
    // the comparison that tells a real edit from an unchanged OK.
    QGatewayServerData copy = *cached;
    GatewayServerEditDialog editor(&copy, host().dialogParent());
    if (editor.exec() != QDialog::Accepted || copy == *cached)
        return;
    *cached = copy;
    // Set after the write-back for the same reason as with terminal servers: the assignment would
    // otherwise overwrite the mark. The refresh below has to find it in place.
    cached->setLastUpdated(0);
    context()->rdwaRefreshGatewayServersIfModified();
    host().updateSaveEnabled();
}

// Differs from the terminal server's delete in that workstation agents can refer to a gateway as
// well as resources. Any use by either kind refuses the delete and leaves the entry unmarked.
void WebAccessPage::rdwaStartDeleteGatewayServer()
{
    const QModelIndex source = currentSourceIndex(ui()->gatewayServerView, m_rdwaGatewayServerProxyModel);
    const QGatewayServerDataPtr server = m_rdwaGatewayServerModel ? m_rdwaGatewayServerModel->itemAt(source)
                                                                  : QGatewayServerDataPtr();
    if (!server)
        return;
    QList<QResourceDataPtr> resources;
    QList<QVLWSAgentDataPtr> agents;
    // One call collects both kinds of users. If only agents use the gateway, the resource list is
    // empty and the message shows nothing under its first heading.
    if (context()->rdwaUsersOfGatewayServer(server, resources, agents)) {
        QString resourceText;
        for (const QResourceDataPtr& resource : qAsConst(resources))
            resourceText += QStringLiteral("<br>") + resource->title().toHtmlEscaped();
        // Agents are listed as host and port, each after a break: host "ws1" with port 9000 gives
        // "<br>ws1:9000". The break comes first here because the message has none of its own
        // between heading and list.
        QString agentText;
        for (const QVLWSAgentDataPtr& agent : qAsConst(agents))
            agentText += QStringLiteral("<br>") + agent->host().toHtmlEscaped() + QLatin1Char(':')
                + QString::number(agent->port());
        // All three values are replaced in one pass, so a percent marker inside a title or host
        // name is left as it is.
        showRefusal(host().dialogParent(),
                    tr("The gateway server <b>[%1]</b> is used by following resources:<br><b>%2</b><br><br>and "
                       "VLWSAgents:<br><b>%3</b><br><br>The gateway server can only be removed, if it is not used "
                       "anywhere!")
                        .arg(server->title().toHtmlEscaped(), resourceText, agentText));
        return;
    }
    // Reached only when nothing refers to the gateway. The mark has to be set before the refresh,
    // which is what brings the change into the list.
    server->setLastUpdated(-1);
    context()->rdwaRefreshGatewayServersIfModified();
    updateSelectionButtons(ui()->gatewayServerView);
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webaccess
