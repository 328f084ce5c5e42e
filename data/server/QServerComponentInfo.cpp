#include "server/QServerComponentInfo.h"

namespace veltrano::data {

QServerComponentInfoPtr QServerComponentInfo::fromThrift(const veltrano::thrift::ServerInfo& record)
{
    QServerComponentInfoPtr info(new QServerComponentInfo());
    info->m_gatewayDisabled = record.gatewayDisabled;
    info->m_webAccessDisabled = record.webAccessDisabled;
    if (record.__isset.rdWebClientDisabled)
        info->m_rdWebClientDisabled = record.rdWebClientDisabled;
    return info;
}

} // namespace veltrano::data
