/*
 * Shows the web feed's remote desktop servers in a table and carries out Add, Edit and Delete on
 * the application context's cached entries. An action finds the entry behind the current row,
 * changes or marks it, has the context refresh, and then lets the host decide anew whether Save is
 * enabled; nothing here sends the change to a server itself. The entry's lastUpdated value carries
 * the pending state: 0 after an edit, -1 after a delete. build() has to run before the other
 * methods, as they use the form it creates.
 */
#include "terminalserverstab.h"

#include "terminalserverstab_tabstops.h"

#include "terminalservereditdialog.h"
#include "tableviews.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "ui_terminalserverstab.h"

#include "webaccess/QResourceData.h"
#include "webaccess/QServerDataModels.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;

namespace {

// The text is read as HTML, so callers have to escape whatever names they put into it. Returns
// only after the box is closed.
void showRefusal(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.exec();
}

} // namespace

TerminalServersTab::TerminalServersTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("TerminalServersTab"));
}

TerminalServersTab::~TerminalServersTab() = default;

void TerminalServersTab::build()
{
    m_ui = std::make_unique<Ui::TerminalServersTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops);

    auto* form = ui();
    setUpTableView(form->terminalServerView, QAbstractItemView::SingleSelection);
    connect(form->terminalServerView, &QWidget::customContextMenuRequested, this,
            &TerminalServersTab::rdwaTerminalServerCustomMenuRequested);
    // A view has no selection model until it has a model, so the list is filled before
    // selectionModel() is connected to below.
    rdwaUpdateTerminalServerList();
    connect(form->terminalServerView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TerminalServersTab::rdwaSelectionChangedTerminalServer);
    connect(form->terminalServerView, &QAbstractItemView::doubleClicked, this,
            &TerminalServersTab::rdwaStartEditTerminalServer);
    enableWithSelection(form->terminalServerView, {form->TerminalServerDeleteButton, form->TerminalServerEditButton});
    connect(form->TerminalServerAddButton, &QPushButton::clicked, this,
            &TerminalServersTab::rdwaStartAddTerminalServer);
    connect(form->TerminalServerDeleteButton, &QPushButton::clicked, this,
            &TerminalServersTab::rdwaStartDeleteTerminalServer);
    connect(form->TerminalServerEditButton, &QPushButton::clicked, this,
            &TerminalServersTab::rdwaStartEditTerminalServer);

    m_rdwaTerminalServerMenu = new QMenu(host().dialogParent());
    m_rdwaTerminalServerEditAction = new QAction(tr("Edit"), this);
    m_rdwaTerminalServerAddAction = new QAction(tr("Add"), this);
    m_rdwaTerminalServerDeleteAction = new QAction(tr("Delete"), this);
    rdwaTerminalServerCustomMenuInit();
}

// Hands the context's current list to the table, then has the host renew the overview, so that
// both show the same state.
void TerminalServersTab::rdwaUpdateTerminalServerList()
{
    fillListTable(ui()->terminalServerView, m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel,
                  context()->rdwaTerminalServers(), this);
    host().fillers().rdwaUpdateOverview();
}

void TerminalServersTab::rdwaSelectionChangedTerminalServer(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->terminalServerView);
}

// Needs the three actions to exist already, and may run only once: a second run would connect each
// action twice and open the editor twice per click.
void TerminalServersTab::rdwaTerminalServerCustomMenuInit()
{
    connect(m_rdwaTerminalServerEditAction, &QAction::triggered, this,
            &TerminalServersTab::rdwaStartEditTerminalServer);
    connect(m_rdwaTerminalServerAddAction, &QAction::triggered, this, &TerminalServersTab::rdwaStartAddTerminalServer);
    connect(m_rdwaTerminalServerDeleteAction, &QAction::triggered, this,
            &TerminalServersTab::rdwaStartDeleteTerminalServer);
}

