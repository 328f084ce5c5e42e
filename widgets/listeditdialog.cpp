/*
 * Lets the user edit a string list that the caller owns: the buttons change that list directly,
 * and the model only shows a copy of it. Adding and deleting therefore follow one order: change
 * the list, drop duplicates, load the model again from the list, then set the Add button anew.
 * Accept and cancel set nothing but the result code, so a cancelled dialog leaves its changes in
 * the list. Without a list the dialog opens empty and changes nothing.
 */
#include "listeditdialog.h"

#include "corsdialog.h"
#include "emaildialog.h"
#include "hostdialog.h"
#include "ui_listeditdialog.h"
#include "shownstringlistmodel.h"
#include "rowactions.h"
#include "dialogflags.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStringListModel>

#include <memory>

using veltrano::gui::enableWithSelection;
using veltrano::gui::selectedRowIndexes;
using veltrano::gui::SelectionClearedAfterDelete;
using veltrano::gui::updateSelectionButtons;

ListEditDialog::ListEditDialog(QStringList* list, quint8 mode, quint8 maxItems, QWidget* parent,
                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_list(list)
    , m_mode(mode)
    , m_maxItems(maxItems)
    , m_model(nullptr)
    , m_ui(std::make_unique<Ui::ListEdit>())
{
    m_ui->setupUi(this);
    setWindowFlags(veltrano::gui::kDialogFlags);

    connect(m_ui->ButtonFrameSaveButton, &QPushButton::clicked, this, &ListEditDialog::acceptInput);
    connect(m_ui->ButtonFrameCancelButton, &QPushButton::clicked, this, &ListEditDialog::cancelInput);

    // A stored entry of megabytes is shown by its start, and kept whole.
    m_model = new veltrano::gui::ShownStringListModel(m_list ? *m_list : QStringList(), this);
    auto* view = m_ui->ListEditList;
    view->horizontalHeader()->setStretchLastSection(true);
    view->setModel(m_model);
    // The entries keep the list's order; one column needs no header.
    view->setSortingEnabled(false);
    view->horizontalHeader()->hide();

    connect(m_ui->ListEditAdd, &QPushButton::clicked, this, &ListEditDialog::addString);
    connect(m_ui->ListEditRemove, &QPushButton::clicked, this, &ListEditDialog::deleteString);
    // Taken after setModel: setting a model replaces the selection model.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListEditDialog::selectionChanged);
    // Remove is on while any row is selected, also after a Ctrl+click that
    // deselected one of several.
    enableWithSelection(view, {m_ui->ListEditRemove});

    QString title;
    switch (m_mode) {
    case EmailMode: title = tr("Contact E-mail addresses"); break;
    case HostMode: title = tr("DNS Hostnames"); break;
    case OriginMode: title = tr("Origins"); break;
    default: break;
    }
    // Any other mode leaves the title empty, and the captions of the form stay.
    if (!title.isEmpty()) {
        setWindowTitle(title);
        m_ui->ListEditGroupBox->setTitle(title);
    }

    // The list may come in full, so Add is set before the first change.
    updateMaxItems();
}

// Defined here because the unique_ptr can delete Ui::ListEdit only where that type is complete.
ListEditDialog::~ListEditDialog() = default;

void ListEditDialog::acceptInput()
{
    done(QDialog::Accepted);
}

void ListEditDialog::cancelInput()
{
    done(QDialog::Rejected);
}

void ListEditDialog::addString()
{
    QString result;
    std::unique_ptr<QDialog> entry;
    switch (m_mode) {
    case EmailMode: entry.reset(new EmailDialog(&result, this)); break;
    case HostMode: entry.reset(new HostDialog(&result, this)); break;
    case OriginMode: entry.reset(new CorsDialog(&result, this)); break;
    default: break;
    }
    // An unknown mode makes no entry dialog, and Add then does nothing.
    if (entry && m_list && entry->exec() == QDialog::Accepted) {
        m_list->append(result.trimmed());
        // The first of equal entries stays: adding " b " to a, b gives a, b, b after trimming,
        // then a, b again.
        m_list->removeDuplicates();
        m_model->setStringList(*m_list);
    }
    entry.reset();
    updateMaxItems();
}

void ListEditDialog::deleteString()
{
    if (!m_list)
        return;
    // Every highlighted row; each takes the entries equal to it along.
    QStringList texts;
    for (const QModelIndex& index : selectedRowIndexes(m_ui->ListEditList))
        texts << m_model->data(index, Qt::EditRole).toString();
    if (texts.isEmpty())
        return;
    // Lives until the function returns, past the reload of the model below.
    const SelectionClearedAfterDelete cleared(m_ui->ListEditList);
    for (const QString& text : qAsConst(texts))
        m_list->removeAll(text);
    m_list->removeDuplicates();
    m_model->setStringList(*m_list);
    updateMaxItems();
}

void ListEditDialog::selectionChanged(const QItemSelection&)
{
    updateSelectionButtons(m_ui->ListEditList);
}

void ListEditDialog::updateMaxItems()
{
    // A limit of 0 means no limit.
    if (m_maxItems == 0 || !m_list)
        return;
    // With a limit of 3, Add is on at two entries and off at three; a deletion turns it on again.
    // A longer list is not cut.
    m_ui->ListEditAdd->setEnabled(m_list->size() < m_maxItems);
}
