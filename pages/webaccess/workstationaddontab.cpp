#include "workstationaddontab.h"

#include "workstationaddontab_tabstops.h"

#include "vlworkstationeditdialog.h"
#include "keptselection.h"
#include "rowactions.h"
#include "tableviews.h"
#include "listmenu.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "PollTimer.h"
#include "RejectedInput.h"
#include "ui_workstationaddontab.h"

#include "webaccess/QServerConfig.h"
#include "webaccess/QVLWSAgentDataModel.h"
#include "statuscolours.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;
using veltrano::gui::rdwebaccess::VLWorkstationEditDialog;

namespace {

// An agent's value as a refill finds it again (the type's == decides).
uint workstationAgentHash(const QVLWSAgentData& agent, uint seed)
{
    return entryHash(seed, agent.id(), agent.host(), agent.port(), agent.username(), agent.gatewayID());
}

} // namespace

WorkstationAddonTab::WorkstationAddonTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("WorkStationAddonTab"));
}

WorkstationAddonTab::~WorkstationAddonTab() = default;

void WorkstationAddonTab::build()
{
    m_ui = std::make_unique<Ui::WorkstationAddonTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_workstationaddontab);

    auto* form = ui();
    form->WorkStationAddonView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The model's white and red rows, readable beside a dark window too.
    form->WorkStationAddonView->setItemDelegate(new ReadableRowsDelegate(form->WorkStationAddonView));
    form->WorkStationAddonView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form->WorkStationAddonView, &QWidget::customContextMenuRequested, this,
            &WorkstationAddonTab::rdwaVLWSAgentCustomMenuRequested);
    rdwaUpdateVLWSAgentList();
    connect(form->WorkStationAddonView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WorkstationAddonTab::rdwaSelectionChangedVLWSAgent);
    connect(form->WorkStationAddonView, &QAbstractItemView::doubleClicked, this,
            &WorkstationAddonTab::rdwaStartEditVLWSAgent);
    enableWithSelection(form->WorkStationAddonView,
                        {form->WorkStationAddonDeleteButton, form->WorkStationAddonEditButton});
    connect(form->WorkStationAddonCheckBox, &QCheckBox::stateChanged, this,
            &WorkstationAddonTab::rdwaVLWSPluginCheckbox);
    connect(form->WorkStationAddonAddButton, &QPushButton::clicked, this, &WorkstationAddonTab::rdwaStartAddVLWSAgent);
    connect(form->WorkStationAddonDeleteButton, &QPushButton::clicked, this,
            &WorkstationAddonTab::rdwaStartDeleteVLWSAgent);
    connect(form->WorkStationAddonEditButton, &QPushButton::clicked, this,
            &WorkstationAddonTab::rdwaStartEditVLWSAgent);

    m_rdwaVLWSAgentMenu = new QMenu(host().dialogParent());
    m_rdwaVLWSAgentEditAction = new QAction(tr("Edit"), this);
    m_rdwaVLWSAgentAddAction = new QAction(tr("Add"), this);
    m_rdwaVLWSAgentDeleteAction = new QAction(tr("Delete"), this);
    rdwaVLWSAgentCustomMenuInit();

    m_rdwaRefreshTimer = new veltrano::kmqquorvane::PollTimer(this);
    connect(m_rdwaRefreshTimer, &QTimer::timeout, this, &WorkstationAddonTab::rdwaVLWSAgentUpdate);

    // Below the list: why its actions are off on a server without the
    // add-on (the server tests every agent before it is stored).
    m_addonMissingNote = new QLabel(this);
    m_addonMissingNote->setObjectName(QStringLiteral("WorkStationAddonMissingLabel"));
    m_addonMissingNote->setTextFormat(Qt::PlainText);
    m_addonMissingNote->setWordWrap(true);
    m_addonMissingNote->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_addonMissingNote, grid->rowCount(), 0, 1, grid->columnCount());
}

