#pragma once

// Live statistics of the RD Gateway: its counters and one record per active
// connection, with the table of the monitoring tab. Read only.

#include "QConnectionStatistics.h"
#include "QDataKit.h"
#include "QSharedWireTexts.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>

#include <cstdint>

namespace veltrano::thrift::common {
class RDGatewayConnectionStatistic;
} // namespace veltrano::thrift::common

namespace veltrano::thrift::rdgateway {
class RDGatewayServerStatistic;
} // namespace veltrano::thrift::rdgateway

namespace veltrano::data {
template <typename T, typename Record>
struct QWireConnectionHooks;
} // namespace veltrano::data

namespace veltrano::data::rdgateway {

class QServerStatistic;
using QServerStatisticPtr = QSharedPointer<QServerStatistic>;

class QServerStatistic : public QConnectionCounters {
    QV_FIELD(qint32, connectionAuthPol, setConnectionAuthPol) = 0; // number of client policies
    QV_FIELD(qint32, resourceAuthPol, setResourceAuthPol) = 0;     // number of server policies

public:
    static QServerStatisticPtr fromThrift(const veltrano::thrift::rdgateway::RDGatewayServerStatistic& record);
};

class QClientStatistic;
using QClientStatisticPtr = QSharedPointer<QClientStatistic>;
class QClientStatisticRefill;
namespace detail {
struct ClientStatisticRefillHooks;
} // namespace detail

class QClientStatistic {
public:
    // transportMode: 1 chunked transfer, anything else WebSocket.
    enum TransportMode : qint8 { ChunkedTransfer = 1 };

private:
    // What a refill reads and writes of a connection it keeps (its number
    // and the counters that move on) first, together: a tick visits
    // thousands of these objects, each in a few lines of memory.
    // Where the refill that keeps this object has it (QClientStatisticRefill.h).
    quint32 m_refillIndex = 0;
    QV_FIELD(qint32, connectionID, setConnectionID) = 0;
    QV_FIELD(qint64, connectionDuration, setConnectionDuration) = 0; // seconds
    QV_FIELD(qint64, inactiveDuration, setInactiveDuration) = 0;     // seconds
    QV_FIELD(qint64, byteSent, setByteSent) = 0;
    QV_FIELD(qint64, bytesReceived, setBytesReceived) = 0;
    QV_FIELD(quint16, port, setPort) = 0;
    QV_FIELD(quint16, protocol, setProtocol) = 0;
    QV_FIELD(qint8, transportMode, setTransportMode) = ChunkedTransfer;
    // Seconds since 1970 as the wire gives them; connectedOn() is the local
    // date-time built from it when asked.
    QV_FIELD(qint64, connectedOnSeconds, setConnectedOnSeconds) = 0;
    // Identifies the connection to "gw" disconnectSession.
    QV_SHARED_WIRE_TEXT_FIELD(connectionCookie, setConnectionCookie, m_texts, 0);
    QV_SHARED_WIRE_TEXT_FIELD(userName, setUserName, m_texts, 1);
    QV_SHARED_WIRE_TEXT_FIELD(targetComputer, setTargetComputer, m_texts, 2);
    // As the server reports it, possibly "::ffff:" + IPv4.
    QV_SHARED_WIRE_TEXT_FIELD(clientIP, setClientIP, m_texts, 3);
    QV_SHARED_WIRE_TEXT_FIELD(countryCodeClient, setCountryCodeClient, m_texts, 4);
    QV_SHARED_WIRE_TEXT_FIELD(countryCodeTarget, setCountryCodeTarget, m_texts, 5);
    // The texts above, by number, as the wire sent them until read.
    QSharedWireTexts<6, kEveryTextUnread> m_texts;

public:
    // Keeps the connections of the monitoring table across its refreshes
    // (QClientStatisticRefill.h).
    using Refill = QClientStatisticRefill;
    friend struct detail::ClientStatisticRefillHooks;
    friend struct QWireConnectionHooks<QClientStatistic, veltrano::thrift::common::RDGatewayConnectionStatistic>;

    QClientStatistic() = default;
    virtual ~QClientStatistic() = default;

    QDateTime connectedOn() const { return QDateTime::fromSecsSinceEpoch(m_connectedOnSeconds); }

    static QClientStatisticPtr fromThrift(const veltrano::thrift::common::RDGatewayConnectionStatistic& record);
    static QList<QClientStatisticPtr> fromThriftList(
        const std::vector<veltrano::thrift::common::RDGatewayConnectionStatistic>& list);

private:
    // The values of `record` into this object, as made (fromThrift).
    void readThrift(const veltrano::thrift::common::RDGatewayConnectionStatistic& record);
    // The values of `record` into a new object or one that held another
    // connection: as fromThrift makes it, nothing of the other one left.
    void readThriftAgain(const veltrano::thrift::common::RDGatewayConnectionStatistic& record);
};

// StatisticRole: the row's QClientStatisticPtr.
class QClientStatisticsModel : public QConnectionTableModel<QClientStatistic, QString> {
    Q_OBJECT

public:
    using QConnectionTableModel::QConnectionTableModel;

protected:
    QVariant itemData(const QClientStatisticPtr& statistic, const QModelIndex& index, int role) const override;
    // A connection is the same across refreshes by its cookie.
    const QString& entryKey(const QClientStatistic& statistic) const override { return statistic.connectionCookie(); }
};

} // namespace veltrano::data::rdgateway

Q_DECLARE_METATYPE(veltrano::data::rdgateway::QClientStatisticPtr)
