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

QProxyStatisticPtr QProxyStatistic::fromThrift(const veltrano::thrift::rdwebclient::ProxyStatistic& r)
{
    auto s = QProxyStatisticPtr::create();
    s->m_connectionID = r.connectionID;
    s->m_connectedOnSeconds = wireTimeSeconds(r.connectedOn);
    s->m_connectionDuration = r.connectionDuration;
    s->m_inactivityDuration = r.inactivityDuration;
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
    if (role == StatisticRole)
        return QVariant::fromValue(s);
    // Only the text of the cell asked for is read, and for its display
    // only the start a cell shows: a text of megabytes is converted whole
    // only when the table sorts by it. The other roles a view asks of every
    // cell (size, font, alignment, colours) read no text, and the flag reads
    // no more of the country code than shows whether it can name a flag.
    const int column = index.column();
    const bool shown = role == Qt::DisplayRole;
    const bool sorted = role == ConnectionSortRole;
    const QString none;
    const QString name = column != 1 ? none : shown ? s->userNameStart(kLongestCellText) : sorted ? s->userName() : none;
    const QString address = column != 2 ? none : shown ? s->clientComputerStart(kLongestCellText) : sorted ? s->clientComputer() : none;
    const QString country = column == 2 && role == Qt::DecorationRole ? s->countryCodeClientStart(kLongestFlagCode) : none;
    return connectionCell(column, role, s->connectionID(), name, address, country, s->connectedOnSeconds(), s->connectionDuration(), s->inactivityDuration());
}

} // namespace veltrano::data::rdwebclient
