#include "addresslists.h"

#include "server/QServerConfigData.h"

#include <QModelIndex>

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
    for (const QModelIndex& index : selected)
        list.removeOne(index.data(role).toString());
    (config->*which.set)(list);
}

} // namespace veltrano::gui::server
