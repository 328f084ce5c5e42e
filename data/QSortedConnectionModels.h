#pragma once

// The connection tables of the monitoring tabs (RD Gateway connections, RD Web
// Client sessions) as models that order their rows themselves
// (QSelfSortingModel), by the values their columns sort by: the ID and the
// times as numbers, the name and the shown address as texts. A view shows
// them as they are (a click on a column's title sorts the model itself).

#include "QSelfSortingModel.h"
#include "gateway/QGatewayStatistics.h"
#include "webclient/QWebClientStatistics.h"

namespace veltrano::data {

// The key of a connection table's column: the value ConnectionSortRole gives
// (QDataDisplay.h). No key outside the six columns.
QSortKey connectionSortKey(int column, qint32 connectionID, const QString& userName, const QString& clientAddress,
                           qint64 connectedOnSeconds, qint64 duration, qint64 idleTime);

namespace rdgateway {

class QSortedClientStatisticsModel : public QSelfSortingModel<QClientStatisticsModel> {
public:
    using QSelfSortingModel::QSelfSortingModel;

protected:
    QSortKey entrySortKey(const QClientStatisticPtr& entry, int column) const override;
};

} // namespace rdgateway

namespace rdwebclient {

class QSortedProxyStatisticModel : public QSelfSortingModel<QProxyStatisticModel> {
public:
    using QSelfSortingModel::QSelfSortingModel;

protected:
    QSortKey entrySortKey(const QProxyStatisticPtr& entry, int column) const override;
};

} // namespace rdwebclient

} // namespace veltrano::data
