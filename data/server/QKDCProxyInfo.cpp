/*
 * Copies the proxy record into a new shared object, converting its texts; the record itself is not
 * kept.
 */
#include "server/QKDCProxyInfo.h"

#include "main_types.h"

namespace veltrano::data {

QKDCProxyInfoPtr QKDCProxyInfo::fromThrift(const veltrano::thrift::KDCProxyInfo& record)
{
    auto info = QKDCProxyInfoPtr::create();
    info->m_active = record.active;
    info->m_deactivationMessage = fromWireText(record.deactivationMessage);
    info->m_kdcProxies = toQStringList(record.kdcProxies);
    return info;
}

} // namespace veltrano::data
