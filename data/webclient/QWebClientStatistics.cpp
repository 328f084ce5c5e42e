/*
 * Turns the web client's statistics records into shared objects and supplies the cell data of the
 * connection table. Numbers are copied at once, while the texts are handed over in wire form.
 */
#include "webclient/QWebClientStatistics.h"
#include "QDataDisplay.h"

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

// The order of the texts given to setWire must match the numbers 0 to 4 in the header's field
// declarations; swapping two would show one text under the other's name.
QProxyStatisticPtr QProxyStatistic::fromThrift(const veltrano::thrift::rdwebclient::ProxyStatistic& r)
{
    auto s = QProxyStatisticPtr::create();
    s->m_connectionID = r.connectionID;
    s->m_connectedOnSeconds = wireTimeSeconds(r.connectedOn);
    s->m_connectionDuration = r.connectionDuration;
    s->m_inactivityDuration = r.inactivityDuration;
    // The cast wraps modulo 65536, so a port above 32767 that arrives as a negative signed 16-bit
    // number is restored: -15536 becomes 50000.
    s->m_targetComputerPort = static_cast<quint16>(r.targetComputerPort);
    s->m_clientComputerPort = static_cast<quint16>(r.clientComputerPort);
    s->m_byteSent = r.byteSent;
    s->m_bytesReceived = r.bytesReceived;
    // The texts, made when first read.
    s->m_texts.setWire(
        {&r.userName, &r.targetComputer, &r.clientComputer, &r.countryCodeClient, &r.countryCodeTarget});
    return s;
}

QList<QProxyStatisticPtr> QProxyStatistic::fromThriftList(
    const std::vector<veltrano::thrift::rdwebclient::ProxyStatistic>& list)
{
    return convertFromThriftList<QProxyStatistic>(list);
}

QVariant QProxyStatisticModel::itemData(const QProxyStatisticPtr& s, const QModelIndex& index, int role) const
{
    return connectionItemData(s, index, role, &QProxyStatistic::clientComputer, &QProxyStatistic::clientComputerStart,
                              &QProxyStatistic::inactivityDuration);
}

} // namespace veltrano::data::rdwebclient
