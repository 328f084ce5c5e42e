#include "gateway/QGatewayStatistics.h"

#include "common_types.h"
#include "gateway_types.h"

namespace veltrano::data::rdgateway {

QServerStatisticPtr QServerStatistic::fromThrift(const veltrano::thrift::rdgateway::RDGatewayServerStatistic& r)
{
    auto s = QServerStatisticPtr::create();
    s->readCounters(r);
    s->m_connectionAuthPol = r.connectionAuthPol;
    s->m_resourceAuthPol = r.resourceAuthPol;
    return s;
}

QClientStatisticPtr QClientStatistic::fromThrift(const veltrano::thrift::common::RDGatewayConnectionStatistic& r)
{
    auto s = QClientStatisticPtr::create();
    s->m_connectionCookie = fromWireText(r.connectionCookie);
    s->m_connectionID = r.connectionID;
    s->m_userName = fromWireText(r.userName);
    s->m_connectedOnSeconds = wireTimeSeconds(r.connectedOn);
    s->m_connectionDuration = r.connectionDuration;
    s->m_inactiveDuration = r.inactiveDuration;
    s->m_targetComputer = fromWireText(r.targetComputer);
    s->m_clientIP = fromWireText(r.clientIP);
    s->m_port = static_cast<quint16>(r.port);
    s->m_protocol = static_cast<quint16>(r.protocol);
    s->m_byteSent = r.byteSent;
    s->m_bytesReceived = r.bytesReceived;
    if (r.__isset.transportMode)
        s->m_transportMode = r.transportMode;
    if (r.__isset.countryCodeClient)
        s->m_countryCodeClient = sharedWireCode(r.countryCodeClient);
    if (r.__isset.countryCodeTarget)
        s->m_countryCodeTarget = sharedWireCode(r.countryCodeTarget);
    return s;
}

QList<QClientStatisticPtr> QClientStatistic::fromThriftList(
    const std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic>& list)
{
    return convertFromThriftList<QClientStatistic>(list);
}

namespace detail {

const std::string& ClientStatisticRefillHooks::key(const Record& r)
{
    return r.connectionCookie;
}

ClientStatisticIdentity ClientStatisticRefillHooks::identity(const Record& r)
{
    return {r.userName,
            r.targetComputer,
            r.clientIP,
            r.countryCodeClient,
            r.countryCodeTarget,
            bool(r.__isset.countryCodeClient),
            bool(r.__isset.countryCodeTarget)};
}

bool ClientStatisticRefillHooks::sameConnection(const ClientStatisticIdentity& i, const Record& r)
{
    return i.userName == r.userName && i.targetComputer == r.targetComputer && i.clientIP == r.clientIP
        && i.hasCountryCodeClient == bool(r.__isset.countryCodeClient)
        && i.hasCountryCodeTarget == bool(r.__isset.countryCodeTarget)
        && (!i.hasCountryCodeClient || i.countryCodeClient == r.countryCodeClient)
        && (!i.hasCountryCodeTarget || i.countryCodeTarget == r.countryCodeTarget);
}

QClientStatisticPtr ClientStatisticRefillHooks::convert(const Record& r)
{
    return QClientStatistic::fromThrift(r);
}

quint32 ClientStatisticRefillHooks::assign(QClientStatistic& s, const Record& r)
{
    // The columns of connectionCell: 0 id, 3 connected on, 4 duration, 5
    // idle time; the rest shows in the details only.
    constexpr quint32 kDetails = ChangedColumns::kDetails;
    ChangedColumns changed;
    changed.set(s.m_connectionID, r.connectionID, 1u << 0);
    changed.set(s.m_connectedOnSeconds, wireTimeSeconds(r.connectedOn), 1u << 3);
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

} // namespace detail

QVariant QClientStatisticsModel::itemData(const QClientStatisticPtr& s, const QModelIndex& index, int role) const
{
    if (role == StatisticRole)
        return QVariant::fromValue(s);
    return connectionCell(index.column(), role, s->connectionID(), s->userName(), s->clientIP(),
                          s->countryCodeClient(), s->connectedOnSeconds(), s->connectionDuration(), s->inactiveDuration());
}

} // namespace veltrano::data::rdgateway
