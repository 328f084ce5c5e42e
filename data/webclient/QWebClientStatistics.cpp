#include "webclient/QWebClientStatistics.h"

#include "webclient_types.h"

namespace veltrano::data::rdwebclient {

QServerStatisticPtr QServerStatistic::fromThrift(const veltrano::thrift::rdwebclient::ServerStatistic& r)
{
    auto s = QServerStatisticPtr::create();
    s->readCounters(r);
    s->m_clientPolicies = r.clientPolicies;
    s->m_serverPolicies = r.serverPolicies;
    return s;
}

QProxyStatisticPtr QProxyStatistic::fromThrift(const veltrano::thrift::rdwebclient::ProxyStatistic& r)
{
    auto s = QProxyStatisticPtr::create();
    s->m_connectionID = r.connectionID;
    s->m_userName = fromWireText(r.userName);
    s->m_connectedOnSeconds = wireTimeSeconds(r.connectedOn);
    s->m_connectionDuration = r.connectionDuration;
    s->m_inactivityDuration = r.inactivityDuration;
    s->m_targetComputer = fromWireText(r.targetComputer);
    s->m_targetComputerPort = static_cast<quint16>(r.targetComputerPort);
    s->m_clientComputer = fromWireText(r.clientComputer);
    s->m_clientComputerPort = static_cast<quint16>(r.clientComputerPort);
    s->m_byteSent = r.byteSent;
    s->m_bytesReceived = r.bytesReceived;
    s->m_countryCodeClient = sharedWireCode(r.countryCodeClient);
    s->m_countryCodeTarget = sharedWireCode(r.countryCodeTarget);
    return s;
}

QList<QProxyStatisticPtr> QProxyStatistic::fromThriftList(
    const std::vector<veltrano::thrift::rdwebclient::ProxyStatistic>& list)
{
    return convertFromThriftList<QProxyStatistic>(list);
}

QVariant QProxyStatisticModel::itemData(const QProxyStatisticPtr& s, const QModelIndex& index, int role) const
{
    if (role == StatisticRole)
        return QVariant::fromValue(s);
    return connectionCell(index.column(), role, s->connectionID(), s->userName(), s->clientComputer(),
                          s->countryCodeClient(), s->connectedOnSeconds(), s->connectionDuration(),
                          s->inactivityDuration());
}

} // namespace veltrano::data::rdwebclient
