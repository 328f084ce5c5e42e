/*
 * Keeps the gateway-server table in step with the application context's list and turns button
 * clicks, double clicks and menu choices into changes to that list. Data runs from the context
 * through a source model and a proxy model into the view; an action maps the current row back
 * through the proxy to the shared object, changes it, has the context refresh and lets the host
 * update its save state. build() must run before anything that uses ui(), which is null until
 * then.
 */
#include "gatewayserverstab.h"

#include "gatewayserverstab_tabstops.h"

#include "gatewayservereditdialog.h"
#include "tableviews.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "ui_gatewayserverstab.h"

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

namespace {

// The text is shown as HTML, so the caller has to escape whatever names it puts in. exec() blocks
// until the box is closed.
void showGatewayRefusal(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.exec();
}

} // namespace

GatewayServersTab::GatewayServersTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("GatewayServersTab"));
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
GatewayServersTab::~GatewayServersTab() = default;

void GatewayServersTab::build()
{
    m_ui = std::make_unique<Ui::GatewayServersTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);

    auto* form = ui();
    setUpTableView(form->gatewayServerView, QAbstractItemView::SingleSelection);
    connect(form->gatewayServerView, &QWidget::customContextMenuRequested, this,
            &GatewayServersTab::rdwaGatewayServerCustomMenuRequested);
    // The fill comes before the next connect because a view has no selection model until it has
    // been given a model.
    rdwaUpdateGatewayServerList();
    connect(form->gatewayServerView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GatewayServersTab::rdwaSelectionChangedGatewayServer);
    connect(form->gatewayServerView, &QAbstractItemView::doubleClicked, this,
            &GatewayServersTab::rdwaStartEditGatewayServer);
    enableWithSelection(form->gatewayServerView, {form->GatewayServerDeleteButton, form->GatewayServerEditButton});
    connect(form->GatewayServerAddButton, &QPushButton::clicked, this, &GatewayServersTab::rdwaStartAddGatewayServer);
    connect(form->GatewayServerDeleteButton, &QPushButton::clicked, this,
            &GatewayServersTab::rdwaStartDeleteGatewayServer);
    connect(form->GatewayServerEditButton, &QPushButton::clicked, this, &GatewayServersTab::rdwaStartEditGatewayServer);

    m_rdwaGatewayServerMenu = new QMenu(host().dialogParent());
    m_rdwaGatewayServerEditAction = new QAction(tr("Edit"), this);
    m_rdwaGatewayServerAddAction = new QAction(tr("Add"), this);
    m_rdwaGatewayServerDeleteAction = new QAction(tr("Delete"), this);
    rdwaGatewayServerCustomMenuInit();
}

void GatewayServersTab::rdwaUpdateGatewayServerList()
{
    fillListTable(ui()->gatewayServerView, m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel,
                  context()->rdwaGatewayServers(), this);
    host().fillers().rdwaUpdateOverview();
}

void GatewayServersTab::rdwaSelectionChangedGatewayServer(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->gatewayServerView);
}

// Must run once, after build() has created the actions: a second call would connect the slots
// twice, and one click would then open two editors in turn.
void GatewayServersTab::rdwaGatewayServerCustomMenuInit()
{
    connect(m_rdwaGatewayServerEditAction, &QAction::triggered, this, &GatewayServersTab::rdwaStartEditGatewayServer);
    connect(m_rdwaGatewayServerAddAction, &QAction::triggered, this, &GatewayServersTab::rdwaStartAddGatewayServer);
    connect(m_rdwaGatewayServerDeleteAction, &QAction::triggered, this,
            &GatewayServersTab::rdwaStartDeleteGatewayServer);
}

void GatewayServersTab::rdwaGatewayServerCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->gatewayServerView;
    if (!currentSourceIndex(view, m_rdwaGatewayServerProxyModel).isValid())
        return;
    // clear() deletes actions the menu owns; these belong to the tab, so they survive and can be
    // added again in the same order.
    m_rdwaGatewayServerMenu->clear();
    m_rdwaGatewayServerAddAction->setEnabled(false);
    m_rdwaGatewayServerEditAction->setEnabled(true);
    m_rdwaGatewayServerDeleteAction->setEnabled(true);
    m_rdwaGatewayServerMenu->addAction(m_rdwaGatewayServerAddAction);
    m_rdwaGatewayServerMenu->addAction(m_rdwaGatewayServerEditAction);
    m_rdwaGatewayServerMenu->addAction(m_rdwaGatewayServerDeleteAction);
    // The position of a scroll area's context-menu signal is relative to the viewport, so mapping
    // from the view itself would be off by the header's height. popup() returns at once.
    m_rdwaGatewayServerMenu->popup(view->viewport()->mapToGlobal(pos));
}

