/*
 * Edits one custom integration token that the caller owns. The description and the enabled switch
 * are written to the token only when the dialog is accepted, while each change to the allowed
 * address ranges goes into it at once. The token's own list is the source for the ranges: add,
 * edit and remove each read it, change their copy, store it back and then refill the view's model
 * from it. Buttons, keys and context menu lead to the same three slots, so a rule for a change
 * belongs in those slots.
 */
#include "customintegrationtokendialog.h"
#include "storedtext.h"

#include "ipaddressdialog.h"
#include "listmenu.h"
#include "qlistviewtextonempty.h"
#include "ui_customintegrationtokendialog.h"
#include "webclient/QCustomIntegrationToken.h"
#include "secretclipboard.h"
#include "dialogflags.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace veltrano::gui::webclient {

// The token is kept as a plain pointer and read right away, so it must not be null and has to
// outlive the dialog.
CustomIntegrationTokenDialog::CustomIntegrationTokenDialog(
    veltrano::data::rdwebclient::QCustomIntegrationToken* token, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_token(token)
    , m_ui(std::make_unique<Ui::customIntegrationTokenDialog>())
{
    m_ui->setupUi(this);
    // Replaces the whole set of window flags, including those handed to QDialog above.
    setWindowFlags(kDialogFlags);

    // The token as the list shows it: whole when it fits, else its start and
    // end; "Copy to Clipboard" copies it whole.
    m_ui->customIntegrationTokenTokenLabel->setText(veltrano::data::rdwebclient::shownToken(m_token->token()));
    showStoredText(m_ui->customIntegrationTokenDescriptionLineEdit, m_token->tokenDescription());
    m_ui->customIntegrationTokenEnabledCheckBox->setChecked(m_token->enabled());
    // A token without ranges shows "any" in place of an empty list; the word is only displayed and
    // is never an entry of the model.
    m_ui->allowedIpRangeList->setTextOnEmpty(tr("any"), Qt::AlignLeft | Qt::AlignTop);
    m_allowedIpModel.setStringList(m_token->allowedIPs());
    // Must come before the selection model is used below, since the view gets that only together
    // with its model.
    m_ui->allowedIpRangeList->setModel(&m_allowedIpModel);

    // The actions are children of the dialog because the row keys and each newly built context
    // menu share them.
    m_addAction = new QAction(tr("Add"), this);
    m_editAction = new QAction(tr("Edit"), this);
    m_deleteAction = new QAction(tr("Delete"), this);
    connect(m_addAction, &QAction::triggered, this, &CustomIntegrationTokenDialog::addAllowedIpRange);
    connect(m_editAction, &QAction::triggered, this, &CustomIntegrationTokenDialog::editAllowedIpRange);
    connect(m_deleteAction, &QAction::triggered, this, &CustomIntegrationTokenDialog::removeAllowedIpRange);

    connect(m_ui->customIntegrationTokenButtonBox, &QDialogButtonBox::accepted, this,
            &CustomIntegrationTokenDialog::acceptInput);
    connect(m_ui->customIntegrationTokenButtonBox, &QDialogButtonBox::rejected, this,
            &CustomIntegrationTokenDialog::cancelInput);
    connect(m_ui->customIntegrationTokenCopyToClipboardPushButton, &QPushButton::clicked, this,
            &CustomIntegrationTokenDialog::copyToClipboard);
    connect(m_ui->allowedIpRangeAdd, &QPushButton::clicked, this, &CustomIntegrationTokenDialog::addAllowedIpRange);
    connect(m_ui->allowedIpRangeEdit, &QPushButton::clicked, this, &CustomIntegrationTokenDialog::editAllowedIpRange);
    connect(m_ui->allowedIpRangeRemove, &QPushButton::clicked, this,
            &CustomIntegrationTokenDialog::removeAllowedIpRange);
    connect(m_ui->allowedIpRangeList, &QListView::doubleClicked, this,
            &CustomIntegrationTokenDialog::editAllowedIpRange);
    openMenusFromKeyboard(m_ui->allowedIpRangeList);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(m_ui->allowedIpRangeList, m_editAction, m_deleteAction);
    connect(m_ui->allowedIpRangeList, &QListView::customContextMenuRequested, this,
            &CustomIntegrationTokenDialog::allowedIpContextMenu);
    connect(m_ui->allowedIpRangeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CustomIntegrationTokenDialog::allowedIpSelectionChanged);
}

CustomIntegrationTokenDialog::~CustomIntegrationTokenDialog() = default;

void CustomIntegrationTokenDialog::acceptInput()
{
    // Both values go into the token before accept() ends the dialog, so the caller finds them
    // there as soon as exec() returns.
    m_token->setEnabled(m_ui->customIntegrationTokenEnabledCheckBox->isChecked());
    m_token->setTokenDescription(m_ui->customIntegrationTokenDescriptionLineEdit->text());
    accept();
}

void CustomIntegrationTokenDialog::cancelInput()
{
    reject();
}

void CustomIntegrationTokenDialog::copyToClipboard()
{
    copySecretToClipboard(m_token->token());
}

void CustomIntegrationTokenDialog::updateAllowedIps()
{
    // Setting the strings resets the model, and Qt clears the selection on a reset without
    // emitting selectionChanged. allowedIpSelectionChanged therefore does not run, and the buttons
    // have to be disabled by hand.
    m_allowedIpModel.setStringList(m_token->allowedIPs());
    m_ui->allowedIpRangeList->setModel(&m_allowedIpModel);
    // The refill cleared the selection.
    m_ui->allowedIpRangeRemove->setEnabled(false);
    m_ui->allowedIpRangeEdit->setEnabled(false);
}

void CustomIntegrationTokenDialog::addAllowedIpRange()
{
    IpAddress dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString range = dialog.address().trimmed();
    QStringList list = m_token->allowedIPs();
    // An empty or already listed range is dropped without a message. Case is ignored:
    // "2001:DB8::1" is not added beside "2001:db8::1".
    if (range.isEmpty() || list.contains(range, Qt::CaseInsensitive))
        return;
    // The new range becomes row 0 and the others move down by one.
    list.prepend(range);
    m_token->setAllowedIPs(list);
    updateAllowedIps();
}

void CustomIntegrationTokenDialog::editAllowedIpRange()
{
    // Edits a single entry even when several rows are selected: the first one the selection model
    // returns.
    const QModelIndexList rows = m_ui->allowedIpRangeList->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        editAllowedIpRangeIndex(rows.first());
}

void CustomIntegrationTokenDialog::editAllowedIpRangeIndex(const QModelIndex& index)
{
    QStringList list = m_token->allowedIPs();
    // The row is used directly as the position in the token's list, so it is checked against that
    // list and not against the model.
    if (!index.isValid() || index.row() >= list.size())
        return;
    const QString old = list.at(index.row());
    IpAddress dialog(this);
    dialog.setAddress(old);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A typed address comes trimmed; one left as it came goes back whole.
    const QString range = dialog.address();
    // An emptied address leaves the old entry in place; deleting is left to removeAllowedIpRange.
    if (range.isEmpty())
        return;
    // The edited row only: another one with the same text stays.
    list[index.row()] = range;
    m_token->setAllowedIPs(list);
    updateAllowedIps();
}

void CustomIntegrationTokenDialog::removeAllowedIpRange()
{
    QStringList list = m_token->allowedIPs();
    // The selected rows themselves (row n shows entry n), from the last one
    // up, not the first entries with their texts.
    QList<int> rows;
    for (const QModelIndex& index : m_ui->allowedIpRangeList->selectionModel()->selectedIndexes())
        rows.append(index.row());
    // Sorted and without repeats, the rows can be removed from the highest down. With rows 3 and 1
    // selected, entry 3 goes first and entry 1 keeps its place; the other way round, entry 3 would
    // have moved to 2 and its neighbour would be lost. A repeated row would remove a neighbour
    // too.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i) < list.size())
            list.removeAt(rows.at(i));
    }
    m_token->setAllowedIPs(list);
    updateAllowedIps();
}

void CustomIntegrationTokenDialog::allowedIpSelectionChanged(const QItemSelection&)
{
    // What is selected now, not what this change added.
    const bool any = m_ui->allowedIpRangeList->selectionModel()->hasSelection();
    m_ui->allowedIpRangeRemove->setEnabled(any);
    m_ui->allowedIpRangeEdit->setEnabled(any);
}

void CustomIntegrationTokenDialog::allowedIpContextMenu(const QPoint&)
{
    // Without a selection the menu still opens, with Add as its usable entry, so a first range can
    // be added to an empty list.
    const bool onEntry = m_ui->allowedIpRangeList->selectionModel()->hasSelection();
    m_editAction->setEnabled(onEntry);
    m_deleteAction->setEnabled(onEntry);
    // The menu lives only for this call; addAction does not hand over the actions, so they survive
    // it.
    QMenu menu(this);
    menu.addAction(m_addAction);
    menu.addAction(m_editAction);
    menu.addAction(m_deleteAction);
    execListMenu(menu, m_ui->allowedIpRangeList);
}

} // namespace veltrano::gui::webclient
