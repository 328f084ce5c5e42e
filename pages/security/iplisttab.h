#pragma once

// What the Deny-List and Allow-List tabs share: the fill of an address list
// that keeps the selection, the entries of the selected rows, and the lookup of
// an address among the entries.

#include "security/QIPorRangeEntry.h"

#include <QList>
#include <QString>

#include <functional>

class QSortFilterProxyModel;

namespace veltrano::gui {
class DeselectingTableView;
}

namespace veltrano::gui::security {

// Puts the new entries into the list's model (setList) with the selected
// rows kept; the first fill shows the proxy in the view, sorted by address.
void fillIpList(DeselectingTableView* view, QSortFilterProxyModel* proxy, const std::function<void()>& setList);

// The entry of the selected row an edit acts on (selectedRowIndex), or null.
veltrano::data::security::QIPorRangeEntryPtr selectedIpEntry(DeselectingTableView* view);
// The entries of the selected rows, top to bottom.
QList<veltrano::data::security::QIPorRangeEntryPtr> selectedIpEntries(DeselectingTableView* view);

// The list entry whose address equals the text exactly, deleted ones
// included.
veltrano::data::security::QIPorRangeEntryPtr findIpEntry(const QList<veltrano::data::security::QIPorRangeEntryPtr>& list,
                                                         const QString& ipOrRange);

} // namespace veltrano::gui::security