void GatewayServersTab::rdwaStartAddGatewayServer()
{
    // The editor fills this local object, so a cancelled dialog leaves the context untouched.
    QGatewayServerData server;
    GatewayServerEditDialog editor(&server, host().dialogParent());
    if (editor.exec() != QDialog::Accepted)
        return;
    context()->rdwaAddGatewayServer(server);
    host().updateSaveEnabled();
}

// Button, menu and double click all lead here; the row comes from the view's current index, not
// from the signal.
void GatewayServersTab::rdwaStartEditGatewayServer()
{
    const QModelIndex source = currentSourceIndex(ui()->gatewayServerView, m_rdwaGatewayServerProxyModel);
    const QGatewayServerDataPtr cached = m_rdwaGatewayServerModel ? m_rdwaGatewayServerModel->itemAt(source)
                                                                  : QGatewayServerDataPtr();
    if (!cached)
        return;
    // Editing a copy lets Cancel drop the input and lets a Save without changes be recognised by
    // comparison, so an unchanged entry is not marked as modified.
    QGatewayServerData copy = *cached;
    GatewayServerEditDialog editor(&copy, host().dialogParent());
    if (editor.exec() != QDialog::Accepted || copy == *cached)
        return;
    *cached = copy;
    // Set after the assignment, so that copying the fields cannot overwrite it.
    cached->setLastUpdated(0);
    context()->rdwaRefreshGatewayServersIfModified();
    host().updateSaveEnabled();
}

void GatewayServersTab::rdwaStartDeleteGatewayServer()
{
    const QModelIndex source = currentSourceIndex(ui()->gatewayServerView, m_rdwaGatewayServerProxyModel);
    const QGatewayServerDataPtr server = m_rdwaGatewayServerModel ? m_rdwaGatewayServerModel->itemAt(source)
                                                                  : QGatewayServerDataPtr();
    if (!server)
        return;
    QList<QResourceDataPtr> resources;
    QList<QVLWSAgentDataPtr> agents;
    // When users are found, the two lists become HTML lines: an agent on host ts1 with port 8080
    // adds "<br>ts1:8080". The refusal is shown and the entry stays unmarked.
    if (context()->rdwaUsersOfGatewayServer(server, resources, agents)) {
        QString resourceText;
        for (const QResourceDataPtr& resource : qAsConst(resources))
            resourceText += QStringLiteral("<br>") + resource->title().toHtmlEscaped();
        QString agentText;
        for (const QVLWSAgentDataPtr& agent : qAsConst(agents))
            agentText += QStringLiteral("<br>") + agent->host().toHtmlEscaped() + QLatin1Char(':')
                + QString::number(agent->port());
        // The three-argument arg() replaces its markers in one pass, so a title containing "%2" is
        // not taken for a marker.
        showGatewayRefusal(host().dialogParent(),
                    tr("The gateway server <b>[%1]</b> is used by following resources:<br><b>%2</b><br><br>and "
                       "VLWSAgents:<br><b>%3</b><br><br>The gateway server can only be removed, if it is not used "
                       "anywhere!")
                        .arg(server->title().toHtmlEscaped(), resourceText, agentText));
        return;
    }
    // The entry is not erased here: it is marked with -1, where an edit uses 0, and the context's
    // refresh follows.
    server->setLastUpdated(-1);
    context()->rdwaRefreshGatewayServersIfModified();
    // A model reset drops the selection without emitting selectionChanged, so the buttons are
    // updated explicitly after the refresh.
    updateSelectionButtons(ui()->gatewayServerView);
    host().updateSaveEnabled();
}

void GatewayServersTab::refill()
{
    if (context()->isWebAccessSupported())
        rdwaUpdateGatewayServerList();
}

// Passes an empty list instead of reading the context, and skips the support check that refill()
// makes.
void GatewayServersTab::sessionEnded()
{
    fillListTable(ui()->gatewayServerView, m_rdwaGatewayServerModel, m_rdwaGatewayServerProxyModel, {}, this);
}

} // namespace veltrano::gui::webaccess
