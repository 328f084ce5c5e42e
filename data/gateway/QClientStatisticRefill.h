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
    // Inline, defined where the refill is made (its one caller).
    static inline quint32 assign(QClientStatistic& statistic, const Record& record);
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
