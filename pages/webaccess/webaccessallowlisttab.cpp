/*
 * Shows and edits the list of users and groups in the web-access allow list, together with the
 * switch that disables it. The context holds the list; the view's model is refilled from it and
 * the slots write changes back to it, so the widgets are no second store. After a change the slots
 * have the context refresh what was modified, refill the view themselves when the list counts as
 * unmodified, and let the host work out again whether saving is possible. The form exists only
 * once build has run, and the view has a selection model only after the first fill. Selections are
 * carried across refills by position, but by name when entries are added.
 */
#include "webaccessallowlisttab.h"

#include "webaccessallowlisttab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "KeyedHash.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "listmenu.h"
#include "keptselection.h"
#include "rowactions.h"
#include "ui_webaccessallowlisttab.h"
#include "usergroupselectiondialog.h"

#include "webaccess/QAllowListDataModel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <unordered_set>

namespace veltrano::data::rdwebaccess {

// The names the allow list shows, for keeping its selection by entry
// (KeptSelection): a name is its entry.
QStringList keptValues(const QAllowListDataModel& model)
{
    // Without an allow list there are no names, so nothing can be matched again.
    return model.allowList() ? model.allowList()->items() : QStringList();
}

} // namespace veltrano::data::rdwebaccess

// The rule by entry follows the names, not the row numbers.
static_assert(veltrano::gui::detail::KeptEntries<veltrano::data::rdwebaccess::QAllowListDataModel>::kByEntry);

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;

WebAccessAllowListTab::WebAccessAllowListTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("webAccessAllowListTab"));
}

// Defined here because deleting the form needs its complete type, which the generated ui header
// supplies.
WebAccessAllowListTab::~WebAccessAllowListTab() = default;

// Creates the form, then the menu and its actions, then fills the list, and connects the widgets
// last. The actions must exist before rdwaAllowListCustomMenuInit connects them.
void WebAccessAllowListTab::build()
{
    m_ui = std::make_unique<Ui::WebAccessAllowListTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webaccessallowlisttab);

    auto* form = ui();
    m_rdwaAllowListMenu = new QMenu(host().dialogParent());
    m_rdwaAllowListAddAction = new QAction(tr("Add"), this);
    m_rdwaAllowListDeleteAction = new QAction(tr("Delete"), this);
    rdwaAllowListCustomMenuInit();

    QListView* view = form->webAccessAllowListView;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    openMenusFromKeyboard(view);
    connect(view, &QWidget::customContextMenuRequested, this,
            &WebAccessAllowListTab::rdwaAllowListCustomMenuRequested);
    // The first fill gives the view its model, and with it the selection model that the next
    // connect needs; before that selectionModel() is null.
    rdwaUpdateAllowList();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebAccessAllowListTab::rdwaSelectionChangedAllowList);
    // Delete is on exactly while an entry is selected, also after a refill
    // that dropped the selection without a signal.
    enableWithSelection(view, {form->webAccessAllowListDeleteButton});
    connect(form->webAccessAllowListAddButton, &QPushButton::clicked, this,
            &WebAccessAllowListTab::rdwaStartAddAllowListEntry);
    connect(form->webAccessAllowListDeleteButton, &QPushButton::clicked, this,
            &WebAccessAllowListTab::rdwaStartDeleteAllowListEntry);
    connect(form->webAccessAllowListDisableCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessAllowListTab::rdwaAllowListDisableCheckbox);
}

// When web access is not supported the list and the switch stay as they are.
void WebAccessAllowListTab::refill()
{
    if (!context()->isWebAccessSupported())
        return;
    rdwaUpdateAllowList();
}

void WebAccessAllowListTab::sessionEnded()
{
    if (m_rdwaAllowListModel)
        m_rdwaAllowListModel->setAllowList({});
    ui()->webAccessAllowListUsageLabel->clear();
    // Unchecking the box would otherwise run rdwaAllowListDisableCheckbox, which would write "not
    // disabled" into an allow list the context still holds.
    const QSignalBlocker blocker(ui()->webAccessAllowListDisableCheckBox);
    ui()->webAccessAllowListDisableCheckBox->setChecked(false);
}

// Runs for the first fill and each later one. The selection is noted before the model changes and
// put back afterwards. A null list is shown as no entries, a count of 0 and an unchecked box.
void WebAccessAllowListTab::rdwaUpdateAllowList()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    QListView* view = ui()->webAccessAllowListView;
    // The same rows again by position.
    const KeptSelection kept(view, nullptr, m_rdwaAllowListModel, Reselect::ByPosition);
    if (!m_rdwaAllowListModel)
        m_rdwaAllowListModel = new QAllowListDataModel(allowList, this);
    else
        m_rdwaAllowListModel->setAllowList(allowList);
    // Setting a model gives the view a new selection model, and the connection made in build would
    // be lost with the old one. So the model is set once and only its content is replaced later.
    if (view->model() != m_rdwaAllowListModel)
        view->setModel(m_rdwaAllowListModel);
    kept.selectAgain(nullptr, m_rdwaAllowListModel);

    {
        QCheckBox* box = ui()->webAccessAllowListDisableCheckBox;
        // The box follows the list here; without the blocker the change would come back through
        // the slot as if the user had made it.
        const QSignalBlocker blocker(box);
        box->setChecked(allowList && allowList->disabled());
        box->setEnabled(true);
    }
    const int count = allowList ? allowList->items().size() : 0;
    ui()->webAccessAllowListUsageLabel->setText(tr("<b>%1</b><br>User/Group<br>Setting/s used").arg(count));
    // After a load the controls follow the switch as well.
    rdwaUpdateAllowListButtons();
    host().fillers().rdwaUpdateOverview();
}

