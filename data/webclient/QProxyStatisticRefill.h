#pragma once

// The RD Web Client's connections across the refreshes of the monitoring
// table, by id (QConnectionRefill.h): made once, in QProxyStatisticRefill.cpp.

#include "QConnectionRefill.h"
#include "webclient/QWebClientStatistics.h"

namespace veltrano::thrift::rdwebclient {
class ProxyStatistic;
} // namespace veltrano::thrift::rdwebclient

namespace veltrano::data::rdwebclient {

namespace detail {
struct ProxyStatisticRefillHooks : QWireConnectionHooks<QProxyStatistic, veltrano::thrift::rdwebclient::ProxyStatistic> {
    using Record = veltrano::thrift::rdwebclient::ProxyStatistic;
    // What moves on while a connection lasts, read from each record once.
    struct Counters {
        qint64 connectionDuration = 0;
        qint64 inactivityDuration = 0;
        qint64 byteSent = 0;
        qint64 bytesReceived = 0;
        quint16 targetComputerPort = 0;
        quint16 clientComputerPort = 0;
    };
    // Inline, defined where the refill is made (their one caller).
    static inline Counters counters(const Record& record);
    static inline quint32 assign(QProxyStatistic& statistic, const Counters& counters);
    static inline void fetchTexts(const Record& record);
};
} // namespace detail

} // namespace veltrano::data::rdwebclient

extern template class veltrano::data::QConnectionRefill<veltrano::data::rdwebclient::QProxyStatistic,
                                                        veltrano::thrift::rdwebclient::ProxyStatistic,
                                                        veltrano::data::rdwebclient::detail::ProxyStatisticRefillHooks>;

namespace veltrano::data::rdwebclient {

class QProxyStatisticRefill
    : public QConnectionRefill<QProxyStatistic, veltrano::thrift::rdwebclient::ProxyStatistic,
                               detail::ProxyStatisticRefillHooks> {
};

} // namespace veltrano::data::rdwebclient
