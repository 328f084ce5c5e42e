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
    const QString address = column != 2 ? none : shown ? s->clientIPStart(kLongestCellText) : sorted ? s->clientIP() : none;
    const QString country = column == 2 && role == Qt::DecorationRole ? s->countryCodeClientStart(kLongestFlagCode) : none;
    return connectionCell(column, role, s->connectionID(), name, address, country, s->connectedOnSeconds(), s->connectionDuration(), s->inactiveDuration());
}

} // namespace veltrano::data::rdgateway
