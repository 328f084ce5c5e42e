#pragma once

// The address list of a policy editor: the client addresses of a client
// policy, the servers of a server policy. New entries go to the top, an
// entry already listed (in any letter case) is not added again, an edit
// replaces every equal entry, and Remove and Edit follow the selection.
// How an address is asked for is the editor's (its own address dialog).

#include "shownstringlistmodel.h"

#include <QListView>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <functional>

class QItemSelection;
class QModelIndex;
class QWidget;

namespace veltrano::gui {

class AddressList : public QObject
{
    Q_OBJECT

public:
    // Asks for one address, preset with `current` (empty for a new one);
    // returns the address, or an empty text when nothing is to be stored
    // (cancelled, unusable).
    using AskAddress = std::function<QString(QWidget* parent, const QString& current)>;

    // The view gets the list's model; the three buttons are wired to it.
    AddressList(QListView* view, QPushButton* add, QPushButton* remove, QPushButton* edit, AskAddress ask,
                QWidget* parent);
    ~AddressList() override;

    QStringList entries() const { return m_entries; }
    void setEntries(const QStringList& entries);

public slots:
    void editAt(const QModelIndex& index);

private slots:
    void add();
    void removeSelected();
    void editSelected();
    void selectionChanged(const QItemSelection& selection);

signals:
    // An entry was added, removed or edited.
    void changed();

private:
    void show();

    // The editor's widgets, which its destruction may take first.
    QPointer<QListView> m_view;
    QPointer<QPushButton> m_remove;
    QPointer<QPushButton> m_edit;
    AskAddress m_ask;
    QWidget* m_dialogParent;
    QStringList m_entries;
    ShownStringListModel m_model;
};

// The users and groups list of both editors: the picker (several at once)
// adds the names the list does not hold yet (case-insensitively) to its
// front. False when the picker was cancelled.
bool addPickedUsersAndGroups(QWidget* parent, QStringList& list);

// A copy of list with every entry equal to oldText replaced by newText.
QStringList replaceEntries(QStringList list, const QString& oldText, const QString& newText);

} // namespace veltrano::gui