void TerminalServersTab::rdwaTerminalServerCustomMenuRequested(const QPoint& pos)
{
    QTableView* view = ui()->terminalServerView;
    // Without a current row no menu opens at all, which is why Edit and Delete can be enabled
    // below without a further check.
    if (!currentSourceIndex(view, m_rdwaTerminalServerProxyModel).isValid())
        return;
    m_rdwaTerminalServerMenu->clear();
    // Adding is offered by the Add button only.
    m_rdwaTerminalServerAddAction->setEnabled(false);
    m_rdwaTerminalServerEditAction->setEnabled(true);
    m_rdwaTerminalServerDeleteAction->setEnabled(true);
    m_rdwaTerminalServerMenu->addAction(m_rdwaTerminalServerAddAction);
    m_rdwaTerminalServerMenu->addAction(m_rdwaTerminalServerEditAction);
    m_rdwaTerminalServerMenu->addAction(m_rdwaTerminalServerDeleteAction);
    // The position arrives in the viewport's coordinates, not the view's; mapping it from the view
    // would shift the menu by the size of the headers.
    m_rdwaTerminalServerMenu->popup(view->viewport()->mapToGlobal(pos));
}

void TerminalServersTab::rdwaStartAddTerminalServer()
{
    // Lives outside the context until the editor is accepted, so Cancel leaves no trace. It is
    // declared before the editor, which keeps a plain pointer to it.
    QTerminalServerData server;
    TerminalServerEditDialog editor(&server, host().dialogParent());
    if (editor.exec() != QDialog::Accepted)
        return;
    // Gives the server its temporary id, refills the tab and enables Save.
    context()->rdwaAddTerminalServer(server);
    host().updateSaveEnabled();
}

void TerminalServersTab::rdwaStartEditTerminalServer()
{
    const QModelIndex source = currentSourceIndex(ui()->terminalServerView, m_rdwaTerminalServerProxyModel);
    const QTerminalServerDataPtr cached = m_rdwaTerminalServerModel ? m_rdwaTerminalServerModel->itemAt(source)
                                                                    : QTerminalServerDataPtr();
    if (!cached)
        return;
    // The editor writes into the object it is given when Save passes. Giving it a copy keeps the
    // cached entry as the old state, so that a Save without any difference is noticed below and
    // does not mark the entry as changed.
    QTerminalServerData copy = *cached;
    TerminalServerEditDialog editor(&copy, host().dialogParent());
    if (editor.exec() != QDialog::Accepted || copy == *cached)
        return;
    *cached = copy;
    // Has to follow the assignment, which also copies the old marker back from the copy, and to
    // precede the refresh, so that the context finds the entry already marked.
    cached->setLastUpdated(0);
    context()->rdwaRefreshTerminalServersIfModified();
    host().updateSaveEnabled();
}

// Refuses while resources still use the server and lists them; otherwise marks the entry for
// deletion instead of taking it out of the list here.
void TerminalServersTab::rdwaStartDeleteTerminalServer()
{
    const QModelIndex source = currentSourceIndex(ui()->terminalServerView, m_rdwaTerminalServerProxyModel);
    const QTerminalServerDataPtr server = m_rdwaTerminalServerModel ? m_rdwaTerminalServerModel->itemAt(source)
                                                                    : QTerminalServerDataPtr();
    if (!server)
        return;
    QList<QResourceDataPtr> users;
    if (context()->rdwaResourcesUsingTerminalServer(server, users)) {
        QString titles;
        // Each title is escaped and ends its own line: "A" and "B<1>" become
        // "A<br>B&lt;1&gt;<br>".
        for (const QResourceDataPtr& resource : qAsConst(users))
            titles += resource->title().toHtmlEscaped() + QStringLiteral("<br>");
        showRefusal(host().dialogParent(),
                    tr("The terminal server <b>[%1]</b> is used by following resources:<br><br><b>%2</b><br>The "
                       "terminal server can only be removed, if it is not used anywhere!")
                        .arg(server->title().toHtmlEscaped(), titles));
        return;
    }
    server->setLastUpdated(-1);
    context()->rdwaRefreshTerminalServersIfModified();
    // A model reset drops the selection without emitting selectionChanged, so the buttons are
    // brought up to date directly rather than left to that signal.
    updateSelectionButtons(ui()->terminalServerView);
    host().updateSaveEnabled();
}

// Where the context reports no web access support, the table and the overview stay as they are.
void TerminalServersTab::refill()
{
    if (context()->isWebAccessSupported())
        rdwaUpdateTerminalServerList();
}

void TerminalServersTab::sessionEnded()
{
    // Empties the table by passing an empty list in place of the context's, so it does not depend
    // on what the context still holds; the overview is not renewed from here.
    fillListTable(ui()->terminalServerView, m_rdwaTerminalServerModel, m_rdwaTerminalServerProxyModel, {}, this);
}

} // namespace veltrano::gui::webaccess
