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

QVariant QClientStatisticsModel::itemData(const QClientStatisticPtr& s, const QModelIndex& index, int role) const
{
    if (role == StatisticRole)
        return QVariant::fromValue(s);
    return connectionCell(index.column(), role, s->connectionID(), s->userName(), s->clientIP(),
                          s->countryCodeClient(), s->connectedOnSeconds(), s->connectionDuration(), s->inactiveDuration());
}

} // namespace veltrano::data::rdgateway