void WorkstationAddonTab::rdwaUpdateVLWSAgentList()
{
    auto* form = ui();
    QTableView* view = form->WorkStationAddonView;
    // The selected agents are kept as themselves: an agent added in this
    // session has no id to be found by, and the row number it had may show
    // another agent once the new list is sorted.
    fillListTable(view, m_rdwaVLWSAgentModel, m_rdwaVLWSAgentProxyModel, context()->rdwaWorkstationAgents(), this,
                  workstationAgentHash);
    const QServerConfigPtr config = context()->rdwaServerConfig();
    {
        const QSignalBlocker blocker(form->WorkStationAddonCheckBox);
        form->WorkStationAddonCheckBox->setChecked(config && config->workstationPluginEnabled());
    }
    const QServerConfigPtr saved = context()->rdwaServerConfigBaseline();
    rdwaVLWSPluginEnabled(saved && saved->workstationPluginEnabled());
    host().fillers().rdwaUpdateOverview();
}

void WorkstationAddonTab::rdwaVLWSAgentUpdate()
{
    // A tick that outlived its session or its tab asks nothing.
    if (!refreshAllowed()) {
        stopTimers();
        return;
    }
    if (!context()->isWebAccessAddonVLWorkStationSuppored())
        return;
    context()->rdwaGetUpdatedAgentData();
    rdwaUpdateVLWSAgentList();
}

bool WorkstationAddonTab::refreshAllowed() const
{
    // Shown: the page's current tab on the window's current page (also
    // while the window itself is off the screen).
    return context()->isLoggedIn() && isVisibleTo(window());
}

void WorkstationAddonTab::rdwaVLWSPluginCheckbox(int p_state)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWorkstationPluginEnabled(p_state == Qt::Checked);
    // The agents stay as the saved switch has them until Save.
    const QServerConfigPtr saved = context()->rdwaServerConfigBaseline();
    rdwaVLWSPluginEnabled(saved && saved->workstationPluginEnabled());
    host().updateSaveEnabled();
}

void WorkstationAddonTab::rdwaVLWSPluginEnabled(bool p_enabled)
{
    // A server without the add-on can test no agent, and an agent is stored
    // only after its test: the list and its actions stay off, and say why.
    const bool addon = context()->isWebAccessAddonVLWorkStationSuppored();
    ui()->WorkStationAddonView->setEnabled(p_enabled && addon);
    ui()->WorkStationAddonActionBar->setEnabled(p_enabled && addon);
    showAddonMissing(addon ? QString()
                           : tr("This server has no workstation add-on: it cannot test agents, so none can be "
                                "added, edited or deleted here."));
}

void WorkstationAddonTab::showAddonMissing(const QString& reason)
{
    QList<QWidget*> neighbours{ui()->WorkStationAddonCheckBox};
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            neighbours.prepend(tabs->tabBar());
            break;
        }
    }
    RejectedInput& explained = host().rejectedInput();
    explained.explainDisabled(ui()->WorkStationAddonView, reason, neighbours);
    explained.explainDisabled(ui()->WorkStationAddonActionBar, reason, neighbours);
    if (m_addonMissingNote) {
        m_addonMissingNote->setText(reason);
        m_addonMissingNote->setVisible(!reason.isEmpty());
    }
}

void WorkstationAddonTab::rdwaVLWSAgentCustomMenuInit()
{
    connect(m_rdwaVLWSAgentAddAction, &QAction::triggered, this, &WorkstationAddonTab::rdwaStartAddVLWSAgent);
    connect(m_rdwaVLWSAgentDeleteAction, &QAction::triggered, this, &WorkstationAddonTab::rdwaStartDeleteVLWSAgent);
    connect(m_rdwaVLWSAgentEditAction, &QAction::triggered, this, &WorkstationAddonTab::rdwaStartEditVLWSAgent);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(ui()->WorkStationAddonView, m_rdwaVLWSAgentEditAction, m_rdwaVLWSAgentDeleteAction);
}

void WorkstationAddonTab::rdwaVLWSAgentCustomMenuRequested(const QPoint& p_pos)
{
    QTableView* view = ui()->WorkStationAddonView;
    if (!selectedSourceIndex(view, m_rdwaVLWSAgentProxyModel).isValid())
        return;
    m_rdwaVLWSAgentMenu->clear();
    m_rdwaVLWSAgentAddAction->setEnabled(false);
    m_rdwaVLWSAgentEditAction->setEnabled(true);
    m_rdwaVLWSAgentDeleteAction->setEnabled(true);
    m_rdwaVLWSAgentMenu->addAction(m_rdwaVLWSAgentAddAction);
    m_rdwaVLWSAgentMenu->addAction(m_rdwaVLWSAgentEditAction);
    m_rdwaVLWSAgentMenu->addAction(m_rdwaVLWSAgentDeleteAction);
    popupListMenu(m_rdwaVLWSAgentMenu, view, p_pos);
}

