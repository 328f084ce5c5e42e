#pragma once

// The RD Gateway's connections across the refreshes of the monitoring table,
// by id (QConnectionRefill.h): made once, in QClientStatisticRefill.cpp.

#include "QConnectionRefill.h"
#include "gateway/QGatewayStatistics.h"

namespace veltrano::thrift::common {
class RDGatewayConnectionStatistic;
} // namespace veltrano::thrift::common

namespace veltrano::data::rdgateway {

namespace detail {
struct ClientStatisticRefillHooks
    : QWireConnectionHooks<QClientStatistic, veltrano::thrift::common::RDGatewayConnectionStatistic> {
    using Record = veltrano::thrift::common::RDGatewayConnectionStatistic;
    // What moves on while a connection lasts, read from each record once.
    struct Counters {
        qint64 connectionDuration = 0;
        qint64 inactiveDuration = 0;
        qint64 byteSent = 0;
        qint64 bytesReceived = 0;
        quint16 port = 0;
        quint16 protocol = 0;
        qint8 transportMode = 0;
    };
    // Inline, defined where the refill is made (their one caller).
    static inline Counters counters(const Record& record);
    static inline quint32 assign(QClientStatistic& statistic, const Counters& counters);
    // The objects of ended connections come back to the refill once
    // nothing holds them, and are made over for new ones: reuse makes a
    // new object, or one that came back, as fromThrift makes it.
    static constexpr bool kReusesObjects = true;
    static inline void reuse(QClientStatistic& statistic, const Record& record);
    static inline void fetchTexts(const Record& record);
};
} // namespace detail

} // namespace veltrano::data::rdgateway

extern template class veltrano::data::QConnectionRefill<veltrano::data::rdgateway::QClientStatistic,
                                                        veltrano::thrift::common::RDGatewayConnectionStatistic,
                                                        veltrano::data::rdgateway::detail::ClientStatisticRefillHooks>;

namespace veltrano::data::rdgateway {

class QClientStatisticRefill
    : public QConnectionRefill<QClientStatistic, veltrano::thrift::common::RDGatewayConnectionStatistic,
                               detail::ClientStatisticRefillHooks> {
};

} // namespace veltrano::data::rdgateway
