#include "webclient/QProxyStatisticRefill.h"

#include "QConnectionRefillPasses.h"

#include "webclient_types.h"

namespace veltrano::data::rdwebclient::detail {

ProxyStatisticRefillHooks::Counters ProxyStatisticRefillHooks::counters(const Record& r)
{
    Counters c;
    c.connectionDuration = r.connectionDuration;
    c.inactivityDuration = r.inactivityDuration;
    c.byteSent = r.byteSent;
    c.bytesReceived = r.bytesReceived;
    c.targetComputerPort = static_cast<quint16>(r.targetComputerPort);
    c.clientComputerPort = static_cast<quint16>(r.clientComputerPort);
    return c;
}

quint32 ProxyStatisticRefillHooks::assign(QProxyStatistic& s, const Counters& c)
{
    // The columns of connectionCell: 4 duration, 5 idle time (the start,
    // column 3, is part of what the object was found by); the rest shows in
    // the details only.
    constexpr quint32 kDetails = ChangedColumns::kDetails;
    ChangedColumns changed;
    changed.set(s.m_connectionDuration, c.connectionDuration, 1u << 4);
    changed.set(s.m_inactivityDuration, c.inactivityDuration, 1u << 5);
    changed.set(s.m_targetComputerPort, c.targetComputerPort, kDetails);
    changed.set(s.m_clientComputerPort, c.clientComputerPort, kDetails);
    changed.set(s.m_byteSent, c.byteSent, kDetails);
    changed.set(s.m_bytesReceived, c.bytesReceived, kDetails);
    return changed.columns;
}

void ProxyStatisticRefillHooks::fetchTexts(const Record& r)
{
    // The country codes, two letters, lie within their strings.
    __builtin_prefetch(r.userName.data());
    __builtin_prefetch(r.targetComputer.data());
    __builtin_prefetch(r.clientComputer.data());
}

} // namespace veltrano::data::rdwebclient::detail

template class veltrano::data::QConnectionRefill<veltrano::data::rdwebclient::QProxyStatistic,
                                                 veltrano::thrift::rdwebclient::ProxyStatistic,
                                                 veltrano::data::rdwebclient::detail::ProxyStatisticRefillHooks>;
