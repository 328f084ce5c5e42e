/*
 * Builds the table of RDP settings that a derived dialog edits, and routes its buttons, context
 * menu, row keys and double click to three virtual slots which the derived class fills in. The
 * constructor builds nothing of the list: setUpList() has to run once the form exists and before
 * currentSetting() or the menu is used. From then on the model holds the settings, the proxy
 * orders them for the view, and a row is mapped back through the proxy to reach its setting.
 */
#include "stdvaluelistdialog.h"

#include "rowactions.h"
#include "listmenu.h"
#include "webaccess/QStandardSettingsDataModel.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace veltrano::gui::rdwebaccess {

using veltrano::data::rdwebaccess::QStandardSettingsDataFilterProxyModel;
using veltrano::data::rdwebaccess::QStandardSettingsDataModel;
using veltrano::data::rdwebaccess::QStandardSettingsDataPtr;

StdValueListDialog::StdValueListDialog(QWidget* parent, Qt::WindowFlags f, MenuOrder menuOrder)
    : QDialog(parent, f)
    , m_menuOrder(menuOrder)
{
}

StdValueListDialog::~StdValueListDialog() = default;

void StdValueListDialog::setUpList(const ListWidgets& widgets, const QList<QStandardSettingsDataPtr>& settings,
                                   bool sortByName)
{
    m_view = widgets.view;
    m_menu = new QMenu(this);
    m_editAction = new QAction(tr("Edit"), this);
    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);

    m_model = new QStandardSettingsDataModel(settings, this);
    m_proxyModel = new QStandardSettingsDataFilterProxyModel(this);
    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);

    QTableView* view = m_view;
    view->setModel(m_proxyModel);
    if (sortByName)
        m_proxyModel->sort(0, Qt::AscendingOrder);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list opens sorted by Name, descending (the header's first sort),
    // with the indicator saying so.
    view->sortByColumn(0, Qt::DescendingOrder);

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &StdValueListDialog::customMenuRequested);
    // setModel() gives the view a new selection model, so this connection has to come after it;
    // another setModel() later would leave it on the old one.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StdValueListDialog::selectionChanged);
    connect(view, &QAbstractItemView::doubleClicked, this, &StdValueListDialog::startEdit);
    connect(widgets.addButton, &QPushButton::clicked, this, &StdValueListDialog::startAdd);
    connect(widgets.deleteButton, &QPushButton::clicked, this, &StdValueListDialog::startDelete);
    connect(widgets.editButton, &QPushButton::clicked, this, &StdValueListDialog::startEdit);
    connect(m_editAction, &QAction::triggered, this, &StdValueListDialog::startEdit);
    connect(m_addAction, &QAction::triggered, this, &StdValueListDialog::startAdd);
    connect(m_deleteAction, &QAction::triggered, this, &StdValueListDialog::startDelete);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(view, m_editAction, m_deleteAction);

    enableWithSelection(view, {widgets.deleteButton, widgets.editButton});
}

QStandardSettingsDataPtr StdValueListDialog::currentSetting() const
{
    // View rows are in the proxy's order, so the row number alone would pick the wrong setting:
    // with "a" and "b" in model rows 0 and 1, the descending sort shows "b" in view row 0.
    const QModelIndex source = selectedSourceIndex(m_view, m_proxyModel);
    if (!source.isValid())
        return {};
    return m_model->data(source, QStandardSettingsDataModel::SettingRole).value<QStandardSettingsDataPtr>();
}

void StdValueListDialog::customMenuRequested(QPoint p_pos)
{
    // The actions are children of the dialog, not of the menu, so clear() takes them out without
    // deleting them and they can be added again below.
    m_menu->clear();
    const bool hasRow = selectedSourceIndex(m_view, m_proxyModel).isValid();
    // This switches off the menu entry only; the Add button is connected to startAdd() directly
    // and keeps working with a row selected.
    m_addAction->setEnabled(!hasRow);
    m_editAction->setEnabled(hasRow);
    m_deleteAction->setEnabled(hasRow);
    if (m_menuOrder == MenuOrder::AddEditDelete)
        m_menu->addActions({m_addAction, m_editAction, m_deleteAction});
    else
        m_menu->addActions({m_editAction, m_addAction, m_deleteAction});
    popupListMenu(m_menu, m_view, p_pos);
}

void StdValueListDialog::selectionChanged(const QItemSelection&)
{
    // Looks at the view as a whole, since the signal's argument names only the newly selected
    // items and not what is selected now.
    updateSelectionButtons(m_view);
}

} // namespace veltrano::gui::rdwebaccess
