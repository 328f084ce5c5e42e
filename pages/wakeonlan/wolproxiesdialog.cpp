/*
 * Shows the caller's proxies in a table and edits them in place through a reference. Adding,
 * editing and deleting each change the list or a proxy in it and then call refill, which hands the
 * list to the model again and re-evaluates OK. A proxy's lastUpdated doubles as its change mark,
 * so no separate flag is kept. Indexes from the table belong to the filter model and pass through
 * proxyAt before a proxy is touched.
 */
#include "wolproxiesdialog.h"

#include "refusalline.h"
#include "listmenu.h"
#include "rowactions.h"
#include "tableviews.h"
#include "wolproxydialog.h"

#include "ui_wolproxiesdialog.h"

#include "server/QWOLDataModels.h"
#include "dialogflags.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

namespace veltrano::gui {

using veltrano::data::QWOLProxyDataModel;
using veltrano::data::QWOLProxyFilterProxyModel;
using veltrano::data::QWOLProxyPtr;

// The list is held by reference, so it must outlive the dialog.
WOLProxiesDialog::WOLProxiesDialog(QList<QWOLProxyPtr>& proxies, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::WolProxyGUI>())
    , m_proxies(proxies)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->wolProxiesButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &WOLProxiesDialog::acceptInput);
    connect(m_ui->wolProxiesButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &WOLProxiesDialog::cancelInput);
    connect(m_ui->rdgwWOLProxiesFrameAddButton, &QPushButton::clicked, this, &WOLProxiesDialog::addProxy);
    connect(m_ui->rdgwWOLProxiesFrameDeleteButton, &QPushButton::clicked, this, &WOLProxiesDialog::deleteProxy);
    connect(m_ui->rdgwWOLProxiesFrameEditButton, &QPushButton::clicked, this, &WOLProxiesDialog::editProxy);

    // Rows in list order: an added proxy comes last.
    MyTableView* table = m_ui->rdgwWOLProxiesTableView;
    // A view gets a new selection model whenever a model is set on it, so the list goes in before
    // selectionModel() is connected below.
    showListInItsOrder(table, m_model, m_proxyModel, m_proxies, this);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, &WOLProxiesDialog::customContextMenu);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WOLProxiesDialog::selectionChanged);
    connect(table, &QAbstractItemView::doubleClicked, this, &WOLProxiesDialog::editProxySpecific);

    m_addAction = new QAction(tr("Add"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    m_editAction = new QAction(tr("Edit"), this);
    connect(m_addAction, &QAction::triggered, this, &WOLProxiesDialog::addProxy);
    connect(m_deleteAction, &QAction::triggered, this, &WOLProxiesDialog::deleteProxy);
    connect(m_editAction, &QAction::triggered, this, &WOLProxiesDialog::editProxy);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(table, m_editAction, m_deleteAction);

    enableWithSelection(table, {m_ui->rdgwWOLProxiesFrameDeleteButton, m_ui->rdgwWOLProxiesFrameEditButton});
    // Has to exist before updateOKButton runs, which uses m_refusal without a null test.
    m_refusal = std::make_unique<RefusalLine>(this, m_ui->wolProxiesButtonBox->button(QDialogButtonBox::Ok));
    updateOKButton();
}

// Defined here because the header only forward-declares the types behind the two unique_ptr
// members, and deleting them needs the full types.
WOLProxiesDialog::~WOLProxiesDialog() = default;

// Marks the list already carried when the dialog opened count as well, so OK can be on from the
// start. Null entries are skipped.
bool WOLProxiesDialog::isModified() const
{
    for (const QWOLProxyPtr& proxy : m_proxies) {
        if (proxy && (proxy->lastUpdated() == 0 || proxy->lastUpdated() == -1))
            return true;
    }
    return false;
}

// Indexes taken before this call no longer hold after the reset, so callers finish with them
// first.
void WOLProxiesDialog::refill()
{
    // A reset drops the selection without a signal: the buttons follow it
    // all the same (enableWithSelection).
    m_model->setList(m_proxies);
    updateOKButton();
}

// An invalid index, as when no row is selected, maps to an invalid source index and gives null;
// callers test for that.
QWOLProxyPtr WOLProxiesDialog::proxyAt(const QModelIndex& p_index) const
{
    const QModelIndex source = m_proxyModel->mapToSource(p_index);
    if (!source.isValid())
        return QWOLProxyPtr();
    return m_model->data(source, QWOLProxyDataModel::ProxyRole).value<QWOLProxyPtr>();
}

void WOLProxiesDialog::updateOKButton()
{
    const QString reason =
        isModified() ? QString() : tr("Nothing to take over yet: no proxy was added, changed or deleted.");
    m_refusal->show(reason);
    // OK waits for a change of the list.
    m_fieldReasons.tell(m_ui->rdgwWOLProxiesTableView, reason);
}

void WOLProxiesDialog::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    updateSelectionButtons(m_ui->rdgwWOLProxiesTableView);
}

