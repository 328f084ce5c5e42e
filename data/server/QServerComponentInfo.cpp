/*
 * Copies the component switches of a server record into a new shared object.
 */
#include "server/QServerComponentInfo.h"

#include "main_types.h"

namespace veltrano::data {

QServerComponentInfoPtr QServerComponentInfo::fromThrift(const veltrano::thrift::ServerInfo& record)
{
    auto info = QServerComponentInfoPtr::create();
    info->m_gatewayDisabled = record.gatewayDisabled;
    info->m_webAccessDisabled = record.webAccessDisabled;
    // Unmarked, the field says nothing, so the default false stays.
    if (record.__isset.rdWebClientDisabled)
        info->m_rdWebClientDisabled = record.rdWebClientDisabled;
    return info;
}

} // namespace veltrano::data
