#pragma once

// Live statistics of the RD Web Client: its counters and one record per
// proxied browser connection, with the table of the monitoring tab. Read only.

#include "QConnectionStatistics.h"
#include "QDataKit.h"
#include "QSharedWireTexts.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>

#include <cstdint>

namespace veltrano::thrift::rdwebclient {
class ProxyStatistic;
class ServerStatistic;
} // namespace veltrano::thrift::rdwebclient

namespace veltrano::data {
template <typename T, typename Record>
struct QWireConnectionHooks;
} // namespace veltrano::data

namespace veltrano::data::rdwebclient {

class QServerStatistic;
using QServerStatisticPtr = QSharedPointer<QServerStatistic>;

class QServerStatistic : public QConnectionCounters {
    QV_FIELD(qint32, clientPolicies, setClientPolicies) = 0; // number of client policies
    QV_FIELD(qint32, serverPolicies, setServerPolicies) = 0; // number of server policies

public:
    static QServerStatisticPtr fromThrift(const veltrano::thrift::rdwebclient::ServerStatistic& record);
};

class QProxyStatistic;
using QProxyStatisticPtr = QSharedPointer<QProxyStatistic>;
class QProxyStatisticRefill;
namespace detail {
struct ProxyStatisticRefillHooks;
} // namespace detail

class QProxyStatistic {
    // Identifies the connection to "wca" disconnectSession and sendAdminMessage.
    QV_FIELD(qint32, connectionID, setConnectionID) = 0;
    QV_SHARED_WIRE_TEXT_FIELD(userName, setUserName, m_texts, 0);
    // Seconds since 1970 as the wire gives them; connectedOn() is the local
    // date-time built from it when asked.
    QV_FIELD(qint64, connectedOnSeconds, setConnectedOnSeconds) = 0;
    QV_FIELD(qint64, connectionDuration, setConnectionDuration) = 0; // seconds
    QV_FIELD(qint64, inactivityDuration, setInactivityDuration) = 0; // seconds
    QV_SHARED_WIRE_TEXT_FIELD(targetComputer, setTargetComputer, m_texts, 1);
    QV_FIELD(quint16, targetComputerPort, setTargetComputerPort) = 0;
    // As the server reports it, possibly "::ffff:" + IPv4.
    QV_SHARED_WIRE_TEXT_FIELD(clientComputer, setClientComputer, m_texts, 2);
    QV_FIELD(quint16, clientComputerPort, setClientComputerPort) = 0;
    QV_FIELD(qint64, byteSent, setByteSent) = 0;
    QV_FIELD(qint64, bytesReceived, setBytesReceived) = 0;
    QV_SHARED_WIRE_TEXT_FIELD(countryCodeClient, setCountryCodeClient, m_texts, 3);
    QV_SHARED_WIRE_TEXT_FIELD(countryCodeTarget, setCountryCodeTarget, m_texts, 4);
    // The texts above, by number, as the wire sent them until read.
    QSharedWireTexts<5, kEveryTextUnread> m_texts;
    // Where the refill that keeps this object has it (QProxyStatisticRefill.h).
    quint32 m_refillIndex = 0;

public:
    // Keeps the connections of the monitoring table across its refreshes
    // (QProxyStatisticRefill.h).
    using Refill = QProxyStatisticRefill;
    friend struct detail::ProxyStatisticRefillHooks;
    friend struct QWireConnectionHooks<QProxyStatistic, veltrano::thrift::rdwebclient::ProxyStatistic>;

    QProxyStatistic() = default;
    virtual ~QProxyStatistic() = default;

    QDateTime connectedOn() const { return QDateTime::fromSecsSinceEpoch(m_connectedOnSeconds); }

    static QProxyStatisticPtr fromThrift(const veltrano::thrift::rdwebclient::ProxyStatistic& record);
    static QList<QProxyStatisticPtr> fromThriftList(const std::vector<veltrano::thrift::rdwebclient::ProxyStatistic>& list);
};

// StatisticRole: the row's QProxyStatisticPtr.
class QProxyStatisticModel : public QConnectionTableModel<QProxyStatistic, qint32> {
    Q_OBJECT

public:
    using QConnectionTableModel::QConnectionTableModel;

protected:
    QVariant itemData(const QProxyStatisticPtr& statistic, const QModelIndex& index, int role) const override;
    qint32 entryKey(const QProxyStatistic& statistic) const override { return statistic.connectionID(); }
};

} // namespace veltrano::data::rdwebclient

Q_DECLARE_METATYPE(veltrano::data::rdwebclient::QProxyStatisticPtr)
