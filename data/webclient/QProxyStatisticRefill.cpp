#include "webclient/QProxyStatisticRefill.h"

#include "QConnectionRefillPasses.h"

#include "webclient_types.h"

namespace veltrano::data::rdwebclient::detail {

quint32 ProxyStatisticRefillHooks::assign(QProxyStatistic& s, const Record& r)
{
    // The columns of connectionCell: 4 duration, 5 idle time (the start,
    // column 3, is part of what the object was found by); the rest shows in
    // the details only.
    constexpr quint32 kDetails = ChangedColumns::kDetails;
    ChangedColumns changed;
    changed.set(s.m_connectionDuration, r.connectionDuration, 1u << 4);
    changed.set(s.m_inactivityDuration, r.inactivityDuration, 1u << 5);
    changed.set(s.m_targetComputerPort, static_cast<quint16>(r.targetComputerPort), kDetails);
    changed.set(s.m_clientComputerPort, static_cast<quint16>(r.clientComputerPort), kDetails);
    changed.set(s.m_byteSent, r.byteSent, kDetails);
    changed.set(s.m_bytesReceived, r.bytesReceived, kDetails);
    return changed.columns;
}

} // namespace veltrano::data::rdwebclient::detail

template class veltrano::data::QConnectionRefill<veltrano::data::rdwebclient::QProxyStatistic,
                                                 veltrano::thrift::rdwebclient::ProxyStatistic,
                                                 veltrano::data::rdwebclient::detail::ProxyStatisticRefillHooks>;