// Reads the switch from the list, not from the check box. The box itself is not among the widgets
// disabled here. Without a list they are enabled.
void WebAccessAllowListTab::rdwaUpdateAllowListButtons()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    const bool disabled = allowList && allowList->disabled();
    ui()->webAccessAllowListView->setDisabled(disabled);
    ui()->webAccessAllowListActionBar->setDisabled(disabled);
    ui()->webAccessAllowListUsageLabel->setDisabled(disabled);
}

// The state argument is not needed, as the box is asked directly. The list is written first
// because rdwaUpdateAllowListButtons reads the switch back from it.
void WebAccessAllowListTab::rdwaAllowListDisableCheckbox(int)
{
    if (const QAllowListDataPtr allowList = context()->rdwaAllowList())
        allowList->setDisabled(ui()->webAccessAllowListDisableCheckBox->isChecked());
    host().updateSaveEnabled();
    rdwaUpdateAllowListButtons();
}

void WebAccessAllowListTab::rdwaSelectionChangedAllowList(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(ui()->webAccessAllowListView);
}

// To be called once: a second call would connect the actions again, and one click on Add would
// then open the picker twice.
void WebAccessAllowListTab::rdwaAllowListCustomMenuInit()
{
    connect(m_rdwaAllowListAddAction, &QAction::triggered, this, &WebAccessAllowListTab::rdwaStartAddAllowListEntry);
    connect(m_rdwaAllowListDeleteAction, &QAction::triggered, this,
            &WebAccessAllowListTab::rdwaStartDeleteAllowListEntry);
    // Delete deletes the selected rows; the menu names the key.
    addRowKeys(ui()->webAccessAllowListView, nullptr, m_rdwaAllowListDeleteAction);
}

// Add and Delete exclude each other: Add is offered only with no row selected, Delete only with
// one. Clearing the menu does not delete the actions, since the tab owns them, so they can be
// added again each time.
void WebAccessAllowListTab::rdwaAllowListCustomMenuRequested(const QPoint& pos)
{
    QListView* view = ui()->webAccessAllowListView;
    const bool hasCurrent = hasSelectedRow(view);
    m_rdwaAllowListMenu->clear();
    m_rdwaAllowListAddAction->setEnabled(!hasCurrent);
    m_rdwaAllowListMenu->addAction(m_rdwaAllowListAddAction);
    m_rdwaAllowListDeleteAction->setEnabled(hasCurrent);
    m_rdwaAllowListMenu->addAction(m_rdwaAllowListDeleteAction);
    popupListMenu(m_rdwaAllowListMenu, view, pos);
}

void WebAccessAllowListTab::rdwaStartAddAllowListEntry()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    if (!allowList)
        return;
    UserGroupSelectionDialog picker(3, true, host().dialogParent());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    // The names selected before the Add stay selected where the new names
    // and the dropped repeats put them, not the rows with their numbers.
    QListView* view = ui()->webAccessAllowListView;
    // Noted after the picker closes and before the items change. With x selected in row 0, adding
    // a moves x to row 1; going by position would select a instead.
    const KeptSelection kept(view, nullptr, m_rdwaAllowListModel, Reselect::ByEntry);
    const QStringList stored = allowList->items();
    QStringList items = stored;
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        if (name.isEmpty() || stored.contains(name, Qt::CaseInsensitive))
            continue;
        // Each name goes to the front, so picks end up in reverse order. The check above looks at
        // the stored names only, so a name picked twice gets this far: picking a, b, a with x
        // stored gives a, b, a, x, which the pass below reduces to a, b, x.
        items.prepend(name);
    }
    // Exact repeats dropped, the first kept. The names are the server's:
    // hashed with a keyed hash (KeyedHash.h).
    QStringList unique;
    std::unordered_set<QString, veltrano::data::KeyedHash> seen;
    for (const QString& item : qAsConst(items)) {
        if (seen.insert(item).second)
            unique.append(item);
    }
    allowList->setItems(unique);
    context()->rdwaRefreshAllowListIfModified();
    // Back at its loaded state the list is not refilled by the refresh step;
    // the view must show the cache all the same.
    if (!context()->rdwaIsAllowListModified())
        rdwaUpdateAllowList();
    // Must come after the refill, which selects by position; this last step puts the selection
    // back on the names.
    kept.selectAgain(nullptr, m_rdwaAllowListModel);
    host().updateSaveEnabled();
}

void WebAccessAllowListTab::rdwaStartDeleteAllowListEntry()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    QListView* view = ui()->webAccessAllowListView;
    const SelectionClearedAfterDelete cleared(view);
    if (allowList && m_rdwaAllowListModel) {
        // Works on a copy and writes it back once after the loop. The model's rows therefore stay
        // put while the selected indexes are read, and removing one name does not shift the next.
        QStringList items = allowList->items();
        bool removed = false;
        for (const QModelIndex& index : selectedRowIndexes(view)) {
            const QString text = m_rdwaAllowListModel->data(index, Qt::DisplayRole).toString();
            if (!text.isEmpty() && items.contains(text, Qt::CaseInsensitive)) {
                // Takes out each exact copy of the name, not just the one in the selected row.
                items.removeAll(text);
                removed = true;
            }
        }
        if (removed)
            allowList->setItems(items);
    }
    context()->rdwaRefreshIfModified();
    // Deleting an entry that was added since the load can bring the list back to its loaded state,
    // so the view is refilled here too.
    if (!context()->rdwaIsAllowListModified())
        rdwaUpdateAllowList();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webaccess
