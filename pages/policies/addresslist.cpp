/*
 * Edits a list of addresses shown in a list view. The entries in m_entries are the real data:
 * adding, removing and editing change them first, then show() copies them into the view's model,
 * and changed() tells the owner. The texts come from the m_ask callback, where an empty answer
 * leaves the list as it was.
 */
#include "addresslist.h"

#include "usergroupselectiondialog.h"

#include <QItemSelectionModel>

namespace veltrano::gui {

namespace {

// Users and groups, several at once.
constexpr int kPickUsersAndGroups = 3;

} // namespace

AddressList::AddressList(QListView* view, QPushButton* add, QPushButton* remove, QPushButton* edit, AskAddress ask,
                         QWidget* parent)
    : QObject(parent)
    , m_view(view)
    , m_remove(remove)
    , m_edit(edit)
    , m_ask(std::move(ask))
    , m_dialogParent(parent)
{
    // The model goes in first: setModel() gives the view a new selection model, and the next
    // connection must be made to that one.
    m_view->setModel(&m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AddressList::selectionChanged);
    connect(m_view, &QListView::doubleClicked, this, &AddressList::editAt);
    connect(add, &QPushButton::clicked, this, &AddressList::add);
    connect(m_remove, &QPushButton::clicked, this, &AddressList::removeSelected);
    connect(m_edit, &QPushButton::clicked, this, &AddressList::editSelected);
}

AddressList::~AddressList()
{
    // The view may outlive the model that goes with this object.
    if (m_view && m_view->model() == &m_model)
        m_view->setModel(nullptr);
}

// Replaces the whole list without emitting changed(), unlike the user's own edits.
void AddressList::setEntries(const QStringList& entries)
{
    m_entries = entries;
    show();
}

void AddressList::show()
{
    m_model.setStringList(m_entries);
}

void AddressList::add()
{
    const QString address = m_ask(m_dialogParent, QString());
    if (address.isEmpty() || m_entries.contains(address, Qt::CaseInsensitive))
        return;
    m_entries.insert(0, address);
    show();
    emit changed();
}

void AddressList::removeSelected()
{
    // The selected row itself, not the first entry with its text (the list
    // shows a long entry by its start only).
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    // The row is checked against m_entries, since removeAt() needs a valid position.
    if (!selected.isEmpty() && selected.first().row() < m_entries.size())
        m_entries.removeAt(selected.first().row());
    show();
    // Setting the string list resets the model, which drops the selection without a
    // selectionChanged signal, so the buttons are disabled by hand.
    m_remove->setEnabled(false);
    m_edit->setEnabled(false);
    emit changed();
}

void AddressList::editSelected()
{
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        editAt(selected.first());
}

void AddressList::editAt(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return;
    const QString oldText = m_entries.at(index.row());
    const QString newText = m_ask(m_dialogParent, oldText);
    if (newText.isEmpty())
        return;
    // Every entry with exactly the old text changes: editing a to c in [a, b, a] gives [c, b, c].
    m_entries = replaceEntries(m_entries, oldText, newText);
    show();
    emit changed();
}

// The argument holds the newly selected rows: moving to another row leaves both buttons enabled,
// clearing the selection disables them.
void AddressList::selectionChanged(const QItemSelection& selection)
{
    m_remove->setEnabled(!selection.isEmpty());
    m_edit->setEnabled(!selection.isEmpty());
}

bool addPickedUsersAndGroups(QWidget* parent, QStringList& list)
{
    UserGroupSelectionDialog picker(kPickUsersAndGroups, true, parent, Qt::WindowFlags());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return false;
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        // The check runs against the growing list, so a name picked twice goes in once.
        if (name.isEmpty() || list.contains(name, Qt::CaseInsensitive))
            continue;
        list.insert(0, name);
    }
    return true;
}

QStringList replaceEntries(QStringList list, const QString& oldText, const QString& newText)
{
    for (QString& entry : list) {
        if (entry == oldText)
            entry = newText;
    }
    return list;
}

} // namespace veltrano::gui
