#pragma once

// What the Deny-List and Allow-List tabs share, as their base: the set-up of
// the list view, the fill of the address list that keeps the selection, the
// entries of the selected rows, their deletion, the context menu, and the
// lookup of an address among the entries.

#include "PageTab.h"
#include "security/QIPorRangeEntry.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QAction;
class QSortFilterProxyModel;

namespace veltrano::gui {
class MyTableView;
}

namespace veltrano::gui::security {

class IpListTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    ~IpListTab() override;

protected:
    explicit IpListTab(PageHost& host, QWidget* parent = nullptr);

    // For build(): takes the list view (with a custom context menu) and sets
    // the proxy up over the model (case-insensitive sorting).
    void setUpList(MyTableView* view, QSortFilterProxyModel* proxy, QAbstractItemModel* model);

    // Puts the new entries into the list's model (setList) with the
    // selection kept on its entries; the first fill shows the proxy in the
    // view, sorted by address.
    void fillList(const std::function<void()>& setList);

    // The entry of the selected row an edit acts on (selectedRowIndex), or
    // null.
    veltrano::data::security::QIPorRangeEntryPtr selectedEntry() const;
    // The entries of the selected rows, top to bottom.
    QList<veltrano::data::security::QIPorRangeEntryPtr> selectedEntries() const;

    // Marks the entries of every selected row deleted (-1) and refills the
    // list with `refill`; nothing stays selected (SelectionClearedAfterDelete).
    // False when no row was selected.
    bool deleteSelectedEntries(const std::function<void()>& refill);

    // The list's context menu at the mouse pointer: Add, Edit (when the list
    // has it) and Delete, the last two on while a row is selected.
    void execListMenu(QAction* add, QAction* edit, QAction* remove);

    // The list entry whose address equals the text exactly, deleted ones
    // included.
    static veltrano::data::security::QIPorRangeEntryPtr findEntry(
        const QList<veltrano::data::security::QIPorRangeEntryPtr>& list, const QString& ipOrRange);

private:
    MyTableView* m_view = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
};

} // namespace veltrano::gui::security