void WorkstationAddonTab::rdwaSelectionChangedVLWSAgent(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->WorkStationAddonView);
}

void WorkstationAddonTab::rdwaStartAddVLWSAgent()
{
    // Without the add-on the editor could not test, so it could not store.
    if (!context()->isWebAccessAddonVLWorkStationSuppored())
        return;
    QVLWSAgentData agent;
    VLWorkstationEditDialog editor(&agent, true, host().dialogParent());
    if (editor.exec() != QDialog::Accepted)
        return;
    context()->rdwaAddWorkstationAgent(agent);
    host().updateSaveEnabled();
}

void WorkstationAddonTab::rdwaStartEditVLWSAgent()
{
    if (!context()->isWebAccessAddonVLWorkStationSuppored())
        return;
    const QModelIndex source = selectedSourceIndex(ui()->WorkStationAddonView, m_rdwaVLWSAgentProxyModel);
    const QVLWSAgentDataPtr cached =
        m_rdwaVLWSAgentModel ? m_rdwaVLWSAgentModel->itemAt(source) : QVLWSAgentDataPtr();
    if (!cached)
        return;
    QVLWSAgentData copy = *cached;
    VLWorkstationEditDialog editor(&copy, false, host().dialogParent());
    if (editor.exec() != QDialog::Accepted || copy == *cached)
        return;
    *cached = copy;
    cached->setLastUpdated(0);
    context()->rdwaRefreshWorkstationAgentsIfModified();
    host().updateSaveEnabled();
}

void WorkstationAddonTab::rdwaStartDeleteVLWSAgent()
{
    QTableView* view = ui()->WorkStationAddonView;
    // Every selected row; collected before any is marked.
    QList<QVLWSAgentDataPtr> agents;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        const QModelIndex source = m_rdwaVLWSAgentProxyModel ? m_rdwaVLWSAgentProxyModel->mapToSource(index) : QModelIndex();
        if (const QVLWSAgentDataPtr agent = m_rdwaVLWSAgentModel ? m_rdwaVLWSAgentModel->itemAt(source) : QVLWSAgentDataPtr())
            agents.append(agent);
    }
    if (agents.isEmpty())
        return;
    const SelectionClearedAfterDelete cleared(view);
    for (const QVLWSAgentDataPtr& agent : qAsConst(agents))
        agent->setLastUpdated(-1);
    context()->rdwaRefreshWorkstationAgentsIfModified();
    host().updateSaveEnabled();
}

void WorkstationAddonTab::refill()
{
    if (context()->isWebAccessSupported())
        rdwaUpdateVLWSAgentList();
}

void WorkstationAddonTab::sessionEnded()
{
    m_rdwaRefreshTimer->stop();
    showAddonMissing(QString());
    fillListTable(ui()->WorkStationAddonView, m_rdwaVLWSAgentModel, m_rdwaVLWSAgentProxyModel, {}, this,
                  workstationAgentHash);
    const QSignalBlocker blocker(ui()->WorkStationAddonCheckBox);
    ui()->WorkStationAddonCheckBox->setChecked(false);
}

bool WorkstationAddonTab::isAgentRefreshRunning() const
{
    return m_rdwaRefreshTimer && m_rdwaRefreshTimer->isActive();
}

void WorkstationAddonTab::startAgentRefresh()
{
    rdwaVLWSAgentUpdate();
    // Only while logged in and shown: the refresh just run may have ended the
    // session (its disconnect stopped the timer before it was started).
    if (refreshAllowed())
        m_rdwaRefreshTimer->start(kAgentRefreshMs);
    else
        stopTimers();
}

void WorkstationAddonTab::stopTimers()
{
    if (m_rdwaRefreshTimer)
        m_rdwaRefreshTimer->stop();
}

} // namespace veltrano::gui::webaccess
