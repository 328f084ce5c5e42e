#include "gateway/QGatewayStatistics.h"
#include "QDataDisplay.h"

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
    s->readThrift(r);
    return s;
}

void QClientStatistic::readThrift(const veltrano::thrift::common::RDGatewayConnectionStatistic& r)
{
    m_connectionID = r.connectionID;
    m_connectedOnSeconds = wireTimeSeconds(r.connectedOn);
    m_connectionDuration = r.connectionDuration;
    m_inactiveDuration = r.inactiveDuration;
    m_port = static_cast<quint16>(r.port);
    m_protocol = static_cast<quint16>(r.protocol);
    m_byteSent = r.byteSent;
    m_bytesReceived = r.bytesReceived;
    if (r.__isset.transportMode)
        m_transportMode = r.transportMode;
    // The texts, made when first read; a country code left out stays null.
    m_texts.setWire({&r.connectionCookie, &r.userName, &r.targetComputer, &r.clientIP,
                     r.__isset.countryCodeClient ? &r.countryCodeClient : nullptr,
                     r.__isset.countryCodeTarget ? &r.countryCodeTarget : nullptr});
}

void QClientStatistic::readThriftAgain(const veltrano::thrift::common::RDGatewayConnectionStatistic& r)
{
    // What readThrift leaves as it is (a record may leave out the transport
    // mode), as a new object has it. Every other field and every text
    // readThrift sets.
    m_transportMode = ChunkedTransfer;
    m_refillIndex = 0;
    readThrift(r);
}

QList<QClientStatisticPtr> QClientStatistic::fromThriftList(
    const std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic>& list)
{
    return convertFromThriftList<QClientStatistic>(list);
}

QVariant QClientStatisticsModel::itemData(const QClientStatisticPtr& s, const QModelIndex& index, int role) const
{
    return connectionItemData(s, index, role, &QClientStatistic::clientIP, &QClientStatistic::clientIPStart,
                              &QClientStatistic::inactiveDuration);
}

} // namespace veltrano::data::rdgateway
