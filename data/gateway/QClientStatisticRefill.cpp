#include "gateway/QClientStatisticRefill.h"

#include "QConnectionRefillPasses.h"

#include "common_types.h"

namespace veltrano::data::rdgateway::detail {

quint32 ClientStatisticRefillHooks::assign(QClientStatistic& s, const Record& r)
{
    // The columns of connectionCell: 4 duration, 5 idle time (the id and
    // the start, columns 0 and 3, are what the object was found by); the
    // rest shows in the details only.
    constexpr quint32 kDetails = ChangedColumns::kDetails;
    ChangedColumns changed;
    changed.set(s.m_connectionDuration, r.connectionDuration, 1u << 4);
    changed.set(s.m_inactiveDuration, r.inactiveDuration, 1u << 5);
    changed.set(s.m_port, static_cast<quint16>(r.port), kDetails);
    changed.set(s.m_protocol, static_cast<quint16>(r.protocol), kDetails);
    changed.set(s.m_byteSent, r.byteSent, kDetails);
    changed.set(s.m_bytesReceived, r.bytesReceived, kDetails);
    changed.set(s.m_transportMode, r.__isset.transportMode ? r.transportMode : qint8(QClientStatistic::ChunkedTransfer),
        kDetails);
    return changed.columns;
}

} // namespace veltrano::data::rdgateway::detail

template class veltrano::data::QConnectionRefill<veltrano::data::rdgateway::QClientStatistic,
                                                 veltrano::thrift::common::RDGatewayConnectionStatistic,
                                                 veltrano::data::rdgateway::detail::ClientStatisticRefillHooks>;
