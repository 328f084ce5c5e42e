// The "WorkStation Addon" tab: the workstation agents with their errors
// (refreshed from the server while the tab is shown), added, edited and
// deleted through the agent editor, and the switch of the whole add-on.

#include "webaccesspage.h"

#include "vlworkstationeditdialog.h"
#include "tableviews.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "ui_webaccesspage.h"

#include "webaccess/QServerConfig.h"
#include "webaccess/QVLWSAgentDataModel.h"

#include <QMenu>
#include <QSignalBlocker>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;
using veltrano::gui::rdwebaccess::VLWorkstationEditDialog;

// One-time set-up of the tab: the view first, then its first fill, then the connections that need
// the filled view, and last the menu with its actions.
void WebAccessPage::initWorkstationTab()
{
    auto* form = ui();
    setUpTableView(form->WorkStationAddonView, QAbstractItemView::ExtendedSelection);
    connect(form->WorkStationAddonView, &QWidget::customContextMenuRequested, this,
            &WebAccessPage::rdwaVLWSAgentCustomMenuRequested);
    // The first fill gives the view its model and has to come before the connect below: a Qt view
    // has no selection model until a model is set, and setting one makes a new selection model.
    rdwaUpdateVLWSAgentList();
    connect(form->WorkStationAddonView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebAccessPage::rdwaSelectionChangedVLWSAgent);
    // The slot takes no index and reads the view's current row instead, which the double click has
    // already moved to the clicked row.
    connect(form->WorkStationAddonView, &QAbstractItemView::doubleClicked, this,
            &WebAccessPage::rdwaStartEditVLWSAgent);
    enableWithSelection(form->WorkStationAddonView,
                        {form->WorkStationAddonDeleteButton, form->WorkStationAddonEditButton});
    connect(form->WorkStationAddonCheckBox, &QCheckBox::stateChanged, this, &WebAccessPage::rdwaVLWSPluginCheckbox);
    connect(form->WorkStationAddonAddButton, &QPushButton::clicked, this, &WebAccessPage::rdwaStartAddVLWSAgent);
    connect(form->WorkStationAddonDeleteButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaStartDeleteVLWSAgent);
    connect(form->WorkStationAddonEditButton, &QPushButton::clicked, this, &WebAccessPage::rdwaStartEditVLWSAgent);

    m_rdwaVLWSAgentMenu = newMenu();
    m_rdwaVLWSAgentEditAction = new QAction(tr("Edit"), this);
    m_rdwaVLWSAgentAddAction = new QAction(tr("Add"), this);
    m_rdwaVLWSAgentDeleteAction = new QAction(tr("Delete"), this);
    // Connects the three actions just made, so they must exist by now. A second call would connect
    // them again, and one click on Edit would then open the editor twice.
    rdwaVLWSAgentCustomMenuInit();
}

// Fills the list from the context's cached agents without asking the server; rdwaVLWSAgentUpdate
// fetches first and then comes here. It runs on every refresh, so it must not count as a user's
// change.
void WebAccessPage::rdwaUpdateVLWSAgentList()
{
    auto* form = ui();
    fillListTable(form->WorkStationAddonView, m_rdwaVLWSAgentModel, m_rdwaVLWSAgentProxyModel,
                  context()->rdwaWorkstationAgents(), this);
    const QServerConfigPtr config = context()->rdwaServerConfig();
    {
        // Without the blocker setChecked would emit stateChanged, and rdwaVLWSPluginCheckbox would
        // write the value just shown back into the configuration and update Save.
        const QSignalBlocker blocker(form->WorkStationAddonCheckBox);
        form->WorkStationAddonCheckBox->setChecked(config && config->workstationPluginEnabled());
    }
    // The box shows the edited configuration, the list follows the saved one. With the switch
    // ticked but not yet saved, the box is checked while the list and its buttons are still
    // disabled.
    const QServerConfigPtr saved = context()->rdwaServerConfigBaseline();
    rdwaVLWSPluginEnabled(saved && saved->workstationPluginEnabled());
    rdwaUpdateOverview();
}

void WebAccessPage::rdwaVLWSAgentUpdate()
{
    if (!context()->isWebAccessAddonVLWorkStationSuppored())
        return;
    // The fetch must come before the refill, which reads only what the context holds.
    context()->rdwaGetUpdatedAgentData();
    rdwaUpdateVLWSAgentList();
}

