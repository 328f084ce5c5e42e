#include "policytab.h"

#include "Page.h"
#include "PageHost.h"
#include "columnfit.h"
#include "listmenu.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

namespace veltrano::gui {

PolicyTab::PolicyTab(PageHost& host, TabObjectNames names, QWidget* parent)
    : SharedTab(host, names, parent)
{
}

PolicyTab::~PolicyTab() = default;

void PolicyTab::setUpParts(const PolicyTabParts& parts, QSortFilterProxyModel* proxy)
{
    nameObjects();
    m_parts = parts;
    m_hasSwitch = bool(sourceBase().ownPolicies);
    if (!m_hasSwitch)
        leaveOutPart(parts.useOwn);

    QTableView* view = parts.list;
    proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    view->setModel(proxy);
    // Long names, groups and address lists give way to the Status column,
    // which stays in sight at any font size.
    fitColumnsOnFirstFill(view, parts.firstFittedColumn, ColumnFit::KeepLastInView);
    view->sortByColumn(0, Qt::AscendingOrder);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &PolicyTab::contextMenu);
    connect(view, &QAbstractItemView::doubleClicked, this, &PolicyTab::editPolicySpecific);
    // The summary or the details follow the selection, also when the
    // keyboard or a refill changes it: a current row that is not selected
    // shows nothing.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { policySelected(); });
    connect(parts.create, &QPushButton::clicked, this, &PolicyTab::createNewPolicy);
    if (m_hasSwitch)
        connect(parts.useOwn, &QCheckBox::stateChanged, this, &PolicyTab::useOwnPoliciesCheckbox);

    QAction* edit = addMenuAction(tr("Edit"), actionName(QStringLiteral("EditAction")), &PolicyTab::editPolicy);
    QAction* remove =
        addMenuAction(tr("Delete"), actionName(QStringLiteral("DeleteAction")), &PolicyTab::deletePolicy);
    // The list has no buttons for its rows: Edit and Delete have keys of
    // their own.
    addRowKeys(view, edit, remove);
}

QString PolicyTab::actionName(const QString& action) const
{
    return sourceBase().actionPrefix + QLatin1String(m_parts.kind) + QStringLiteral("Policy") + action;
}

QAction* PolicyTab::addMenuAction(const QString& text, const QString& name)
{
    QAction* action = addPageAction(text, name);
    m_menuActions.append(action);
    return action;
}

void PolicyTab::refill()
{
    updateList();
    fillSwitch();
}

// ---- the switch -------------------------------------------------------------------

void PolicyTab::fillSwitch()
{
    if (!hasParts() || !m_hasSwitch)
        return;
    // The configuration's choice, without running the change slot; none
    // before a configuration is loaded.
    const std::optional<bool> own = sourceBase().ownPolicies();
    if (!own)
        return;
    {
        const QSignalBlocker blocker(m_parts.useOwn);
        m_parts.useOwn->setChecked(*own);
    }
    useOwnPolicies(*own);
}

void PolicyTab::useOwnPoliciesCheckbox(int state)
{
    // Stored only where there is a configuration to store it in.
    const PolicySourceBase& source = sourceBase();
    if (!source.setOwnPolicies || !source.ownPolicies || !source.ownPolicies())
        return;
    const bool own = state != Qt::Unchecked;
    source.setOwnPolicies(own);
    useOwnPolicies(own);
    host().updateSaveEnabled();
}

void PolicyTab::useOwnPolicies(bool own)
{
    // A tab not built yet shows the cache when it is.
    if (!hasParts())
        return;
    m_parts.list->setEnabled(own);
    m_parts.shown->setEnabled(own);
    m_parts.create->setEnabled(own);
}

// ---- the row actions --------------------------------------------------------------

void PolicyTab::editPolicy()
{
    if (!hasSelectedPolicy())
        return;
    editPolicySpecific(m_parts.list->selectionModel()->selectedRows(0).value(0));
}

void PolicyTab::prepareMenu(int) {}

void PolicyTab::contextMenu(const QPoint&)
{
    if (!hasSelectedPolicy())
        return;
    prepareMenu(m_parts.list->selectionModel()->selectedRows(0).value(0).row());
    QMenu menu(host().dialogParent());
    for (QAction* action : qAsConst(m_menuActions))
        menu.addAction(action);
    execListMenu(menu, m_parts.list);
}

} // namespace veltrano::gui