// The selection decides what the menu offers, not the click position. An invalid index has row -1,
// which leaves just Add enabled.
void WOLProxiesDialog::customContextMenu(const QPoint&)
{
    const QModelIndex source = m_proxyModel->mapToSource(selectedRowIndex(m_ui->rdgwWOLProxiesTableView));
    const bool onProxy = source.row() != -1;
    m_addAction->setEnabled(!onProxy);
    m_editAction->setEnabled(onProxy);
    m_deleteAction->setEnabled(onProxy);

    // The actions are owned by the dialog and outlive this menu, which is destroyed on return.
    QMenu menu(this);
    menu.addAction(m_addAction);
    menu.addAction(m_editAction);
    menu.addAction(m_deleteAction);
    execListMenu(menu, m_ui->rdgwWOLProxiesTableView);
}

void WOLProxiesDialog::addProxy()
{
    // Declared before the dialog, which works on the raw pointer. The proxy joins the list after
    // acceptance; on cancel the shared pointer frees it.
    QWOLProxyPtr proxy = QWOLProxyPtr::create(0, 0, QString(), WOLProxyDialog::kDefaultPort);
    WOLProxyDialog dialog(proxy.data(), WOLProxyDialog::Kind::New, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_proxies.append(proxy);
    refill();
}

void WOLProxiesDialog::deleteProxy()
{
    QTableView* table = m_ui->rdgwWOLProxiesTableView;
    // Every selected row; collected before any is marked.
    QList<QWOLProxyPtr> proxies;
    for (const QModelIndex& index : selectedRowIndexes(table)) {
        if (const QWOLProxyPtr proxy = proxyAt(index))
            proxies.append(proxy);
    }
    if (proxies.isEmpty())
        return;
    // A named object lasts until the method returns, after refill; a temporary would be gone at
    // the end of this statement.
    const SelectionClearedAfterDelete cleared(table);
    for (const QWOLProxyPtr& proxy : qAsConst(proxies))
        proxy->setLastUpdated(-1);
    refill();
}

void WOLProxiesDialog::editProxy()
{
    editProxySpecific(selectedRowIndex(m_ui->rdgwWOLProxiesTableView));
}

void WOLProxiesDialog::editProxySpecific(const QModelIndex& p_index)
{
    QWOLProxyPtr proxy = proxyAt(p_index);
    if (!proxy)
        return;
    // A proxy of the list, also one without an id or a time stamp (changed
    // or added and not saved yet): what it holds goes back where left as
    // it came.
    QWOLProxyPtr copy = QWOLProxyPtr::create(*proxy);
    // The dialog works on the copy, so a cancelled edit leaves the listed proxy untouched, and an
    // accepted one that changed nothing does not mark it.
    WOLProxyDialog dialog(copy.data(), WOLProxyDialog::Kind::Listed, this);
    if (dialog.exec() != QDialog::Accepted || *copy == *proxy)
        return;
    *proxy = *copy;
    // Set after the assignment so that the copied values cannot overwrite the mark. Assigning into
    // the object, not replacing the pointer, lets every holder of it see the edit.
    proxy->setLastUpdated(0);
    refill();
}

void WOLProxiesDialog::acceptInput()
{
    save();
    done(QDialog::Accepted);
}

// Edits already made stay in the caller's list; the Rejected result is how the caller learns to
// discard them.
void WOLProxiesDialog::cancelInput()
{
    done(QDialog::Rejected);
}

// Nothing is left to write at this point, because each edit reached m_proxies when it was made.
void WOLProxiesDialog::save()
{
}

} // namespace veltrano::gui