void WebAccessPage::rdwaVLWSPluginCheckbox(int p_state)
{
    // Only Qt::Checked counts as on; a partly checked state would be stored as off. Without a
    // configuration nothing is written.
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWorkstationPluginEnabled(p_state == Qt::Checked);
    // The agents stay as the saved switch has them until Save.
    const QServerConfigPtr saved = context()->rdwaServerConfigBaseline();
    rdwaVLWSPluginEnabled(saved && saved->workstationPluginEnabled());
    host().updateSaveEnabled();
}

// The check box is left out on purpose of the rule: it stays usable while the list is off, so the
// add-on can be switched on again.
void WebAccessPage::rdwaVLWSPluginEnabled(bool p_enabled)
{
    ui()->WorkStationAddonView->setEnabled(p_enabled);
    ui()->WorkStationAddonActionBar->setEnabled(p_enabled);
}

void WebAccessPage::rdwaVLWSAgentCustomMenuInit()
{
    connect(m_rdwaVLWSAgentAddAction, &QAction::triggered, this, &WebAccessPage::rdwaStartAddVLWSAgent);
    connect(m_rdwaVLWSAgentDeleteAction, &QAction::triggered, this, &WebAccessPage::rdwaStartDeleteVLWSAgent);
    connect(m_rdwaVLWSAgentEditAction, &QAction::triggered, this, &WebAccessPage::rdwaStartEditVLWSAgent);
}

void WebAccessPage::rdwaVLWSAgentCustomMenuRequested(const QPoint& p_pos)
{
    QTableView* view = ui()->WorkStationAddonView;
    if (!currentSourceIndex(view, m_rdwaVLWSAgentProxyModel).isValid())
        return;
    // The actions belong to the page, not to the menu, so clear() only takes them out and they can
    // be added again.
    m_rdwaVLWSAgentMenu->clear();
    m_rdwaVLWSAgentAddAction->setEnabled(false);
    m_rdwaVLWSAgentEditAction->setEnabled(true);
    m_rdwaVLWSAgentDeleteAction->setEnabled(true);
    m_rdwaVLWSAgentMenu->addAction(m_rdwaVLWSAgentAddAction);
    m_rdwaVLWSAgentMenu->addAction(m_rdwaVLWSAgentEditAction);
    m_rdwaVLWSAgentMenu->addAction(m_rdwaVLWSAgentDeleteAction);
    // popup() returns at once, so the menu has to be a member that outlives this call. The
    // position comes in viewport coordinates, hence the mapping through the viewport.
    m_rdwaVLWSAgentMenu->popup(view->viewport()->mapToGlobal(p_pos));
}

void WebAccessPage::rdwaSelectionChangedVLWSAgent(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->WorkStationAddonView);
}

void WebAccessPage::rdwaStartAddVLWSAgent()
{
    QVLWSAgentData agent;
    // The editor fills a local agent, so cancelling leaves nothing behind in the context.
    VLWorkstationEditDialog editor(&agent, true, host().dialogParent());
    if (editor.exec() != QDialog::Accepted)
        return;
    context()->rdwaAddWorkstationAgent(agent);
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaStartEditVLWSAgent()
{
    // The view's rows are those of the sorted proxy: the agent in view row 0 may be row 3 of the
    // model, so the index is mapped before itemAt.
    const QModelIndex source = currentSourceIndex(ui()->WorkStationAddonView, m_rdwaVLWSAgentProxyModel);
    const QVLWSAgentDataPtr cached =
        m_rdwaVLWSAgentModel ? m_rdwaVLWSAgentModel->itemAt(source) : QVLWSAgentDataPtr();
    if (!cached)
        return;
    // The editor works on a copy. Cancel then leaves the cached agent as it was, and the
    // comparison below finds an OK without changes, which must not mark the agent as modified.
    QVLWSAgentData copy = *cached;
    VLWorkstationEditDialog editor(&copy, false, host().dialogParent());
    if (editor.exec() != QDialog::Accepted || copy == *cached)
        return;
    *cached = copy;
    // Set after the assignment, which would otherwise overwrite the mark with the copy's value. An
    // edit marks with 0, a deletion with -1.
    cached->setLastUpdated(0);
    context()->rdwaRefreshWorkstationAgentsIfModified();
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaStartDeleteVLWSAgent()
{
    const QModelIndex source = currentSourceIndex(ui()->WorkStationAddonView, m_rdwaVLWSAgentProxyModel);
    const QVLWSAgentDataPtr agent =
        m_rdwaVLWSAgentModel ? m_rdwaVLWSAgentModel->itemAt(source) : QVLWSAgentDataPtr();
    if (!agent)
        return;
    // The agent is marked rather than taken out of the model here; the context call that follows
    // deals with the marked entries.
    agent->setLastUpdated(-1);
    context()->rdwaRefreshWorkstationAgentsIfModified();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webaccess
