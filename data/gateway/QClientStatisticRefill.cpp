/*
 * Supplies the steps by which the generic refill updates RD Gateway connections from fresh
 * records. The changing numbers are first read into a small struct, then compared with the object
 * and stored, which yields a bit mask of the table columns to repaint. New or returned objects are
 * read in full instead.
 */
#include "gateway/QClientStatisticRefill.h"

#include "QConnectionRefillPasses.h"

#include "common_types.h"

namespace veltrano::data::rdgateway::detail {

ClientStatisticRefillHooks::Counters ClientStatisticRefillHooks::counters(const Record& r)
{
    Counters c;
    c.connectionDuration = r.connectionDuration;
    c.inactiveDuration = r.inactiveDuration;
    c.byteSent = r.byteSent;
    c.bytesReceived = r.bytesReceived;
    c.port = static_cast<quint16>(r.port);
    c.protocol = static_cast<quint16>(r.protocol);
    // Transport mode is optional on the wire; chunked transfer stands in when it is absent.
    c.transportMode = r.__isset.transportMode ? r.transportMode : qint8(QClientStatistic::ChunkedTransfer);
    return c;
}

quint32 ClientStatisticRefillHooks::assign(QClientStatistic& s, const Counters& c)
{
    // The columns of connectionCell: 4 duration, 5 idle time (the id and
    // the start, columns 0 and 3, are what the object was found by); the
    // rest shows in the details only.
    constexpr quint32 kDetails = ChangedColumns::kDetails;
    // Collects a bit for each value that differs: if only the idle time moved, the result is 1 <<
    // 5, or 32.
    ChangedColumns changed;
    changed.set(s.m_connectionDuration, c.connectionDuration, 1u << 4);
    changed.set(s.m_inactiveDuration, c.inactiveDuration, 1u << 5);
    changed.set(s.m_port, c.port, kDetails);
    changed.set(s.m_protocol, c.protocol, kDetails);
    changed.set(s.m_byteSent, c.byteSent, kDetails);
    changed.set(s.m_bytesReceived, c.bytesReceived, kDetails);
    changed.set(s.m_transportMode, c.transportMode, kDetails);
    return changed.columns;
}

// Unlike assign, this reads the whole record, since a returned object still holds the texts of an
// ended connection.
void ClientStatisticRefillHooks::reuse(QClientStatistic& s, const Record& r)
{
    s.readThriftAgain(r);
}

void ClientStatisticRefillHooks::fetchTexts(const Record& r)
{
    // The country codes, two letters, lie within their strings.
    __builtin_prefetch(r.connectionCookie.data());
    // Prefetching is only a hint to the processor: it changes no result, and removing it costs at
    // most speed.
    __builtin_prefetch(r.userName.data());
    __builtin_prefetch(r.targetComputer.data());
    __builtin_prefetch(r.clientIP.data());
}

} // namespace veltrano::data::rdgateway::detail

// The one place where the refill is instantiated. It must follow the hook definitions, which are
// inline and visible only here; other files rely on the extern declaration in the header.
template class veltrano::data::QConnectionRefill<veltrano::data::rdgateway::QClientStatistic,
                                                 veltrano::thrift::common::RDGatewayConnectionStatistic,
                                                 veltrano::data::rdgateway::detail::ClientStatisticRefillHooks>;
