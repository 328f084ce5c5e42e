/*
 * Edits the address lists of a server configuration through getter and setter member pointers, so
 * one add and one remove routine serve both lists. Each routine copies the list, changes the copy
 * and stores it whole through the setter.
 */
#include "addresslists.h"

#include "server/QServerConfigData.h"

#include <QModelIndex>

#include <algorithm>

namespace veltrano::gui::server {

const AddressList kAdminIpRanges{&veltrano::data::QServerConfigData::adminIpRanges,
                                 &veltrano::data::QServerConfigData::setAdminIpRanges};
const AddressList kReverseProxies{&veltrano::data::QServerConfigData::reverseProxyIps,
                                  &veltrano::data::QServerConfigData::setReverseProxyIps};

bool prependAddress(veltrano::data::QServerConfigData* config, const AddressList& which, const QString& typed)
{
    const QString value = typed.trimmed();
    if (value.isEmpty() || !config)
        return false;
    QStringList list = (config->*which.get)();
    if (list.contains(value, Qt::CaseInsensitive))
        return false;
    list.prepend(value);
    (config->*which.set)(list);
    return true;
}

void removeSelectedAddresses(veltrano::data::QServerConfigData* config, const AddressList& which,
                             const QModelIndexList& selected, int role)
{
    if (!config)
        return;
    QStringList list = (config->*which.get)();
    // The selected rows themselves (row n shows element n), from the last
    // one up; a row that no longer shows its element removes the first
    // element with its text.
    QList<int> rows;
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // A row selected in several cells must count once: with b, b, c and row 1 twice, the second
    // pass would find c there and remove the other b.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        // The loop runs only with a selection, so first() is valid here; the text comes from
        // column 0, whichever cell was selected.
        const QModelIndex index = selected.first().model()->index(row, 0);
        const QString text = index.data(role).toString();
        if (row < list.size() && list.at(row) == text)
            list.removeAt(row);
        else
            list.removeOne(text);
    }
    (config->*which.set)(list);
}

} // namespace veltrano::gui::server
